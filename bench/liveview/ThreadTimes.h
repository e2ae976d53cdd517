#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <map>
#include <unistd.h>

// The threads of this process as /proc/self/task/*/stat and status tell them: CPU time in
// seconds and context switches, each with its name.
struct ThreadTime {
    QString name;
    double seconds = 0;
    qint64 switches = 0; // voluntary and involuntary: how often it stopped running
};

inline std::map<int, ThreadTime> threadTimes() {
    std::map<int, ThreadTime> threads;
    const double tick = 1.0 / double(sysconf(_SC_CLK_TCK));
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& id : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(id + QStringLiteral("/stat")));
        QFile status(tasks.filePath(id + QStringLiteral("/status")));
        if (!stat.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        ThreadTime t;
        t.name = QString::fromUtf8(line.mid(open + 1, close - open - 1));
        // After the name: state is field 3, utime field 14 and stime field 15.
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        if (fields.size() < 13)
            continue;
        t.seconds = (fields[11].toDouble() + fields[12].toDouble()) * tick;
        for (const QByteArray& entry : status.readAll().split('\n'))
            if (entry.startsWith("voluntary_ctxt_switches:") ||
                entry.startsWith("nonvoluntary_ctxt_switches:"))
                t.switches += entry.mid(entry.indexOf(':') + 1).trimmed().toLongLong();
        threads[id.toInt()] = t;
    }
    return threads;
}
