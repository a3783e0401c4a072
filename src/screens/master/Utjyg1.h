#pragma once
// Ftjyg1, the employee dialog: adds employees one after another ("新增", the sex choice stays
// for the next one) or rewrites the current employee of AQyg1 ("修改"). Opened by the employee
// list and the employee picker.
#include "widgets/EditDialog.h"

class QComboBox;
class QLineEdit;

class Ftjyg1 : public EditDialog {
    Q_OBJECT
public:
    // The caption follows the mode: "新增员工资料" or "修改员工资料"; in "修改" the fields
    // start from the current row of AQyg1.
    explicit Ftjyg1(Mode mode, QWidget *parent = nullptr);

    QLineEdit *Edit1;      // 姓名
    QComboBox *ComboBox1;  // 性别
    QLineEdit *Edit2;      // 职务
    QLineEdit *Edit3;      // 部门
    QLineEdit *Edit4;      // 电话
    QLineEdit *Edit5;      // 住址
    QLineEdit *Edit6;      // 基本工资
    QLineEdit *Edit7;      // 身份证号
    QLineEdit *Edit8;      // 备注说明
};
