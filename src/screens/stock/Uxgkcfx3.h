#pragma once
// Fxgkcfx3, "补货": buys more of the inventory's current goods row from a supplier at its
// purchase price. The line is an ordinary audited purchase line, dated today and handled by the
// logged-in operator.
#include "widgets/FormDialog.h"
#include "widgets/PickTarget.h"

class QLineEdit;

class Fxgkcfx3 : public FormDialog, public PickTarget {
    Q_OBJECT
public:
    explicit Fxgkcfx3(QWidget *parent = nullptr);

    QLineEdit *ghs;    // 厂商
    QLineEdit *Edit1;  // 编码
    QLineEdit *Edit2;  // 商品名称
    QLineEdit *Edit3;  // 当前库存 (with the unit)
    QLineEdit *Edit4;  // 补货数量

    void writePicked(const QString &field, const QString &text) override;
    void pickSupplier();

protected:
    void mainAction() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    qint64 goodsId_ = 0;
};
