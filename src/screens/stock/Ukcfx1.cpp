/*
 * Shows the goods table as an inventory list, filtered either by the category tree beside the grid
 * or by the goods query. lastWhere_ is the shared state: the query and the tree set it, and
 * rereads after zeroing or restocking query it again. Price columns stay hidden without the price
 * right, and hidePrices blanks the value total after each show and requery.
 */
#include "screens/stock/Ukcfx1.h"

#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/Messages.h"
#include "data/Session.h"
#include "logic/stock/inventory.h"
#include "screens/master/GoodsCategoryTree.h"
#include "screens/master/Ucxsp1.h"
#include "screens/master/Utjsp2.h"
#include "screens/stock/Uxgkcfx2.h"
#include "screens/stock/Uxgkcfx3.h"
#include "widgets/ColumnSets.h"
#include "widgets/ReportCatalog.h"
#include "widgets/ReportList.h"
#include "widgets/UPreview1.h"

#include <QMenu>
#include <QToolButton>

namespace {

// Only the quantity and value columns carry totals. The columns come from the sp set in the order
// listed.
QList<GridColumn> inventoryColumns()
{
    QList<GridColumn> columns = ColumnSets::pick(
        QStringLiteral("sp"),
        {QStringLiteral("txm"), QStringLiteral("ppgg"), QStringLiteral("dw"), QStringLiteral("kcsl"),
         QStringLiteral("kcjg"), QStringLiteral("kcje"), QStringLiteral("xj"), QStringLiteral("ms"),
         QStringLiteral("bz"), QStringLiteral("ztbj"), QStringLiteral("lb")});
    for (GridColumn &c : columns)
        c.total = c.field == QLatin1String("kcsl") || c.field == QLatin1String("kcje");
    return columns;
}

}  // namespace

