#pragma once
// Fqingkong1, "数据清空（请先关闭其他窗口）": empties the ticked groups of tables in one step.
#include <QDialog>

class QCheckBox;
class QPushButton;

class Fqingkong1 : public QDialog {
    Q_OBJECT
public:
    explicit Fqingkong1(QWidget *parent = nullptr);

    QList<QCheckBox *> boxes;  // CB1, CB0, CB2, CB3, CB4, CB5: the order they are cleared in
    QCheckBox *box(const QString &objectName) const;
    QPushButton *BitBtn1;  // 清除
    QPushButton *BitBtn2;  // 取消

    void clearChosen();
};
