#include "platform/IniFile.h"

#include "platform/SafeSaveFile.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

namespace {

// The blanks the profile functions trim: ASCII white space and the old end-of-file mark.
bool isBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r') || u == 0x1a;
}

QString trimmed(QStringView text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin).toString();
}

// Enclosed in one matching pair of double or single quotes.
bool quoted(QStringView value) {
    return value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
           value.back() == value.front();
}

// The name between "[" and the last "]" of the line, blanks trimmed inside and out; nothing when
// the line opens no section.
std::optional<QString> sectionName(const QString& line) {
    const QString t = trimmed(line);
    const qsizetype close = t.lastIndexOf(u']');
    if (!t.startsWith(u'[') || close < 1)
        return std::nullopt;
    return trimmed(QStringView(t).sliced(1, close - 1));
}

bool isComment(const QString& trimmedLine) {
    return trimmedLine.startsWith(u';') || trimmedLine.startsWith(u'#');
}

} // namespace

IniWriteError::IniWriteError(const QString& fileName)
    : std::runtime_error(QStringLiteral("Unable to write to %1").arg(fileName).toStdString()) {}

IniFile::IniFile(QString path)
    : path_(std::move(path)) {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding_ = Encoding::Utf8Bom;
        text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        encoding_ = bytes.startsWith("\xFF\xFE") ? Encoding::Utf16Le : Encoding::Utf16Be;
        QStringDecoder utf16(encoding_ == Encoding::Utf16Le ? QStringConverter::Utf16LE
                                                            : QStringConverter::Utf16BE);
        text = utf16(bytes.mid(2));
    } else {
        QStringDecoder utf8(QStringConverter::Utf8);
        text = utf8(bytes);
        // A file saved in an 8-bit code page is still read, byte for character, rather than lost.
        if (utf8.hasError()) {
            encoding_ = Encoding::EightBit;
            text = QString::fromLatin1(bytes);
        }
    }
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        const qsizetype endBytes = text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
        lines_ << text.sliced(start, i - start);
        ends_ << text.sliced(i, endBytes + 1);
        i += endBytes;
        start = i + 1;
    }
    if (start < text.size()) {
        lines_ << text.sliced(start);
        ends_ << QString();
    }
    if (!ends_.isEmpty() && !ends_.first().isEmpty())
        newline_ = ends_.first();
}

IniFile::Location IniFile::locate(const QString& section, const QString& key) const {
    Location at;
    const QString wantedSection = trimmed(section);
    const QString wantedKey = trimmed(key);
    bool inSection = false;
    for (int i = 0; i < lines_.size(); ++i) {
        const QString& line = lines_[i];
        if (const std::optional<QString> name = sectionName(line)) {
            if (inSection)
                return at; // the first section of that name is the one that counts
            if (name->compare(wantedSection, Qt::CaseInsensitive) == 0) {
                inSection = true;
                at.sectionLine = i;
                at.sectionEnd = i + 1;
            }
            continue;
        }
        if (!inSection)
            continue;
        const QString t = trimmed(line);
        if (t.isEmpty())
            continue;
        at.sectionEnd = i + 1;
        if (isComment(t))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || at.keyLine >= 0)
            continue;
        if (trimmed(QStringView(line).first(eq)).compare(wantedKey, Qt::CaseInsensitive) == 0)
            at.keyLine = i;
    }
    return at;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const {
    const Location at = locate(section, key);
    if (at.keyLine < 0)
        return def;
    const QString& line = lines_[at.keyLine];
    const QString value = trimmed(QStringView(line).sliced(line.indexOf(u'=') + 1));
    return quoted(value) ? value.sliced(1, value.size() - 2) : value;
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

void IniFile::insertLine(int at, const QString& text) {
    // The line before gains a line end if it was the last one and had none.
    if (at > 0 && ends_[at - 1].isEmpty())
        ends_[at - 1] = newline_;
    lines_.insert(at, text);
    ends_.insert(at, newline_);
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    // Quotes keep blanks at the ends, and quotes that belong to the value, as they are.
    const bool needsQuotes = quoted(value) || trimmed(value).size() != value.size();
    const QString entry = trimmed(key) + u'=' + (needsQuotes ? u'"' + value + u'"' : value);
    const Location at = locate(section, key);
    const QStringList oldLines = lines_;
    const QStringList oldEnds = ends_;
    if (at.keyLine >= 0) {
        lines_[at.keyLine] = entry;
    } else if (at.sectionLine >= 0) {
        insertLine(at.sectionEnd, entry);
    } else {
        insertLine(int(lines_.size()), u'[' + trimmed(section) + u']');
        insertLine(int(lines_.size()), entry);
    }
    try {
        save();
    } catch (...) {
        lines_ = oldLines; // memory keeps matching the file on disk
        ends_ = oldEnds;
        throw;
    }
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QByteArray IniFile::encoded() const {
    QString text;
    for (qsizetype i = 0; i < lines_.size(); ++i)
        text += lines_[i] + ends_[i];
    switch (encoding_) {
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf8Bom:
        return "\xEF\xBB\xBF" + text.toUtf8();
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
        QStringEncoder utf16(encoding_ == Encoding::Utf16Le ? QStringConverter::Utf16LE
                                                            : QStringConverter::Utf16BE,
                             QStringConverter::Flag::WriteBom);
        return utf16(text);
    }
    case Encoding::EightBit:
        break;
    }
    // The code page holds only what it can; other text turns the file into marked UTF-8, which
    // every reader of these files recognises.
    for (QChar c : std::as_const(text))
        if (c.unicode() > 0xff)
            return "\xEF\xBB\xBF" + text.toUtf8();
    return text.toLatin1();
}

void IniFile::save() const {
    if (!SafeSaveFile::save(path_, encoded()))
        throw IniWriteError(path_);
}
