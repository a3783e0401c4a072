/*
 * Lists other income and expense records, by default those of today, with income and expense
 * totals and their balance shown in the note panel. Ftjszfx1 adds and modifies records: it stores
 * the single amount field in se or ze according to the category, then has the list refresh its
 * totals. Fcxszfx1 builds the selection conditions and redraws the balance after the query.
 * showBalance only reads the two totals the list already holds, so it has to run after they
 * change.
 */
#include "screens/finance/Uszfx1.h"

#include "data/Clock.h"
#include "data/DataModule.h"
#include "logic/finance/statistics.h"
#include "screens/master/Uszxm1.h"
#include "screens/master/Uyg2.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace {
// Shared by the totals setup and showBalance, which rewrites the note label with the balance
// placed before this text.
const QString Note = QStringLiteral("默认显示当天数据");
}

Fszfx1::Fszfx1(QWidget *parent) : ListScreen(DM1().AQszfx1, QStringLiteral("其他收支"), parent)
{
    setObjectName(QStringLiteral("Fszfx1"));
    useTableColumns();  // expense records in red under "其他支出费用"
    setTotals(QStringLiteral("SELECT sum(se),sum(ze) FROM szfx"), Note);
    // The condition is built inside a function, so today's date is read whenever the default is
    // applied, not when the screen is constructed.
    setDefaultWhere([] {
        Where where;
        where.equals(QStringLiteral("rq"), Clock::todayText());
        return where;
    });
    addCommand(Command::Add);
    addCommand(Command::Modify);
    addCommand(Command::Delete, {}, [this] {
        // guard warns when nothing has been queried yet. The totals are recomputed only when the
        // deletion was confirmed and went through.
        if (!guard(QStringLiteral("没有数据可删除，请先查询！")))
            return;
        if (grid()->deleteCurrent(QStringLiteral("确定要删除么？")))
            refreshTotals();
    });
    addCommand(Command::Query);
    addCommand(Command::Print);
    addCommand(Command::Export);
    addCommand(Command::Close);
    setReport(QStringLiteral("Fdyszfx1"));
}

void Fszfx1::showEvent(QShowEvent *event)
{
    ListScreen::showEvent(event);
    // The balance is drawn after the base show, so it reads the totals as they stand at that
    // point.
    showBalance();
}

void Fszfx1::refreshTotals()
{
    // Totals first, then the balance, because showBalance reads those totals.
    refreshStatusFromRows();
    showBalance();
}

void Fszfx1::showBalance()
{
    // The balance of the sums as summed; none while they are not there (or not to be seen).
    const std::optional<Decimal> se = total(QStringLiteral("se"));
    const std::optional<Decimal> ze = total(QStringLiteral("ze"));
    // When either total is absent the balance is left empty. For example, income 500 and expense
    // 320.5 give a balance value of 179.5.
    balance_ = se && ze ? (*se - *ze).plain() : QString();
    // The balance stands in the panel after the two totals, before the note.
    noteLabel()->setText(QStringLiteral("结余：") + balance_ + QStringLiteral("　　") + Note);
}

void Fszfx1::addRecord()
{
    // The dialog refreshes the list's totals itself through afterSave.
    Ftjszfx1 dialog(*this, EditDialog::Mode::Add, this);
    dialog.exec();
}

void Fszfx1::modifyRecord()
{
    Ftjszfx1 dialog(*this, EditDialog::Mode::Modify, this);
    dialog.exec();
}

void Fszfx1::queryRecords()
{
    Fcxszfx1 dialog(*this, this);
    dialog.exec();
}

// ---------------------------------------------------------------------------------------------

