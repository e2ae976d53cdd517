/*
 * Makes the recordings that player tests open and the pictures they expect to see from them. Frame
 * i of a recording is the pattern picture for index i, so an expected picture is computed again
 * from shape and index instead of being read back from the file. The waiting helper ties the two
 * together: a test gives the player a command, waits until its frame is painted, then compares.
 */
#include "Recordings.h"

#include "library/avi/AviTestFrames.h"
#include "library/avi/AviWriter.h"
#include "player/media/MediaPlayer.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace Recordings {

bool write(const QString& path, Shape shape, qint64 segmentBytes) {
    AviWriter::Limits limits;
    limits.segmentBytes = segmentBytes;
    AviWriter writer(limits);
    if (!writer.open(path, shape.width, shape.height, shape.rate))
        return false;
    PacedFeed feed(writer);
    for (int i = 0; i < shape.frames; ++i)
        feed.write(aviPatternFrame(shape.width, shape.height, i));
    feed.drain();
    writer.close();
    // A recording short of even one frame counts as a failure.
    return writer.framesWritten() == shape.frames;
}

bool writeKilled(const QString& path, Shape shape, qint64 segmentBytes) {
    QProcess child;
    child.start(AVI_RECORD_CHILD,
                {path, QString::number(shape.width), QString::number(shape.height),
                 QString::number(shape.rate), QString::number(shape.frames),
                 QString::number(segmentBytes), "kill"});
    // -1 waits without a time limit, however long the child takes to write its frames.
    child.waitForFinished(-1);
    // A child that ends normally, or does not start at all, leaves NormalExit here and so gives
    // false.
    return child.exitStatus() == QProcess::CrashExit;
}

QString shared(Shape shape) {
    static QTemporaryDir dir;
    static QSet<QString> written;
    const QString name = QStringLiteral("%1x%2-%3fps-%4.avi")
                             .arg(shape.width)
                             .arg(shape.height)
                             .arg(shape.rate)
                             .arg(shape.frames);
    const QString path = dir.filePath(name);
    // A failed write is not remembered, so the next call for this shape tries again; the path is
    // returned either way.
    if (!written.contains(name) && write(path, shape))
        written.insert(name);
    return path;
}

QImage frame(Shape shape, int index) {
    return aviPatternFrame(shape.width, shape.height, index);
}

QImage frame(Shape shape, int index, QSize drawn) {
    const QImage whole = frame(shape, index);
    if (drawn == whole.size())
        return whole;
    QImage scaled(drawn, QImage::Format_RGB32);
    for (int y = 0; y < drawn.height(); ++y) {
        // Maps the centre of row y to a source row in whole numbers. For 480 rows drawn as 435,
        // row 0 gives 480 / 870 = 0 and row 434 gives 869 * 480 / 870 = 479, so the index stays
        // inside the frame.
        const auto* from = reinterpret_cast<const QRgb*>(
            whole.constScanLine((2 * y + 1) * shape.height / (2 * drawn.height())));
        auto* to = reinterpret_cast<QRgb*>(scaled.scanLine(y));
        for (int x = 0; x < drawn.width(); ++x)
            to[x] = from[(2 * x + 1) * shape.width / (2 * drawn.width())];
    }
    return scaled;
}

bool waitUntilShown(const MediaPlayer& player, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (player.shownRequest() != player.lastRequest()) {
        if (deadline.hasExpired())
            return false;
        // Runs the event loop for a moment; without it no paint event would be handled and the
        // loop would spin until the deadline.
        QTest::qWait(1);
    }
    return true;
}

} // namespace Recordings
