/*
 * Member query form bound to the Fkh1 list. Its text fields, birthday and state choices and a
 * card-date range become a Where in conditions. mainAction passes that Where to
 * Fkh1::requeryMembers and closes the dialog only when that succeeds. On a DbError the message is
 * shown and the dialog stays open for another try.
 */
#include "screens/master/Ucxkh1.h"

#include "data/Clock.h"
#include "data/Db.h"
#include "data/Messages.h"
#include "screens/master/Ukh1.h"

#include <QComboBox>
#include <QLineEdit>

Fcxkh1::Fcxkh1(Fkh1 &list, QWidget *parent) : QueryDialog(list, parent), members_(list)
{
    setObjectName(QStringLiteral("Fcxkh1"));
    Edit1 = addText(QStringLiteral("卡号"), QStringLiteral("Edit1"));
    Edit2 = addText(QStringLiteral("姓名"), QStringLiteral("Edit2"));
    // The item index is the day offset plus one: index 0 adds no birthday filter, index 1 is
    // today.
    ComboBox1 = addChoice(QStringLiteral("生日"), QStringLiteral("ComboBox1"),
                          {QStringLiteral("全部"), QStringLiteral("今天"), QStringLiteral("明天"),
                           QStringLiteral("后天")});
    ComboBox2 = addChoice(QStringLiteral("状态"), QStringLiteral("ComboBox2"),
                          {QStringLiteral("全部"), QStringLiteral("可用"), QStringLiteral("不可用")});
    Edit3 = addText(QStringLiteral("电话"), QStringLiteral("Edit3"));
    Edit4 = addText(QStringLiteral("地址"), QStringLiteral("Edit4"));
    addDateRange(QStringLiteral("至"));
    setButtons(QStringLiteral("查询"), QStringLiteral("关闭"));
}

Where Fcxkh1::conditions()
{
    Where where;
    where.like(QStringLiteral("bm"), Edit1->text());
    where.like(QStringLiteral("mc"), Edit2->text());
    where.likeIfFilled(QStringLiteral("lxdh"), Edit3->text());
    where.likeIfFilled(QStringLiteral("lxdz"), Edit4->text());
    // Birthdays are "yyyymmdd" texts matched on their month and day; tomorrow on 31 December is
    // "0101" of the next year.
    if (const int days = ComboBox1->currentIndex(); days > 0) {
        // Index minus one gives the offset. For example, index 3 (后天) on 30 June gives 2 July, so
        // mmdd is "0702", and the pattern "%0702" matches that day in any birth year.
        const QString mmdd = Clock::today().addDays(days - 1).toString(QStringLiteral("MMdd"));
        where.condition(QStringLiteral("csrq like ?"), {QStringLiteral("%") + mmdd});
    }
    // The state is compared as the item's own text, so 可用 and 不可用 must match the stored ztbj
    // values exactly.
    if (ComboBox2->currentIndex() > 0)
        where.equals(QStringLiteral("ztbj"), ComboBox2->currentText());
    // The card-date range from addDateRange is applied to kkrq.
    addDateCondition(where, QStringLiteral("kkrq"));
    return where;
}

void Fcxkh1::mainAction()
{
    try {
        members_.requeryMembers(conditions());
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
        return;
    }
    accept();
}
