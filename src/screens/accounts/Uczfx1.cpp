/*
 * Sets up the top-up list over the data module's AQczfx1 query and sends its commands to the
 * Ftjcz1 and Fcxcz1 dialogs and to the shared AccountList functions. lastWhere_ starts as today's
 * date and serves as the default conditions. The query dialog replaces it, and every reread after
 * a save or an un-audit uses it, so the list comes back with the conditions last asked for.
 */
#include "screens/accounts/Uczfx1.h"

#include "screens/accounts/AccountList.h"
#include "screens/accounts/Ucxcz1.h"
#include "screens/accounts/Utjcz1.h"
#include "logic/accounts/top_up.h"
#include "data/Clock.h"
#include "data/DataModule.h"

#include "data/Messages.h"

Fczfx1::Fczfx1(QWidget *parent) : ListScreen(DM1().AQczfx1, QStringLiteral("会员充款"), parent)
{
    setObjectName(QStringLiteral("Fczfx1"));
    useTableColumns();  // withdrawals in red under "充款＜0：会员提款"
    // Rows whose shbj text equals AuditState::Unapplied get the green background.
    setGreenBackground(GridModel::textIs(QStringLiteral("shbj"), AuditState::Unapplied));
    setTotals(QStringLiteral("SELECT sum(je) FROM czfx"), QStringLiteral("默认显示当天数据"));
    // lastWhere_ is filled before setDefaultWhere, and the lambda reads the member on each call,
    // so a later query's conditions become the default too.
    lastWhere_.equals(QStringLiteral("rq"), Clock::todayText());
    setDefaultWhere([this] { return lastWhere_; });

    addUnauditCommand([this] { unauditCurrent(); });
    addRecordCommands();
    setReport(QStringLiteral("Fdyczfx1"), QStringLiteral("会员充款明细"));
}

void Fczfx1::reread(qint64 id) { AccountList::reread(*this, lastWhere_, id); }

void Fczfx1::unauditCurrent()
{
    // false: the un-audit check runs before the question, so a row it refuses is never asked
    // about.
    AccountList::unaudit(*this, lastWhere_, false, TopUps::checkUnaudit, TopUps::unaudit);
}

void Fczfx1::addRecord()
{
    Ftjcz1 dialog(*this, EditDialog::Mode::Add, this);
    dialog.exec();
}

void Fczfx1::modifyRecord()
{
    // An applied row is stopped here, before the dialog opens; only rows in other shbj states
    // reach Ftjcz1 in 修改.
    if (dataset().text(QStringLiteral("shbj")) == AuditState::Applied) {
        Messages::warning(QStringLiteral("审核数据不可修改，请先反审！"), this);
        return;
    }
    Ftjcz1 dialog(*this, EditDialog::Mode::Modify, this);
    dialog.exec();
}

void Fczfx1::queryRecords()
{
    Fcxcz1 dialog(*this, this);
    dialog.exec();
}

void Fczfx1::deleteCurrent() { AccountList::remove(*this, TopUps::remove); }
