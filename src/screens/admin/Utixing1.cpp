/*
 * Shows the members whose birthday falls on one of the next five days, as a list screen over the
 * member dataset. The list opens on members born the day after tomorrow. Five day buttons sit in
 * the toolbar, and each requeries the list for today plus its offset. bornOn turns a date into a
 * condition that csrq ends with that date's month-and-day text, so the birth year never enters the
 * match. birthdaysAhead runs the same five-day test straight on the connection, without opening
 * the screen.
 */
#include "screens/admin/Utixing1.h"

#include "data/Clock.h"
#include "data/DataModule.h"
#include "data/Messages.h"
#include "logic/admin/birthdays.h"
#include "widgets/ColumnSets.h"

#include <QBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {
// Indexed by day offset 0 to 4. Each entry serves as a button caption and as the start of the
// legend in showDay, so an offset outside 0..4 would read past the array.
const char16_t *const dayNames[] = {u"今天生日", u"明天生日", u"后天生日", u"第四天生日",
                                    u"第五天生日"};
}

namespace {
// For example, offset 2 takes today plus two days, gets its month-and-day text from
// Birthdays::mmdd and puts "%" in front. The pattern then matches any csrq ending in that text,
// whatever the year.
Where bornOn(int offset)
{
    return Where().condition(QStringLiteral("csrq like ?"),
                             {QStringLiteral("%") + Birthdays::mmdd(Clock::today().addDays(offset))});
}
}  // namespace

Ftixing1::Ftixing1(QWidget *parent)
    : ListScreen(DM1().AQkh1, QStringLiteral("5天内会员生日提醒"), parent)
{
    setObjectName(QStringLiteral("Ftixing1"));
    setColumns(ColumnSets::pick(QStringLiteral("kh"),
                                {"bm", "mc", "xb", "dj", "zk", "ye", "zxf", "zjf", "csrq"}));
    setRedText(ColumnSets::colouringOf(QStringLiteral("kh")).test);
    setCountCaption(QStringLiteral("记录数："));
    addCommand(Command::Print);
    addCommand(Command::Export);
    addCommand(Command::Close);
    setReport(QStringLiteral("Fdykh1"));
    noteLabel()->setText(QStringLiteral("默认显示后天生日的会员"));
    // The day after tomorrow first.
    setLegend(Legend::RedText, QStringLiteral("后天生日的会员"));
    // A lambda rather than a fixed Where, so today's date is read each time the default condition
    // is asked for.
    setDefaultWhere([] { return bornOn(2); });

    // The day buttons stand before the commands, the fifth day first.
    auto *toolbar = qobject_cast<QBoxLayout *>(layout()->itemAt(0)->widget()->layout());
    // The buttons are created and stored in offset order, so dayButtons[offset] always belongs to
    // dayNames[offset].
    for (int offset = 0; offset < 5; ++offset) {
        auto *b = new QToolButton(this);
        const QString caption = QString::fromUtf16(dayNames[offset]);
        b->setText(caption);
        b->setObjectName(QStringLiteral("Day%1").arg(offset));
        b->setAccessibleName(caption);
        b->setAutoRaise(true);
        // The offset is captured by value, so each button keeps its own day after the loop has
        // ended.
        connect(b, &QToolButton::clicked, this, [this, offset] { showDay(offset); });
        dayButtons.append(b);
    }
    // Without a box layout the buttons still exist in dayButtons but are not placed anywhere.
    if (toolbar) {
        const int at = toolbar->indexOf(button(Command::Print));
        // Offset 4 goes in at the Print button's old index and offset 0 at that index plus 4. Left
        // to right this gives 第五天, 第四天, 后天, 明天, 今天, and then Print.
        for (int offset = 4; offset >= 0; --offset)
            toolbar->insertWidget(at + (4 - offset), dayButtons[offset]);
    }
}


void Ftixing1::showDay(int offset)
{
    setLegend(Legend::RedText, QString::fromUtf16(dayNames[offset]) + QStringLiteral("的会员"));
    try {
        requery(bornOn(offset));
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
}

bool Ftixing1::birthdaysAhead(QWidget *messageParent)
{
    try {
        // Any database error lands in the handler below, which shows it and reports false, so no
        // reminder opens.
        return Birthdays::anyWithinFiveDays(DM1().ADOC1, Clock::today());
    } catch (const DbError &e) {
        Messages::error(e.message(), messageParent);
        return false;
    }
}
