#include "screens/accounts/Uduihuan1.h"

#include "screens/accounts/AccountList.h"
#include "screens/accounts/Ucxdui1.h"
#include "screens/accounts/Utjdui1.h"
#include "logic/accounts/redemption.h"
#include "data/Clock.h"
#include "data/DataModule.h"

#include "data/Messages.h"

Fduihuan1::Fduihuan1(QWidget *parent)
    : ListScreen(DM1().AQduihuan1, QStringLiteral("积分兑换赠品"), parent)
{
    setObjectName(QStringLiteral("Fduihuan1"));
    // Sets up the redemption list over AQduihuan1. Its totals sum two columns, quantity and
    // points, and it shares the top-up list's wiring: lastWhere_ starts as today's date, is the
    // default and is replaced by Fcxdui1. Add, modify, query, delete and un-audit go to Ftjdui1,
    // Fcxdui1 and the shared AccountList functions with the Redemptions postings.
    useTableColumns();  // un-audited rows on light green under "未审核数据"
    setTotals(QStringLiteral("SELECT sum(sl),sum(bcjf) FROM duihuan"),
              QStringLiteral("默认显示当天兑换"));
    lastWhere_.equals(QStringLiteral("rq"), Clock::todayText());
    // The lambda reads lastWhere_ on each call, so conditions stored by the query dialog become
    // the default for later reads.
    setDefaultWhere([this] { return lastWhere_; });

    addUnauditCommand([this] { unauditCurrent(); });
    addRecordCommands();
    setReport(QStringLiteral("Fdydui1"), QStringLiteral("兑换赠品明细表"));
}

void Fduihuan1::reread(qint64 id) { AccountList::reread(*this, lastWhere_, id); }

void Fduihuan1::unauditCurrent()
{
    // true: unlike the top-up list, the question is asked before the un-audit check.
    AccountList::unaudit(*this, lastWhere_, true, Redemptions::checkUnaudit,
                         Redemptions::unaudit);
}

void Fduihuan1::addRecord()
{
    Ftjdui1 dialog(*this, EditDialog::Mode::Add, this);
    dialog.exec();
}

void Fduihuan1::modifyRecord()
{
    // An applied redemption is stopped here, before the dialog opens, so Ftjdui1 in 修改 only sees
    // rows in other shbj states.
    if (dataset().text(QStringLiteral("shbj")) == AuditState::Applied) {
        Messages::warning(QStringLiteral("审核数据不可修改，请先反审！"), this);
        return;
    }
    Ftjdui1 dialog(*this, EditDialog::Mode::Modify, this);
    dialog.exec();
}

void Fduihuan1::queryRecords()
{
    Fcxdui1 dialog(*this, this);
    dialog.exec();
}

void Fduihuan1::deleteCurrent() { AccountList::remove(*this, Redemptions::remove); }
