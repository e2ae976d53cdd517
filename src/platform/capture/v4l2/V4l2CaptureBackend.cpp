#include "platform/capture/v4l2/V4l2CaptureBackend.h"

#include "platform/capture/v4l2/V4l2ControlSource.h"
#include "platform/capture/v4l2/V4l2NodeScanner.h"
#include "platform/capture/v4l2/V4l2Stream.h"

V4l2CaptureBackend::V4l2CaptureBackend(QStringList nodes)
    : nodes_(std::move(nodes)) {}

V4l2CaptureBackend::~V4l2CaptureBackend() {
    close();
}

QString V4l2CaptureBackend::nodePath() const {
    return stream_ ? stream_->handle()->path() : QString();
}

QList<CaptureBackend::Input> V4l2CaptureBackend::listInputs() {
    QList<Input> inputs;
    const QStringList paths = nodes_.isEmpty() ? V4l2NodeScanner::nodePaths() : nodes_;
    for (const QString& path : paths) {
        const auto node = V4l2NodeScanner::probe(path);
        if (node && node->capture)
            inputs.append({node->card.isEmpty() ? path : node->card, path});
    }
    return inputs;
}

bool V4l2CaptureBackend::open(const QString& id, CaptureSink* sink) {
    close();
    lastError_.clear();
    if (!sink) {
        lastError_ = QStringLiteral("no sink");
        return false;
    }
    stream_ = V4l2Stream::open(id, sink, &lastError_, buttonNode_);
    return stream_ != nullptr;
}

void V4l2CaptureBackend::close() {
    stream_.reset();
}

QList<VideoFormat> V4l2CaptureBackend::formats() const {
    return stream_ ? stream_->formats() : QList<VideoFormat>();
}

bool V4l2CaptureBackend::setFormat(int width, int height, const QString& format) {
    if (!stream_)
        return false;
    const bool ok = stream_->setFormat(width, height, format);
    lastError_ = stream_->error();
    return ok;
}

bool V4l2CaptureBackend::currentFormat(int& width, int& height, QString& format) const {
    return stream_ && stream_->currentFormat(width, height, format);
}

QStringList V4l2CaptureBackend::inputSources() const {
    return stream_ ? stream_->inputs() : QStringList();
}

bool V4l2CaptureBackend::setInputSource(int index) {
    if (!stream_)
        return false;
    const bool ok = stream_->setInput(index);
    lastError_ = stream_->error();
    return ok;
}

bool V4l2CaptureBackend::start() {
    if (!stream_)
        return false;
    const bool ok = stream_->start();
    lastError_ = stream_->error();
    return ok;
}

void V4l2CaptureBackend::stop() {
    if (stream_)
        stream_->stop();
}

std::unique_ptr<CaptureControlSource> V4l2CaptureBackend::controlSource() {
    if (!stream_)
        return nullptr;
    return std::make_unique<V4l2ControlSource>(stream_->handle(), stream_->card());
}
