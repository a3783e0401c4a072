#pragma once
// Fxgkcfx2, "同一商品不同单位换算": converts stock of the inventory's current goods row into
// another unit of the same goods (boxes into pieces). The target is typed by code or picked.
#include "widgets/FormDialog.h"
#include "widgets/PickTarget.h"

class QLabel;
class QLineEdit;

class Fxgkcfx2 : public FormDialog, public PickTarget {
    Q_OBJECT
public:
    // The current goods: the inventory dataset's current row.
    explicit Fxgkcfx2(QWidget *parent = nullptr);

    QLineEdit *Edit1;   // 当前商品 编码
    QLineEdit *Edit2;   // 商品名称
    QLineEdit *Edit3;   // 计量单位
    QLineEdit *Edit4;   // 库存数量
    QLineEdit *Edit5;   // 换算商品 编码
    QLineEdit *Edit6;   // 商品名称
    QLineEdit *Edit7;   // 计量单位
    QLineEdit *Edit8;   // 换算基数
    QLineEdit *Edit9;   // 换算数量
    QLineEdit *Edit10;  // 完成总量
    QLabel *sao;

    // The goods row the stock went to, once saved (0 before).
    qint64 targetId() const { return targetId_; }

    void writePicked(const QString &field, const QString &text) override;
    void setSao(const QString &mark) override;
    void pickGoods();

protected:
    void mainAction() override;
    void showEvent(QShowEvent *event) override;

private:
    void lookUpCode();
    void computeTotal();

    qint64 currentId_ = 0;
    qint64 targetId_ = 0;
};
