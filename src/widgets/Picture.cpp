#include "widgets/Picture.h"

#include <QImageReader>

namespace Picture {

QImage load(const QString &path)
{
    if (path.trimmed().isEmpty())
        return {};
    QImageReader reader(path);
    // The format is told by the content, so a photo saved under the wrong extension still shows.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    return reader.read();
}

}  // namespace Picture
