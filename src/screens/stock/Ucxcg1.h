#pragma once
// Fcxcg1, the purchase query "按条件查询": supplier, code, name and employee as substring
// filters, purchases or returns, and the date range.
#include "widgets/QueryDialog.h"

class QComboBox;
class QLineEdit;

class Fcxcg1 : public QueryDialog {
    Q_OBJECT
public:
    Fcxcg1(ListScreen &list, QWidget *parent = nullptr);

    QComboBox *ComboBox1;  // 全部, 进货, 退货
    QLineEdit *Edit1;      // 厂商
    QLineEdit *Edit2;      // 编码
    QLineEdit *Edit3;      // 商品名称
    QLineEdit *Edit4;      // 员工

protected:
    Where conditions() override;
};
