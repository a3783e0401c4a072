#include "widgets/JpegImage.h"

#include <QFile>

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
#include <jerror.h>

namespace JpegImage {
namespace {

// libjpeg's default error handler calls exit(); ours jumps back to the decoder instead.
struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    std::longjmp(err->jump, 1);
}

// libjpeg only warns about data that ends early or is damaged and fills the rest of the picture
// with grey. A half-grey splash is worse than none, so these warnings count as failures.
void onMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;  // trace output
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_MUST_RESYNC:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_NOT_SEQUENTIAL:
        onError(cinfo);
    default:
        ++cinfo->err->num_warnings;  // harmless, e.g. stray bytes between markers
    }
}

void silent(j_common_ptr) {}

// The only place that calls setjmp. `work` must keep no objects with destructors of its own on
// the stack, because an error unwinds it with longjmp; everything it fills lives in the caller.
template <typename Work>
bool runGuarded(ErrorManager &err, Work &&work)
{
    if (setjmp(err.jump) != 0)
        return false;
    work();
    return true;
}

// Bigger than any picture the program ships; guards against a header that asks for gigabytes.
constexpr JDIMENSION maxSide = 16384;
constexpr quint64 maxPixels = quint64(64) * 1024 * 1024;

// Adobe writes CMYK inverted; the others plain. Converts one row in place (4 bytes a pixel).
void cmykToRgb32(uchar *row, JDIMENSION width, bool inverted)
{
    auto *out = reinterpret_cast<QRgb *>(row);
    for (JDIMENSION x = 0; x < width; ++x) {
        int c = row[4 * x], m = row[4 * x + 1], y = row[4 * x + 2], k = row[4 * x + 3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        out[x] = qRgb(c * k / 255, m * k / 255, y * k / 255);
    }
}

}  // namespace

QImage decode(const QByteArray &jpegBytes)
{
    if (jpegBytes.size() < 4)
        return {};

    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.emit_message = onMessage;
    err.pub.output_message = silent;

    QImage image;
    bool created = false;
    bool tooBig = false;
    const bool ok = runGuarded(err, [&] {
        jpeg_create_decompress(&cinfo);
        created = true;
        jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(jpegBytes.constData()),
                     static_cast<unsigned long>(jpegBytes.size()));
        jpeg_read_header(&cinfo, TRUE);

        const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
        QImage::Format format = QImage::Format_RGB888;
        if (cinfo.jpeg_color_space == JCS_GRAYSCALE) {
            cinfo.out_color_space = JCS_GRAYSCALE;
            format = QImage::Format_Grayscale8;
        } else if (cmyk) {
            cinfo.out_color_space = JCS_CMYK;
            format = QImage::Format_RGB32;
        } else {
            cinfo.out_color_space = JCS_RGB;
        }
        jpeg_start_decompress(&cinfo);

        const JDIMENSION width = cinfo.output_width, height = cinfo.output_height;
        if (width == 0 || height == 0 || width > maxSide || height > maxSide
            || quint64(width) * height > maxPixels) {
            tooBig = true;
            return;
        }
        image = QImage(int(width), int(height), format);
        if (image.isNull()) {  // out of memory
            tooBig = true;
            return;
        }
        const bool inverted = cinfo.saw_Adobe_marker;
        while (cinfo.output_scanline < height) {
            const JDIMENSION y = cinfo.output_scanline;
            JSAMPROW row = image.scanLine(int(y));
            if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
                ERREXIT(&cinfo, JERR_INPUT_EOF);  // a source that cannot deliver a row
            if (cmyk)
                cmykToRgb32(row, width, inverted);
        }
        jpeg_finish_decompress(&cinfo);
    });

    if (created)
        jpeg_destroy_decompress(&cinfo);  // also right after an error: frees the half-done work
    if (!ok || tooBig)
        return {};
    if (image.format() == QImage::Format_RGB888)
        image.convertTo(QImage::Format_RGB32);
    return image;
}

QImage load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return decode(file.readAll());
}

}  // namespace JpegImage
