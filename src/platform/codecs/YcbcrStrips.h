#pragma once

#include <QSize>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// A picture's rows turned into a JPEG's YCbCr samples, 4:4:4 or 4:2:0, in strips of 16 rows on
// threads of its own, a few strips ahead of a compression that takes them top to bottom. The
// samples are those libjpeg's compressor makes from the same rows (its own colour conversion and
// downsampling, and its padding at the right and bottom edges), so a compression fed with them
// writes the same bytes as one fed with the rows; it spends about a fifth less time.
//
// The rows are asked for on the conversion threads, several at once, each row once; a thread may
// wait in the row source for its row to be ready, so the rows must not be made on those threads.
// The first strips start at construction. One object is for one compression.
class YcbcrStrips {
public:
    using RowSource = std::function<const uchar*(int y)>;
    static constexpr int stripRows = 16;

    // pixelFormat: TurboJPEG's (TJPF_*) for the rows' bytes; halved: 4:2:0, else 4:4:4.
    YcbcrStrips(QSize size, int pixelFormat, bool halved, RowSource row);
    // Waits for the conversions under way.
    ~YcbcrStrips();
    YcbcrStrips(const YcbcrStrips&) = delete;
    YcbcrStrips& operator=(const YcbcrStrips&) = delete;

    // Waits for the strip that holds luma row y and lets the strips above it go; false when its
    // conversion failed (errorString() says why). Call with y growing.
    bool reach(int y);
    // Row r of component c (0 = Y, 1 = Cb, 2 = Cr) counted in that component's own rows, once
    // reach() has reached the strip that holds it; past the component's last row, its last row.
    const uchar* row(int c, int r) const;

    const char* errorString() const;

private:
    struct Strip;
    void start(int index);
    void convert(Strip& strip);
    bool convertRows(Strip& strip);

    QSize size_;
    int pixelFormat_;
    int bytesPerPixel_;
    bool halved_;
    RowSource source_;
    int paddedWidth_; // the width libjpeg samples: whole blocks of chroma
    int stripCount_;
    int started_ = 0; // strips given to the threads
    std::vector<std::unique_ptr<Strip>> slots_;

    mutable std::mutex mutex_;
    std::condition_variable done_;
    int running_ = 0;
};
