#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

// Private-profile (INI) text file, read the way the Windows profile functions read one: a line
// whose first non-blank character is "[" and that holds a "]" opens the section named between
// them (the last "]" on the line; text after it is ignored), and a "key=value" line gives one
// value. Section and key names compare without regard to case and the first occurrence wins;
// blanks around names and values are trimmed, and a value held in one matching pair of double
// or single quotes is read without them. Lines end with CR LF, LF or a lone CR.
//
// Reads UTF-8 (with or without a byte-order mark), UTF-16 with a byte-order mark and, when the
// bytes are no UTF-8, an 8-bit code page. Every write goes to disk at once, through a temporary
// file that replaces the old one, and keeps the file as it was made: its encoding and byte-order
// mark, each line's own line end, and every line it does not change.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& fileName() const { return path_; }

    // A present key with an empty value reads as empty text, not as the default.
    QString readString(const QString& section, const QString& key, const QString& def) const;
    // Decimal, or hexadecimal after "0x" or "$", optionally signed; any other text gives def.
    int readInteger(const QString& section, const QString& key, int def) const;
    // An integer; any non-zero value is true.
    bool readBool(const QString& section, const QString& key, bool def) const;

    // Each write throws IniWriteError when the file cannot be written. A value that would not
    // read back as it stands (blanks at either end, or enclosed in quotes) is written in quotes.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);

    // Parses an integer the way readInteger does; false when the text is no number.
    static bool parseInteger(const QString& text, int& value);

private:
    enum class Encoding { Utf8, Utf8Bom, Utf16Le, Utf16Be, EightBit };

    struct Location {
        int sectionLine = -1; // line of the "[section]" header, -1 when absent
        int keyLine = -1;     // line of the key, -1 when absent
        int sectionEnd = -1;  // one past the last key/value or comment line of the section
    };
    Location locate(const QString& section, const QString& key) const;
    void insertLine(int at, const QString& text);
    QByteArray encoded() const;
    void save() const;

    QString path_;
    QStringList lines_; // the text of each line, without its line end
    QStringList ends_;  // each line's own line end; the last line may have none
    Encoding encoding_ = Encoding::Utf8;
    QString newline_ = QStringLiteral("\n"); // for lines the program adds
};

class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const QString& fileName);
};
