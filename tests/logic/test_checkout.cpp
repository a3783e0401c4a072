// Checkout: the dialog's arithmetic and payment check, and the posting of a ticket in one
// transaction (header, details, stock, receivable, member, line states).
#include "support/ConsumptionFixture.h"

using namespace TicketPosting;
using Messages::Kind;

namespace {

// A's lines total 157.25, which amountDue rounds to 157.3. Most payments below are built on that
// figure.
const QString A = "XS202403050001";  // 烫发 85 (service) + 护发素 72.25 (goods) = 157.25
// B is the number issued once A is posted. Some tests also use it as a second ticket whose unsaved
// lines must stay as they are.
const QString B = "XS202403050002";

}  // namespace

TEST(CheckoutDialog, ProposesPaymentAndChange)
{
    // Rounding is to one decimal, with halves going away from zero on both signs: 157.25 becomes
    // 157.3, 157.24 becomes 157.2, and -50.05 becomes -50.1.
    EXPECT_EQ(amountDue(money("157.25")), money("157.3"));
    EXPECT_EQ(amountDue(money("157.24")), money("157.2"));
    EXPECT_EQ(amountDue(money("-50.05")), money("-50.1"));

    // Each row gives the due, the member's card balance, the card payment the dialog should
    // propose, and the change left when no cash is given.
    const struct {
        const char *due, *balance, *card, *change;
    } cases[] = {
        {"157.3", "100", "100", "-57.3"},  // the balance does not cover it: the rest is owed
        {"157.3", "500", "157.3", "0"},
        {"157.3", "157.3", "157.3", "0"},
        {"-50", "20", "-50", "0"},         // a refund goes back to the card in full
        {"0", "0", "0", "0"},
    };
    // Change is card plus cash less due, so a negative result is still owed. For 157.3 due against
    // a balance of 100, the card proposal is capped at 100 and the change is 100 - 157.3 = -57.3.
    // A refund of -50 is proposed in full to the card, whatever the balance.
    for (const auto &c : cases) {
        const Decimal card = defaultCardPayment(money(c.due), money(c.balance));
        EXPECT_EQ(card, money(c.card)) << c.due << " / " << c.balance;
        EXPECT_EQ(change(money(c.due), card, Decimal()), money(c.change));
    }
    // "付清" pays the rest in cash.
    const Decimal cash = payRestInCash(money("157.3"), money("100"));
    // The cash proposed is the due less the card payment: 157.3 - 100 = 57.3.
    EXPECT_EQ(cash, money("57.3"));
    // With that cash, nothing is left over in either direction.
    EXPECT_TRUE(change(money("157.3"), money("100"), cash).isZero());
    // Paying 200 in cash alone against 157.3 gives 42.7 back.
    EXPECT_EQ(change(money("157.3"), money("0"), money("200")), money("42.7"));
}

TEST(CheckoutDialog, PaymentCheckRefusesWrongSignsAndAsksAboutShortfalls)
{
    // Each row gives a payment, the reason expected, and the message kind, which is checked only
    // when the payment is refused.
    const struct {
        const char *due, *card, *cash;
        Reason reason;
        Kind kind;
    } cases[] = {
        {"0", "0", "0", Reason::None, Kind::Info},
        {"0", "5", "0", Reason::DueZeroButPaid, Kind::Info},
        {"0", "0", "-5", Reason::DueZeroButPaid, Kind::Info},
        {"157.3", "157.3", "0", Reason::None, Kind::Info},
        {"157.3", "0", "200", Reason::None, Kind::Info},  // change given back
        {"157.3", "-1", "200", Reason::SaleNegativePayment, Kind::Info},
        {"157.3", "100", "-1", Reason::SaleNegativePayment, Kind::Info},
        {"157.3", "100", "0", Reason::SaleShort, Kind::Question},
        {"-50", "-50", "0", Reason::None, Kind::Info},
        {"-50", "-60", "0", Reason::None, Kind::Info},
        {"-50", "1", "-51", Reason::RefundPositivePayment, Kind::Info},
        {"-50", "-30", "0", Reason::RefundShort, Kind::Question},
    };
    // A negative part on a sale, or a positive part on a refund, is refused outright as Info. A
    // payment short of the due is a Question. Overpaying a refund (-60 against -50) is accepted.
    for (const auto &c : cases) {
        const PostResult v = checkPayment(money(c.due), money(c.card), money(c.cash));
        EXPECT_EQ(v.reason, c.reason) << c.due << " " << c.card << " " << c.cash;
        // ok() holds exactly when there is no message, so a refusal always carries text to show.
        EXPECT_EQ(v.ok(), v.message.isEmpty());
        if (!v.ok()) {
            EXPECT_EQ(v.kind, c.kind) << c.due << " " << c.card << " " << c.cash;
        }
    }
    // The two shortfall questions differ only in the last choice. On a sale it books the rest as
    // the customer's debt; on a refund it books it as the shop's.
    EXPECT_EQ(checkPayment(money("157.3"), money("100"), money("0")).message,
              QStringLiteral("收款单据，顾客支付＜应收金额，是否重新支付？\n\n"
                             "\u3000\u3000［是］：重新填写支付\n\n\u3000\u3000［否］：计入顾客欠款"));
    EXPECT_EQ(checkPayment(money("-50"), money("-30"), money("0")).message,
              QStringLiteral("退款单据，顾客支付＞应收金额，是否重新支付？\n\n"
                             "\u3000\u3000［是］：重新填写支付\n\n\u3000\u3000［否］：计入本店欠款"));
}

