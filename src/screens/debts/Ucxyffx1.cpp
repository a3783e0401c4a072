/*
 * Holds the counterparty condition shared by the debt and repayment queries, and the debt query
 * dialog that applies it to its single field.
 */
#include "screens/debts/Ucxyffx1.h"

#include "screens/debts/DebtSide.h"

#include <QLineEdit>

void DebtQuery::counterparty(Where &where, Ledger::Book book, const QString &text)
{
    // Payables match the supplier column ghs alone; receivables match card number hybm or name
    // hymc, binding the same contains pattern twice.
    if (!DebtSide::customers(book)) {
        where.like(QStringLiteral("ghs"), text);
        return;
    }
    // One group: the conditions added after it hold for every row, whichever column matched.
    const QString pattern = Sql::containsPattern(text);
    where.condition(QStringLiteral("(hybm like ? escape '\\' or hymc like ? escape '\\')"),
                    {pattern, pattern});
}

Fcxyffx1::Fcxyffx1(ListScreen &list, Ledger::Book book, QWidget *parent)
    : QueryDialog(list, parent), book_(book)
{
    setObjectName(QStringLiteral("Fcxyffx1"));
    Edit1 = addText(QStringLiteral("往来单位"), QStringLiteral("Edit1"));
    setButtons(QStringLiteral("查询"), QStringLiteral("关闭"));
}

Where Fcxyffx1::conditions()
{
    Where where;
    DebtQuery::counterparty(where, book_, Edit1->text());
    return where;
}
