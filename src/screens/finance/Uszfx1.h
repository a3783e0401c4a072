#pragma once
// Fszfx1 "其他收支": money that comes in or goes out outside sales and purchases (rent, utilities,
// sundry income), with the totals of income, expense and their balance; Ftjszfx1 adds and
// modifies a record, Fcxszfx1 selects records.
#include "widgets/EditDialog.h"
#include "widgets/ListScreen.h"
#include "widgets/PickTarget.h"
#include "widgets/QueryDialog.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

class Fszfx1 : public ListScreen {
    Q_OBJECT
public:
    explicit Fszfx1(QWidget *parent = nullptr);

    // The totals summed over the rows of the list (after a save or a deletion).
    void refreshTotals();
    // The balance panel: total income less total expense, from the two total panels.
    void showBalance();
    QString balanceText() const { return balance_; }

protected:
    void addRecord() override;
    void modifyRecord() override;
    void queryRecords() override;
    void showEvent(QShowEvent *event) override;

private:
    QString balance_;
};

class Ftjszfx1 : public EditDialog, public PickTarget {
    Q_OBJECT
public:
    Ftjszfx1(Fszfx1 &list, Mode mode, QWidget *parent = nullptr);

    QDateEdit *DateTimePicker1;  // 日期
    QLineEdit *Edit1;            // 经办人
    QComboBox *ComboBox1;        // 收支类别: 收入 / 支出
    QLineEdit *Edit2;            // 收支项目
    QLineEdit *Edit3;            // 收支金额
    QLineEdit *Edit4;            // 备注

    void writePicked(const QString &field, const QString &text) override
    {
        PickTarget::writeChild(this, field, text);
    }

protected:
    void writeExtra(Dataset &ds) override;
    void afterSave() override;
    void showEvent(QShowEvent *event) override;

private:
    Fszfx1 &list_;
};

class Fcxszfx1 : public QueryDialog {
    Q_OBJECT
public:
    explicit Fcxszfx1(Fszfx1 &list, QWidget *parent = nullptr);

    QComboBox *ComboBox1;  // 类别: 全部, 收入, 支出
    QLineEdit *Edit1;      // 收支项目
    QLineEdit *Edit2;      // 员工

protected:
    Where conditions() override;
    void mainAction() override;

private:
    Fszfx1 &szfx_;
};
