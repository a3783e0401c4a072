#pragma once
// Ftjszxm1, "新增收支项目": adds income/expense items one after another. The same name may stand
// once as income and once as expense; the kind chosen stays for the next item.
#include "widgets/EditDialog.h"

class QComboBox;
class QLineEdit;

class Ftjszxm1 : public EditDialog {
    Q_OBJECT
public:
    explicit Ftjszxm1(QWidget *parent = nullptr);

    QComboBox *ComboBox1;  // 类别: 收入 / 支出
    QLineEdit *Edit1;      // 项目

protected:
    void showEvent(QShowEvent *event) override;
};
