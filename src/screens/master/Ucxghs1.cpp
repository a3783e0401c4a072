/*
 * Builds the supplier query form with four text fields and turns them into the Where that
 * conditions hands to QueryDialog for the supplier list.
 */
#include "screens/master/Ucxghs1.h"

#include <QLineEdit>

Fcxghs1::Fcxghs1(ListScreen &list, QWidget *parent) : QueryDialog(list, parent)
{
    setObjectName(QStringLiteral("Fcxghs1"));
    Edit1 = addText(QStringLiteral("名称"), QStringLiteral("Edit1"));
    Edit2 = addText(QStringLiteral("联系人"), QStringLiteral("Edit2"));
    Edit3 = addText(QStringLiteral("联系方式"), QStringLiteral("Edit3"));
    Edit4 = addText(QStringLiteral("联系地址"), QStringLiteral("Edit4"));
    setButtons(QStringLiteral("查询"), QStringLiteral("关闭"));
}

Where Fcxghs1::conditions()
{
    Where where;
    where.like(QStringLiteral("mc"), Edit1->text());
    where.likeIfFilled(QStringLiteral("lxr"), Edit2->text());
    where.likeIfFilled(QStringLiteral("lxdh"), Edit3->text());
    where.likeIfFilled(QStringLiteral("lxdz"), Edit4->text());
    return where;
}
