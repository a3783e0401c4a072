#include "screens/master/Ukh1.h"

#include "data/DataModule.h"
#include "data/Messages.h"
#include "widgets/Udr1.h"
#include "screens/master/Ucxkh1.h"
#include "screens/master/Utjkh1.h"
#include "data/Session.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace {

const QString walkIn = QStringLiteral("0");
const QString unusable = QStringLiteral("不可用");

}  // namespace

Fkh1::Fkh1(QWidget *parent) : ListScreen(DM1().AQkh1, QStringLiteral("会员资料"), parent)
{
    setObjectName(QStringLiteral("Fkh1"));
    useTableColumns();  // unusable cards in red under "不可用会员"
    setCountCaption(QStringLiteral("客户数："));
    addCommand(Command::Extra, QStringLiteral("导入"), [this] { importRecords(); });
    addCommand(Command::Add);
    // The operator test comes before every other test of 修改, so it has its own handler.
    addCommand(Command::Modify, {}, [this] { modifyMember(); });
    addCommand(Command::Delete);
    addCommand(Command::Query);
    addCommand(Command::Print);
    addCommand(Command::Export);
    addCommand(Command::Close);
    setDeleteQuestion(QStringLiteral("确定要删除此会员么？"));
    setReport(QStringLiteral("Fdykh1"));

    // A master list has no total panel beside its count: the balance goes into the status
    // bar's right-hand panel, and the state actions into the grid's pop-up menu.
    balance_ = noteLabel();
    balance_->setText(QStringLiteral("0"));
    balance_->setToolTip(QStringLiteral("卡内余额"));
    balance_->setAccessibleName(QStringLiteral("卡内余额"));
    actUnusable = new QAction(QStringLiteral("改标记：不可用"), this);
    actUsable = new QAction(QStringLiteral("改标记：可用"), this);
    connect(actUnusable, &QAction::triggered, this, [this] { markCard(unusable); });
    connect(actUsable, &QAction::triggered, this,
            [this] { markCard(QStringLiteral("可用")); });
    popupMenu()->addSeparator();
    popupMenu()->addAction(actUnusable);
    popupMenu()->addAction(actUsable);
}

QString Fkh1::balanceText() const { return balance_->text(); }

void Fkh1::requeryMembers(const Where &where) { requery(where); }

// The balance total of the listed cards: summed over the rows once they are all in, so the
// first screen of a long list does not wait for a pass over the table.
void Fkh1::listLoaded()
{
    Dataset &ds = dataset();
    balance_->setText(ds.sum(ds.fieldIndex(QStringLiteral("ye"))).plain());
}

void Fkh1::refreshFromRows()
{
    Dataset &ds = dataset();
    if (!ds.isActive())
        return;
    refreshStatusFromRows();  // the balance with it (listLoaded)
}

void Fkh1::addRecord()
{
    Ftjkh1 dialog(EditDialog::Mode::Add, QStringLiteral("新增会员资料"), this);
    dialog.exec();
    // The status bar speaks for the rows the grid shows, also after the dialog added some.
    refreshFromRows();
}

void Fkh1::modifyMember()
{
    if (!session().isAdministrator()) {
        Messages::warning(QStringLiteral("对不起，你无权修改会员资料！"), this);
        return;
    }
    if (!guard(QStringLiteral("没有数据可修改，请先查询！")))
        return;
    if (dataset().text(QStringLiteral("bm")) == walkIn) {
        Messages::warning(QStringLiteral("不可修改默认顾客！"), this);
        return;
    }
    Ftjkh1 dialog(EditDialog::Mode::Modify, QStringLiteral("修改会员资料"), this);
    dialog.exec();
    refreshFromRows();
}

bool Fkh1::canDelete()
{
    if (dataset().text(QStringLiteral("bm")) == walkIn) {
        Messages::warning(QStringLiteral("不可删除默认顾客！"), this);
        return false;
    }
    return true;
}

void Fkh1::deleteCurrent()
{
    ListScreen::deleteCurrent();
    // A total that still counted the deleted card would be wrong.
    refreshFromRows();
}

void Fkh1::markCard(const QString &state)
{
    if (!guard(QStringLiteral("没有会员可修改！")))
        return;
    Dataset &ds = dataset();
    if (ds.text(QStringLiteral("ztbj")) == state) {
        Messages::warning(QStringLiteral("“") + state + QStringLiteral("”标记，无须修改！"), this);
        return;
    }
    try {
        ds.edit();
        ds.setValue(QStringLiteral("ztbj"), state);
        ds.post();
    } catch (const DbError &e) {
        ds.cancel();
        Messages::error(e.message(), this);
    }
}

void Fkh1::queryRecords()
{
    Fcxkh1 dialog(*this, this);
    dialog.exec();
}

void Fkh1::importRecords()
{
    Udr1::showImport(*this, QStringLiteral("kh"));
    refreshFromRows();
}
