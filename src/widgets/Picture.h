#pragma once
// Reads the program's pictures (splash, about box) and the goods pictures the shop keeps on disk
// through Qt's image readers. A photo taken with a phone records how the camera was held instead
// of turning its pixels, so the orientation stored with it is applied: the picture shows upright.
// A missing, damaged or unknown file gives a null image; it never ends the program.
#include <QImage>
#include <QString>

namespace Picture {

// Reads a file or a Qt resource (":/assets/splash.jpg"); null when it holds no readable picture.
QImage load(const QString &path);

}  // namespace Picture
