#pragma once
// Ftjsp2, "查看商品图片": steps through the goods of a list (the goods list, mode "sp", or the
// inventory, mode "kc") showing each item's picture. Stepping moves the list's current row.
#include <QDialog>

class Dataset;
class GoodsPicture;
class QLabel;
class QLineEdit;
class QPushButton;

class Ftjsp2 : public QDialog {
    Q_OBJECT
public:
    // mode "sp": the goods dataset AQsp1; "kc": the inventory's AQkcfx1. Shows the current row.
    explicit Ftjsp2(const QString &mode, QWidget *parent = nullptr);

    QLabel *ST1;
    QLineEdit *Edit1;  // 类别
    QLineEdit *Edit2;  // 编码
    QLineEdit *Edit3;  // 品名
    QLineEdit *Edit4;  // 库存
    QLabel *Label7;    // the unit after the stock
    QLineEdit *Edit5;  // 销价
    QLineEdit *Edit6;  // 图片 (the picture path)
    GoodsPicture *Image1;
    QPushButton *BitBtn1;  // 第一张
    QPushButton *BitBtn2;  // 前一张
    QPushButton *BitBtn3;  // 后一张
    QPushButton *BitBtn4;  // 尾一张
    QPushButton *BitBtn5;  // 关闭

    Dataset &dataset() const { return ds_; }

    void firstItem();
    void priorItem();
    void nextItem();
    void lastItem();

private:
    void fill();
    // The buttons that lead off either end of the list are disabled.
    void updateButtons();

    Dataset &ds_;
};
