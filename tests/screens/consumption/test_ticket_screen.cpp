// The counter screens driven as the operator drives them: ticket, checkout, held tickets, line
// edit and the goods window, checked against the database they write.
#include "support/ConsumptionFixture.h"

#include "screens/consumption/Usp3.h"
#include "screens/consumption/Utjxsd1.h"
#include "screens/consumption/Uxgxsmx1.h"
#include "screens/consumption/Uxzxs1.h"
#include "screens/consumption/Uzhaoling1.h"
#include "data/DataModule.h"
#include "data/Messages.h"
#include "screens/master/GoodsSearchPanel.h"
#include "widgets/PickerDialog.h"
#include "support/Modal.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

class TicketScreen : public Shop {
protected:
    void SetUp() override
    {
        Shop::SetUp();
        // G68 costs 30 a unit and is marked as not discounted. Three units later come to 68 × 3 =
        // 204, with cost 90.
        addGoods(u"洗护用品", "G68", u"精华液", u"支", "68", "30", "5", "1", u"不打折");
        screen = std::make_unique<Ftjxsd1>();
        screen->show();
    }
    void TearDown() override { screen.reset(); }

    // Employee, member and password filled as at the counter.
    void serve(const QString &card = QStringLiteral("8001"), const QString &password = "123")
    {
        screen->jsr->setText(QStringLiteral("王敏"));
        screen->hybm->setText(card);
        screen->mm->setText(password);
    }
    // Enter on the code field rings the typed code. A code that matches nothing shows a message
    // instead of adding a line.
    void ring(const QString &code)
    {
        screen->txm->setText(code);
        QTest::keyClick(screen->txm, Qt::Key_Return);
    }
    void key(Qt::Key k) { QTest::keyClick(screen->txm, k); }

    Messages::Recorder messages;
    std::unique_ptr<Ftjxsd1> screen;
};

TEST_F(TicketScreen, OpensOnWalkInWithNextNumberAndPricesLinesForTheMember)
{
    // The first number of the day ends in 0001, and the screen opens on the walk-in customer with
    // discount 1.
    EXPECT_EQ(screen->dh->text(), "XS202403050001");
    EXPECT_EQ(screen->ST1->text(), u"新增");
    EXPECT_EQ(screen->hybm->text(), "0");
    EXPECT_EQ(screen->hymc->text(), u"无卡顾客");
    EXPECT_EQ(screen->zk->text(), "1");

    // Enter on the empty card field picks the member; the card field reacts as if typed.
    screen->hybm->clear();
    // The handler walks the picker's rows until it reaches card 8001, then chooses that row.
    onNextModal([](QWidget *w) {
        auto *picker = qobject_cast<PickerDialog *>(w);
        ASSERT_TRUE(picker);
        Dataset &ds = picker->panel()->dataset();
        for (int r = 0; r < ds.recordCount(); ++r) {
            ds.setCurrentRow(r);
            if (ds.text("bm") == "8001")
                break;
        }
        picker->choose();
    });
    QTest::keyClick(screen->hybm, Qt::Key_Return);
    EXPECT_EQ(screen->hybm->text(), "8001");
    EXPECT_EQ(screen->hymc->text(), u"李娟");
    EXPECT_EQ(screen->zk->text(), "0.85");
    serve();
    // Ringing looks for a whole code only. "G0" adds no line and shows the empty-goods message.
    ring("G0");  // a partial code finds nothing
    EXPECT_EQ(messages.last(), u"商品不可为空！");
    ring("G02");
    ring("G01");
    ASSERT_EQ(screen->lines().size(), 2);
    EXPECT_EQ(screen->lines().at(0).jg, money("10.5"));     // 12.35 x 0.85, discounted item
    EXPECT_EQ(screen->lines().at(1).jg, money("72.25"));    // not discounted
    // 10.5 + 72.25 = 82.75. The code field is cleared after each ring.
    EXPECT_EQ(screen->E2->text(), "82.75");
    EXPECT_EQ(screen->txm->text(), "");

    // Back to the walk-in customer: prices and points follow the member.
    screen->hybm->setText("0");
    EXPECT_EQ(screen->lines().at(0).jg, money("12.35"));
    EXPECT_EQ(screen->bcjf->text(), "0");
    EXPECT_EQ(screen->E2->text(), "84.6");
}

