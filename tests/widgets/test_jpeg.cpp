// Decoding the program's pictures with libjpeg: the shipped resources, the colour spaces a JPEG
// can carry, and damaged data, which must give a null image instead of ending the program.
#include "widgets/JpegImage.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace {

// Encodes a picture of one solid colour (components as libjpeg takes them) for the tests.
QByteArray encodeSolid(int width, int height, J_COLOR_SPACE space, std::vector<JSAMPLE> pixel)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = int(pixel.size());
    cinfo.in_color_space = space;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row;
    for (int x = 0; x < width; ++x)
        row.insert(row.end(), pixel.begin(), pixel.end());
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    free(buffer);
    return bytes;
}

QByteArray splashBytes()
{
    QFile file(QStringLiteral(":/assets/splash.jpg"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void expectNear(QRgb actual, QRgb expected)
{
    EXPECT_NEAR(qRed(actual), qRed(expected), 4);
    EXPECT_NEAR(qGreen(actual), qGreen(expected), 4);
    EXPECT_NEAR(qBlue(actual), qBlue(expected), 4);
}

}  // namespace

TEST(JpegImage, DecodesTheShippedPictures)
{
    const QImage splash = JpegImage::load(QStringLiteral(":/assets/splash.jpg"));
    ASSERT_FALSE(splash.isNull());
    EXPECT_EQ(splash.size(), QSize(520, 320));
    EXPECT_EQ(splash.format(), QImage::Format_RGB32);
    // Rose at the top left, teal at the bottom right: red and blue must not be swapped.
    const QRgb topLeft = splash.pixel(2, 2), bottomRight = splash.pixel(517, 317);
    EXPECT_GT(qRed(topLeft), qGreen(topLeft));
    EXPECT_GT(qGreen(bottomRight), qRed(bottomRight));

    const QImage about = JpegImage::load(QStringLiteral(":/assets/about.jpg"));
    ASSERT_FALSE(about.isNull());
    EXPECT_EQ(about.size(), QSize(150, 200));

    EXPECT_TRUE(JpegImage::load(QStringLiteral(":/assets/no-such-picture.jpg")).isNull());
}

TEST(JpegImage, DecodesEveryColourSpace)
{
    struct Case {
        const char *name;
        J_COLOR_SPACE space;
        std::vector<JSAMPLE> pixel;
        QImage::Format format;
        QRgb expected;
    };
    const Case cases[] = {
        {"rgb", JCS_RGB, {200, 40, 90}, QImage::Format_RGB32, qRgb(200, 40, 90)},
        {"grey", JCS_GRAYSCALE, {120}, QImage::Format_Grayscale8, qRgb(120, 120, 120)},
        // libjpeg marks CMYK with an Adobe marker, which means inverted ink: this is red.
        {"cmyk", JCS_CMYK, {255, 0, 0, 255}, QImage::Format_RGB32, qRgb(255, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = JpegImage::decode(encodeSolid(24, 16, c.space, c.pixel));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(24, 16));
        EXPECT_EQ(image.format(), c.format);
        expectNear(image.pixel(12, 8), c.expected);
    }
}

TEST(JpegImage, DamagedDataGivesNullImage)
{
    const QByteArray good = splashBytes();
    ASSERT_GT(good.size(), 2000);

    QByteArray notJpeg = good;
    notJpeg[1] = 'X';  // no start-of-image marker
    QByteArray wrecked = good;
    for (qsizetype i = good.size() / 3; i < good.size() / 3 + 64; ++i)
        wrecked[i] = char(0xFF);  // scan data overrun by a run of marker bytes

    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("this is not a picture at all")},
        {"no start marker", notJpeg},
        {"header only", good.left(300)},
        {"cut in half", good.left(good.size() / 2)},
        {"cut before the end marker", good.left(good.size() - 200)},
        {"wrecked scan data", wrecked},
        // A header asking for a picture far bigger than any the program shows.
        {"oversized", encodeSolid(20000, 8, JCS_GRAYSCALE, {128})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(JpegImage::decode(c.bytes).isNull());
    }
    // The decoder is still usable after all those failures.
    EXPECT_FALSE(JpegImage::decode(good).isNull());
}