TEST_F(Shop, TicketChecksComeInOrder)
{
    // 8002 is made unusable so that its row reaches the card-state check.
    addMember("8002", "", u"张丽", u"金卡", "1", "0", "0", "0");
    db().exec(Sql("update kh set ztbj=? where bm='8002'", {u"不可用"}));
    ring(A, "8001", {"G01"});
    // Each row gets past the checks that the rows above it fail, so the order of the checks is
    // fixed: employee, member, password, card state, lines. The focus field names the input the
    // screen moves to. A jsr of one space counts as empty.
    const struct {
        QString jsr, bm, password, dh;
        Reason reason;
        QString focus;
        const char16_t *message;
    } cases[] = {
        {" ", "8001", "123", A, Reason::NoEmployee, Field::Employee, u"业务员不可为空！"},
        {"王敏", "9999", "123", A, Reason::NoMember, Field::CardNumber, u"会员不可为空！"},
        {"王敏", "8001", "12", A, Reason::WrongPassword, Field::Password, u"卡密码不正确，请重新录入！"},
        {"王敏", "8002", "", A, Reason::CardBlocked, Field::CardNumber, u"该会员卡不可用！"},
        {"王敏", "8001", "123", B, Reason::NoLines, Field::None, u"明细不可为空！"},
        {"王敏", "8001", "123", A, Reason::None, Field::None, u""},
    };
    for (const auto &c : cases) {
        // The employee is overwritten after building the ticket, so only the row's jsr varies.
        Ticket tk = ticket(c.dh, c.bm);
        tk.jsr = c.jsr;
        const PostResult v = checkTicket(db(), tk, c.password);
        EXPECT_EQ(v.reason, c.reason) << c.bm.toStdString();
        EXPECT_EQ(v.field, c.focus);
        EXPECT_EQ(v.message, QString::fromUtf16(c.message));
    }
}

