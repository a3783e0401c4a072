// Amounts in Chinese capital numerals, and the conversion window that shows them while typing.
#include "support/TestDb.h"

#include "data/Messages.h"
#include "screens/finance/UNTOC1.h"
#include "logic/finance/capitals.h"
#include "screens/shell/Umain1.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

Decimal amount(const char *text) { return *Decimal::parse(QString::fromLatin1(text)); }

}  // namespace

TEST(Capitals, Amounts)
{
    const struct {
        const char *in;
        const char16_t *out;
    } cases[] = {
        {"0", u"零"},
        {"0.05", u"伍分"},
        {"0.5", u"伍角整"},
        {"1", u"壹圆整"},
        {"1.05", u"壹圆零伍分"},
        {"1001", u"壹仟零壹圆整"},
        {"1010", u"壹仟零壹拾圆整"},
        {"20000.5", u"贰万圆伍角整"},
        {"100010", u"壹拾万零壹拾圆整"},
        {"1000000", u"壹佰万圆整"},
        {"100000000", u"壹亿圆整"},
        {"305.07", u"叁佰零伍圆零柒分"},
        {"1234.56", u"壹仟贰佰叁拾肆圆伍角陆分"},
        {"10000000000", u"壹佰亿圆整"},
        {"100010000", u"壹亿零壹万圆整"},
        {"0.45", u"肆角伍分"},
        // Rounded to two decimals (halves away from zero) before conversion.
        {"12.346", u"壹拾贰圆叁角伍分"},
        {"0.995", u"壹圆整"},
        {"0.005", u"壹分"},
        // Rounds to "0.00" but is not 0: no digit, no unit, the fen place's 整.
        {"0.001", u"整"},
        {"0.0049", u"整"},
        {"0.0001", u"整"},
        // Below one yuan before rounding: no 零 before the fen, the units place has its digit.
        {"0.9951", u"壹圆整"},
        {"0.5049", u"伍角整"},
        // The table's last place, 万亿, and the places above it (up to our largest money value).
        {"1000000000000", u"壹万亿圆整"},
        {"9999999999999.99", u"玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖圆玖角玖分"},
        {"10000000000000", u"壹拾万亿圆整"},
        {"10010000000000", u"壹拾万零壹佰亿圆整"},
        {"10000100000005", u"壹拾万零壹亿零伍圆整"},
        {"900000000000000", u"玖佰万亿圆整"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AmountToCapitals(amount(c.in)), QString::fromUtf16(c.out)) << c.in;
}

TEST(Capitals, SignIsLeftToTheCaller)
{
    EXPECT_EQ(AmountToCapitals(amount("-305.07")), AmountToCapitals(amount("305.07")));
}

TEST(CapitalsWindow, ShowsCapitalsWhileTyping)
{
    Messages::Recorder messages;
    Fntoc1 w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("人民币大小写转换"));
    EXPECT_EQ(w.Edit1->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w.Edit2->text(), QStringLiteral("零"));
    EXPECT_TRUE(w.Edit2->isReadOnly());
    EXPECT_EQ(QApplication::focusWidget(), w.Edit1);

    w.Edit1->clear();
    // Emptying the field converts at once, and an empty amount is refused.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("小写金额不可为空！")});
    EXPECT_EQ(messages.entries().last().caption, QStringLiteral("提示"));
    EXPECT_EQ(messages.entries().last().kind, Messages::Kind::Info);
    messages.clear();

    // Letters, a sign and a second point are refused keys.
    QTest::keyClicks(w.Edit1, "12a-.3.46");
    EXPECT_EQ(w.Edit1->text(), QStringLiteral("12.346"));
    EXPECT_EQ(w.Edit2->text(), QStringLiteral("壹拾贰圆叁角伍分"));
    QTest::keyClick(w.Edit1, Qt::Key_Backspace);
    EXPECT_EQ(w.Edit2->text(), QStringLiteral("壹拾贰圆叁角肆分"));
    EXPECT_TRUE(messages.texts().isEmpty());

    // Leaving the field writes the amount with two decimals.
    QTest::keyClick(w.Edit1, Qt::Key_Backspace);
    QTest::keyClicks(w.Edit1, "55");
    EXPECT_EQ(w.Edit1->text(), QStringLiteral("12.355"));
    w.BitBtn1->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w.Edit1->text(), QStringLiteral("12.36"));
    EXPECT_EQ(w.Edit2->text(), QStringLiteral("壹拾贰圆叁角陆分"));

    // An emptied field left behind becomes 0.00.
    w.Edit1->setFocus(Qt::TabFocusReason);
    w.Edit1->clear();
    messages.clear();
    w.BitBtn2->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w.Edit1->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w.Edit2->text(), QStringLiteral("零"));

    // A digit past the largest amount the program holds is refused like a wrong key.
    w.Edit1->setFocus(Qt::TabFocusReason);
    w.Edit1->clear();
    QTest::keyClicks(w.Edit1, "9999999999999999999");
    EXPECT_EQ(w.Edit1->text(), QStringLiteral("99999999999999"));
    EXPECT_TRUE(w.Edit2->text().startsWith(QStringLiteral("玖拾玖万玖仟玖佰玖拾玖亿")));
}

TEST(CapitalsWindow, EnterAndConvertButtonConvert)
{
    Messages::Recorder messages;
    Fntoc1 w;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Edit2->clear();
    QTest::keyClick(w.Edit1, Qt::Key_Return);
    EXPECT_EQ(w.Edit2->text(), QStringLiteral("零"));
    w.Edit2->clear();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(w.Edit2->text(), QStringLiteral("零"));

    w.Edit1->setText(QStringLiteral(""));
    messages.clear();
    QTest::mouseClick(w.BitBtn1, Qt::LeftButton);
    // Clicking the button leaves the field first, which fills in 0.00.
    EXPECT_EQ(w.Edit1->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w.Edit2->text(), QStringLiteral("零"));

    // Text that is no amount (pasted past the field's checks) is refused, never read as 0.
    w.Edit1->setText(QStringLiteral("12a"));
    w.Edit2->setText(QStringLiteral("壹元整"));
    messages.clear();
    w.BitBtn1Click();
    EXPECT_EQ(w.Edit1->text(), QStringLiteral("12a"));
    EXPECT_EQ(w.Edit2->text(), QStringLiteral("壹元整"));
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("小写金额不正确！")});
}

TEST(CapitalsWindow, OpensFromTheHelpMenuAndCancelClosesIt)
{
    TestDb t;
    Messages::Recorder messages;
    DM1().AQyhsz1.rebuild(Sql("select * from yhsz where yhmc=?", {u"系统管理员"}));
    Fmain1 main;
    main.show();
    main.action(QStringLiteral("actCapitals"))->trigger();
    auto *w = qobject_cast<Fntoc1 *>(main.findInner(QStringLiteral("Fntoc1")));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("0.00"));
    w->Edit1->setText(QStringLiteral("1234.56"));
    EXPECT_EQ(w->Edit2->text(), QStringLiteral("壹仟贰佰叁拾肆圆伍角陆分"));

    // Choosing it again brings the open window forward instead of a second one.
    main.action(QStringLiteral("actCapitals"))->trigger();
    EXPECT_EQ(main.findInner(QStringLiteral("Fntoc1")), w);
    EXPECT_EQ(w->Edit1->text(), QStringLiteral("1234.56"));

    QPointer<Fntoc1> guard(w);
    QTest::mouseClick(w->BitBtn2, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(main.findInner(QStringLiteral("Fntoc1")), nullptr);
}
