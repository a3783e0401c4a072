#pragma once
// Fcxrk1, the stock change query "按条件查询": audit state, reason, code, name and employee,
// and the date range.
#include "widgets/QueryDialog.h"

class QComboBox;
class QLineEdit;

class Fcxrk1 : public QueryDialog {
    Q_OBJECT
public:
    Fcxrk1(ListScreen &list, QWidget *parent = nullptr);

    QComboBox *ComboBox1;  // 全部, 已审核, 未审核
    QLineEdit *Edit1;      // 原因
    QLineEdit *Edit2;      // 编码
    QLineEdit *Edit3;      // 商品名称
    QLineEdit *Edit4;      // 员工

protected:
    Where conditions() override;
};