TEST_F(Shop, CheckoutPostsTheWholeTicket)
{
    ring(A, "8001", {"S01", "G01"});
    ring(B, "8001", {"G02"});  // another ticket's unsaved line stays as it is
    // The due comes from the stored line totals, not from the cases: 157.25 rounds to 157.3.
    const Decimal due = amountDue(TicketPricing::totals(db(), A).je);
    ASSERT_EQ(due, money("157.3"));

    // Card 100 plus cash 57.3 covers 157.3 exactly, so no receivable is written.
    const Posted p = checkout(db(), ticket(A), {due, money("100"), money("57.3")});
    ASSERT_TRUE(p.ok()) << p.result.message.toStdString();
    // Settling A issues the following number for the next ticket.
    EXPECT_EQ(p.next.dh, QStringLiteral("XS202403050002"));
    EXPECT_TRUE(p.receivable.isZero());

    // Header: totals of the lines, the payment as confirmed.
    Statement h(db(), Sql("select shbj, rq, kdrq, hybm, hymc, hjsl, hjje, bcjf, jsr, zhidan, bz,"
                          " kfk, xjfk, yse from xsglz where dh=?", {A}));
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.text(0), Settled);
    // rq is the ticket's own date and kdrq the day the ticket was opened; the header keeps both.
    EXPECT_EQ(h.text(1), QStringLiteral("2024-03-04"));
    EXPECT_EQ(h.text(2), QStringLiteral("2024-03-05"));
    EXPECT_EQ(h.text(3), QStringLiteral("8001"));
    EXPECT_EQ(h.text(4), QStringLiteral("李娟"));
    // Money and quantities are stored as raw integers and read back through Decimal::fromRaw.
    EXPECT_EQ(Decimal::fromRaw(h.integer(5)), money("2"));
    EXPECT_EQ(Decimal::fromRaw(h.integer(6)), money("157.25"));
    EXPECT_EQ(Decimal::fromRaw(h.integer(7)), money("22.95"));
    // The note holds both kinds of quote, so it comes back unchanged only if it is bound as a
    // value rather than pasted into the SQL.
    EXPECT_EQ(h.text(10), QStringLiteral("老顾客 'O\"Neil'"));
    EXPECT_EQ(Decimal::fromRaw(h.integer(11)), money("100"));
    EXPECT_EQ(Decimal::fromRaw(h.integer(12)), money("57.3"));
    // yse holds the rounded due paid, while hjje keeps the unrounded 157.25.
    EXPECT_EQ(Decimal::fromRaw(h.integer(13)), money("157.3"));
    // Exactly one header row exists for the number.
    EXPECT_FALSE(h.next());

    // Details copy the lines and the ticket's values.
    EXPECT_EQ(count("select count(*) from xsfx where dh=? and rq='2024-03-04' and hybm='8001'"
                    " and jsr=? and bz=?", {A, u"王敏", u"老顾客 'O\"Neil'"}), 2);
    // The details keep the unrounded line amounts.
    EXPECT_EQ(dec("select sum(je) from xsfx where dh=?", {A}), money("157.25"));
    // G01 sold for 72.25 at a unit cost of 40, giving a margin of 72.25 - 40 = 32.25.
    EXPECT_EQ(dec("select maoli from xsfx where dh=? and txm='G01'", {A}), money("32.25"));

    // Goods out of stock at the unchanged unit cost; services untouched.
    EXPECT_EQ(stockOf("G01"), money("9"));
    // Ten in stock at 40 less the one sold leaves 9, worth 9 × 40 = 360.
    EXPECT_EQ(stockValueOf("G01"), money("360"));
    EXPECT_TRUE(stockOf("S01").isZero());

    // Member: balance less the card payment, total plus the amount due, points plus the lines'.
    EXPECT_TRUE(memberColumn("ye").isZero());
    // The balance of 100 less the card's 100 leaves 0. The total of 500 plus 157.3 gives 657.3.
    // The points of 10 plus 22.95 give 32.95.
    EXPECT_EQ(memberColumn("zxf"), money("657.3"));
    EXPECT_EQ(memberColumn("zjf"), money("32.95"));

    // Posting turns A's lines to yz, B's line stays dz, and a full payment leaves no receivable.
    EXPECT_EQ(count("select count(*) from xsglc where dh=? and bj='yz'", {A}), 2);
    EXPECT_EQ(count("select count(*) from xsglc where dh=? and bj='dz'", {B}), 1);
    EXPECT_EQ(count("select count(*) from ysfx"), 0);
}

