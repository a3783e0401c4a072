/*
 * Goods query form shared by the goods list and the inventory. The hidden label ST1 carries the
 * caller's mode text, and stockMode reads it back. conditions combines three substring filters
 * with a stock-sign choice on kcsl. mainAction lets QueryDialog run the query. Then, only in
 * inventory mode, after an accepted query and when the session hides stock prices, it blanks the
 * kcje total.
 */
#include "screens/master/Ucxsp1.h"

#include "widgets/ListScreen.h"
#include "data/Session.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

Fcxsp1::Fcxsp1(ListScreen &list, const QString &mode, QWidget *parent)
    : QueryDialog(list, parent)
{
    setObjectName(QStringLiteral("Fcxsp1"));
    // The mode is kept as hidden label text so that stockMode can compare it with "kc"; any other
    // text counts as the goods list.
    ST1 = new QLabel(mode, this);
    ST1->setObjectName(QStringLiteral("ST1"));
    ST1->hide();
    Edit1 = addText(QStringLiteral("编码"), QStringLiteral("Edit1"));
    Edit2 = addText(QStringLiteral("名称"), QStringLiteral("Edit2"));
    Edit3 = addText(QStringLiteral("类别"), QStringLiteral("Edit3"));
    ComboBox1 = addChoice(QStringLiteral("库存"), QStringLiteral("ComboBox1"),
                          {QStringLiteral("全部"), QStringLiteral("库存＞0"),
                           QStringLiteral("库存＝0"), QStringLiteral("库存＜0")});
    setButtons(QStringLiteral("查询"), QStringLiteral("关闭"));
}

bool Fcxsp1::stockMode() const { return ST1->text() == QLatin1String("kc"); }

bool Fcxsp1::pricesShown()
{
    return session().showsStockPrices();
}

Where Fcxsp1::conditions()
{
    // All three text filters always apply; an empty one matches every row.
    Where where;
    where.like(QStringLiteral("txm"), Edit1->text())
        .like(QStringLiteral("ppgg"), Edit2->text())
        .like(QStringLiteral("lb"), Edit3->text());
    // Index 0 (全部) adds nothing; indexes 1 to 3 follow the items ＞0, ＝0 and ＜0.
    switch (ComboBox1->currentIndex()) {
    case 1: where.condition(QStringLiteral("kcsl>0")); break;
    case 2: where.condition(QStringLiteral("kcsl=0")); break;
    case 3: where.condition(QStringLiteral("kcsl<0")); break;
    default: break;
    }
    return where;
}

void Fcxsp1::mainAction()
{
    // Both lists read their own statements (the inventory its sums first); this dialog only
    // gives the conditions.
    setResult(QDialog::Rejected);
    QueryDialog::mainAction();
    if (!stockMode() || result() != QDialog::Accepted || pricesShown())
        return;
    // The inventory's value total stands under its grid column.
    const QList<GridColumn> &columns = list().model()->columns();
    // Every column bound to kcje gets its total text emptied, so the value sum stays hidden while
    // the other totals remain.
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).field == QLatin1String("kcje"))
            list().setTotalText(i, QString());
}
