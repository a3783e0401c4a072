#pragma once
// The about dialog "关于本软件", and the pieces it shares with the contact dialog: a label that
// reacts to clicks and the rows with the maker's web site, e-mail, telephone and QQ.
#include <QDialog>
#include <QLabel>

class QGridLayout;
class QPushButton;

// A label that can be clicked or double-clicked. With keyboard focus, Space or Enter count as a
// click, so the web site can be opened without a mouse.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget *parent = nullptr);

    // Shows the text in the link colour, underlined, with a pointing hand, and takes Tab focus.
    void setLinkStyle();

signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool pressed_ = false;
    // The release that ends a double click is not a second click: a double click on the
    // web site opens it once.
    bool swallowRelease_ = false;
};

// The maker's contact rows, added to `grid` from `firstRow` on as caption/value pairs.
// Clicking the site label opens the maker's web site.
struct MakerContacts {
    ClickLabel *site;
    QLabel *email;
    QLabel *telephone;
    QLabel *qq;
};
MakerContacts addMakerContacts(QGridLayout *grid, int firstRow = 0);

class Fgy1 : public QDialog {
    Q_OBJECT
public:
    explicit Fgy1(QWidget *parent = nullptr);

    ClickLabel *Image1;  // the picture; double-click opens the web site
    QLabel *LabelProduct;
    QLabel *LabelVersion;
    ClickLabel *LabelSite;
    QLabel *LabelEmail;
    QLabel *LabelTelephone;
    QLabel *LabelQQ;
    QLabel *LabelNotice;
    QLabel *LabelLog;  // where the error log is, for a problem report
    QPushButton *BitBtn1;  // 确定
};
