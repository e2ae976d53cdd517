#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// FFmpeg's own tools, and GStreamer's, as the judges of our files.
struct ToolResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolResult runTool(const QString& program, const QStringList& arguments);

// The first video stream as ffprobe sees it, packets counted by reading the whole file:
// codec_name, pix_fmt, width, height, r_frame_rate, nb_frames (from the headers) and
// nb_read_packets. Empty when ffprobe fails.
QMap<QString, QString> probeVideo(const QString& path);

// Decodes to top-down rgb24. before are options placed ahead of -i (a seek, demuxer options),
// after ahead of the output (a frame limit).
ToolResult decodeRgb24(const QString& path, const QStringList& before = {},
                       const QStringList& after = {});

// The video frames GStreamer's avidemux hands on when it reads the file through its indexes, as
// players built on it do; -1 when the pipeline cannot run.
int gstreamerFrames(const QString& path);
