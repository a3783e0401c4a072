#pragma once
// Fcxfkfx1, the repayment query ("按条件查询") of both repayment lists: counterparty, employee,
// audit state and, when ticked, a date range.
#include "widgets/QueryDialog.h"
#include "logic/debts/ledger.h"

class QComboBox;
class QLineEdit;

class Fcxfkfx1 : public QueryDialog {
    Q_OBJECT
public:
    Fcxfkfx1(ListScreen &list, Ledger::Book book, QWidget *parent = nullptr);

    QLineEdit *Edit1;       // 往来单位
    QLineEdit *Edit2;       // 员　　工
    QComboBox *ComboBox1;   // 审　核: 全部 / 未审核 / 已审核

protected:
    Where conditions() override;

private:
    Ledger::Book book_;
};
