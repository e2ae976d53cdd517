#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The structure of an AVI file as a strict reader sees it, read straight from the bytes:
// FFmpeg forgives a lot (sizes, counts, index entries), so the tests check these themselves.
struct AviSegmentLayout {
    QByteArray type; // "AVI " or "AVIX"
    qint64 pos = 0;
    qint64 bytes = 0;       // the whole RIFF chunk, header included
    QList<qint64> framePos; // "00db" chunks of the movi list
    QList<quint32> frameBytes;
    qint64 ix00Pos = -1;
    qint64 ix00Bytes = 0;     // header included
    bool ix00Matches = false; // one key-frame entry per frame chunk, pointing at its pixels
    int idx1Entries = -1;     // -1: no idx1
    bool idx1Matches = false;
};

struct AviSuperIndexEntry {
    qint64 offset = 0;
    quint32 bytes = 0;
    quint32 frames = 0;
};

struct AviLayout {
    QString error;      // the first thing that is not where it should be
    bool tiles = false; // the RIFF chunks cover the file exactly
    QList<AviSegmentLayout> segments;
    quint32 avihFlags = 0;
    quint32 avihFrames = 0;
    quint32 avihWidth = 0;
    quint32 avihHeight = 0;
    QByteArray fccType;
    QByteArray handler;
    quint32 scale = 0;
    quint32 rate = 0;
    quint32 strhLength = 0;
    quint32 biSize = 0;
    qint32 biWidth = 0;
    qint32 biHeight = 0;
    quint16 bitCount = 0;
    quint32 compression = 0xffffffff;
    quint32 sizeImage = 0;
    quint32 dmlhFrames = 0;
    QList<AviSuperIndexEntry> superIndex;

    int totalFrames() const;
    // Every segment has an entry naming its ix00 chunk, its size and its frame count.
    bool superIndexMatchesSegments() const;
};

AviLayout readAviLayout(const QString& path);
