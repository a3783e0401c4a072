#pragma once
// The picture pane of the goods dialog and the picture viewer: shows the image file whose path
// a goods row keeps in its remark. A path that names no readable picture leaves the pane empty;
// it never raises an error.
#include <QImage>
#include <QLabel>

class GoodsPicture : public QLabel {
    Q_OBJECT
public:
    explicit GoodsPicture(QWidget *parent = nullptr);

    // Loads the picture, upright as the camera was held; empties the pane when the file cannot
    // be read.
    void setPath(const QString &path);
    bool hasPicture() const { return !image_.isNull(); }

    static QImage load(const QString &path);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showScaled();

    QImage image_;
};
