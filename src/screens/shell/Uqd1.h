#pragma once
// The splash window shown while the program starts: borderless, centred, one picture.
#include <QImage>
#include <QWidget>

class Fqd1 : public QWidget {
    Q_OBJECT
public:
    explicit Fqd1(QWidget *parent = nullptr);

    // Shows the window and paints it before returning, so it appears although the start-up
    // that follows keeps the event loop busy.
    void showAndPaint();

    const QImage &picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage picture_;
};
