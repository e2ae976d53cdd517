#pragma once

#include <QByteArray>
#include <QtGlobal>

// Composes little-endian RIFF data in memory: four-character codes, integers and chunk headers.
class RiffBuilder {
public:
    void fourCc(const char (&code)[5]) { bytes_.append(code, 4); }
    void u8(quint8 value) { bytes_.append(char(value)); }
    void u16(quint16 value);
    void u32(quint32 value);
    void u64(quint64 value);
    void zeros(qsizetype count) { bytes_.append(count, '\0'); }

    // A chunk header: its code and the size of the data that follows it.
    void chunk(const char (&code)[5], quint32 size);
    // A LIST or RIFF header: its size counts the type code and everything after it.
    void list(const char (&code)[5], quint32 size, const char (&type)[5]);

    qsizetype size() const { return bytes_.size(); }
    const QByteArray& bytes() const { return bytes_; }
    void clear() { bytes_.clear(); }

    static QByteArray u32Bytes(quint32 value);

private:
    QByteArray bytes_;
};
