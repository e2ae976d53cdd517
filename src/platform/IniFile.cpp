#include "platform/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

QString decode(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                          : QStringConverter::Utf16BE);
        return utf16(bytes.mid(2));
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(bytes);
    // A file saved in an 8-bit code page is still read, byte for character, rather than lost.
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

// "[name]" with blanks trimmed inside and out; null when the line opens no section.
QString sectionName(const QString& line) {
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']'))
        return {};
    return t.mid(1, t.size() - 2).trimmed();
}

bool isComment(const QString& trimmed) {
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

} // namespace

IniWriteError::IniWriteError(const QString& fileName)
    : std::runtime_error(QStringLiteral("Unable to write to %1").arg(fileName).toStdString()) {}

IniFile::IniFile(QString path)
    : path_(std::move(path)) {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    lines_ = decode(file.readAll()).split(u'\n');
    for (QString& line : lines_)
        if (line.endsWith(u'\r'))
            line.chop(1);
    if (!lines_.isEmpty() && lines_.last().isEmpty())
        lines_.removeLast();
}

IniFile::Location IniFile::locate(const QString& section, const QString& key) const {
    Location at;
    const QString wantedSection = section.trimmed();
    const QString wantedKey = key.trimmed();
    bool inSection = false;
    for (int i = 0; i < lines_.size(); ++i) {
        const QString& line = lines_[i];
        const QString name = sectionName(line);
        if (!name.isNull()) {
            if (inSection)
                return at; // the first section of that name is the one that counts
            if (name.compare(wantedSection, Qt::CaseInsensitive) == 0) {
                inSection = true;
                at.sectionLine = i;
                at.sectionEnd = i + 1;
            }
            continue;
        }
        if (!inSection)
            continue;
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        at.sectionEnd = i + 1;
        if (isComment(trimmed))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || at.keyLine >= 0)
            continue;
        if (line.left(eq).trimmed().compare(wantedKey, Qt::CaseInsensitive) == 0)
            at.keyLine = i;
    }
    return at;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    const Location at = locate(section, key);
    if (at.keyLine < 0)
        return def;
    const QString& line = lines_[at.keyLine];
    return line.mid(line.indexOf(u'=') + 1).trimmed();
}

bool IniFile::parseInteger(const QString& text, int& value) {
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(u'$')) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    if (t.isEmpty() || t.startsWith(u'-') || t.startsWith(u'+') || t.contains(u' '))
        return false;
    bool ok = false;
    qint64 v = 0;
    if (base == 16) {
        // Hexadecimal spans the full 32 bits, so "$FFFFFFFF" is -1.
        const quint64 u = t.toULongLong(&ok, 16);
        if (!ok || u > 0xFFFFFFFFull)
            return false;
        v = static_cast<qint32>(static_cast<quint32>(u));
    } else {
        v = t.toLongLong(&ok, 10);
        if (!ok)
            return false;
    }
    if (negative)
        v = -v;
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const {
    int value = def;
    return parseInteger(readString(section, key, QString()), value) ? value : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const {
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const QString entry = key.trimmed() + u'=' + value;
    const Location at = locate(section, key);
    QStringList updated = lines_;
    if (at.keyLine >= 0) {
        updated[at.keyLine] = entry;
    } else if (at.sectionLine >= 0) {
        updated.insert(at.sectionEnd, entry);
    } else {
        updated << u'[' + section.trimmed() + u']' << entry;
    }
    std::swap(lines_, updated);
    try {
        save();
    } catch (...) {
        std::swap(lines_, updated); // memory keeps matching the file on disk
        throw;
    }
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::save() const {
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly))
        throw IniWriteError(path_);
    const QByteArray bytes = (lines_.join(QLatin1String("\n")) + u'\n').toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw IniWriteError(path_);
}
