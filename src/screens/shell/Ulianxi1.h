#pragma once
// The contact dialog "联系本软件": a word of thanks and the maker's contact details.
#include <QDialog>

class ClickLabel;
class QLabel;
class QPushButton;

class Flianxi1 : public QDialog {
    Q_OBJECT
public:
    explicit Flianxi1(QWidget *parent = nullptr);

    QLabel *LabelThanks;
    ClickLabel *LabelSite;
    QLabel *LabelEmail;
    QLabel *LabelTelephone;
    QLabel *LabelQQ;
    QPushButton *BitBtn1;  // 知道了
};
