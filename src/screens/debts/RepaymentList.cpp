/*
 * Builds the repayment list of one book and routes its commands. 新增 and 修改 open the receipt or
 * payment dialog, chosen by DebtSide::customers. 查询 opens Fcxfkfx1 over this list. 反审 hands the
 * current row's id to Ledger::reverseRepayment and then reads that row again. 修改 is refused on an
 * applied row, so a repayment is only edited after it has been reversed.
 */
#include "screens/debts/RepaymentList.h"

#include "screens/debts/DebtSide.h"
#include "screens/debts/Ucxfkfx1.h"
#include "screens/debts/Utjfkfx1.h"
#include "screens/debts/Utjskfx1.h"
#include "data/Clock.h"
#include "data/DataModule.h"
#include "data/Messages.h"
#include "data/Posting.h"

#include <memory>

RepaymentList::RepaymentList(Ledger::Book book, QWidget *parent)
    : ListScreen(DebtSide::repayments(book), DebtSide::texts(book).repaymentList, parent),
      book_(book)
{
    useTableColumns();  // refunds in red, with the legend
    setGreenBackground(GridModel::textIs(QStringLiteral("shbj"), AuditState::Unapplied));
    setTotals(QStringLiteral("SELECT sum(je) FROM ") + dataset().table(),
              QStringLiteral("默认显示当天数据"));
    // The default selection is built by a callable rather than a fixed Where, so today's date is
    // read each time the callable runs.
    setDefaultWhere([] {
        Where today;
        today.equals(QStringLiteral("rq"), Clock::todayText());
        return today;
    });
    addUnauditCommand([this] { reverseCurrent(); });
    addRecordCommands();
    setReport(QStringLiteral("Fdyfkfx1"), DebtSide::texts(book).repaymentReport);
}

void RepaymentList::addRecord() { openDialog(EditDialog::Mode::Add); }

void RepaymentList::modifyRecord()
{
    if (dataset().text(QStringLiteral("shbj")) == AuditState::Applied) {
        Messages::warning(QStringLiteral("审核数据不可修改，请先反审！"), this);
        return;
    }
    openDialog(EditDialog::Mode::Modify);
}

void RepaymentList::openDialog(EditDialog::Mode mode)
{
    std::unique_ptr<RepaymentDialog> dialog;
    // Receivables get the receipt dialog Ftjskfx1 and payables the payment dialog Ftjfkfx1; both
    // are driven through the RepaymentDialog base.
    if (DebtSide::customers(book_))
        dialog = std::make_unique<Ftjskfx1>(mode, this);
    else
        dialog = std::make_unique<Ftjfkfx1>(mode, this);
    dialog->exec();
    // Runs however the dialog ended, since 新增 may have saved several repayments before it was
    // closed.
    refreshStatusFromRows();
}

void RepaymentList::queryRecords()
{
    Fcxfkfx1 dialog(*this, book_, this);
    dialog.exec();
}

void RepaymentList::reverseCurrent()
{
    if (!guard(QStringLiteral("没有数据可反审，请先查询！")))
        return;
    if (dataset().text(QStringLiteral("shbj")) == AuditState::Unapplied) {
        Messages::warning(QStringLiteral("数据已经反审！"), this);
        return;
    }
    if (!Messages::ask(QStringLiteral("确定要反审么？"), Messages::Buttons::OkCancel, this))
        return;
    const qint64 id = dataset().integer(QStringLiteral("id"));
    // The posting reads the stored row again: a repayment reversed meanwhile is refused there.
    const PostResult r = Ledger::reverseRepayment(book_, id);
    // A refused posting is shown, but the row is still read again, so the list shows the stored
    // state either way.
    if (!r.ok())
        Posting::show(r, this);
    reread(id);
}

void RepaymentList::reread(qint64 id)
{
    Dataset &ds = dataset();
    rereadAt(id, [&ds] { ds.rebuild(ds.sql()); });
}