TEST_F(TicketScreen, RefusesHoldInTheOrderOfItsChecks)
{
    const struct {
        const char *card;
        const char *password;
        const char16_t *employee;
        bool line;
        const char16_t *message;
    } cases[] = {
        {"8001", "123", u"", true, u"业务员不可为空！"},
        {"9999", "", u"王敏", true, u"会员不可为空！"},
        {"8001", "12", u"王敏", true, u"卡密码不正确，请重新录入！"},
        {"8001", "123", u"王敏", false, u"明细不可为空！"},
    };
    // Each case meets every earlier check, so the message shown belongs to the next check in
    // order: employee, member, password and then lines.
    for (const auto &c : cases) {
        screen->newTicket();
        if (c.line) {
            // The line is rung as the walk-in customer. Only then are the card and password of the
            // case set.
            serve("0", "");
            ring("G02");
        }
        serve(c.card, c.password);
        screen->jsr->setText(QString::fromUtf16(c.employee));
        messages.clear();
        key(Qt::Key_F8);
        EXPECT_EQ(messages.last(), QString::fromUtf16(c.message));
    }
    // No case saves a ticket header.
    EXPECT_EQ(count("select count(*) from xsglz"), 0);
}

TEST_F(TicketScreen, ChecksOutWithCardAndRecordsTheShortfallAsDebt)
{
    serve();
    ring("S01");  // 100 x 0.85 = 85
    ring("G01");  // 72.25
    EXPECT_EQ(screen->E2->text(), "157.25");

    bool seen = false;
    onNextModal([&](QWidget *w) {
        auto *d = qobject_cast<Fzhaoling1 *>(w);
        ASSERT_TRUE(d);
        seen = true;
        // The due amount 157.25 is shown rounded to 157.3. The card pays only 100, leaving −57.3
        // as change.
        EXPECT_EQ(d->yse->text(), "157.3");
        EXPECT_EQ(d->zhifu->text(), "100");  // the balance does not cover the amount due
        EXPECT_EQ(d->zhaoling->text(), "-57.3");
        EXPECT_TRUE(d->CheckBox1->isChecked());
        d->CheckBox1->setChecked(false);
        // The payment is short, so a question appears. The reply queued below, No, makes the
        // shortfall a debt.
        d->BitBtn1->click();  // short: the question, answered No
    });
    messages.answer(Messages::Answer::No);
    key(Qt::Key_F7);
    ASSERT_TRUE(seen);
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_TRUE(messages.texts().first().startsWith(u"收款单据，顾客支付＜应收金额，是否重新支付？"));

    EXPECT_EQ(text("select shbj from xsglz where dh=?", {"XS202403050001"}), u"已审核");
    EXPECT_EQ(dec("select hjje from xsglz where dh=?", {"XS202403050001"}), money("157.25"));
    EXPECT_EQ(count("select count(*) from xsfx where dh=?", {"XS202403050001"}), 2);
    EXPECT_EQ(count("select count(*) from xsglc where bj='dz'"), 0);
    // The card is spent to 0. The 157.3 − 100 = 57.3 left unpaid is recorded as this ticket's
    // debt.
    EXPECT_EQ(memberColumn("ye"), money("0"));
    EXPECT_EQ(memberColumn("zxf"), money("657.3"));
    EXPECT_EQ(dec("select qk from ysfx where dh=?", {"XS202403050001"}), money("57.3"));
    // One G01 was sold, so its stock is now 9.
    EXPECT_EQ(stockOf("G01"), money("9"));

    // The next ticket: new number, walk-in member, no lines; the employee stays.
    EXPECT_EQ(screen->dh->text(), "XS202403050002");
    EXPECT_EQ(screen->hybm->text(), "0");
    EXPECT_TRUE(screen->lines().isEmpty());
    EXPECT_EQ(screen->E2->text(), "0");
    EXPECT_EQ(screen->jsr->text(), u"王敏");
}

