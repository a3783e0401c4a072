#pragma once
// Fcxghs1, the supplier query ("按条件查询"): the name filter always applies (an empty name
// matches every supplier that has one); contact person, contact and address only when filled.
#include "widgets/QueryDialog.h"

class QLineEdit;

class Fcxghs1 : public QueryDialog {
    Q_OBJECT
public:
    explicit Fcxghs1(ListScreen &list, QWidget *parent = nullptr);

    QLineEdit *Edit1;  // 名称
    QLineEdit *Edit2;  // 联系人
    QLineEdit *Edit3;  // 联系方式
    QLineEdit *Edit4;  // 联系地址

protected:
    Where conditions() override;
};
