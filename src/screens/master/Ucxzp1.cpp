/*
 * Gift query form: code and name substring filters plus a stock choice on the sl field, combined
 * into a Where by conditions for the gift list to apply.
 */
#include "screens/master/Ucxzp1.h"

#include <QComboBox>
#include <QLineEdit>

Fcxzp1::Fcxzp1(ListScreen &list, QWidget *parent) : QueryDialog(list, parent)
{
    setObjectName(QStringLiteral("Fcxzp1"));
    Edit1 = addText(QStringLiteral("编码"), QStringLiteral("Edit1"));
    Edit2 = addText(QStringLiteral("赠品名称"), QStringLiteral("Edit2"));
    ComboBox1 = addChoice(QStringLiteral("库存数量"), QStringLiteral("ComboBox1"),
                          {QStringLiteral("全部"), QStringLiteral("库存＞0"),
                           QStringLiteral("库存＝0"), QStringLiteral("库存＜0")});
    setButtons(QStringLiteral("查询"), QStringLiteral("关闭"));
}

Where Fcxzp1::conditions()
{
    Where where;
    where.like(QStringLiteral("ppgg"), Edit2->text());
    where.like(QStringLiteral("txm"), Edit1->text());
    // Index 0 (全部) adds nothing; indexes 1 to 3 map to sl above, at and below zero.
    switch (ComboBox1->currentIndex()) {
    case 1: where.condition(QStringLiteral("sl>0")); break;
    case 2: where.condition(QStringLiteral("sl=0")); break;
    case 3: where.condition(QStringLiteral("sl<0")); break;
    default: break;
    }
    return where;
}
