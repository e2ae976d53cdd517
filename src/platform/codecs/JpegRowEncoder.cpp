#include "platform/codecs/JpegRowEncoder.h"

#include "platform/SafeSaveFile.h"
#include "platform/codecs/YcbcrStrips.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <optional>
#include <turbojpeg.h>
#include <vector>

namespace {

// How the rows' bytes are laid out for libjpeg, and TurboJPEG's name for the same layout (none
// for grey, which has no colours to convert); formats libjpeg does not read are converted row
// by row to Format_RGB32 first, as JpegEncoder converts the whole picture.
struct Layout {
    J_COLOR_SPACE space;
    int components;
    int tjFormat;
};

// QImage's 32-bit formats hold one native-endian 0xAARRGGBB word per pixel.
constexpr Layout nativeArgb = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? Layout{JCS_EXT_BGRX, 4, TJPF_BGRX}
                                                              : Layout{JCS_EXT_XRGB, 4, TJPF_XRGB};

bool layoutOf(QImage::Format format, Layout& layout) {
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
        layout = nativeArgb;
        return true;
    case QImage::Format_RGBX8888:
    case QImage::Format_RGBA8888:
        layout = {JCS_EXT_RGBX, 4, TJPF_RGBX};
        return true;
    case QImage::Format_RGB888:
        layout = {JCS_EXT_RGB, 3, TJPF_RGB};
        return true;
    case QImage::Format_BGR888:
        layout = {JCS_EXT_BGR, 3, TJPF_BGR};
        return true;
    case QImage::Format_Grayscale8:
        layout = {JCS_GRAYSCALE, 1, -1};
        return true;
    default:
        return false;
    }
}

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// where the compression started.
struct ErrorExit {
    jpeg_error_mgr manager; // first: libjpeg hands its address back
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void exitWithError(j_common_ptr cinfo) {
    auto* error = reinterpret_cast<ErrorExit*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, error->message);
    std::longjmp(error->jump, 1);
}

void keepQuiet(j_common_ptr) {}

// The compressed bytes go to the file in large pieces as libjpeg fills its buffer.
struct FileDestination {
    jpeg_destination_mgr manager; // first: libjpeg hands its address back
    SafeSaveFile* file;
    std::vector<JOCTET>* buffer;
    bool failed;
};

void startBuffer(j_compress_ptr cinfo) {
    auto* out = reinterpret_cast<FileDestination*>(cinfo->dest);
    out->manager.next_output_byte = out->buffer->data();
    out->manager.free_in_buffer = out->buffer->size();
}

boolean writeBuffer(j_compress_ptr cinfo) {
    auto* out = reinterpret_cast<FileDestination*>(cinfo->dest);
    // After a failed write the bytes have nowhere to go; the caller stops at the next rows.
    if (!out->failed)
        out->failed = !out->file->write(reinterpret_cast<const char*>(out->buffer->data()),
                                        qint64(out->buffer->size()));
    startBuffer(cinfo);
    return TRUE;
}

void writeRest(j_compress_ptr cinfo) {
    auto* out = reinterpret_cast<FileDestination*>(cinfo->dest);
    const size_t used = out->buffer->size() - out->manager.free_in_buffer;
    if (!out->failed && used > 0)
        out->failed =
            !out->file->write(reinterpret_cast<const char*>(out->buffer->data()), qint64(used));
}

// What happened to one compression.
enum class Outcome { Written, WriteFailed, LibraryFailed, ConversionFailed };