Ftjszfx1::Ftjszfx1(Fszfx1 &list, Mode mode, QWidget *parent)
    : EditDialog(DM1().AQszfx1, mode,
                 mode == Mode::Add ? QStringLiteral("新增其他收支") : QStringLiteral("修改其他收支"),
                 parent),
      list_(list)
{
    setObjectName(QStringLiteral("Ftjszfx1"));
    DateTimePicker1 = field(Kind::Date, QStringLiteral("日期"), QStringLiteral("DateTimePicker1"),
                            QStringLiteral("rq"))
                          .keep()
                          .date();
    Edit1 = field(Kind::Pick, QStringLiteral("经办人"), QStringLiteral("Edit1"),
                  QStringLiteral("jsr"))
                .required(QStringLiteral("经办人不可为空！"))
                .keep()
                .picker(
                    [this] {
                        Fyg2 picker(this, QStringLiteral("tjszfx"), this);
                        picker.exec();
                    },
                    QStringLiteral("选择员工"))
                .edit();
    // A choice, never typed: a category other than these two would store the amount nowhere.
    ComboBox1 = field(Kind::Choice, QStringLiteral("收支类别"), QStringLiteral("ComboBox1"),
                      QStringLiteral("lb"), {IncomeExpense::Income, IncomeExpense::Expense})
                    .required(QStringLiteral("类别不可为空！"))
                    .keep()
                    .choice();
    Edit2 = field(Kind::Pick, QStringLiteral("收支项目"), QStringLiteral("Edit2"),
                  QStringLiteral("xm"))
                .required(QStringLiteral("项目不可为空！"))
                .picker([this] { Fszxm1::pick(Edit2, this); }, QStringLiteral("选择收支项目"))
                .edit();
    // The picker still works; typing is allowed as well.
    Edit2->setReadOnly(false);  // an item may also be typed
    // No column is bound to the amount; writeExtra stores it in se or ze.
    Edit3 = field(Kind::Money, QStringLiteral("收支金额"), QStringLiteral("Edit3"))
                .notZero(QStringLiteral("金额不可为零！"))
                .whenEmpty(QStringLiteral("0.00"))
                .edit();
    Edit4 = field(Kind::Text, QStringLiteral("备注"), QStringLiteral("Edit4"), QStringLiteral("bz"))
                .edit();
    setFocusAfterSave(Edit2);
    if (mode == Mode::Add) {
        // A new record starts as an expense of 0.
        ComboBox1->setCurrentText(IncomeExpense::Expense);
        Edit3->setText(QStringLiteral("0"));
    } else {
        // When modifying, the amount is read back from se for income and from ze otherwise,
        // mirroring how writeExtra stores it.
        loadCurrentRow();
        const Dataset &ds = DM1().AQszfx1;
        const bool income = ds.text(QStringLiteral("lb")) == IncomeExpense::Income;
        Edit3->setText(ds.dec(income ? QStringLiteral("se") : QStringLiteral("ze")).format2());
    }
}

void Ftjszfx1::showEvent(QShowEvent *event)
{
    EditDialog::showEvent(event);
    // The focus goes to 经办人 after the base show, so it overrides whatever focus the base set.
    Edit1->setFocus();
}

void Ftjszfx1::writeExtra(Dataset &ds)
{
    IncomeExpense::Columns columns;
    // split turns the category and amount into the two columns. When it returns false, se and ze
    // are left untouched.
    if (!IncomeExpense::split(ComboBox1->currentText(), number(Edit3), &columns))
        return;  // the choice holds only the two categories
    ds.setValue(QStringLiteral("se"), columns.se);
    ds.setValue(QStringLiteral("ze"), columns.ze);
}

void Ftjszfx1::afterSave()
{
    // The totals cover every row of the list, the new ones included.
    list_.refreshTotals();
}

// ---------------------------------------------------------------------------------------------

Fcxszfx1::Fcxszfx1(Fszfx1 &list, QWidget *parent) : QueryDialog(list, parent), szfx_(list)
{
    setObjectName(QStringLiteral("Fcxszfx1"));
    addDateRange();
    ComboBox1 = addChoice(QStringLiteral("类　别"), QStringLiteral("ComboBox1"),
                          {QStringLiteral("全部"), IncomeExpense::Income, IncomeExpense::Expense});
    Edit1 = addText(QStringLiteral("收支项目"), QStringLiteral("Edit1"));
    Edit2 = addText(QStringLiteral("员　　工"), QStringLiteral("Edit2"));
    setButtons(QStringLiteral("查询"), QStringLiteral("关闭"));
}

Where Fcxszfx1::conditions()
{
    Where where;
    where.likeIfFilled(QStringLiteral("xm"), Edit1->text());
    where.likeIfFilled(QStringLiteral("jsr"), Edit2->text());
    // Index 0 is 全部 and adds no condition.
    if (ComboBox1->currentIndex() > 0)
        where.equals(QStringLiteral("lb"), ComboBox1->currentText());
    addDateCondition(where, QStringLiteral("rq"));
    return where;
}

void Fcxszfx1::mainAction()
{
    QueryDialog::mainAction();
    // Runs after the base action, so the balance reflects the totals of the new selection.
    szfx_.showBalance();
}
