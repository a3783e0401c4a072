#include "screens/consumption/Uxsfx1.h"

#include "screens/consumption/Ucxxsfx1.h"
#include "data/Clock.h"
#include "data/DataModule.h"
#include "screens/shell/Umain1.h"

#include <QLabel>
#include <QTableView>

namespace {

Fxsfx1 *openList = nullptr;

constexpr int CostColumn = 7;    // 成本额
constexpr int ProfitColumn = 8;  // 毛利润

}  // namespace

Fxsfx1::Fxsfx1(QWidget *parent) : ListScreen(DM1().AQxsfx1, QStringLiteral("会员消费明细表"), parent)
{
    setObjectName(QStringLiteral("Fxsfx1"));
    using F = GridColumn::Format;
    setColumns({
        {QStringLiteral("日期"), QStringLiteral("rq"), F::Text, 84},
        {QStringLiteral("编码"), QStringLiteral("txm"), F::Text, 90},
        {QStringLiteral("消费项目"), QStringLiteral("ppgg"), F::Text, 140},
        {QStringLiteral("单位"), QStringLiteral("dw"), F::Text, 50},
        {QStringLiteral("数量"), QStringLiteral("sl"), F::Plain, 64, true},
        {QStringLiteral("单价"), QStringLiteral("jg"), F::Money2, 72},
        {QStringLiteral("金额"), QStringLiteral("je"), F::Money2, 80, true},
        {QStringLiteral("成本额"), QStringLiteral("cbje"), F::Money2, 80, true},
        {QStringLiteral("毛利润"), QStringLiteral("maoli"), F::Money2, 80, true},
        {QStringLiteral("会员卡号"), QStringLiteral("hybm"), F::Text, 76},
        {QStringLiteral("会员姓名"), QStringLiteral("hymc"), F::Text, 76},
        {QStringLiteral("业务员"), QStringLiteral("jsr"), F::Text, 66},
        {QStringLiteral("备注"), QStringLiteral("bz"), F::Text, 120},
        {QStringLiteral("单号"), QStringLiteral("dh"), F::Text, 120},
        {QStringLiteral("类别"), QStringLiteral("lb"), F::Text, 80},
    });
    setLegend(Legend::RedText, QStringLiteral("数量＜0：退货"));
    setRedText([](const Dataset &ds, int row) {
        const QVariant v = ds.cell(row, ds.fieldIndex(QStringLiteral("sl")));
        return v.typeId() == QMetaType::LongLong && v.toLongLong() < 0;
    });
    setTotals(QStringLiteral("SELECT sum(sl),sum(je),sum(cbje),sum(maoli) FROM xsfx"),
              QStringLiteral("默认当天数据"));
    setDefaultWhere([] {
        Where where;
        where.equals(QStringLiteral("rq"), Clock::todayText());
        return where;
    });
    addCommand(Command::Query);
    addCommand(Command::Print);
    addCommand(Command::Export);
    addCommand(Command::Close);
    setReport(QStringLiteral("Fdycgfx1"), QStringLiteral("会员消费明细"));
    // Hidden from the start, so that no other operator glimpses them before the first reading.
    applyCostVisibility();
    openList = this;
}

Fxsfx1::~Fxsfx1()
{
    if (openList == this)
        openList = nullptr;
}

Fxsfx1 *Fxsfx1::current() { return openList; }

bool Fxsfx1::showsCost()
{
    const Fmain1 *main = Fmain1::instance();
    return main && main->isAdministrator();
}

void Fxsfx1::applyCostVisibility()
{
    const bool show = showsCost();
    for (int column : {CostColumn, ProfitColumn}) {
        grid()->setColumnHidden(column, !show);
        if (!show)
            setTotalText(column, QString());
    }
}

void Fxsfx1::showEvent(QShowEvent *event)
{
    ListScreen::showEvent(event);
    applyCostVisibility();
}

void Fxsfx1::queryRecords()
{
    Fcxxsfx1 dialog(*this, this);
    dialog.exec();
    applyCostVisibility();
}
