#include "AviProbe.h"

#include <QProcess>

namespace AviProbe {

namespace {

QByteArray run(const QString& program, const QStringList& arguments, bool* ok) {
    QProcess process;
    process.start(program, arguments);
    *ok = process.waitForStarted(-1);
    if (!*ok)
        return {};
    process.closeWriteChannel();
    process.waitForFinished(-1);
    *ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return process.readAllStandardOutput();
}

} // namespace

QMap<QString, QString> video(const QString& path) {
    bool ok = false;
    const QByteArray out =
        run(QStringLiteral("ffprobe"),
            {"-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
             "stream=codec_name,pix_fmt,width,height,r_frame_rate,nb_frames,nb_read_packets", "-of",
             "default=noprint_wrappers=1", path},
            &ok);
    QMap<QString, QString> fields;
    if (!ok)
        return fields;
    for (const QByteArray& line : out.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            fields.insert(QString::fromUtf8(line.left(equals)),
                          QString::fromUtf8(line.mid(equals + 1)).trimmed());
    }
    return fields;
}

QByteArray firstFrameRgb24(const QString& path) {
    bool ok = false;
    const QByteArray out = run(QStringLiteral("ffmpeg"),
                               {"-nostdin", "-v", "error", "-i", path, "-frames:v", "1", "-f",
                                "rawvideo", "-pix_fmt", "rgb24", "-"},
                               &ok);
    return ok ? out : QByteArray();
}

} // namespace AviProbe
