#pragma once
// Fcxxsgl1, the ticket query "按条件查询": number, card number, member name and employee as
// contained text, the audit state, and the consumption-date range. The ticket list's totals and
// rows come from the same conditions.
#include "widgets/QueryDialog.h"

class QComboBox;
class QLineEdit;

class Fcxxsgl1 : public QueryDialog {
    Q_OBJECT
public:
    explicit Fcxxsgl1(ListScreen &list, QWidget *parent = nullptr);

    QLineEdit *Edit1;      // 单号
    QLineEdit *Edit2;      // 会员卡号
    QLineEdit *Edit3;      // 会员姓名
    QLineEdit *Edit4;      // 员工
    QComboBox *ComboBox1;  // 审核

protected:
    Where conditions() override;
};
