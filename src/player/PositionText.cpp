#include "player/PositionText.h"

#include "player/media/FrameTiming.h"

namespace {

// Writes value in decimal, at least digits long with leading zeros, before end; returns where
// it starts.
char16_t* decimal(char16_t* end, qint64 value, int digits) {
    do {
        *--end = char16_t(u'0' + value % 10);
        value /= 10;
    } while (--digits > 0 || value > 0);
    return end;
}

} // namespace

namespace PositionText {

// Written digit by digit: the label takes a new text ten times a second while a video plays.
QString time(qint64 ms) {
    const qint64 v = ms < 0 ? 0 : ms;
    char16_t text[32];
    char16_t* const end = text + std::size(text);
    char16_t* at = decimal(end, v % 1000, 3);
    *--at = u'.';
    at = decimal(at, v / 1000 % 60, 2);
    *--at = u':';
    at = decimal(at, v / 60000 % 60, 2);
    *--at = u':';
    at = decimal(at, v / 3600000, 1);
    return QString(reinterpret_cast<const QChar*>(at), end - at);
}

QString frame(qint64 ms, const FrameTiming& timing) {
    if (timing.frameCount() == 0)
        return QString();
    // Put together rather than filled in by QString::arg, which reads its pattern once for each
    // number: the label takes a new text ten times a second too.
    return QStringLiteral("frame ") + QString::number(timing.frameAt(ms) + 1) +
           QStringLiteral(" of ") + QString::number(timing.frameCount());
}

} // namespace PositionText
