#pragma once
// Ftjzp1, the gift dialog: adds gifts one after another ("新增", the dialog stays open; only the
// code starts again from "无", name, unit, quantity, value and points stay for the next gift) or
// rewrites the current gift of AQzp1 ("修改"). A gift is known by its name, code and unit
// together, so that triple must be new when adding. The stock value is always the quantity times
// the unit value.
#include "widgets/EditDialog.h"

class QLineEdit;
class QToolButton;

class Ftjzp1 : public EditDialog {
    Q_OBJECT
public:
    // The caption follows the mode: "新增赠品资料" or "修改赠品资料"; in "修改" the fields start
    // from the current row of AQzp1. The gift picker opens it in "新增" too.
    explicit Ftjzp1(Mode mode, QWidget *parent = nullptr);

    QLineEdit *Edit1;  // 赠品名称
    QLineEdit *Edit2;  // 赠品编码 ("无" when empty)
    QLineEdit *Edit3;  // 计量单位 (chosen in the unit dialog)
    QLineEdit *Edit4;  // 库存数量
    QLineEdit *Edit5;  // 库存单价
    QLineEdit *Edit6;  // 所需积分
    QToolButton *SpeedButton1;  // 选择计量单位

    // Opens the unit dialog; its choice lands in Edit3.
    void chooseUnit();

protected:
    void writeExtra(Dataset &ds) override;
    void afterSave() override;
};