TEST_F(Shop, PaymentsMoveBalanceTotalAndDebt)
{
    addMember("8003", "", u"赵敏", u"银卡", "1", "20", "0", "0");
    // G05 is the goods that the refund rows return.
    addGoods(u"洗护用品", "G05", u"洗发水", u"瓶", "50", "20", "5", "0", u"不打折");
    const struct {
        const char *bm;
        QStringList codes;
        const char *returned;  // code of a line turned into a return of one
        const char *due, *card, *cash;
        const char *ye, *zxf, *zjf;  // member changes
        const char *qk;              // receivable written
        const char16_t *note;
    } cases[] = {
        {"8001", {"S01", "G01"}, nullptr, "157.3", "100", "0", "-100", "157.3", "22.95", "57.3",
         u"销售欠款"},
        {"8001", {"S01", "G01"}, nullptr, "157.3", "0", "200", "0", "157.3", "22.95", "0", u""},
        {"8001", {"S01", "G01"}, nullptr, "160", "60", "100", "-60", "160", "22.95", "0", u""},
        // The walk-in customer: no points, the same total and balance rules.
        {"0", {"S01", "G01"}, nullptr, "172.3", "0", "172.3", "0", "172.3", "0", "0", u""},
        // A refund of 50 to a card holding 20.
        {"8003", {"G05"}, "G05", "-50", "-50", "0", "50", "-50", "0", "0", u""},
        // A refund paid out short, answered "否": the shop owes the customer the rest.
        {"8003", {"G05"}, "G05", "-50", "-30", "0", "30", "-50", "0", "-20", u"销售欠款"},
        // Lines that cancel out: nothing to pay.
        {"8001", {"G01", "G01"}, "G01", "0", "0", "0", "0", "0", "0", "0", u""},
    };
    // n gives each row a fresh number, XS202403050001 onward.
    int n = 0;
    for (const auto &c : cases) {
        const QString dh = QStringLiteral("XS20240305%1").arg(++n, 4, 10, QLatin1Char('0'));
        ring(dh, c.bm, c.codes);
        // The last line's quantity becomes -1, making it a return. With G01 twice, 72.25 - 72.25
        // leaves nothing to pay.
        if (c.returned) {
            const auto ls = TicketPricing::lines(db(), dh);
            ASSERT_TRUE(TicketPricing::saveLineEdit(db(), ls.last().id,
                                                    TicketPricing::EditMode::Quantity,
                                                    money("-1"), ls.last().jg).isEmpty());
        }
        // The member's values are read before posting, so each row checks only what its own ticket
        // changed.
        const Decimal ye = memberColumn("ye", c.bm), zxf = memberColumn("zxf", c.bm),
                      zjf = memberColumn("zjf", c.bm);
        // The final true answers the shortfall question with "否". Without it a short payment is
        // refused, as RefusedCheckoutWritesNothing shows.
        const Posted p = checkout(db(), ticket(dh, c.bm), pay(c.due, c.card, c.cash, true));
        ASSERT_TRUE(p.ok()) << dh.toStdString() << p.result.message.toStdString();
        EXPECT_EQ(memberColumn("ye", c.bm) - ye, money(c.ye)) << dh.toStdString();
        EXPECT_EQ(memberColumn("zxf", c.bm) - zxf, money(c.zxf)) << dh.toStdString();
        EXPECT_EQ(memberColumn("zjf", c.bm) - zjf, money(c.zjf)) << dh.toStdString();
        // A sale paid 100 of 157.3 leaves 57.3 receivable. A refund of -50 paid out -30 leaves -50
        // - (-30) = -20, which the shop owes.
        EXPECT_EQ(p.receivable, money(c.qk));
        // A receivable row is written only when the receivable is not zero.
        EXPECT_EQ(count("select count(*) from ysfx where dh=?", {dh}), p.receivable.isZero() ? 0 : 1);
        if (!p.receivable.isZero()) {
            Statement r(db(), Sql("select qk, bz, rq, kdrq, hybm, jsr from ysfx where dh=?", {dh}));
            ASSERT_TRUE(r.next());
            EXPECT_EQ(Decimal::fromRaw(r.integer(0)), money(c.qk));
            EXPECT_EQ(r.text(1), QString::fromUtf16(c.note));
            EXPECT_EQ(r.text(2), QStringLiteral("2024-03-04"));
            EXPECT_EQ(r.text(3), QStringLiteral("2024-03-04"));
            EXPECT_EQ(r.text(4), QString::fromLatin1(c.bm));
            EXPECT_EQ(r.text(5), QStringLiteral("王敏"));
        }
    }
    // The refunds brought the goods back: 5 + 1 + 1.
    EXPECT_EQ(stockOf("G05"), money("7"));
}

