/*
 * Builds the purchase query's date range, type choice and four substring filters, and turns them
 * into the list's conditions when the query runs. The same conditions are handed to the list, so
 * later rereads use them.
 */
#include "screens/stock/Ucxcg1.h"

#include "screens/stock/StockLineList.h"

#include <QComboBox>
#include <QLineEdit>

Fcxcg1::Fcxcg1(ListScreen &list, QWidget *parent) : QueryDialog(list, parent)
{
    setObjectName(QStringLiteral("Fcxcg1"));
    addDateRange(QStringLiteral("至"));
    ComboBox1 = addChoice(QStringLiteral("类　型"), QStringLiteral("ComboBox1"),
                          {QStringLiteral("全部"), QStringLiteral("进货"), QStringLiteral("退货")});
    Edit1 = addText(QStringLiteral("厂　商"), QStringLiteral("Edit1"));
    Edit2 = addText(QStringLiteral("编　　码"), QStringLiteral("Edit2"));
    Edit3 = addText(QStringLiteral("商品名称"), QStringLiteral("Edit3"));
    Edit4 = addText(QStringLiteral("员　　工"), QStringLiteral("Edit4"));
    setButtons(QStringLiteral("查询"), QStringLiteral("关闭"));
}

Where Fcxcg1::conditions()
{
    Where where;
    where.like(QStringLiteral("ghs"), Edit1->text())
        .like(QStringLiteral("txm"), Edit2->text())
        .like(QStringLiteral("ppgg"), Edit3->text())
        .like(QStringLiteral("jsr"), Edit4->text());
    // Index 1 keeps rows with a positive quantity and index 2 rows with a negative one. Index 0
    // adds no quantity condition, so rows with quantity 0 appear only under 全部.
    if (ComboBox1->currentIndex() == 1)
        where.condition(QStringLiteral("sl>0"));
    else if (ComboBox1->currentIndex() == 2)
        where.condition(QStringLiteral("sl<0"));
    addDateCondition(where, QStringLiteral("rq"));
    if (auto *lines = qobject_cast<StockLineList *>(&list()))
        lines->rememberConditions(where);
    return where;
}
