#include "screens/shell/Uqd1.h"

#include "widgets/Picture.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {
const QSize fallbackSize(520, 320);  // the size of the shipped picture
}

Fqd1::Fqd1(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Fqd1"));
    setAccessibleName(QStringLiteral("悦客通软件美容美发版"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    picture_ = Picture::load(QStringLiteral(":/assets/splash.jpg"));
    setFixedSize(picture_.isNull() ? fallbackSize : picture_.size());

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void Fqd1::showAndPaint()
{
    show();
    raise();
    repaint();
    // Let the window system map the window and take the paint before start-up goes on.
    QApplication::processEvents();
}

void Fqd1::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (picture_.isNull()) {
        // A missing picture must not stop the start: show a calm plain surface instead.
        painter.fillRect(rect(), QColor(0xf4, 0xd0, 0xda));
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), picture_);
}
