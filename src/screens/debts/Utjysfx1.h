#pragma once
// Ftjysfx1, the receivable dialog: a debt of a member to the shop ("新增顾客欠款") or a change of
// one ("修改应收款"). The card number is typed or picked; the member's name follows it.
#include "screens/debts/DebtDialog.h"

class Ftjysfx1 : public DebtDialog {
    Q_OBJECT
public:
    // number: the number a new debt gets (from the list's "新增").
    Ftjysfx1(Mode mode, const QString &number = {}, QWidget *parent = nullptr);

    QLineEdit *Edit1;  // 会员卡号
    QLineEdit *Edit2;  // 会员姓名
    QLineEdit *Edit3;  // 经办人
    QLineEdit *Edit4;  // 应收金额
    QLineEdit *Edit5;  // 备注说明

private:
    void lookUpMember(const QString &card);
    void pickMember();
};