Fkcfx1::Fkcfx1(QWidget *parent) : ListScreen(DM1().AQkcfx1, QStringLiteral("库存明细表"), parent)
{
    setObjectName(QStringLiteral("Fkcfx1"));
    prices_ = session().showsStockPrices();
    setColumns(inventoryColumns());
    setRedText(GridModel::numberAtMost(QStringLiteral("kcsl")));
    setLegend(Legend::RedText, QStringLiteral("数量＜＝0：不正常库存"));
    setTotals(QStringLiteral("SELECT sum(kcsl),sum(kcje) FROM sp"), QStringLiteral("默认显示全部库存"));
    setDefaultWhere([this] { return lastWhere_; });

    // The standard command slots are reused under other captions: Add runs conversion, Modify runs
    // restock and Delete opens the picture view.
    addCommand(Command::Extra, QStringLiteral("归零"), [this] { zeroShown(); });
    addCommand(Command::Add, QStringLiteral("换算"), [this] { convertCurrent(); });
    addCommand(Command::Modify, QStringLiteral("补货"), [this] { restockCurrent(); });
    addCommand(Command::Delete, QStringLiteral("看图"), [this] { viewPicture(); });
    addCommand(Command::Query);
    // Print pops up the menu just below its button, and only when guard passes. The menu item then
    // chooses the report.
    addCommand(Command::Print, {}, [this] {
        if (guard(QStringLiteral("没有数据可打印，请先查询！")))
            PrintMenu->popup(button(Command::Print)->mapToGlobal(
                QPoint(0, button(Command::Print)->height())));
    });
    addCommand(Command::Export);
    addCommand(Command::Close);
    // Converting and restocking change stock: they need the purchasing right, as the purchase
    // screens do.
    const bool purchasing = session().holds(QStringLiteral("采购管理"));
    button(Command::Add)->setEnabled(purchasing);
    button(Command::Modify)->setEnabled(purchasing);

    PrintMenu = new QMenu(this);
    N1 = PrintMenu->addAction(QStringLiteral("1、不带库存价打印"));
    N2 = PrintMenu->addAction(QStringLiteral("2、带库存价打印"));
    connect(N1, &QAction::triggered, this, &Fkcfx1::printWithoutPrices);
    connect(N2, &QAction::triggered, this, &Fkcfx1::printWithPrices);

    // The row menu: conversion and restock (no deleting here).
    popupMenu()->clear();
    QAction *convert = popupMenu()->addAction(QStringLiteral("单位换算"));
    QAction *restock = popupMenu()->addAction(QStringLiteral("补货"));
    convert->setEnabled(purchasing);
    restock->setEnabled(purchasing);
    connect(convert, &QAction::triggered, this, [this] { run(Command::Add); });
    connect(restock, &QAction::triggered, this, [this] { run(Command::Modify); });

    TreeView1 = new GoodsCategoryTree(this);
    placeBesideGrid(TreeView1);
    // A failing category load is reported, and construction still goes on.
    try {
        TreeView1->reload();
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
    connect(TreeView1, &GoodsCategoryTree::categoryChosen, this, [this](bool all, const QString &lb) {
        reread(GoodsCategoryTree::goodsWhere(all, lb));
    });
    if (!prices_) {
        grid()->setColumnShown(QStringLiteral("kcjg"), false);
        grid()->setColumnShown(QStringLiteral("kcje"), false);
    }
}

void Fkcfx1::showEvent(QShowEvent *event)
{
    ListScreen::showEvent(event);
    // The value total is blanked on every show as well as after each reread.
    hidePrices();
}

void Fkcfx1::hidePrices()
{
    if (prices_)
        return;
    const int column = grid()->columnOf(QStringLiteral("kcje"));
    if (column >= 0)
        setTotalText(column, QString());
}

void Fkcfx1::reread(const Where &where)
{
    lastWhere_ = where;
    try {
        requery(where);
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
    hidePrices();
}

void Fkcfx1::rereadKeeping(qint64 id)
{
    try {
        // The requery and the blanking both run inside rereadAt, which is given the id to return
        // to. A database error is only reported.
        rereadAt(id, [this] {
            requery(lastWhere_);
            hidePrices();
        });
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
}

namespace {

// The goods query in its stock mode; the inventory remembers what it asked for, so that after
// zeroing or restocking it reads the same goods again.
class InventoryQuery : public Fcxsp1 {
public:
    InventoryQuery(ListScreen &list, Where &remembered, QWidget *parent)
        : Fcxsp1(list, QStringLiteral("kc"), parent), remembered_(remembered) {}

protected:
    Where conditions() override
    {
        remembered_ = Fcxsp1::conditions();
        return remembered_;
    }

private:
    // This is a reference, so the dialog must not outlive the Fkcfx1 whose lastWhere_ it writes.
    // queryRecords keeps the dialog on its own stack.
    Where &remembered_;
};

}  // namespace

void Fkcfx1::queryRecords()
{
    InventoryQuery dialog(*this, lastWhere_, this);
    dialog.exec();
}

void Fkcfx1::zeroShown()
{
    // The right is checked first, then that there is data, then the user is asked. Any refusal
    // along the way leaves stock untouched.
    if (!session().mayZeroStock()) {
        Messages::warning(QStringLiteral("你无权归零库存！"), this);
        return;
    }
    if (!guard(QStringLiteral("没有数据可归零，请先查询！")))
        return;
    if (!Messages::ask(QStringLiteral("确定要归零本批库存么？\r\r1、一旦归零，当前显示的这批库存会统一为0  \r\r2、归零只对当前显示的这批库存操作，建议先查询后归零"),
                       Messages::Buttons::OkCancel, this))
        return;
    // Exactly the rows on screen, by id: not what the shared dataset may hold by now.
    Dataset &ds = dataset();
    QList<qint64> ids;
    try {
        // Every row is fetched before the ids are counted, and a fetch error stops before any
        // stock changes.
        ds.fetchAll();
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
        return;
    }
    const int field = ds.fieldIndex(QStringLiteral("id"));
    ids.reserve(ds.recordCount());
    for (int r = 0; r < ds.recordCount(); ++r)
        ids << ds.cell(r, field).toLongLong();
    const PostResult r = Inventory::zero(DM1().ADOC1, ids);
    if (!r.ok()) {
        Posting::show(r, this);
        return;
    }
    // The current id is read after zeroing so the list can return to that row. At the end of data,
    // 0 is passed in place of an id.
    const qint64 current = ds.eof() ? 0 : ds.integer(QStringLiteral("id"));
    rereadKeeping(current);
}

void Fkcfx1::convertCurrent()
{
    if (!guard(QStringLiteral("没有数据可换算，请先查询！")))
        return;
    Fxgkcfx2 dialog(this);
    // A cancelled dialog or a target id of 0 leaves the list as it is. Otherwise the list switches
    // to the single goods row with that id, and that replaces the remembered filter.
    if (dialog.exec() != QDialog::Accepted || !dialog.targetId())
        return;
    // The list now shows the goods the stock went to.
    Where where;
    where.equals(QStringLiteral("id"), dialog.targetId());
    reread(where);
}

void Fkcfx1::restockCurrent()
{
    if (!guard(QStringLiteral("没有数据可补货，请先查询！")))
        return;
    // The id is read before the dialog opens, so the list returns to the same goods after the
    // restock.
    const qint64 id = dataset().integer(QStringLiteral("id"));
    Fxgkcfx3 dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        rereadKeeping(id);
}

void Fkcfx1::viewPicture()
{
    if (!guard(QStringLiteral("没有数据可看图，请先查询！")))
        return;
    Ftjsp2 viewer(QStringLiteral("kc"), this);
    viewer.exec();
}

void Fkcfx1::printWithoutPrices() { print(QStringLiteral("Fdyzp1")); }

void Fkcfx1::printWithPrices()
{
    // The priced printout is refused without the price right, even though its menu item stays
    // enabled.
    if (!prices_) {
        Messages::warning(QStringLiteral("库存价格未显示，不可打印！"), this);
        return;
    }
    print(QStringLiteral("Fdykc1"));
}

void Fkcfx1::print(const QString &module)
{
    if (!guard(QStringLiteral("没有数据可打印，请先查询！")))
        return;
    // The report binds the live dataset and takes its totals from the screen's total row. The
    // value total is added only when prices are shown.
    ListReport report = listReport(module, QStringLiteral("商品库存表"));
    report.heading = DM1().shop().text(QStringLiteral("mcdy"));
    report.bind(&dataset());
    report.setTotal(QStringLiteral("kcsl"), totalText(QStringLiteral("kcsl")));
    if (prices_)
        report.setTotal(QStringLiteral("kcje"), totalText(QStringLiteral("kcje")));
    FdyPreview1::preview(ListReportLayout(report), this);
}
