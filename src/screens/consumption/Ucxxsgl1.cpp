/*
 * Builds the query for the ticket list from number, card number, member name, employee, audit
 * state and a date range on rq. The same Where is also handed to an Fxsgl1 list, which keeps it
 * for reading its rows again later.
 */
#include "screens/consumption/Ucxxsgl1.h"

#include "screens/consumption/Uxsgl1.h"

#include <QComboBox>
#include <QLineEdit>

Fcxxsgl1::Fcxxsgl1(ListScreen &list, QWidget *parent) : QueryDialog(list, parent)
{
    setObjectName(QStringLiteral("Fcxxsgl1"));
    Edit1 = addText(QStringLiteral("单　号"), QStringLiteral("Edit1"));
    Edit2 = addText(QStringLiteral("会员卡号"), QStringLiteral("Edit2"));
    Edit3 = addText(QStringLiteral("会员姓名"), QStringLiteral("Edit3"));
    Edit4 = addText(QStringLiteral("员　　工"), QStringLiteral("Edit4"));
    ComboBox1 = addChoice(QStringLiteral("审　核"), QStringLiteral("ComboBox1"),
                          {QStringLiteral("全部"), QStringLiteral("未审核"),
                           QStringLiteral("已审核")});
    addDateRange();
    setButtons(QStringLiteral("查询"), QStringLiteral("关闭"));
}

Where Fcxxsgl1::conditions()
{
    Where where;
    where.like(QStringLiteral("dh"), Edit1->text());
    where.likeIfFilled(QStringLiteral("hybm"), Edit2->text());
    where.likeIfFilled(QStringLiteral("hymc"), Edit3->text());
    where.likeIfFilled(QStringLiteral("jsr"), Edit4->text());
    // Index 0 adds nothing. Otherwise shbj must equal the chosen text exactly, so the combo texts
    // have to match the stored values.
    if (ComboBox1->currentIndex() > 0)
        where.equals(QStringLiteral("shbj"), ComboBox1->currentText());
    addDateCondition(where, QStringLiteral("rq"));
    // The list reads itself again with these after an un-audit.
    if (auto *tickets = qobject_cast<Fxsgl1 *>(&list()))
        tickets->rememberConditions(where);
    return where;
}
