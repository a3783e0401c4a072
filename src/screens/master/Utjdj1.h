#pragma once
// Ftjdj1, the level edit dialog: adds levels one after another ("新增") or rewrites the current
// level of AQdj1 ("修改"). The discount is a price factor: 0.8 is 20 % off.
#include "widgets/EditDialog.h"

class QLineEdit;

class Ftjdj1 : public EditDialog {
    Q_OBJECT
public:
    // The caption follows the mode: "新增会员等级" or "修改会员等级"; "修改" starts from the
    // current row of AQdj1.
    explicit Ftjdj1(Mode mode, QWidget *parent = nullptr);

    QLineEdit *Edit1;  // 等级
    QLineEdit *Edit2;  // 折扣 ("1" when emptied)
};
