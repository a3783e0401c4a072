#pragma once
// Ftjyffx1, the payable dialog: a debt of the shop to a supplier ("新增本店欠款") or a change of
// one ("修改应付款").
#include "screens/debts/DebtDialog.h"

class Ftjyffx1 : public DebtDialog {
    Q_OBJECT
public:
    // number: the number a new debt gets (from the list's "新增").
    Ftjyffx1(Mode mode, const QString &number = {}, QWidget *parent = nullptr);

    QLineEdit *Edit1;  // 厂商
    QLineEdit *Edit2;  // 应付金额
    QLineEdit *Edit3;  // 经办人
    QLineEdit *Edit4;  // 备注
};