TEST_F(TicketScreen, CheckoutFieldsPayRestFilterKeysAndSaveNothingOnReturn)
{
    serve();
    ring("S01");
    ring("G01");
    const QStringList before = snapshot();
    Fzhaoling1 d(screen.get());
    // The typed keys end as "0-1.5": the second "-" and the second "." are dropped.
    QTest::keyClicks(d.zhifu2, "-1-.5.");  // a second "-" or "." is refused
    EXPECT_EQ(d.zhifu2->text(), "0-1.5");
    d.zhifu2->setText("0");
    // "付清" fills the cash with what the card leaves unpaid, 157.3 − 100 = 57.3, so there is no
    // change.
    d.BitBtn2->click();  // 付清
    EXPECT_EQ(d.zhifu2->text(), "57.3");
    EXPECT_EQ(d.zhaoling->text(), "0");
    // A due amount of 50 is within the card's balance, so the card part becomes 50.
    d.yse->setText("50");  // the card covers a smaller amount due in full
    EXPECT_EQ(d.zhifu->text(), "50");
    // Closing the dialog this way writes nothing.
    d.BitBtn4->click();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(TicketScreen, EditsLineHoldsReopensAndDiscardsUnsavedOnClose)
{
    serve();
    ring("G68");
    // F11: 68 x 3 = 204 while typing, written on 保存.
    onNextModal([](QWidget *w) {
        auto *d = qobject_cast<Fxgxsmx1 *>(w);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), u"修改销售数量");
        d->sl->setText("3");
        // The amount follows the quantity while typing, 68 × 3 = 204. It is stored only when the
        // save button is clicked.
        EXPECT_EQ(d->je->text(), "204");
        d->BitBtn1->click();
    });
    key(Qt::Key_F11);
    EXPECT_EQ(screen->lines().at(0).je, money("204"));
    EXPECT_EQ(screen->lines().at(0).cbje, money("90"));
    EXPECT_EQ(screen->E2->text(), "204");

    // A zero quantity is refused in quantity mode; Esc closes without saving it.
    onNextModal([](QWidget *w) {
        auto *d = qobject_cast<Fxgxsmx1 *>(w);
        ASSERT_TRUE(d);
        d->sl->setText("0");
        // The handler leaves the zero quantity refused and closes with Esc. The line keeps its
        // quantity of 3.
        QTest::keyClick(d->sl, Qt::Key_Escape);
    });
    key(Qt::Key_F11);
    EXPECT_EQ(messages.last(), u"数量不可为0！");
    EXPECT_EQ(screen->lines().at(0).sl, money("3"));

    // F8 holds the ticket as unaudited and moves the screen on to number 0002.
    key(Qt::Key_F8);
    EXPECT_EQ(text("select shbj from xsglz where dh=?", {"XS202403050001"}), u"未审核");
    EXPECT_EQ(screen->dh->text(), "XS202403050002");

    // The new ticket has an unsaved line when the held one is reopened: it goes.
    serve();
    ring("G02");
    onNextModal([](QWidget *w) {
        auto *d = qobject_cast<Fxzxs1 *>(w);
        ASSERT_TRUE(d);
        ASSERT_EQ(d->DBGrid1->rowCount(), 1);
        EXPECT_EQ(d->DBGrid1->item(0, 1)->text(), "XS202403050001");
        // The held-ticket list shows only ticket 0001. Enter on the grid reopens it.
        QTest::keyClick(d->DBGrid1, Qt::Key_Return);
    });
    key(Qt::Key_F5);
    EXPECT_EQ(screen->ST1->text(), u"修改");
    EXPECT_EQ(screen->dh->text(), "XS202403050001");
    EXPECT_EQ(screen->hymc->text(), u"李娟");
    ASSERT_EQ(screen->lines().size(), 1);
    EXPECT_EQ(screen->E2->text(), "204");
    // Reopening drops the new ticket's unsaved G02 line from storage.
    EXPECT_EQ(count("select count(*) from xsglc where dh=?", {"XS202403050002"}), 0);

    // Reopened: a removed line and an added one are undone by closing the screen.
    messages.answer(Messages::Answer::Ok);
    key(Qt::Key_F10);
    EXPECT_TRUE(screen->lines().isEmpty());
    ring("G02");
    // Lines added on a reopened ticket are marked 'ds' until the ticket is saved.
    EXPECT_EQ(count("select count(*) from xsglc where bj='ds'"), 1);
    key(Qt::Key_Escape);
    // Closing the screen with Esc drops the added line and brings back the removed one. The held
    // ticket ends with its single line, still unaudited.
    EXPECT_EQ(count("select count(*) from xsglc where bj<>'yz'"), 0);
    EXPECT_EQ(count("select count(*) from xsglc where dh=?", {"XS202403050001"}), 1);
    EXPECT_EQ(text("select shbj from xsglz where dh=?", {"XS202403050001"}), u"未审核");
}

