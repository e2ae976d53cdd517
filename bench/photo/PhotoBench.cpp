// The photo command's JPEG work on a 2592 × 1944 live picture at quality 100, each against
// libjpeg-turbo doing the same work in the same run (4:4:4, accurate integer DCT, baseline
// Huffman coding, from the same 32-bit pixels). Files go to a temporary folder under TMPDIR.
//
//   Photo/encode        JpegEncoder::encode: the compression alone, into memory
//   Turbo/encode        tjCompress2 into memory with the same settings and a buffer kept
//   Photo/save          JpegEncoder::save as the photo command calls it: compression, then a
//                       temporary file that is flushed to disk and renamed over the photo's name
//   Turbo/save          tjCompress2, then its bytes written through the same path (QSaveFile:
//                       a temporary file, flushed to disk, renamed)
//   Cjpeg/process       `cjpeg -quality 100 -sample 1x1 -dct int -outfile ... frame.ppm` started
//                       and waited for as a process (posix_spawn), reading the same pixels from a
//                       PPM file that sits in the page cache
//   Libjpeg/inprocess   the same compression through libjpeg's own API in this process, from the
//                       PPM's RGB rows in memory, written with stdio (no flush to disk)
//
// Goals: encode at most 1.1× tjCompress2, the whole save at most 1.1× tjCompress2 and the same
// write, and at most 1.15× the cjpeg process.

#include "../pipeline/RatioReporter.h"
#include "platform/codecs/JpegEncoder.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <jpeglib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <turbojpeg.h>

extern char** environ;

namespace {

constexpr int width = 2592, height = 1944;

struct Fixture {
    QTemporaryDir folder;
    QImage picture; // what the live view holds
    QByteArray rgb; // the same pixels as RGB triples
    QString ppmPath, cjpegPath, photoPath, turboPath, libjpegPath, cjpeg;
};

// A specimen under the microscope: soft cells on a bright field, fine texture and sensor noise.
QImage specimen() {
    QImage picture(width, height, QImage::Format_RGB32);
    quint32 noise = 2024;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            noise = noise * 1664525u + 1013904223u;
            const double cells =
                std::sin(x * 0.021) * std::cos(y * 0.017) + std::sin((x + y) * 0.0063);
            const double texture = std::sin(x * 0.31 + y * 0.07) * 6;
            const int grain = int(noise >> 28) - 8;
            const int base = int(170 + 45 * cells + texture) + grain;
            row[x] = qRgb(std::clamp(base + 20, 0, 255), std::clamp(base - 25, 0, 255),
                          std::clamp(base + 35 - int(30 * cells), 0, 255));
        }
    }
    return picture;
}

Fixture& fixture() {
    static Fixture f = [] {
        Fixture f;
        f.picture = specimen();
        f.rgb.resize(qsizetype(width) * height * 3);
        char* out = f.rgb.data();
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(f.picture.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                *out++ = char(qRed(row[x]));
                *out++ = char(qGreen(row[x]));
                *out++ = char(qBlue(row[x]));
            }
        }
        f.ppmPath = f.folder.filePath(QStringLiteral("frame.ppm"));
        QFile ppm(f.ppmPath);
        if (ppm.open(QIODevice::WriteOnly)) {
            ppm.write(QByteArray("P6\n") + QByteArray::number(width) + ' ' +
                      QByteArray::number(height) + "\n255\n");
            ppm.write(f.rgb);
        }
        f.cjpegPath = f.folder.filePath(QStringLiteral("cjpeg.jpg"));
        f.photoPath = f.folder.filePath(QStringLiteral("photo.jpg"));
        f.turboPath = f.folder.filePath(QStringLiteral("turbo.jpg"));
        f.libjpegPath = f.folder.filePath(QStringLiteral("libjpeg.jpg"));
        f.cjpeg = QStandardPaths::findExecutable(QStringLiteral("cjpeg"));
        return f;
    }();
    return f;
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void photoSave(benchmark::State& state) {
    Fixture& f = fixture();
    JpegEncoder encoder;
    for (auto _ : state) {
        if (!encoder.save(f.picture, f.photoPath, 100)) {
            state.SkipWithError(encoder.errorString().toUtf8().constData());
            break;
        }
    }
    state.counters["bytes"] = double(QFile(f.photoPath).size());
}

void photoEncode(benchmark::State& state) {
    Fixture& f = fixture();
    JpegEncoder encoder;
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray jpeg = encoder.encode(f.picture, 100);
        size = jpeg.size();
        benchmark::DoNotOptimize(jpeg.constData());
    }
    state.counters["bytes"] = double(size);
}

// tjCompress2 with the encoder's settings into a buffer kept between pictures.
class TurboCompressor {
public:
    TurboCompressor()
        : handle_(tjInitCompress())
        , capacity_(tjBufSize(width, height, TJSAMP_444))
        , buffer_(tjAlloc(int(capacity_))) {}
    ~TurboCompressor() {
        tjFree(buffer_);
        tjDestroy(handle_);
    }
    // The JPEG of picture, valid until the next call; empty on failure.
    QByteArrayView compress(const QImage& picture) {
        unsigned long size = capacity_;
        const int pixelFormat = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? TJPF_BGRX : TJPF_XRGB;
        if (!handle_ || !buffer_ ||
            tjCompress2(handle_, picture.constBits(), picture.width(), int(picture.bytesPerLine()),
                        picture.height(), pixelFormat, &buffer_, &size, TJSAMP_444, 100,
                        TJFLAG_NOREALLOC | TJFLAG_ACCURATEDCT) != 0)
            return {};
        return QByteArrayView(reinterpret_cast<const char*>(buffer_), qsizetype(size));
    }

private:
    tjhandle handle_;
    unsigned long capacity_;
    unsigned char* buffer_;
};

