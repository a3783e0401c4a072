/*
 * Builds the query for the consumption-detail list from four text fields, the kind of line and a
 * date range on rq. After the base dialog's main action has run, it tells an Fxsfx1 list to apply
 * its cost visibility again.
 */
#include "screens/consumption/Ucxxsfx1.h"

#include "screens/consumption/Uxsfx1.h"

#include <QComboBox>
#include <QLineEdit>

Fcxxsfx1::Fcxxsfx1(ListScreen &list, QWidget *parent) : QueryDialog(list, parent)
{
    setObjectName(QStringLiteral("Fcxxsfx1"));
    Edit1 = addText(QStringLiteral("会　员"), QStringLiteral("Edit1"));
    Edit2 = addText(QStringLiteral("编　　码"), QStringLiteral("Edit2"));
    Edit3 = addText(QStringLiteral("商品名称"), QStringLiteral("Edit3"));
    Edit4 = addText(QStringLiteral("员　　工"), QStringLiteral("Edit4"));
    ComboBox1 = addChoice(QStringLiteral("类　型"), QStringLiteral("ComboBox1"),
                          {QStringLiteral("全部"), QStringLiteral("销货"), QStringLiteral("退货")});
    addDateRange();
    setButtons(QStringLiteral("查询"), QStringLiteral("关闭"));
}

Where Fcxxsfx1::conditions()
{
    Where where;
    where.like(QStringLiteral("hybm"), Edit1->text());
    where.likeIfFilled(QStringLiteral("txm"), Edit2->text());
    where.likeIfFilled(QStringLiteral("ppgg"), Edit3->text());
    where.likeIfFilled(QStringLiteral("jsr"), Edit4->text());
    // Index 1 keeps lines with positive quantity and index 2 those with negative quantity. A
    // zero-quantity line shows up only under index 0.
    switch (ComboBox1->currentIndex()) {
    case 1: where.condition(QStringLiteral("sl>0")); break;
    case 2: where.condition(QStringLiteral("sl<0")); break;
    default: break;
    }
    // The date range applies to rq.
    addDateCondition(where, QStringLiteral("rq"));
    return where;
}

void Fcxxsfx1::mainAction()
{
    // The base action runs first; the visibility step follows only when the list really is an
    // Fxsfx1.
    QueryDialog::mainAction();
    // The totals were just rewritten: cost and profit are emptied again for other operators.
    if (auto *details = qobject_cast<Fxsfx1 *>(&list()))
        details->applyCostVisibility();
}