TEST_F(TicketScreen, GoodsWindowAddsOneLinePerChoiceAndClosesWithTheTicket)
{
    serve();
    screen->SBtxm->click();
    QPointer<Fsp3> picker = screen->goodsPicker();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(picker->isVisible());
    Dataset &ds = picker->panel()->dataset();
    for (int r = 0; r < ds.recordCount(); ++r) {
        ds.setCurrentRow(r);
        if (ds.text("txm") == "G02")
            break;
    }
    // Each choose adds a line. Choosing G02 twice gives two lines at 10.5, count 2 and total 21.
    picker->choose();
    picker->choose();
    ASSERT_EQ(screen->lines().size(), 2);
    EXPECT_EQ(screen->lines().at(1).jg, money("10.5"));
    EXPECT_EQ(screen->E1->text(), "2");
    EXPECT_EQ(screen->E2->text(), "21");

    screen->closeScreen();
    // Deferred deletes are processed so that the picker is either destroyed or at least hidden by
    // the time it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!picker || !picker->isVisible());
    // Closing the screen drops every unsaved line.
    EXPECT_EQ(count("select count(*) from xsglc"), 0);
}

TEST_F(TicketScreen, GoodsWindowDrawsGoodsWithoutDiscountInRedUnderItsLegend)
{
    serve();
    screen->SBtxm->click();
    QPointer<Fsp3> picker = screen->goodsPicker();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->panel()->legendCaption()->text(), u"不打折商品");
    EXPECT_TRUE(picker->panel()->legendCaption()->isVisible());
    const Dataset &ds = picker->panel()->dataset();
    const GridModel *model = picker->panel()->model();
    int red = 0;
    ASSERT_GT(ds.recordCount(), 1);
    for (int r = 0; r < ds.recordCount(); ++r) {
        // A row counts as red when its foreground role is set, which must happen exactly for goods
        // marked as not discounted.
        const bool noDiscount = ds.cellText(r, ds.fieldIndex("ztbj")) == u"不打折";
        red += noDiscount;
        EXPECT_EQ(model->data(model->index(r, 0), Qt::ForegroundRole).isValid(), noDiscount)
            << ds.cellText(r, ds.fieldIndex("txm")).toStdString();
    }
    EXPECT_GE(red, 1);
}

}  // namespace

// Another counter of the same database (a second connection): it never gets the number this
// screen shows, and a held ticket it has open cannot be reopened here.
TEST_F(TicketScreen, AnotherCountersTicketIsNeitherNumberedAgainNorReopened)
{
    // A second connection opened on the same database file.
    Db other(db().path());
    serve();
    ring("G68");
    key(Qt::Key_F8);
    // Holding ticket 0001 moves the screen on to 0002, which is then reserved for the screen.
    ASSERT_EQ(screen->dh->text(), "XS202403050002");
    // The other connection skips the 0002 that the screen has open and is given 0003.
    EXPECT_EQ(TicketNumbering::next(other).dh, "XS202403050003");
    // The other connection holds 0001 open, so reopening it here is refused with the in-use
    // message. The screen keeps 0002 and its G02 line.
    ASSERT_TRUE(other.claim("XS202403050001"));

    serve();
    ring("G02");
    onNextModal([](QWidget *w) {
        auto *d = qobject_cast<Fxzxs1 *>(w);
        ASSERT_TRUE(d);
        QTest::keyClick(d->DBGrid1, Qt::Key_Return);
    });
    key(Qt::Key_F5);
    EXPECT_EQ(messages.last(), TicketPosting::TicketInUse);
    EXPECT_EQ(screen->dh->text(), "XS202403050002");
    EXPECT_EQ(screen->lines().size(), 1);

    // Closing the screen lets its number go.
    EXPECT_FALSE(other.claim("XS202403050002"));
    screen.reset();
    EXPECT_TRUE(other.claim("XS202403050002"));
}
