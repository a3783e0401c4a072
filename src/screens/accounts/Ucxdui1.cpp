/*
 * Builds the redemption query dialog and turns its fields into a Where: a like test for each
 * filled text on hybm, txm, ppgg and jsr, an equality on shbj from the audit choice, and the date
 * condition. When the list is an Fduihuan1, the result is also stored there for later rereads.
 */
#include "screens/accounts/Ucxdui1.h"

#include "screens/accounts/Uduihuan1.h"

#include <QComboBox>
#include <QLineEdit>

Fcxdui1::Fcxdui1(ListScreen &list, QWidget *parent) : QueryDialog(list, parent)
{
    setObjectName(QStringLiteral("Fcxdui1"));
    Edit1 = addText(QStringLiteral("会员"), QStringLiteral("Edit1"));
    Edit2 = addText(QStringLiteral("编　　码"), QStringLiteral("Edit2"));
    Edit3 = addText(QStringLiteral("赠品名称"), QStringLiteral("Edit3"));
    Edit4 = addText(QStringLiteral("员　　工"), QStringLiteral("Edit4"));
    ComboBox1 = addChoice(QStringLiteral("审　核"), QStringLiteral("ComboBox1"),
                          {QStringLiteral("全部"), QStringLiteral("未审核"),
                           QStringLiteral("已审核")});
    addDateRange();
    setButtons(QStringLiteral("查询"), QStringLiteral("关闭"));
}

Where Fcxdui1::conditions()
{
    Where where;
    where.likeIfFilled(QStringLiteral("hybm"), Edit1->text());
    where.likeIfFilled(QStringLiteral("txm"), Edit2->text());
    where.likeIfFilled(QStringLiteral("ppgg"), Edit3->text());
    where.likeIfFilled(QStringLiteral("jsr"), Edit4->text());
    // Index 0 (全部) adds nothing; otherwise the item's own text, 未审核 or 已审核, is compared with shbj,
    // so those texts have to match the stored values exactly.
    if (ComboBox1->currentIndex() > 0)
        where.equals(QStringLiteral("shbj"), ComboBox1->currentText());
    addDateCondition(where, QStringLiteral("rq"));
    // Any other kind of list gives null here and keeps its own conditions.
    if (auto *redemptions = qobject_cast<Fduihuan1 *>(&list()))
        redemptions->rememberConditions(where);
    return where;
}
