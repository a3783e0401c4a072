/*
 * Shows the consumption-detail dataset AQxsfx1 as a list, reading today's rows by default and
 * totalling quantity, amount, cost and profit. The cost and profit columns and their totals stay
 * hidden unless the session is an administrator. That check is repeated on construction, on every
 * show and after the query dialog closes.
 */
#include "screens/consumption/Uxsfx1.h"

#include "screens/consumption/Ucxxsfx1.h"
#include "data/Clock.h"
#include "data/DataModule.h"
#include "data/Session.h"

#include <QLabel>
#include <QTableView>

namespace {

// The registered instance that current() returns; the destructor clears it only if it still points
// to this screen.
Fxsfx1 *openList = nullptr;

// Grid column indexes that applyCostVisibility hides and blanks in the totals.
constexpr int CostColumn = 7;    // 成本额
constexpr int ProfitColumn = 8;  // 毛利润

}  // namespace

Fxsfx1::Fxsfx1(QWidget *parent) : ListScreen(DM1().AQxsfx1, QStringLiteral("会员消费明细表"), parent)
{
    setObjectName(QStringLiteral("Fxsfx1"));
    useTableColumns();  // returns in red under "数量＜0：退货"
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
    return session().isAdministrator();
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
