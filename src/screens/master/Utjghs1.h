#pragma once
// Ftjghs1, the supplier dialog: adds suppliers one after another ("新增") or rewrites the
// current supplier of AQghs1 ("修改"). Opened by the supplier list and the supplier picker.
#include "widgets/EditDialog.h"

class QLineEdit;

class Ftjghs1 : public EditDialog {
    Q_OBJECT
public:
    // The caption follows the mode: "新增厂商资料" or "修改厂商资料"; in "修改" the fields
    // start from the current row of AQghs1.
    explicit Ftjghs1(Mode mode, QWidget *parent = nullptr);

    QLineEdit *Edit1;  // 名称
    QLineEdit *Edit2;  // 联系人
    QLineEdit *Edit3;  // 联系方式
    QLineEdit *Edit4;  // 联系地址
    QLineEdit *Edit5;  // 传真号码
    QLineEdit *Edit6;  // 邮政编码
    QLineEdit *Edit7;  // 开户银行
    QLineEdit *Edit8;  // 银行帐号
    QLineEdit *Edit9;  // 备注说明
};
