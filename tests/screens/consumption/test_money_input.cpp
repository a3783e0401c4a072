// Amounts typed, pasted or committed by an input method into every money and quantity field of
// checkout and of the line-edit dialog: each is taken as the number the field shows, or refused
// with a message and nothing saved. Full-width forms are the same numbers.
#include "support/ConsumptionFixture.h"
#include "support/MoneyEntry.h"

#include "data/DataModule.h"
#include "data/Messages.h"
#include "data/NumberText.h"
#include "screens/consumption/Utjxsd1.h"
#include "screens/consumption/Uxgxsmx1.h"
#include "screens/consumption/Uzhaoling1.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class MoneyInput : public Shop {
protected:
    // A balance of 100000 lets the card cover any amount due. When the card pays, no debt is
    // expected.
    void SetUp() override
    {
        Shop::SetUp();
        db().exec(Sql("update kh set ye=? where bm='8001'", {money("100000")}));
        screen = std::make_unique<Ftjxsd1>();
        screen->show();
    }
    // The screen is destroyed before the next test's setup builds a new one.
    void TearDown() override { screen.reset(); }

    // A ticket of one service for member 8001: 100 x 0.85 = 85.
    void newTicket()
    {
        screen->jsr->setText(QStringLiteral("王敏"));
        screen->hybm->setText(QStringLiteral("8001"));
        screen->mm->setText(QStringLiteral("123"));
        screen->txm->setText(QStringLiteral("S01"));
        QTest::keyClick(screen->txm, Qt::Key_Return);
        // Every ticket in these tests has one line worth 85. Each refused or settled case starts
        // from this same amount.
        ASSERT_EQ(screen->E2->text(), "85");
    }

    // Full-width forms are the ASCII numbers, whichever way they came in.
    static void expectAsciiForms(const QString &amount, const QString &shown, Entry way)
    {
        // Only these two full-width inputs have a known ASCII result. Every other amount is left
        // to the checks that follow.
        if (amount == u"９９") {
            EXPECT_EQ(shown, "99") << entryName(way);
        }
        if (amount == u"１２．５") {
            EXPECT_EQ(shown, "12.5") << entryName(way);
        }
    }

    Messages::Recorder messages;
    std::unique_ptr<Ftjxsd1> screen;
};

TEST_F(MoneyInput, AmountDueIsTakenAsShownToOneDecimalOrRefused)
{
    // Every candidate amount is tried in each of the three ways of entry. Every pass builds its
    // own ticket and its own checkout dialog.
    for (const QString &amount : amountsToTry()) {
        for (Entry way : {Entry::Typed, Entry::Pasted, Entry::InputMethod}) {
            const std::string what = amount.toStdString() + " " + entryName(way);
            newTicket();
            Fzhaoling1 d(screen.get());
            d.CheckBox1->setChecked(false);
            const QStringList before = snapshot();
            const Decimal zxf = memberColumn("zxf");
            messages.clear();
            enterAmount(d.yse, amount, way);
            const QString shown = d.yse->text();
            expectAsciiForms(amount, shown, way);
            // A message during entry means the field refused the input itself. The field then
            // still shows the proposed 157.25 rounded to one decimal, "85.0".
            if (!messages.entries().isEmpty()) {
                // Refused as it came in: the field keeps the proposed amount.
                EXPECT_EQ(messages.last(), u"应收金额必须是有效的数字！") << what;
                EXPECT_EQ(shown, "85.0") << what;
                d.BitBtn4->click();
                EXPECT_EQ(snapshot(), before) << what;
                // Starts a fresh ticket so that the next pass prices its line from scratch.
                screen->newTicket();
                continue;
            }
            // Text that does not parse must be refused at confirm. In that case the message
            // appears and focus goes back to the due field, with nothing written.
            const auto value = NumberText::read(shown);
            d.confirm();
            if (!value) {
                EXPECT_EQ(messages.texts(), QStringList(QStringLiteral("应收金额必须是有效的数字！"))) << what;
                EXPECT_EQ(d.focusWidget(), d.yse) << what;
                EXPECT_EQ(snapshot(), before) << what;
                d.BitBtn4->click();
                screen->newTicket();
                continue;
            }
            // The amount due is kept to one decimal and the card pays it.
            EXPECT_TRUE(messages.entries().isEmpty()) << what << messages.last().toStdString();
            // The card pays the whole due amount, rounded to one decimal. The member's consumption
            // total rises by exactly that amount, and no debt row is made.
            EXPECT_EQ(memberColumn("zxf") - zxf, value->round1()) << what;
            EXPECT_EQ(count("select count(*) from ysfx"), 0) << what;
        }
    }
}

