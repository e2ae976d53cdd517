#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

// Private-profile (INI) text file: "[section]" lines open sections, "key=value" lines give
// values. Section and key names compare without regard to case and the first occurrence wins;
// blanks around names and values are trimmed. Reads UTF-8 (with or without a byte-order mark)
// and UTF-16 with a byte-order mark; writes UTF-8. Every write goes to disk at once, through a
// temporary file that replaces the old one, and keeps every other line and comment as it was.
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

    // Each write throws IniWriteError when the file cannot be written.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);

    // Parses an integer the way readInteger does; false when the text is no number.
    static bool parseInteger(const QString& text, int& value);

private:
    struct Location {
        int sectionLine = -1; // line of the "[section]" header, -1 when absent
        int keyLine = -1;     // line of the key, -1 when absent
        int sectionEnd = -1;  // one past the last key/value or comment line of the section
    };
    Location locate(const QString& section, const QString& key) const;
    void save() const;

    QString path_;
    QStringList lines_;
};

class IniWriteError : public std::runtime_error {
public:
    explicit IniWriteError(const QString& fileName);
};
