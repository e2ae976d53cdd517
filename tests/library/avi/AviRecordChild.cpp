// Records test frames in a process of its own, so that a test can kill it mid-recording or
// hold it to a file size limit without touching the test process.
//
//   avi_record_child PATH WIDTH HEIGHT RATE FRAMES SEGMENT_BYTES close|kill [FILE_SIZE_LIMIT]
//
// close: records FRAMES frames, closes the file and prints "written dropped".
// kill: records FRAMES frames, waits until they are in the file and kills itself.
#include "AviTestFrames.h"

#include <csignal>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv) {
    if (argc < 8)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int width = atoi(argv[2]);
    const int height = atoi(argv[3]);
    const int rate = atoi(argv[4]);
    const int frames = atoi(argv[5]);
    const qint64 segmentBytes = atoll(argv[6]);
    const bool kill = QByteArray(argv[7]) == "kill";
    if (argc > 8) {
        // Writes past the limit fail with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit = rlim_t(atoll(argv[8]));
        rlimit fileSize{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
            return 3;
    }

    AviWriter::Limits limits;
    limits.segmentBytes = segmentBytes;
    AviWriter writer(limits);
    if (!writer.open(path, width, height, rate))
        return 4;
    PacedFeed feed(writer);
    for (int i = 0; i < frames; ++i)
        feed.write(aviPatternFrame(width, height, i));
    feed.drain();
    if (kill)
        std::raise(SIGKILL);
    writer.close();
    std::printf("%lld %lld\n", static_cast<long long>(writer.framesWritten()),
                static_cast<long long>(writer.framesDropped()));
    return 0;
}
