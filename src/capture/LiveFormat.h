#pragma once

#include <QObject>
#include <QSize>
#include <cstdint>

// The shape of the live picture: the capture size asked for (kept in the settings), the largest
// size the device offers, and the rotation angle. The capture subsystem owns these values; the
// settings read and write them through this object, which announces every change.
class LiveFormat : public QObject {
    Q_OBJECT
public:
    explicit LiveFormat(QObject* parent = nullptr);

    std::int32_t CaptureWidth() const { return capture_.width(); }
    std::int32_t CaptureHeight() const { return capture_.height(); }
    void setCaptureSize(std::int32_t width, std::int32_t height);

    // 0 × 0 until a device has told its formats.
    std::int32_t MaxFormatWidth() const { return maxFormat_.width(); }
    std::int32_t MaxFormatHeight() const { return maxFormat_.height(); }
    void setMaxFormatSize(std::int32_t width, std::int32_t height);

    // Degrees, as the settings hold them: not reduced, possibly negative.
    std::int32_t RotationAngle() const { return rotationAngle_; }
    void setRotationAngle(std::int32_t angle);

    // A quarter or three-quarter turn: the picture is as high as the frame is wide.
    static bool isQuarterTurn(std::int32_t angle) { return (angle / 90) % 2 != 0; }
    bool quarterTurn() const { return isQuarterTurn(rotationAngle_); }

signals:
    void captureSizeChanged(int width, int height);
    void maxFormatSizeChanged(int width, int height);
    void rotationAngleChanged(int angle);

private:
    QSize capture_{640, 480};
    QSize maxFormat_{0, 0};
    std::int32_t rotationAngle_ = 0;
};
