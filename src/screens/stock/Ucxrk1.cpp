/*
 * Builds the stock change query in the same shape as the purchase query, but it filters on the
 * audit state instead of the quantity's sign. It also passes its conditions to the list, so later
 * rereads use them.
 */
#include "screens/stock/Ucxrk1.h"

#include "screens/stock/StockLineList.h"

#include <QComboBox>
#include <QLineEdit>

Fcxrk1::Fcxrk1(ListScreen &list, QWidget *parent) : QueryDialog(list, parent)
{
    setObjectName(QStringLiteral("Fcxrk1"));
    addDateRange(QStringLiteral("至"));
    ComboBox1 = addChoice(QStringLiteral("审　核"), QStringLiteral("ComboBox1"),
                          {QStringLiteral("全部"), AuditState::Applied, AuditState::Unapplied});
    Edit1 = addText(QStringLiteral("原　因"), QStringLiteral("Edit1"));
    Edit2 = addText(QStringLiteral("编　　码"), QStringLiteral("Edit2"));
    Edit3 = addText(QStringLiteral("商品名称"), QStringLiteral("Edit3"));
    Edit4 = addText(QStringLiteral("员　　工"), QStringLiteral("Edit4"));
    setButtons(QStringLiteral("查询"), QStringLiteral("关闭"));
    // Enter in the audit choice moves straight to the code field and passes over the reason field
    // added between them.
    setEnterAction(ComboBox1, [this] {
        Edit2->setFocus();
        return true;
    });
}

Where Fcxrk1::conditions()
{
    Where where;
    where.like(QStringLiteral("lx"), Edit1->text())
        .like(QStringLiteral("txm"), Edit2->text())
        .like(QStringLiteral("ppgg"), Edit3->text())
        .like(QStringLiteral("jsr"), Edit4->text());
    // Index 0 is 全部 and adds nothing. The other entries are the audit state texts themselves, so
    // the combo text is compared with shbj as it stands.
    if (ComboBox1->currentIndex() > 0)
        where.equals(QStringLiteral("shbj"), ComboBox1->currentText());
    addDateCondition(where, QStringLiteral("rq"));
    if (auto *lines = qobject_cast<StockLineList *>(&list()))
        lines->rememberConditions(where);
    return where;
}
