#pragma once
// Decodes the program's JPEG pictures (splash, about box, navigation diagram) with libjpeg.
// A corrupt or truncated picture gives a null image; it never ends the program.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace JpegImage {

// Colour pictures come back as Format_RGB32, grey ones as Format_Grayscale8.
// Returns a null image when the bytes are not a complete, readable JPEG.
QImage decode(const QByteArray &jpegBytes);

// Reads a file or a Qt resource (":/assets/splash.jpg") and decodes it; null when unreadable.
QImage load(const QString &path);

}  // namespace JpegImage
