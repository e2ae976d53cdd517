#include "player/PositionText.h"

#include "player/media/FrameTiming.h"

namespace PositionText {

QString time(qint64 ms) {
    const qint64 v = ms < 0 ? 0 : ms;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(v / 3600000)
        .arg(v / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(v / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(v % 1000, 3, 10, QLatin1Char('0'));
}

QString frame(qint64 ms, const FrameTiming& timing) {
    if (timing.frameCount() == 0)
        return QString();
    return QStringLiteral("frame %1 of %2").arg(timing.frameAt(ms) + 1).arg(timing.frameCount());
}

} // namespace PositionText
