/*
 * Builds the top-up query dialog and turns its fields into a Where. conditions() adds a like test
 * for each filled text, a sign test on je from the kind choice, and the date condition. It also
 * hands the result to the Fczfx1 list, which uses it for later rereads.
 */
#include "screens/accounts/Ucxcz1.h"

#include "screens/accounts/Uczfx1.h"

#include <QComboBox>
#include <QLineEdit>

Fcxcz1::Fcxcz1(ListScreen &list, QWidget *parent) : QueryDialog(list, parent)
{
    setObjectName(QStringLiteral("Fcxcz1"));
    Edit1 = addText(QStringLiteral("会员卡号"), QStringLiteral("Edit1"));
    Edit2 = addText(QStringLiteral("会员姓名"), QStringLiteral("Edit2"));
    Edit3 = addText(QStringLiteral("员　　工"), QStringLiteral("Edit3"));
    ComboBox1 = addChoice(QStringLiteral("类　型"), QStringLiteral("ComboBox1"),
                          {QStringLiteral("全部"), QStringLiteral("充款"), QStringLiteral("提款")});
    addDateRange();
    setButtons(QStringLiteral("查询"), QStringLiteral("关闭"));
}

Where Fcxcz1::conditions()
{
    Where where;
    where.likeIfFilled(QStringLiteral("hybm"), Edit1->text());
    where.likeIfFilled(QStringLiteral("hymc"), Edit2->text());
    where.likeIfFilled(QStringLiteral("jsr"), Edit3->text());
    // Index 0 (全部) adds no test, 1 keeps je above zero and 2 keeps je below zero, so a row with je
    // of 0 is listed only under 全部.
    if (ComboBox1->currentIndex() == 1)
        where.condition(QStringLiteral("je>0"));
    else if (ComboBox1->currentIndex() == 2)
        where.condition(QStringLiteral("je<0"));
    addDateCondition(where, QStringLiteral("rq"));
    // Saves and un-audits read the list again with these.
    if (auto *topUps = qobject_cast<Fczfx1 *>(&list()))
        topUps->rememberConditions(where);
    return where;
}
