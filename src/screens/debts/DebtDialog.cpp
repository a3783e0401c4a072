/*
 * Holds the field declarations and saving steps that the two debt dialogs share. A side's subclass
 * calls addNotes and the declare methods in order, then finishDeclaring. On an addition,
 * writeExtra stamps today's creation date and takes the number Ledger confirms for saving.
 * afterSave then asks Ledger for the number after it, and clearForNext resets the amount for the
 * next entry. The number label and amount_ are the state these steps share.
 */
#include "screens/debts/DebtDialog.h"

#include "screens/debts/DebtSide.h"
#include "screens/master/Uyg2.h"
#include "data/Clock.h"
#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/Messages.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

DebtDialog::DebtDialog(Ledger::Book book, Mode mode, const QString &number, QWidget *parent)
    : EditDialog(DebtSide::debts(book), mode,
                 mode == Mode::Add ? DebtSide::texts(book).addDebt
                                   : DebtSide::texts(book).modifyDebt,
                 parent),
      book_(book), number_(number)
{
    // Holds the number shown. On additions it also carries the number from writeExtra to
    // afterSave, since both read it back.
    LabelDh = new QLabel(this);
    LabelDh->setObjectName(QStringLiteral("LabelDh"));
    LabelDh->setAccessibleName(QStringLiteral("单号"));
    LabelDh->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form()->addRow(QStringLiteral("单号"), LabelDh);
}

QString DebtDialog::number() const { return LabelDh->text(); }

void DebtDialog::writePicked(const QString &field, const QString &text)
{
    PickTarget::writeChild(this, field, text);
}

void DebtDialog::addNotes(const QStringList &notes)
{
    // Each note goes on top of the ones before it.
    for (auto it = notes.crbegin(); it != notes.crend(); ++it)
        addHint(*it);
}

void DebtDialog::declareDate()
{
    field(Kind::Date, QStringLiteral("日期"), QStringLiteral("DateTimePicker1"), QStringLiteral("rq"))
        .keep();
}

QLineEdit *DebtDialog::declareAmount(const QString &objectName)
{
    const DebtSide::Texts &t = DebtSide::texts(book_);
    amount_ = field(Kind::SignedMoney, t.debtAmount, objectName, QStringLiteral("qk"))
                  .notZero(t.debtZero)
                  .edit();
    // The amount starts at 0 rather than empty; clearForNext restores the same value after each
    // saved addition.
    amount_->setText(QStringLiteral("0"));
    return amount_;
}

QLineEdit *DebtDialog::declareOperator(const QString &objectName, const QString &mark)
{
    return field(Kind::Pick, QStringLiteral("经办人"), objectName, QStringLiteral("jsr"))
        .required(QStringLiteral("经办人不可为空！"))
        .keep()
        .picker(
            [this, mark] {
                Fyg2 picker(this, mark, this);
                picker.exec();
            },
            QStringLiteral("选择经办人"))
        .edit();
}

QLineEdit *DebtDialog::declareNote(const QString &objectName, const QString &caption)
{
    return field(Kind::Text, caption, objectName, QStringLiteral("bz")).edit();
}

void DebtDialog::placeBeside(QLineEdit *left, QWidget *right)
{
    // takeRow removes the row from the form without deleting its widgets. The label widget and
    // both layout items are then freed here.
    const QFormLayout::TakeRowResult taken = form()->takeRow(right);
    if (taken.labelItem) {
        delete taken.labelItem->widget();
        delete taken.labelItem;
    }
    delete taken.fieldItem;  // the layout item only: the field lives on beside `left`
    // right is placed only when left's parent widget uses a horizontal layout, as the pick fields'
    // rows do.
    if (auto *row = qobject_cast<QHBoxLayout *>(left->parentWidget()->layout())) {
        right->setParent(left->parentWidget());
        row->addWidget(right, 1);
        right->show();
    }
}

void DebtDialog::finishDeclaring(QWidget *firstFocus)
{
    firstFocus_ = firstFocus;
    setFocusAfterSave(firstFocus);
    if (adding()) {
        // Additions show the number given by the list. Modifications show the stored row's number
        // before loadCurrentRow fills the fields.
        LabelDh->setText(number_);
    } else {
        LabelDh->setText(dataset().text(QStringLiteral("dh")));
        loadCurrentRow();
    }
}

void DebtDialog::writeExtra(Dataset &ds)
{
    // Modifications leave the stored creation date and number untouched.
    if (!adding())
        return;
    ds.setValue(QStringLiteral("kdrq"), Clock::todayText());
    // Another counter may have saved under the number shown since the dialog opened.
    const DayNumber number = Ledger::numberToSave(DM1().ADOC1, book_, LabelDh->text());
    // A refused number is thrown as a DbError, so the save stops before dh is written.
    if (!number.ok())
        throw DbError(number.refusal);
    // The label takes the number actually saved, and afterSave builds the next number from it.
    LabelDh->setText(number.dh);
    ds.setValue(QStringLiteral("dh"), number.dh);
}

void DebtDialog::afterSave()
{
    if (!adding())
        return;
    DayNumber next;
    try {
        next = Ledger::numberAfter(DM1().ADOC1, book_, LabelDh->text());
    } catch (const DbError &e) {
        // A database error becomes a refusal, so both kinds of failure share the warning and the
        // closing of the dialog.
        next.refusal = e.message();
    }
    if (!next.ok()) {
        Messages::warning(next.refusal, this);
        reject();
        return;
    }
    LabelDh->setText(next.dh);
}

void DebtDialog::clearForNext()
{
    EditDialog::clearForNext();
    // amount_ is null only for a subclass that never called declareAmount.
    if (amount_)
        amount_->setText(QStringLiteral("0"));
}

void DebtDialog::showEvent(QShowEvent *event)
{
    EditDialog::showEvent(event);
    // The focus is set after EditDialog::showEvent has run, so this field is the one left focused.
    if (firstFocus_)
        firstFocus_->setFocus();
}
