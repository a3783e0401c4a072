#pragma once
// Fdanwei1, "填写店铺信息": the shop row (name, print heading, contacts, footers) and the
// receipt printing mode.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

class Fdanwei1 : public QDialog {
    Q_OBJECT
public:
    explicit Fdanwei1(QWidget *parent = nullptr);

    QList<QLineEdit *> edits;  // Edit1 .. Edit12, in the order of the shop row's text columns
    QRadioButton *RB1;  // 并口小票
    QRadioButton *RB2;  // 普通单据
    QRadioButton *RB3;  // 不打印
    QRadioButton *RB4;  // USB口小票1
    QRadioButton *RB5;  // USB口小票2
    QPushButton *BitBtn1;  // 保存
    QPushButton *BitBtn2;  // 关闭

    QLineEdit *edit(int number) const { return edits.value(number - 1); }
    void save();
    // The print mode of the selected button ("不打印" when none other is).
    QString printMode() const;

    // The shop row's text columns, in the order of the fields.
    static const QStringList &columns();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
};
