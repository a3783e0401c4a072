#pragma once
// What the debt dialogs of both sides share (receivable Ftjysfx1, payable Ftjyffx1): the number,
// the date, the amount, the operator and the note, and the saving. "新增" writes the debt with
// today as its creation date and the number shown, then shows the day's next number and stays
// open (closing with "每天录入不可超过9999单！" once the day is full); "修改" rewrites the row
// but its number and creation date. Each side declares its counterparty fields between the
// date and the amount.
#include "widgets/EditDialog.h"
#include "widgets/PickTarget.h"
#include "logic/debts/ledger.h"

class QLabel;

class DebtDialog : public EditDialog, public PickTarget {
    Q_OBJECT
public:
    Ledger::Book book() const { return book_; }
    // The number the next addition gets, or that of the row being modified.
    QString number() const;

    QLabel *LabelDh;  // 单号

    void writePicked(const QString &field, const QString &text) override;

protected:
    DebtDialog(Ledger::Book book, Mode mode, const QString &number, QWidget *parent);

    // The three notes above the fields.
    void addNotes(const QStringList &notes);
    void declareDate();
    QLineEdit *declareAmount(const QString &objectName);
    QLineEdit *declareOperator(const QString &objectName, const QString &mark);
    QLineEdit *declareNote(const QString &objectName, const QString &caption);
    // Moves `right` (declared on a row of its own) beside the pick field `left`.
    void placeBeside(QLineEdit *left, QWidget *right);
    // Fills the fields from the row and, when modifying, shows where the focus starts.
    void finishDeclaring(QWidget *firstFocus);

    void writeExtra(Dataset &ds) override;
    void afterSave() override;
    void clearForNext() override;
    void showEvent(QShowEvent *event) override;

    QLineEdit *amount_ = nullptr;
    QWidget *firstFocus_ = nullptr;

private:
    Ledger::Book book_;
    QString number_;
};
