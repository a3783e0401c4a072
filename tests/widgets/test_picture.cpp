// Pictures through Qt's image readers: the shipped resources, a phone photo that records its
// orientation instead of turning its pixels, and files that hold no picture.
#include "widgets/Picture.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// An EXIF block (APP1) that holds only the orientation tag, little-endian as phones write it.
QByteArray exifOrientation(quint16 orientation)
{
    QByteArray tiff("II*\0", 4);
    auto put16 = [&tiff](quint16 v) { tiff.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto put32 = [&](quint32 v) { put16(quint16(v & 0xFFFF)); put16(quint16(v >> 16)); };
    put32(8);                 // the first directory follows the header
    put16(1);                 // one entry:
    put16(0x0112);            //   Orientation
    put16(3);                 //   SHORT
    put32(1);                 //   one value
    put16(orientation);       //   held in the entry itself
    put16(0);
    put32(0);                 // no further directory
    const QByteArray body = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    const quint16 length = quint16(body.size() + 2);
    segment.append(char(length >> 8)).append(char(length & 0xFF));
    return segment + body;
}

// A 40x20 JPEG, red on the left half and blue on the right, with the EXIF block put in after
// the JFIF header the writer makes.
QByteArray photo(quint16 orientation)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    QByteArray bytes = buffer.data();
    EXPECT_TRUE(bytes.startsWith("\xFF\xD8"));
    qsizetype at = 2;
    if (quint8(bytes.at(2)) == 0xFF && quint8(bytes.at(3)) == 0xE0)  // JFIF APP0
        at = 4 + qFromBigEndian<quint16>(bytes.constData() + 4);
    bytes.insert(at, exifOrientation(orientation));
    return bytes;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

bool reddish(QRgb c) { return qRed(c) > 200 && qBlue(c) < 60; }
bool bluish(QRgb c) { return qBlue(c) > 200 && qRed(c) < 60; }

}  // namespace

TEST(Picture, ReadsTheShippedPictures)
{
    const QImage splash = Picture::load(QStringLiteral(":/assets/splash.jpg"));
    ASSERT_FALSE(splash.isNull());
    EXPECT_EQ(splash.size(), QSize(520, 320));
    // Rose at the top left, teal at the bottom right: red and blue must not be swapped.
    const QRgb topLeft = splash.pixel(2, 2), bottomRight = splash.pixel(517, 317);
    EXPECT_GT(qRed(topLeft), qGreen(topLeft));
    EXPECT_GT(qGreen(bottomRight), qRed(bottomRight));
    EXPECT_EQ(Picture::load(QStringLiteral(":/assets/about.jpg")).size(), QSize(150, 200));
}

TEST(Picture, APhoneTurnedOnItsSideShowsUpright)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    // Orientation 1: as stored, red left.
    const QImage plain = Picture::load(writeFile(dir, "plain.jpg", photo(1)));
    ASSERT_EQ(plain.size(), QSize(40, 20));
    EXPECT_TRUE(reddish(plain.pixel(5, 10)));
    EXPECT_TRUE(bluish(plain.pixel(35, 10)));

    // Orientation 6: the camera was turned a quarter to the right, so the picture is turned a
    // quarter clockwise for showing: what was stored on the left is on top.
    const QImage turned = Picture::load(writeFile(dir, "phone.jpg", photo(6)));
    ASSERT_EQ(turned.size(), QSize(20, 40));
    EXPECT_TRUE(reddish(turned.pixel(10, 5)));
    EXPECT_TRUE(bluish(turned.pixel(10, 35)));

    // The content decides the format, not the name the file was saved under.
    const QImage misnamed = Picture::load(writeFile(dir, "phone.png", photo(6)));
    EXPECT_EQ(misnamed.size(), QSize(20, 40));
}

TEST(Picture, WhatHoldsNoPictureGivesANullImage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray good = photo(1);
    const struct {
        const char *name;
        QString path;
    } cases[] = {
        {"blank path", QStringLiteral("  ")},
        {"missing resource", QStringLiteral(":/assets/no-such-picture.jpg")},
        {"missing file", dir.filePath("none.jpg")},
        {"empty file", writeFile(dir, "empty.jpg", {})},
        {"text", writeFile(dir, "text.jpg", "this is not a picture at all")},
        {"header only", writeFile(dir, "cut.jpg", good.left(40))},
        {"a folder", dir.path()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Picture::load(c.path).isNull());
    }
}
