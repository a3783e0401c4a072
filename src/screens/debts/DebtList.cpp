/*
 * Shows one side's debts with their outstanding sum and opens that side's add, modify and query
 * dialogs over the list. addRecord asks Ledger for the day's next number, narrows the list to
 * today's debts and, when a number was given, opens the add dialog with it. The status is
 * refreshed from the rows shown each time a dialog closes.
 */
#include "screens/debts/DebtList.h"

#include "screens/debts/DebtSide.h"
#include "screens/debts/Ucxyffx1.h"
#include "screens/debts/Utjyffx1.h"
#include "screens/debts/Utjysfx1.h"
#include "data/Clock.h"
#include "data/DataModule.h"
#include "data/Messages.h"

#include <memory>

DebtList::DebtList(Ledger::Book book, QWidget *parent)
    : ListScreen(DebtSide::debts(book), DebtSide::texts(book).debtList, parent), book_(book)
{
    useTableColumns();  // negative amounts in red, with the legend
    setTotals(QStringLiteral("SELECT sum(qk) FROM ") + dataset().table(),
              QStringLiteral("默认显示全部数据"));
    addRecordCommands();
    setReport(QStringLiteral("Fdyyffx1"), DebtSide::texts(book).debtReport);
}

void DebtList::addRecord()
{
    // The number is asked for before the list is narrowed. A refusal still leaves today's debts on
    // screen, fetched in full and sorted by number.
    const DayNumber next = Ledger::nextNumber(DM1().ADOC1, book_);
    // The number is made from the debts created today, and the list is left showing them.
    Where today;
    today.equals(QStringLiteral("kdrq"), Clock::todayText());
    requery(today);
    dataset().fetchAll();
    dataset().setSort(QStringLiteral("dh ASC"));
    if (!next.ok()) {
        Messages::warning(next.refusal, this);
        return;
    }
    openDialog(EditDialog::Mode::Add, next.dh);
}

void DebtList::modifyRecord() { openDialog(EditDialog::Mode::Modify, {}); }

void DebtList::openDialog(EditDialog::Mode mode, const QString &number)
{
    // The dialog class follows the side: Ftjysfx1 for receivables and Ftjyffx1 for payables. It is
    // deleted on return.
    std::unique_ptr<DebtDialog> dialog;
    if (DebtSide::customers(book_))
        dialog = std::make_unique<Ftjysfx1>(mode, number, this);
    else
        dialog = std::make_unique<Ftjyffx1>(mode, number, this);
    dialog->exec();
    // This runs whether the dialog saved or was cancelled.
    refreshStatusFromRows();
}

void DebtList::queryRecords()
{
    // The query dialog is given this list and the side.
    Fcxyffx1 dialog(*this, book_, this);
    dialog.exec();
}
