/*
 * Shows one decoded image in a framed white label, shrunk to fit the contents area and never
 * enlarged. setPath decodes the image through load, keeps it at full size and redraws. Every
 * resize redraws from that kept image, so repeated resizing never adds scaling loss, and a null
 * image clears the label.
 */
#include "screens/master/GoodsPicture.h"

#include "widgets/Picture.h"

#include <QFileInfo>
#include <QPixmap>

GoodsPicture::GoodsPicture(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("Image1"));
    setAccessibleName(QStringLiteral("图片"));
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setMinimumSize(200, 200);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setStyleSheet(QStringLiteral("GoodsPicture { background: white; }"));
}

QImage GoodsPicture::load(const QString &path)
{
    // Surrounding spaces are dropped first; a blank path, or one that is not a regular file,
    // yields a null image without calling Picture::load.
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty() || !QFileInfo(trimmed).isFile())
        return {};
    return Picture::load(trimmed);  // null when the file is no picture
}

void GoodsPicture::setPath(const QString &path)
{
    image_ = load(path);
    showScaled();
}

void GoodsPicture::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showScaled();
}

void GoodsPicture::showScaled()
{
    if (image_.isNull()) {
        clear();
        return;
    }
    // The 4-pixel margin keeps the picture off the frame: a 300x200 image in a 204x204 contents
    // area gets room 200x200 and scales to 200x133. expandedTo keeps the target at least 1x1 when
    // the widget is smaller than the margin.
    const QSize room = contentsRect().size() - QSize(4, 4);
    QImage shown = image_;
    if (shown.width() > room.width() || shown.height() > room.height())
        shown = shown.scaled(room.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    setPixmap(QPixmap::fromImage(shown));
}
