#pragma once
// Fcxdui1, the redemption query ("按条件查询"): member, code, gift name and employee as contained
// text, the audit state and, when ticked, the date range.
#include "widgets/QueryDialog.h"

class QComboBox;
class QLineEdit;

class Fcxdui1 : public QueryDialog {
    Q_OBJECT
public:
    explicit Fcxdui1(ListScreen &list, QWidget *parent = nullptr);

    QLineEdit *Edit1;  // 会员
    QLineEdit *Edit2;  // 编码
    QLineEdit *Edit3;  // 赠品名称
    QLineEdit *Edit4;  // 员工
    QComboBox *ComboBox1;  // 审核

protected:
    Where conditions() override;
};