TEST_F(MoneyInput, CashIsTakenAsShownOrRefusedAndALoneMinusShowsNoChange)
{
    for (const QString &amount : amountsToTry()) {
        for (Entry way : {Entry::Typed, Entry::Pasted, Entry::InputMethod}) {
            const std::string what = amount.toStdString() + " " + entryName(way);
            newTicket();
            Fzhaoling1 d(screen.get());
            d.CheckBox1->setChecked(false);
            // The card part is set to 0, so the typed cash is the only payment. Debts are cleared,
            // so the sum later counts only this checkout.
            d.zhifu->setText(QStringLiteral("0"));
            db().exec(Sql("delete from ysfx"));
            const QStringList before = snapshot();
            const int settled = count("select count(*) from xsglz");
            messages.clear();
            enterAmount(d.zhifu2, amount, way);
            const QString shown = d.zhifu2->text();
            expectAsciiForms(amount, shown, way);
            // A lone minus in the cash field shows no change while it is typed.
            if (shown == QLatin1String("-")) {
                EXPECT_EQ(d.zhaoling->text(), "0") << what;
            }
            if (!messages.entries().isEmpty()) {
                EXPECT_EQ(messages.last(), u"现金支付必须是有效的数字！") << what;
                EXPECT_EQ(shown, "0") << what;
                d.BitBtn4->click();
                EXPECT_EQ(snapshot(), before) << what;
                screen->newTicket();
                continue;
            }
            // "-" alone is taken as 0; more than two decimals are kept to one.
            const QString taken = shown == QLatin1String("-") ? QStringLiteral("0") : shown;
            auto cash = NumberText::read(taken);
            ASSERT_TRUE(cash) << what;  // the rule lets nothing else stand in a payment
            // Cash with more than two decimals is rounded to one. For example, "12.345" rounds to
            // "12.35" at two places, which differs from the text, so 12.3 is taken.
            if (NumberText::rounded(taken, 2) != taken)
                cash = cash->round1();
            // Cash of at least zero but below the 85 due is short. A negative amount is refused at
            // confirm instead.
            const bool shortPaid = !cash->isNegative() && *cash < money("85");
            if (shortPaid)
                messages.answer(Messages::Answer::No);  // the shortfall becomes a debt
            d.confirm();
            if (cash->isNegative()) {
                EXPECT_EQ(messages.last(), u"收款单据，顾客支付不可为负数！") << what;
                EXPECT_EQ(snapshot(), before) << what;
                d.BitBtn4->click();
                screen->newTicket();
                continue;
            }
            // The debt is what the cash leaves unpaid. For example, 12.5 in cash leaves 85 − 12.5
            // = 72.5 owed. Full payment leaves a debt of zero.
            const Decimal debt = shortPaid ? money("85") - *cash : Decimal();
            EXPECT_EQ(dec("select coalesce(sum(qk),0) from ysfx"), debt) << what;
            EXPECT_EQ(count("select count(*) from xsglz"), settled + 1) << what;
        }
    }
}

TEST_F(MoneyInput, LineEditTakesPriceAndQuantityAsShownOrRefuses)
{
    // A pointer to member selects the price field or the quantity field. The same loop then covers
    // both.
    for (QLineEdit *Fxgxsmx1::*field : {&Fxgxsmx1::jg, &Fxgxsmx1::sl}) {
        for (const QString &amount : amountsToTry()) {
            for (Entry way : {Entry::Typed, Entry::Pasted, Entry::InputMethod}) {
                const bool price = field == &Fxgxsmx1::jg;
                const std::string what = (price ? "price " : "quantity ") + amount.toStdString()
                    + " " + entryName(way);
                // Lines are cleared so that XS1 holds exactly one G01 line at 72.25 in every pass.
                db().exec(Sql("delete from xsglc"));
                ring("XS1", "8001", {"G01"});  // 72.25 x 1
                const auto line = TicketPricing::lines(db(), "XS1").at(0);
                // The dialog is opened in price mode for both fields.
                Fxgxsmx1 d(line, TicketPricing::EditMode::Price);
                messages.clear();
                enterAmount(d.*field, amount, way);
                const QString shown = (d.*field)->text();
                expectAsciiForms(amount, shown, way);
                const QString caption = price ? QStringLiteral("销售单价") : QStringLiteral("销售数量");
                if (!messages.entries().isEmpty()) {
                    EXPECT_EQ(messages.last(), caption + QStringLiteral("必须是有效的数字！")) << what;
                    continue;
                }
                // The amount shown before saving is what must be stored.
                const QString amountShown = d.je->text();
                const bool saved = d.save();
                // A lone minus is taken as 0, as it is in checkout.
                const auto value = NumberText::read(shown == QLatin1String("-") ? QStringLiteral("0") : shown);
                const auto stored = TicketPricing::lines(db(), "XS1").at(0);
                if (!value) {
                    EXPECT_FALSE(saved) << what;
                    EXPECT_EQ(messages.last(), caption + QStringLiteral("必须是有效的数字！")) << what;
                    // A refused save leaves the line's stored amount at the rung 72.25.
                    EXPECT_EQ(stored.je, money("72.25")) << what;
                    continue;
                }
                ASSERT_TRUE(saved) << what << messages.last().toStdString();
                // The edited field is stored rounded to two decimals.
                EXPECT_EQ(price ? stored.jg : stored.sl, value->round2()) << what;
                EXPECT_EQ(stored.je, *NumberText::read(amountShown)) << what;
            }
        }
    }
}

TEST_F(MoneyInput, LineEditStoresTheAmountItShows)
{
    const struct {
        const char *sl, *jg, *je;
    } cases[] = {
        {"3", "10.005", "30.02"},  // the price is kept as 10.01, the amount as shown
        {"2", "33.333", "66.67"},
        {"1.005", "10", "10.05"},
        {"-1", "68", "-68"},
    };
    for (const auto &c : cases) {
        db().exec(Sql("delete from xsglc"));
        ring("XS1", "8001", {"G01"});
        Fxgxsmx1 d(TicketPricing::lines(db(), "XS1").at(0), TicketPricing::EditMode::Quantity);
        d.jg->setText(QString::fromLatin1(c.jg));
        d.sl->setText(QString::fromLatin1(c.sl));
        EXPECT_EQ(d.je->text(), QString::fromLatin1(c.je)) << c.sl << " x " << c.jg;
        ASSERT_TRUE(d.save());
        const auto stored = TicketPricing::lines(db(), "XS1").at(0);
        EXPECT_EQ(stored.je, money(c.je)) << c.sl << " x " << c.jg;
        EXPECT_EQ(stored.jg, money(c.jg).round2());
        // The profit is recomputed from the stored amount, not from price × quantity.
        EXPECT_EQ(stored.maoli, stored.je - stored.cbje);
    }
}

}  // namespace