void turboEncode(benchmark::State& state) {
    Fixture& f = fixture();
    TurboCompressor turbo;
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArrayView jpeg = turbo.compress(f.picture);
        size = jpeg.size();
        benchmark::DoNotOptimize(jpeg.data());
    }
    state.counters["bytes"] = double(size);
}

void turboSave(benchmark::State& state) {
    Fixture& f = fixture();
    TurboCompressor turbo;
    for (auto _ : state) {
        const QByteArrayView jpeg = turbo.compress(f.picture);
        QSaveFile file(f.turboPath);
        if (jpeg.isEmpty() || !file.open(QIODevice::WriteOnly) ||
            file.write(jpeg.data(), jpeg.size()) != jpeg.size() || !file.commit()) {
            state.SkipWithError("tjCompress2 or its write failed");
            break;
        }
    }
    state.counters["bytes"] = double(QFile(f.turboPath).size());
}

void cjpegProcess(benchmark::State& state) {
    Fixture& f = fixture();
    if (f.cjpeg.isEmpty()) {
        state.SkipWithError("cjpeg is not installed (libjpeg-turbo-progs)");
        return;
    }
    const QByteArray program = f.cjpeg.toLocal8Bit(), out = f.cjpegPath.toLocal8Bit(),
                     in = f.ppmPath.toLocal8Bit();
    const char* argv[] = {
        program.constData(), "-quality",      "100",          "-sample", "1x1", "-dct", "int",
        "-outfile",          out.constData(), in.constData(), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        int status = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, const_cast<char**>(argv), environ) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("cjpeg failed");
            break;
        }
    }
    state.counters["bytes"] = double(QFile(f.cjpegPath).size());
}

void libjpegInProcess(benchmark::State& state) {
    Fixture& f = fixture();
    const QByteArray path = f.libjpegPath.toLocal8Bit();
    for (auto _ : state) {
        FILE* file = std::fopen(path.constData(), "wb");
        if (!file) {
            state.SkipWithError("cannot write the libjpeg file");
            break;
        }
        jpeg_compress_struct cinfo;
        jpeg_error_mgr error;
        cinfo.err = jpeg_std_error(&error);
        jpeg_create_compress(&cinfo);
        jpeg_stdio_dest(&cinfo, file);
        cinfo.image_width = width;
        cinfo.image_height = height;
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo); // islow DCT, baseline, standard tables: as cjpeg
        jpeg_set_quality(&cinfo, 100, TRUE);
        for (int c = 0; c < cinfo.num_components; ++c) // -sample 1x1: full chroma
            cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height) {
            JSAMPROW row = reinterpret_cast<JSAMPROW>(f.rgb.data() +
                                                      qsizetype(cinfo.next_scanline) * width * 3);
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        std::fclose(file);
    }
    state.counters["bytes"] = double(QFile(f.libjpegPath).size());
}

void configure(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(0.5)
        ->Repetitions(5)
        ->DisplayAggregatesOnly();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    fixture();

    configure(benchmark::RegisterBenchmark("Photo/encode", photoEncode));
    configure(benchmark::RegisterBenchmark("Turbo/encode", turboEncode));
    configure(benchmark::RegisterBenchmark("Photo/save", photoSave));
    configure(benchmark::RegisterBenchmark("Turbo/save", turboSave));
    configure(benchmark::RegisterBenchmark("Cjpeg/process", cjpegProcess));
    configure(benchmark::RegisterBenchmark("Libjpeg/inprocess", libjpegInProcess));

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nPhoto at %dx%d, quality 100, 4:4:4 (medians of this run):\n", width, height);
    bool met = reporter.printRatio("encode into memory / tjCompress2 into memory", "Photo/encode",
                                   "Turbo/encode", 1.1);
    met &= reporter.printRatio("save / tjCompress2 + the same synced write", "Photo/save",
                               "Turbo/save", 1.1);
    met &= reporter.printRatio("save (encode, write, sync, rename) / cjpeg", "Photo/save",
                               "Cjpeg/process", 1.15);
    reporter.printRatio("save / libjpeg in this process", "Photo/save", "Libjpeg/inprocess");
    reporter.printRatio("encode alone / libjpeg in this process", "Photo/encode",
                        "Libjpeg/inprocess");

    const Fixture& f = fixture();
    const QByteArray ours = contents(f.photoPath), turbo = contents(f.turboPath),
                     theirs = contents(f.cjpegPath);
    if (!ours.isEmpty() && !turbo.isEmpty())
        std::printf("  same work: our photo is %lld bytes, tjCompress2's %lld bytes; the files are "
                    "%s\n",
                    qint64(ours.size()), qint64(turbo.size()),
                    ours == turbo ? "identical" : "different");
    if (!ours.isEmpty() && !theirs.isEmpty())
        std::printf("  cjpeg's file is %lld bytes (%s ours)\n", qint64(theirs.size()),
                    ours == theirs ? "identical to" : "different from");
    std::printf("%s\n", met ? "All goals met." : "Some goals were missed.");
    return 0;
}
