#include "library/avi/RiffBuilder.h"

#include <QtEndian>

void RiffBuilder::u16(quint16 value) {
    char raw[2];
    qToLittleEndian(value, raw);
    bytes_.append(raw, 2);
}

void RiffBuilder::u32(quint32 value) {
    char raw[4];
    qToLittleEndian(value, raw);
    bytes_.append(raw, 4);
}

void RiffBuilder::u64(quint64 value) {
    char raw[8];
    qToLittleEndian(value, raw);
    bytes_.append(raw, 8);
}

void RiffBuilder::chunk(const char (&code)[5], quint32 size) {
    fourCc(code);
    u32(size);
}

void RiffBuilder::list(const char (&code)[5], quint32 size, const char (&type)[5]) {
    chunk(code, size);
    fourCc(type);
}

QByteArray RiffBuilder::u32Bytes(quint32 value) {
    QByteArray raw(4, '\0');
    qToLittleEndian(value, raw.data());
    return raw;
}
