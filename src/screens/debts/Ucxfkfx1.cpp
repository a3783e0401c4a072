/*
 * Builds the repayment query dialog and turns its fields into one Where. The counterparty goes
 * through DebtQuery::counterparty and the employee is a like on jsr. The audit state is added only
 * when chosen, and the rq range only when the date fields ask for it. Enter in the employee field
 * runs the query at once.
 */
#include "screens/debts/Ucxfkfx1.h"

#include "screens/debts/Ucxyffx1.h"

#include <QComboBox>
#include <QLineEdit>

Fcxfkfx1::Fcxfkfx1(ListScreen &list, Ledger::Book book, QWidget *parent)
    : QueryDialog(list, parent), book_(book)
{
    setObjectName(QStringLiteral("Fcxfkfx1"));
    Edit1 = addText(QStringLiteral("往来单位"), QStringLiteral("Edit1"));
    Edit2 = addText(QStringLiteral("员　　工"), QStringLiteral("Edit2"));
    ComboBox1 = addChoice(QStringLiteral("审　核"), QStringLiteral("ComboBox1"),
                          {QStringLiteral("全部"), QStringLiteral("未审核"), QStringLiteral("已审核")});
    addDateRange(QStringLiteral("至"));
    setButtons(QStringLiteral("查询"), QStringLiteral("关闭"));
    setEnterAction(Edit2, [this] {
        query();
        return true;
    });
}

Where Fcxfkfx1::conditions()
{
    Where where;
    DebtQuery::counterparty(where, book_, Edit1->text());
    where.like(QStringLiteral("jsr"), Edit2->text());
    // Index 0 is 全部 and adds nothing; the other entries compare shbj with their own text, 未审核 or
    // 已审核.
    if (ComboBox1->currentIndex() > 0)
        where.equals(QStringLiteral("shbj"), ComboBox1->currentText());
    addDateCondition(where, QStringLiteral("rq"));
    return where;
}
