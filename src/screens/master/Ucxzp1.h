#pragma once
// Fcxzp1, the gift query "按条件查询": code and name as substring filters and a choice of stock
// (all, above, at or below zero). The gift list's totals and rows come from the same filter.
#include "widgets/QueryDialog.h"

class QComboBox;
class QLineEdit;

class Fcxzp1 : public QueryDialog {
    Q_OBJECT
public:
    explicit Fcxzp1(ListScreen &list, QWidget *parent = nullptr);

    QLineEdit *Edit1;      // 编码
    QLineEdit *Edit2;      // 赠品名称
    QComboBox *ComboBox1;  // 库存数量

protected:
    Where conditions() override;
};
