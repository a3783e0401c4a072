/*
 * Lists consumption-ticket headers from AQxsz1, today's by default, and adds commands to view,
 * delete and un-audit the current ticket. The default conditions are lastWhere_, so whatever
 * rememberConditions stores is used both by the default read and by reread after an un-audit. The
 * viewer Fllxsd1 is created once over the same dataset and reused. After a delete or a re-read,
 * the viewer is told to show the current row again.
 */
#include "screens/consumption/Uxsgl1.h"

#include "screens/consumption/Ucxxsgl1.h"
#include "screens/consumption/Ullxsd1.h"
#include "logic/consumption/ticket_posting.h"
#include "data/Clock.h"
#include "data/DataModule.h"
#include "data/Messages.h"

#include <QPointer>

namespace {

Fxsgl1 *openList = nullptr;
// The QPointer becomes null when the viewer, deleted on close, is destroyed, so the checks below
// treat a closed viewer as absent.
QPointer<Fllxsd1> openViewer;

Where todaysTickets()
{
    Where where;
    where.equals(QStringLiteral("rq"), Clock::todayText());
    return where;
}

}  // namespace

Fxsgl1::Fxsgl1(QWidget *parent) : ListScreen(DM1().AQxsz1, QStringLiteral("会员消费单"), parent)
{
    setObjectName(QStringLiteral("Fxsgl1"));
    useTableColumns();  // held tickets on light green under "未审核单据"
    setTotals(QStringLiteral("SELECT sum(hjsl),sum(hjje) FROM xsglz"),
              QStringLiteral("默认显示当天数据"));
    lastWhere_ = todaysTickets();
    // The lambda returns lastWhere_ at the time of the call, not the today condition set just
    // above.
    setDefaultWhere([this] { return lastWhere_; });

    addUnauditCommand([this] { unauditCurrent(); });
    addCommand(Command::Modify, QStringLiteral("查单"));
    addCommand(Command::Delete);
    addCommand(Command::Query);
    addCommand(Command::Print);
    addCommand(Command::Export);
    addCommand(Command::Close);
    setEmptyMessages(QStringLiteral("没有单据可查单，请先查询！"),
                     QStringLiteral("没有单据可删除，请先查询！"),
                     QStringLiteral("没有单据可打印，请先查询！"));
    setDeleteQuestion(QStringLiteral("确定要删除此单据么？\r提醒：同时删除与本单对应的明细和欠款！"));
    setReport(QStringLiteral("Fdyxsgl1"), QStringLiteral("会员消费表"));

    openList = this;
}

Fxsgl1::~Fxsgl1()
{
    if (openList == this)
        openList = nullptr;
    // The viewer steps through this list's rows; it goes with it.
    delete openViewer.data();
}

Fxsgl1 *Fxsgl1::current() { return openList; }

Fllxsd1 *Fxsgl1::viewer() const { return openViewer.data(); }

void Fxsgl1::showEvent(QShowEvent *event)
{
    ListScreen::showEvent(event);
    // The day's tickets read in number order; a query lists them in the order they were made.
    if (!sorted_ && dataset().isActive()) {
        sorted_ = true;
        dataset().setSort(QStringLiteral("dh ASC"));
    }
}

void Fxsgl1::modifyRecord()
{
    if (!openViewer) {
        openViewer = new Fllxsd1(dataset(), this);
        openViewer->setAttribute(Qt::WA_DeleteOnClose);
    }
    openViewer->showCurrent();
    openViewer->show();
    openViewer->raise();
    openViewer->activateWindow();
}

void Fxsgl1::queryRecords()
{
    Fcxxsgl1 dialog(*this, this);
    dialog.exec();
}

void Fxsgl1::deleteCurrent()
{
    const QString dh = dataset().text(QStringLiteral("dh"));
    // The stored ticket is deleted first; on failure the list row stays and the result is shown.
    const PostResult v = TicketPosting::deleteTicket(dh);
    if (!v.ok()) {
        Posting::show(v, this);
        return;
    }
    // The header is gone already; this takes the row out of the list and keeps the others.
    dataset().remove();
    if (openViewer)
        openViewer->showCurrent();
}

void Fxsgl1::unauditCurrent()
{
    if (!dataset().isActive()) {
        Messages::warning(QStringLiteral("数据表未打开，请先查询！"), this);
        return;
    }
    if (dataset().isEmpty()) {
        Messages::warning(QStringLiteral("没有单据可反审，请先查询！"), this);
        return;
    }
    const QString dh = dataset().text(QStringLiteral("dh"));
    // The stored state decides, not the row as it was read: another list may have changed it.
    PostResult v = TicketPosting::checkUnaudit(dh);
    if (!v.ok()) {
        Posting::show(v, this);
        return;
    }
    if (!Messages::ask(QStringLiteral("确定要反审此单据么？"), Messages::Buttons::OkCancel, this))
        return;
    // The un-audit runs only after the check and the operator's OK; the list is then read again
    // because the row's state has changed.
    v = TicketPosting::unaudit(dh);
    if (!v.ok()) {
        Posting::show(v, this);
        return;
    }
    reread(dh);
}

void Fxsgl1::reread(const QString &dh)
{
    Dataset &ds = dataset();
    const QString sort = ds.sort();
    requery(lastWhere_);
    // All rows are fetched so that the loop over recordCount below covers every row read.
    ds.fetchAll();
    // The sort in force before the re-read is put back.
    if (!sort.isEmpty())
        ds.setSort(sort);
    const int field = ds.fieldIndex(QStringLiteral("dh"));
    // The row with the same number becomes current; if none matches, the current row stays where
    // the re-read left it.
    for (int r = 0; r < ds.recordCount(); ++r) {
        if (ds.cellText(r, field) == dh) {
            ds.setCurrentRow(r);
            break;
        }
    }
    if (openViewer)
        openViewer->showCurrent();
}