TEST_F(Shop, CheckoutWritesBackAnItemNoLongerInTheCatalogue)
{
    ring(A, "8001", {"G02"});
    // The catalogue item is renamed after the line is rung, so the line's name no longer matches
    // any goods row.
    db().exec(Sql("update sp set ppgg=? where txm='G02'", {u"发膜（新）"}));
    ASSERT_TRUE(checkout(db(), ticket(A), pay("10.5", "10.5", "0")).ok());
    // Posting writes back a row under the old name: its category, a cost of 6.125, stock -1, and a
    // value of -1 × 6.125 rounded to -6.13, with an empty state.
    Statement st(db(), Sql("select lb, kcjg, kcsl, kcje, ztbj from sp where txm='G02' and ppgg=?",
                           {u"发膜"}));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.text(0), QStringLiteral("洗护用品"));
    EXPECT_EQ(Decimal::fromRaw(st.integer(1)), money("6.125"));
    EXPECT_EQ(Decimal::fromRaw(st.integer(2)), money("-1"));
    EXPECT_EQ(Decimal::fromRaw(st.integer(3)), money("-6.13"));
    EXPECT_EQ(st.text(4), QString());
    EXPECT_EQ(dec("select kcsl from sp where ppgg=?", {u"发膜（新）"}), money("4"));
}

TEST_F(Shop, RefusedCheckoutWritesNothing)
{
    ring(A, "8001", {"S01", "G01"});
    // Each refused case must leave every compared table exactly as it was.
    const QStringList before = snapshot();
    const struct {
        TicketPosting::Payment payment;
        Reason reason;
    } cases[] = {
        {pay("157.3", "100", "0"), Reason::SaleShort},  // the question not answered "否"
        {pay("157.3", "-1", "200", true), Reason::SaleNegativePayment},
        {pay("0", "1", "0", true), Reason::DueZeroButPaid},
    };
    for (const auto &c : cases) {
        const Posted p = checkout(db(), ticket(A), c.payment);
        EXPECT_EQ(p.result.reason, c.reason);
        // A refused checkout issues no next number.
        EXPECT_TRUE(p.next.dh.isEmpty());
        EXPECT_EQ(snapshot(), before);
    }
    // A number another ticket already carries, or a ticket without lines.
    db().exec(Sql("insert into xsglz (shbj, dh) values (?, ?)", {Held, B}));
    ring(B, "8001", {"G01"});
    const QStringList withB = snapshot();
    EXPECT_EQ(checkout(db(), ticket(B), pay("72.3", "72.3", "0")).result.reason,
              Reason::NumberTaken);
    // XS202403050003 was never rung, so it has no lines.
    EXPECT_EQ(checkout(db(), ticket("XS202403050003"), pay("1", "1", "0")).result.reason,
              Reason::NoLines);
    EXPECT_EQ(snapshot(), withB);
}

TEST_F(Shop, AFailurePartWayLeavesNothingOfTheTicket)
{
    ring(A, "8001", {"S01", "G01", "G02"});
    const QStringList before = snapshot();
    // The member's update comes after the header, the details, the stock and the receivable.
    failWrites(db(), "fail_member", "before update on kh", "disk I/O error", QString(), true);
    // The due 85 + 72.25 + 10.5 = 167.75 rounds to 167.8.
    const Posted p = checkout(db(), ticket(A), pay("167.8", "100", "0", true));
    EXPECT_TRUE(p.result.isDatabaseError());
    EXPECT_EQ(p.result.kind, Kind::Error);
    // The database's own error text reaches the result unchanged, as an Error.
    EXPECT_EQ(p.result.message, QStringLiteral("disk I/O error"));
    // Rolling back leaves nothing, not even the writes made before the failure.
    EXPECT_EQ(snapshot(), before);

    // Once the fault is gone the same ticket goes through.
    stopFailing(db(), "fail_member");
    ASSERT_TRUE(checkout(db(), ticket(A), pay("167.8", "100", "0", true)).ok());
    EXPECT_EQ(count("select count(*) from xsfx where dh=?", {A}), 3);
    // 167.8 less the card's 100 leaves 67.8 owed.
    EXPECT_EQ(dec("select qk from ysfx where dh=?", {A}), money("67.8"));
}

