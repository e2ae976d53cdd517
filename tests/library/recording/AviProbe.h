#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// FFmpeg's tools reading a recorded file.
namespace AviProbe {

// The first video stream: codec_name, pix_fmt, width, height, r_frame_rate, nb_frames (from
// the headers) and nb_read_packets (counted by reading the file). Empty when ffprobe fails.
QMap<QString, QString> video(const QString& path);

// The first frame decoded to top-down rgb24 bytes; empty on failure.
QByteArray firstFrameRgb24(const QString& path);

} // namespace AviProbe
