#include "FfmpegTools.h"

#include <QProcess>

ToolResult runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    ToolResult result;
    if (!process.waitForStarted(-1))
        return result;
    process.closeWriteChannel();
    process.waitForFinished(-1);
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

QMap<QString, QString> probeVideo(const QString& path) {
    const ToolResult run = runTool(
        "ffprobe", {"-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
                    "stream=codec_name,pix_fmt,width,height,r_frame_rate,nb_frames,nb_read_packets",
                    "-of", "default=noprint_wrappers=1", path});
    QMap<QString, QString> fields;
    if (run.exitCode != 0)
        return fields;
    for (const QByteArray& line : run.out.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            fields.insert(QString::fromUtf8(line.left(equals)),
                          QString::fromUtf8(line.mid(equals + 1)).trimmed());
    }
    return fields;
}

ToolResult decodeRgb24(const QString& path, const QStringList& before, const QStringList& after) {
    QStringList arguments{"-nostdin", "-v", "error"};
    arguments << before << "-i" << path << after;
    arguments << QStringList{"-f", "rawvideo", "-pix_fmt", "rgb24", "-"};
    return runTool("ffmpeg", arguments);
}

int gstreamerFrames(const QString& path) {
    // fakesink reports every buffer it takes as a "chain" message.
    const ToolResult run = runTool("gst-launch-1.0", {"-v", "filesrc", "location=" + path, "!",
                                                      "avidemux", "!", "fakesink", "silent=false"});
    if (run.exitCode != 0)
        return -1;
    return int(run.out.count("chain"));
}