TEST_F(Shop, HoldThenReopenAndSettle)
{
    ring(A, "8001", {"S01", "G01"});
    // Holding stores the header as Held and still issues the next number. Stock, balance and
    // details stay untouched.
    const Posted held = hold(db(), ticket(A));
    ASSERT_TRUE(held.ok());
    EXPECT_EQ(held.next.dh, QStringLiteral("XS202403050002"));
    EXPECT_EQ(text("select shbj from xsglz where dh=?", {A}), Held);
    EXPECT_EQ(dec("select hjje from xsglz where dh=?", {A}), money("157.25"));
    EXPECT_EQ(stockOf("G01"), money("10"));
    EXPECT_EQ(memberColumn("ye"), money("100"));
    EXPECT_EQ(count("select count(*) from xsfx"), 0);

    // Reopened the next day: one line removed, one added, then settled.
    Clock::fix(QDateTime(QDate(2024, 3, 6), QTime(9, 0)));
    // The id is kept to check that settling a reopened ticket updates the same header row instead
    // of adding one.
    const qint64 headerId = db().scalar(Sql("select id from xsglz where dh=?", {A})).toLongLong();
    TicketPricing::removeLine(db(), TicketPricing::lines(db(), A)[0].id,
                              TicketPricing::TicketMode::Reopened);
    ring(A, "8001", {"G02"});
    ring(B, "8001", {"G02"});  // someone else's lines are not this ticket's
    const Ticket tk = ticket(A, "8001", TicketMode::Reopened);
    // After the removal and the addition, G01 72.25 + G02 10.5 = 82.75, which rounds to 82.8.
    const Posted p = checkout(db(), tk, pay("82.8", "82.8", "0"));
    ASSERT_TRUE(p.ok()) << p.result.message.toStdString();
    // On the new day numbering starts again at 0001.
    EXPECT_EQ(p.next.dh, QStringLiteral("XS202403060001"));
    EXPECT_EQ(count("select count(*) from xsglz"), 1);
    EXPECT_EQ(db().scalar(Sql("select id from xsglz where dh=?", {A})).toLongLong(), headerId);
    // The opening date stays that of the day the ticket was first opened.
    EXPECT_EQ(text("select kdrq from xsglz where dh=?", {A}), QStringLiteral("2024-03-05"));
    EXPECT_EQ(dec("select hjje from xsglz where dh=?", {A}), money("82.75"));
    EXPECT_EQ(count("select count(*) from xsfx where dh=?", {A}), 2);
    EXPECT_EQ(count("select count(*) from xsglc where dh=?", {A}), 2);  // the removed one is gone
    EXPECT_EQ(count("select count(*) from xsglc where dh=? and bj='yz'", {A}), 2);
    EXPECT_EQ(count("select count(*) from xsglc where dh=? and bj='dz'", {B}), 1);
    // The balance of 100 less the card's 82.8 leaves 17.2.
    EXPECT_EQ(memberColumn("ye"), money("17.2"));

    // A second checkout of the same ticket (a stale screen) is refused.
    const QStringList settled = snapshot();
    // The header is already Settled, so a second checkout and a hold are both refused and nothing
    // changes.
    EXPECT_EQ(checkout(db(), tk, pay("82.8", "82.8", "0")).result.reason, Reason::AlreadySettled);
    EXPECT_EQ(hold(db(), tk).result.reason, Reason::AlreadySettled);
    EXPECT_EQ(snapshot(), settled);
}

TEST_F(Shop, ClosingTheScreenDiscardsOnlyItsTicketsUnsavedLines)
{
    ring(A, "8001", {"S01", "G01"});
    ASSERT_TRUE(hold(db(), ticket(A)).ok());
    TicketPricing::removeLine(db(), TicketPricing::lines(db(), A)[0].id,
                              TicketPricing::TicketMode::Reopened);
    ring(A, "8001", {"G02"});
    ring(B, "8001", {"G02"});
    // Discarding drops A's newly rung G02 and brings back the line removed since the hold, so A
    // again has its two saved lines. B's unsaved line stays.
    discardUnsaved(db(), A);
    EXPECT_EQ(count("select count(*) from xsglc where dh=? and bj='yz'", {A}), 2);
    EXPECT_EQ(count("select count(*) from xsglc where dh=?", {A}), 2);
    EXPECT_EQ(count("select count(*) from xsglc where dh=? and bj='dz'", {B}), 1);
}
