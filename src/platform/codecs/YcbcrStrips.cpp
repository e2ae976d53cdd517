#include "platform/codecs/YcbcrStrips.h"

#include <QThreadPool>
#include <algorithm>
#include <cstring>
#include <new>
#include <turbojpeg.h>

namespace {

// Threads that may wait on the rows: not Qt's common pool, whose tasks may be the ones making
// the rows.
QThreadPool& conversionThreads() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        // Converting is about a quarter of the coding's work: two threads keep well ahead of
        // it, one standing in when the other waits for its rows. More only crowd the
        // processors that draw the rows and code them (saves took 10 % longer with eight).
        p->setMaxThreadCount(2);
        return p;
    }();
    return *pool;
}

// One TurboJPEG compressor for each conversion thread, for as long as the thread lives.
struct Converter {
    tjhandle handle = tjInitCompress();
    ~Converter() {
        if (handle)
            tjDestroy(handle);
    }
};

int pad(int value, int to) {
    return (value + to - 1) / to * to;
}

} // namespace

struct YcbcrStrips::Strip {
    int index = -1;
    bool converted = false;
    bool failed = false;
    std::vector<uchar> rows;      // the strip's rows, when they are copied together
    std::vector<uchar> planes[3]; // Y, Cb, Cr
    int strides[3] = {};
};

YcbcrStrips::YcbcrStrips(QSize size, int pixelFormat, bool halved, RowSource row)
    : size_(size)
    , pixelFormat_(pixelFormat)
    , bytesPerPixel_(tjPixelSize[pixelFormat])
    , halved_(halved)
    , source_(std::move(row))
    // libjpeg pads each row to whole blocks of the chroma by repeating its last pixel, before
    // it converts and downsamples; a row padded that way beforehand gives the same samples.
    , paddedWidth_(pad(size.width(), halved ? 16 : 8))
    , stripCount_((size.height() + stripRows - 1) / stripRows) {
    // Enough strips in hand that a thread waiting for its rows holds up no other.
    const int ahead = std::min(stripCount_, 8);
    for (int s = 0; s < ahead; ++s)
        slots_.push_back(std::make_unique<Strip>());
    for (int s = 0; s < ahead; ++s)
        start(s);
}

YcbcrStrips::~YcbcrStrips() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return running_ == 0; });
}

void YcbcrStrips::start(int index) {
    Strip& strip = *slots_[size_t(index) % slots_.size()];
    {
        std::lock_guard lock(mutex_);
        strip.index = index;
        strip.converted = false;
        strip.failed = false;
        ++running_;
    }
    ++started_;
    conversionThreads().start([this, &strip] { convert(strip); });
}

void YcbcrStrips::convert(Strip& strip) {
    bool converted = false;
    // Out of memory for a strip fails the save, which then reports it; it must not end the
    // program from a pool thread.
    try {
        converted = convertRows(strip);
    } catch (const std::bad_alloc&) {
    }
    std::lock_guard lock(mutex_);
    strip.converted = true;
    strip.failed = !converted;
    --running_;
    done_.notify_all();
}

bool YcbcrStrips::convertRows(Strip& strip) {
    const int top = strip.index * stripRows;
    const int height = std::min(stripRows, size_.height() - top);
    const int width = size_.width();
    const qsizetype rowBytes = qsizetype(paddedWidth_) * bytesPerPixel_;
    const uchar* rows[stripRows] = {};
    for (int i = 0; i < height; ++i)
        rows[i] = source_(top + i);
    // Rows evenly spaced in one picture, and as wide as libjpeg samples them, are read where
    // they are; others are copied together first, each padded on the right.
    const qsizetype spacing = height > 1 ? rows[1] - rows[0] : rowBytes;
    bool inPlace = width == paddedWidth_ && spacing >= rowBytes;
    for (int i = 2; inPlace && i < height; ++i)
        inPlace = rows[i] - rows[i - 1] == spacing;
    const uchar* pixels = rows[0];
    qsizetype pitch = spacing;
    if (!inPlace) {
        pitch = rowBytes;
        strip.rows.resize(size_t(pitch) * size_t(height));
        for (int i = 0; i < height; ++i) {
            uchar* to = strip.rows.data() + i * pitch;
            std::memcpy(to, rows[i], size_t(width) * size_t(bytesPerPixel_));
            const uchar* last = to + (width - 1) * bytesPerPixel_;
            for (int x = width; x < paddedWidth_; ++x)
                std::memcpy(to + x * bytesPerPixel_, last, size_t(bytesPerPixel_));
        }
        pixels = strip.rows.data();
    }
    const int subsampling = halved_ ? TJSAMP_420 : TJSAMP_444;
    uchar* planes[3];
    for (int c = 0; c < 3; ++c) {
        strip.strides[c] = tjPlaneWidth(c, paddedWidth_, subsampling);
        strip.planes[c].resize(size_t(strip.strides[c]) *
                               size_t(tjPlaneHeight(c, height, subsampling)));
        planes[c] = strip.planes[c].data();
    }
    thread_local Converter converter;
    return converter.handle &&
           tjEncodeYUVPlanes(converter.handle, pixels, paddedWidth_, int(pitch), height,
                             pixelFormat_, planes, strip.strides, subsampling, 0) == 0;
}

bool YcbcrStrips::reach(int y) {
    const int index = std::min(y / stripRows, stripCount_ - 1);
    // The slots of the strips above this one are free for the strips further down.
    while (started_ < stripCount_ && started_ < index + int(slots_.size()))
        start(started_);
    const Strip& strip = *slots_[size_t(index) % slots_.size()];
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&strip] { return strip.converted; });
    return !strip.failed;
}

const uchar* YcbcrStrips::row(int c, int r) const {
    const int shift = halved_ && c > 0 ? 1 : 0;
    // Past the bottom, libjpeg repeats the component's last row.
    const int last = ((size_.height() + shift) >> shift) - 1;
    r = std::min(r, last);
    const int perStrip = stripRows >> shift;
    const Strip& strip = *slots_[size_t(r / perStrip) % slots_.size()];
    return strip.planes[c].data() + size_t(r % perStrip) * size_t(strip.strides[c]);
}

const char* YcbcrStrips::errorString() const {
    return "The picture's colours could not be converted for JPEG";
}
