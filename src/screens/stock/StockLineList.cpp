#include "screens/stock/StockLineList.h"

#include "data/Clock.h"
#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/Messages.h"

StockLineList::StockLineList(StockDocuments::Kind kind, const QString &caption,
                             const QString &note, const QString &reportName, QWidget *parent)
    : ListScreen(kind == StockDocuments::Kind::Purchase ? DM1().AQcgfx1 : DM1().AQrkfx1, caption,
                 parent),
      kind_(kind)
{
    useTableColumns();
    // Lines taken back out of stock stand on light green, beside the table's own colouring.
    setGreenBackground(GridModel::textIs(QStringLiteral("shbj"), AuditState::Unapplied));
    // Returns are red under the purchase legend; a decrease is not coloured, its note stands alone.
    if (kind == StockDocuments::Kind::Change)
        setLegend(Legend::None, note);
    else
        setLegend(Legend::RedText, note);
    const QString table = StockDocuments::tableOf(kind);
    setTotals(QStringLiteral("SELECT sum(sl),sum(je) FROM ") + table,
              QStringLiteral("默认显示当天数据"));
    lastWhere_.equals(QStringLiteral("rq"), Clock::todayText());
    setDefaultWhere([this] { return lastWhere_; });

    addUnauditCommand([this] { unauditCurrent(); });
    addRecordCommands();
    setReport(QStringLiteral("Fdycgfx1"), reportName);
}

void StockLineList::addRecord() { openDialog(true); }

void StockLineList::modifyRecord()
{
    if (dataset().text(QStringLiteral("shbj")) == AuditState::Applied) {
        Messages::warning(QStringLiteral("审核数据不可修改，请先反审！"), this);
        return;
    }
    openDialog(false);
}

void StockLineList::unauditCurrent()
{
    Dataset &ds = dataset();
    if (!ds.isActive()) {
        Messages::warning(QStringLiteral("数据表未打开，请先查询！"), this);
        return;
    }
    if (ds.isEmpty() || ds.eof()) {
        Messages::warning(QStringLiteral("没有数据可反审，请先查询！"), this);
        return;
    }
    const qint64 id = ds.integer(QStringLiteral("id"));
    Db &db = DM1().ADOC1;
    // The stored state decides: another window may have taken the line back already.
    PostResult r = StockDocuments::checkUnaudit(db, kind_, id);
    if (r.ok()) {
        if (!Messages::ask(QStringLiteral("确定要反审么？"), Messages::Buttons::OkCancel, this))
            return;
        r = StockDocuments::unaudit(db, kind_, id);
    }
    if (!r.ok()) {
        Posting::show(r, this);
        if (r.reason != StockDocuments::AlreadyTakenBack)
            return;
    }
    // Read the list again and stay on the line.
    try {
        rereadAt(id, [this] { requery(lastWhere_); });
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
}
