#pragma once
// The bill selection of either side, "选择欠款帐单（跟顾客之间）" (Fxzys1) or
// "选择欠款帐单（跟厂商之间）" (Fxzyf1): the debts filtered by counterparty and number; "选择"
// writes the chosen debt's counterparty and number into the repayment dialog and closes. It
// reads into a dataset of its own, so the open debt list keeps what it shows.
#include "data/Dataset.h"
#include "logic/debts/ledger.h"

#include <QDialog>

class DataGrid;
class PickTarget;
class QLineEdit;
class QPushButton;

class BillPicker : public QDialog {
    Q_OBJECT
public:
    BillPicker(Ledger::Book book, PickTarget *opener, QWidget *parent = nullptr);
    ~BillPicker() override;

    Dataset &dataset() { return bills_; }

    QLineEdit *Edit1;      // 会员卡号 / 厂商
    QLineEdit *Edit2;      // 会员姓名 (customers only, else null)
    QLineEdit *Edit3;      // 单号
    DataGrid *DBGrid1;
    QPushButton *BitBtn1;  // 查询
    QPushButton *BitBtn2;  // 选择
    QPushButton *BitBtn3;  // 关闭

    // 查询: the debts whose counterparty and number contain the texts, in order of entry.
    void search();
    // 选择.
    void choose();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Ledger::Book book_;
    PickTarget *opener_;
    Dataset bills_;
    QList<QLineEdit *> filters_;
};