// The settings tjCompress2 makes for the same picture, quality and accurate DCT.
void setParameters(jpeg_compress_struct& cinfo, QSize size, Layout layout, int quality) {
    cinfo.image_width = JDIMENSION(size.width());
    cinfo.image_height = JDIMENSION(size.height());
    cinfo.in_color_space = layout.space;
    cinfo.input_components = layout.components;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.dct_method = JDCT_ISLOW;
    const bool grey = layout.space == JCS_GRAYSCALE;
    jpeg_set_colorspace(&cinfo, grey ? JCS_GRAYSCALE : JCS_YCbCr);
    const int luma = grey || quality >= 100 ? 1 : 2; // 4:4:4 (or grey) else 4:2:0
    cinfo.comp_info[0].h_samp_factor = luma;
    cinfo.comp_info[0].v_samp_factor = luma;
    for (int c = 1; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
}

// Every object with a destructor lives outside this function and the next: a libjpeg error
// jumps back into them past everything called since the jump was set.
Outcome compressRows(jpeg_compress_struct& cinfo, ErrorExit& error, QSize size, Layout layout,
                     int quality, const JpegRowEncoder::RowSource& row, QImage::Format format,
                     std::vector<JSAMPROW>& rows, QImage& converted, FileDestination& out) {
    if (setjmp(error.jump)) {
        jpeg_abort_compress(&cinfo);
        return Outcome::LibraryFailed;
    }
    cinfo.dest = &out.manager;
    setParameters(cinfo, size, layout, quality);
    jpeg_start_compress(&cinfo, TRUE);

    const int group = cinfo.max_v_samp_factor * DCTSIZE;
    const int height = size.height();
    for (int top = 0; top < height; top += group) {
        if (out.failed) {
            jpeg_abort_compress(&cinfo);
            return Outcome::WriteFailed;
        }
        const int count = std::min(group, height - top);
        for (int i = 0; i < count; ++i) {
            const uchar* bytes = row(top + i);
            if (!converted.isNull()) {
                // One picture row in the rows' own format, converted into the scratch rows.
                const QImage line(bytes, size.width(), 1, format);
                const QImage rgb = line.convertToFormat(QImage::Format_RGB32);
                std::copy_n(rgb.constBits(), size.width() * 4, converted.scanLine(i));
                bytes = converted.constScanLine(i);
            }
            rows[size_t(i)] = const_cast<JSAMPROW>(bytes);
        }
        jpeg_write_scanlines(&cinfo, rows.data(), JDIMENSION(count));
    }
    jpeg_finish_compress(&cinfo);
    return out.failed ? Outcome::WriteFailed : Outcome::Written;
}

// The same compression from samples already converted: libjpeg only transforms and codes them.
Outcome compressStrips(jpeg_compress_struct& cinfo, ErrorExit& error, QSize size, Layout layout,
                       int quality, YcbcrStrips& strips, std::vector<JSAMPROW>& rows,
                       FileDestination& out) {
    if (setjmp(error.jump)) {
        jpeg_abort_compress(&cinfo);
        return Outcome::LibraryFailed;
    }
    cinfo.dest = &out.manager;
    setParameters(cinfo, size, layout, quality);
    cinfo.raw_data_in = TRUE;
    jpeg_start_compress(&cinfo, TRUE);

    const int group = cinfo.max_v_samp_factor * DCTSIZE;
    JSAMPARRAY planes[3];
    JSAMPROW* next = rows.data();
    for (int c = 0; c < 3; ++c) {
        planes[c] = next;
        next += cinfo.comp_info[c].v_samp_factor * DCTSIZE;
    }
    for (int top = 0; top < size.height(); top += group) {
        if (out.failed) {
            jpeg_abort_compress(&cinfo);
            return Outcome::WriteFailed;
        }
        if (!strips.reach(top)) {
            jpeg_abort_compress(&cinfo);
            return Outcome::ConversionFailed;
        }
        for (int c = 0; c < 3; ++c) {
            const int count = cinfo.comp_info[c].v_samp_factor * DCTSIZE;
            const int first = top / group * count;
            for (int i = 0; i < count; ++i)
                planes[c][i] = const_cast<JSAMPROW>(strips.row(c, first + i));
        }
        jpeg_write_raw_data(&cinfo, planes, JDIMENSION(group));
    }
    jpeg_finish_compress(&cinfo);
    return out.failed ? Outcome::WriteFailed : Outcome::Written;
}

} // namespace

bool JpegRowEncoder::save(QSize size, QImage::Format format, const RowSource& row,
                          const QString& path, int quality) {
    error_.clear();
    if (size.isEmpty() || !row || format == QImage::Format_Invalid) {
        error_ = QStringLiteral("There is no picture to compress");
        return false;
    }
    if (size.width() > JPEG_MAX_DIMENSION || size.height() > JPEG_MAX_DIMENSION) {
        error_ = QStringLiteral("The picture is too large for JPEG");
        return false;
    }
    Layout layout = nativeArgb;
    QImage converted;
    if (!layoutOf(format, layout)) {
        converted = QImage(size.width(), 2 * DCTSIZE, QImage::Format_RGB32);
        if (converted.isNull()) {
            error_ = QStringLiteral("Out of memory for the JPEG");
            return false;
        }
    }
    SafeSaveFile file(path);
    if (!file.open()) {
        error_ = file.errorString();
        return false;
    }
    std::vector<JSAMPROW> rows(4 * DCTSIZE);
    std::vector<JOCTET> buffer(256 * 1024);
    FileDestination out{{}, &file, &buffer, false};
    out.manager.init_destination = startBuffer;
    out.manager.empty_output_buffer = writeBuffer;
    out.manager.term_destination = writeRest;

    jpeg_compress_struct cinfo{};
    ErrorExit error{};
    cinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = exitWithError;
    error.manager.output_message = keepQuiet;
    jpeg_create_compress(&cinfo);
    quality = std::clamp(quality, 1, 100);
    Outcome outcome = Outcome::Written;
    std::optional<YcbcrStrips> strips;
    if (severalThreads_ && layout.tjFormat >= 0 && converted.isNull()) {
        strips.emplace(size, layout.tjFormat, quality < 100, row);
        outcome = compressStrips(cinfo, error, size, layout, quality, *strips, rows, out);
    } else {
        outcome =
            compressRows(cinfo, error, size, layout, quality, row, format, rows, converted, out);
    }
    jpeg_destroy_compress(&cinfo);

    switch (outcome) {
    case Outcome::LibraryFailed:
        error_ = QString::fromLocal8Bit(error.message);
        file.cancel();
        return false;
    case Outcome::ConversionFailed:
        error_ = QString::fromLatin1(strips->errorString());
        file.cancel();
        return false;
    case Outcome::WriteFailed:
        error_ = file.errorString();
        file.cancel();
        return false;
    case Outcome::Written:
        break;
    }
    if (!file.commit()) {
        error_ = file.errorString();
        return false;
    }
    return true;
}
