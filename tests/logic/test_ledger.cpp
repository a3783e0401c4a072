// The debt ledgers: day numbers of payables and receivables, repayments taken off debts, and
// their reversal.
#include "support/TestDb.h"

#include "logic/debts/ledger.h"

#include <optional>

using Ledger::Book;

namespace {

// Parses a decimal literal and dereferences the parse result directly, so only texts that parse
// are passed in; the tests compare stored amounts against these values, e.g. money("57.3") against
// a receivable's qk.
Decimal money(const char *text) { return *Decimal::parse(QString::fromLatin1(text)); }

// Pins the clock to 10:30 on the given day, and the numbers made after it carry that date: after
// fixDay(2024, 3, 5) a first payable number is YF202403050001. Calling it again moves the tests to
// another day.
void fixDay(int year, int month, int day)
{
    Clock::fix(QDateTime(QDate(year, month, day), QTime(10, 30)));
}

// The table name is joined straight into the SQL text, so only the fixed table names of these
// tests go in.
int rowCount(Db &db, const QString &table)
{
    return db.scalar(Sql(QStringLiteral("select count(*) from ") + table)).toInt();
}

// A payable is keyed by supplier (ghs) rather than a member. Its jsr and bz differ from those of
// repayment(), so a debt re-created by a reversal can be told from one saved by addDebt.
Ledger::Debt payable(const QString &dh, const char *qk)
{
    Ledger::Debt d;
    d.dh = dh;
    d.rq = QStringLiteral("2024-03-01");
    d.ghs = QStringLiteral("丽人美发用品");
    d.qk = money(qk);
    d.jsr = QStringLiteral("王敏");
    d.bz = QStringLiteral("洗发水");
    return d;
}

// The receivable counterpart of payable(), keyed by member code and name (hybm, hymc). Its note
// carries an apostrophe and double quotes.
Ledger::Debt receivable(const QString &dh, const char *qk)
{
    Ledger::Debt d;
    d.dh = dh;
    d.rq = QStringLiteral("2024-03-01");
    d.hybm = QStringLiteral("8001");
    d.hymc = QStringLiteral("李娟");
    d.qk = money(qk);
    d.jsr = QStringLiteral("王敏");
    d.bz = QStringLiteral("O'Neil \"赊账\"");
    return d;
}

// Fills the supplier field for payables and the member fields for receivables, so it matches debts
// from payable() and receivable(). The note is built from the amount, e.g. je "25" gives bz
// "第25笔", which the reversal tests find again on the re-created debt.
Ledger::Repayment repayment(Book book, const QString &dh, const char *je, const char *rq)
{
    Ledger::Repayment r;
    r.rq = QString::fromLatin1(rq);
    if (book == Book::Payables) {
        r.ghs = QStringLiteral("丽人美发用品");
    } else {
        r.hybm = QStringLiteral("8001");
        r.hymc = QStringLiteral("李娟");
    }
    r.dh = dh;
    r.je = money(je);
    r.jsr = QStringLiteral("张丽");
    r.bz = QStringLiteral("第%1笔").arg(QString::fromLatin1(je));
    return r;
}

// Dereferences findRepayment's result, so the id must belong to a stored repayment of that book.
QString shbjOf(Db &db, Book book, qint64 id)
{
    return Ledger::findRepayment(db, book, id)->shbj;
}

}  // namespace

// A number is the book's prefix, the day as yyyymmdd and a four-digit counter. The next one is the
// highest counter of today plus one, taken numerically: "YF202403050999" and "YF202403050003" give
// 1000, whatever order they were inserted in.
TEST(LedgerNumbers, ContinueTheHighestCounterOfTheDay)
{
    const struct {
        Book book;
        QStringList debts;       // numbers in yffx / ysfx
        QStringList repayments;  // numbers in fkfx / skfx
        // The number nextNumber must give for the rows of this case.
        const char *next;
    } cases[] = {
        {Book::Payables, {}, {}, "YF202403050001"},
        {Book::Payables, {"YF202403050001"}, {}, "YF202403050002"},
        {Book::Payables, {"YF202403050009"}, {}, "YF202403050010"},
        {Book::Receivables, {"YS202403050099"}, {}, "YS202403050100"},
        {Book::Payables, {"YF202403050999", "YF202403050003"}, {}, "YF202403051000"},
        {Book::Receivables, {"YS202403059998"}, {}, "YS202403059999"},
        // Without today's creation date, numbers of other days, other prefixes and stray texts
        // do not count.
        {Book::Receivables,
         {"YS202403040042", "XS202403050007", "YS20240305abcd", "YS2024030500011"},
         {},
         "YS202403050001"},
        {Book::Payables, {"YF202403050001"}, {"YS202403050005", "YF202403040008"},
         "YF202403050002"},
        // A paid-off debt is gone, but its number lives on in its payments.
        {Book::Payables, {"YF202403050002"}, {"YF202403050004"}, "YF202403050005"},
        {Book::Receivables, {}, {"YS202403050006"}, "YS202403050007"},
    };
    // Each case starts from its own TestDb, so rows of earlier cases never reach later ones.
    for (const auto &c : cases) {
        TestDb t;
        fixDay(2024, 3, 5);
        // Payables use yffx for debts and fkfx for repayments; receivables use ysfx and skfx.
        const QString debtTable = c.book == Book::Payables ? "yffx" : "ysfx";
        const QString repaymentTable = c.book == Book::Payables ? "fkfx" : "skfx";
        // kdrq is left empty, as on a debt re-created by a reversal.
        for (const QString &dh : c.debts)
            t.db().exec(Sql("insert into " + debtTable + " (dh, qk) values (?, ?)",
                            {dh, Decimal::fromInt(5)}));
        // Repayments are stored as applied and keep the debt's number in dh. With debt 0002 and
        // repayment 0004, the answer is 0005, so numbers surviving only in repayments still count.
        for (const QString &dh : c.repayments)
            t.db().exec(Sql("insert into " + repaymentTable + " (shbj, dh, je) values (?, ?, ?)",
                            {AuditState::Applied, dh, Decimal::fromInt(5)}));
        // Takes no Db, yet it sees the rows inserted through t.db(), so it works on the database
        // TestDb opened.
        const DayNumber n = Ledger::nextNumber(c.book);
        EXPECT_TRUE(n.ok()) << c.next;
        EXPECT_EQ(n.dh, QString::fromLatin1(c.next));
    }
}

// Debts whose creation date kdrq is today count by their counter alone, whatever their prefix or
// the date in their number. For example, XS202403040031 created on 2024-03-05 makes the next
// receivable YS202403050032.
TEST(LedgerNumbers, TheDebtsCreatedTodayCountWhateverTheirPrefix)
{
    const struct {
        Book book;
        std::vector<std::pair<const char *, const char *>> debts;  // kdrq, dh
        const char *next;  // nullptr: refused
    } cases[] = {
        // Checkout's receivable of today: the next hand-entered number follows it.
        {Book::Receivables, {{"2024-03-05", "XS202403050007"}}, "YS202403050008"},
        // A "YS" number of the day sorts after every "XS" one and decides.
        {Book::Receivables,
         {{"2024-03-05", "XS202403050007"}, {"2024-03-05", "YS202403050003"}},
         "YS202403050004"},
        // ...unless a higher number of today lives on elsewhere (a re-created debt).
        {Book::Receivables, {{"2024-03-05", "XS202403050007"}, {"", "YS202403050009"}},
         "YS202403050010"},
        // Yesterday's checkout does not count today.
        {Book::Receivables, {{"2024-03-04", "XS202403040012"}}, "YS202403050001"},
        // A back-dated creation date of a ticket written today counts by its creation date.
        {Book::Receivables, {{"2024-03-05", "XS202403040031"}}, "YS202403050032"},
        {Book::Payables, {{"2024-03-05", "YF202403050003"}, {"2024-03-05", "YF202403050001"}},
         "YF202403050004"},
        // The day's last number has no counter: no number is made.
        {Book::Receivables, {{"2024-03-05", "YS20240305abcd"}}, nullptr},
        {Book::Receivables, {{"2024-03-05", "XS202403059999"}}, nullptr},
    };
    // Each case again starts from a fresh database with the clock on 2024-03-05.
    for (const auto &c : cases) {
        TestDb t;
        fixDay(2024, 3, 5);
        const QString table = c.book == Book::Payables ? "yffx" : "ysfx";
        // kdrq goes in as given; the empty text stands for a debt re-created by a reversal, which
        // counts only by the "YS" day number in dh.
        for (const auto &[kdrq, dh] : c.debts)
            t.db().exec(Sql("insert into " + table + " (kdrq, dh, qk) values (?, ?, ?)",
                            {kdrq, dh, Decimal::fromInt(5)}));
        const DayNumber n = Ledger::nextNumber(c.book);
        // A null next means a refusal is expected. Otherwise the refusal text is streamed on
        // failure to show why no number came.
        if (c.next) {
            EXPECT_TRUE(n.ok()) << c.next << n.refusal.toStdString();
            EXPECT_EQ(n.dh, QString::fromLatin1(c.next));
        } else {
            // A refusal carries no number, only a message.
            EXPECT_FALSE(n.ok()) << n.dh.toStdString();
            EXPECT_TRUE(n.dh.isEmpty());
            EXPECT_FALSE(n.refusal.isEmpty());
        }
    }
}

// 9999 is the last counter of a day: one more is refused with the message rather than growing to
// five digits.
TEST(LedgerNumbers, RefusedPastTheDaysLastNumber)
{
    TestDb t;
    fixDay(2024, 3, 5);
    t.db().exec(Sql("insert into ysfx (kdrq, dh, qk) values (?, ?, ?)",
                    {"2024-03-05", "YS202403059999", Decimal::fromInt(1)}));
    const DayNumber n = Ledger::nextNumber(Book::Receivables);
    EXPECT_FALSE(n.ok());
    EXPECT_EQ(n.refusal, QStringLiteral("每天录入不可超过9999单！"));
    EXPECT_TRUE(n.dh.isEmpty());
    // The other book and the next day are not affected.
    EXPECT_EQ(Ledger::nextNumber(Book::Payables).dh, QStringLiteral("YF202403050001"));
    fixDay(2024, 3, 6);
    EXPECT_EQ(Ledger::nextNumber(Book::Receivables).dh, QStringLiteral("YS202403060001"));
}

// Each loop asks for a number and saves a debt under it, so the next question sees the previous
// save. The answer comes from stored rows only, and after ten saves it is 0011.
TEST(LedgerNumbers, TodaysDateAndARestartEveryDay)
{
    TestDb t;
    fixDay(2024, 3, 5);
    for (int i = 1; i <= 10; ++i) {
        Ledger::Debt d = payable(Ledger::nextNumber(Book::Payables).dh, "10");
        // payable() leaves kdrq empty, and the stored tenth debt has kdrq 2024-03-05. addDebt
        // therefore gives an empty creation date today's date and keeps rq as entered.
        d.rq = QStringLiteral("2024-01-15");  // back-dated: the number still carries today
        Ledger::addDebt(Book::Payables, d);
    }
    const std::optional<Ledger::Debt> tenth = Ledger::findDebt(Book::Payables, "YF202403050010");
    ASSERT_TRUE(tenth);
    EXPECT_EQ(tenth->kdrq, QStringLiteral("2024-03-05"));
    EXPECT_EQ(tenth->rq, QStringLiteral("2024-01-15"));
    EXPECT_EQ(Ledger::nextNumber(Book::Payables).dh, QStringLiteral("YF202403050011"));

    fixDay(2024, 3, 6);
    // A new day restarts the counter at 0001 even though ten numbers exist from the day before.
    EXPECT_EQ(Ledger::nextNumber(Book::Payables).dh, QStringLiteral("YF202403060001"));

    // Checkout's receivable keeps the ticket's number and date as its creation date.
    Ledger::Debt fromTicket = receivable("XS202403040003", "57.3");
    // A given creation date is kept, so this debt counts for 2024-03-04 only, and the next
    // receivable number on 2024-03-06 is still 0001.
    fromTicket.kdrq = QStringLiteral("2024-03-04");
    fromTicket.bz = QStringLiteral("销售欠款");
    Ledger::addDebt(Book::Receivables, fromTicket);
    const std::optional<Ledger::Debt> stored = Ledger::findDebt(Book::Receivables, "XS202403040003");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->kdrq, QStringLiteral("2024-03-04"));
    EXPECT_EQ(stored->qk, money("57.3"));
    EXPECT_EQ(stored->hymc, QStringLiteral("李娟"));
    EXPECT_EQ(Ledger::nextNumber(Book::Receivables).dh, QStringLiteral("YS202403060001"));
}

// numberToSave checks the shown number again at saving. If a debt or a repayment took it
// meanwhile, the next free number is used: shown 0002, taken by another save, gives 0003.
TEST(LedgerNumbers, ANumberTakenByAnotherCounterSinceIsReplacedByTheNextAtSaving)
{
    TestDb t;
    Db &db = t.db();
    fixDay(2024, 3, 5);
    const struct {
        Book book;
        const char *shown;
        const char *other;  // what another counter saved meanwhile, nothing when empty
        bool repayment;
        const char *saved;
    } cases[] = {
        {Book::Receivables, "YS202403050001", "", false, "YS202403050001"},
        {Book::Receivables, "YS202403050002", "YS202403050002", false, "YS202403050003"},
        // A repayment of the number (its debt paid off and gone) takes it as well.
        {Book::Payables, "YF202403050001", "YF202403050001", true, "YF202403050002"},
    };
    for (const auto &c : cases) {
        // An empty other means no competing save in this case. The Db overloads write through the
        // same connection that numberToSave reads.
        if (*c.other) {
            if (c.repayment)
                ASSERT_TRUE(Ledger::addRepayment(db, c.book, repayment(c.book, c.other, "5", "2024-03-05")).ok());
            else
                ASSERT_TRUE(Ledger::addDebt(db, c.book, receivable(c.other, "5")).ok());
        }
        const DayNumber n = Ledger::numberToSave(db, c.book, c.shown);
        EXPECT_TRUE(n.ok()) << c.shown;
        EXPECT_EQ(n.dh, QString::fromLatin1(c.saved)) << c.shown;
    }
}

// A zero amount is refused before any write. The message names the book (payable or receivable
// wording), field points at qk, and neither debt table gains a row.
TEST(LedgerDebts, ADebtOfNothingIsRefused)
{
    TestDb t;
    const PostResult r = Ledger::addDebt(Book::Payables, payable("YF202403050001", "0"));
    EXPECT_EQ(r.status, PostResult::Status::Refused);
    EXPECT_EQ(r.reason, Ledger::ZeroAmount);
    EXPECT_EQ(r.message, QStringLiteral("应付金额不可为零！"));
    EXPECT_EQ(r.field, QStringLiteral("qk"));
    EXPECT_EQ(Ledger::addDebt(Book::Receivables, receivable("YS202403050001", "0")).message,
              QStringLiteral("应收金额不可为零！"));
    EXPECT_EQ(rowCount(t.db(), "yffx"), 0);
    EXPECT_EQ(rowCount(t.db(), "ysfx"), 0);
}

TEST(LedgerRepayments, TakenOffTheStoredDebtAndSettledAtExactlyZero)
{
    const struct {
        Book book;
        const char *debt;
        std::vector<const char *> paid;
        const char *left;  // nullptr: the debt row is gone
    } cases[] = {
        {Book::Payables, "100", {"100"}, nullptr},
        {Book::Payables, "100", {"60"}, "40"},
        {Book::Receivables, "100", {"120"}, "-20"},
        {Book::Payables, "-50", {"-50"}, nullptr},
        {Book::Receivables, "-20", {"-20"}, nullptr},
        {Book::Receivables, "80", {"50"}, "30"},
        {Book::Receivables, "80", {"50", "30"}, nullptr},
        {Book::Payables, "1000", {"400", "600"}, nullptr},
        {Book::Payables, "0.03", {"0.01", "0.01"}, "0.01"},
    };
    for (const auto &c : cases) {
        TestDb t;
        // A number built from the book's prefix and a fixed counter, used for both the debt and
        // its repayments.
        const QString dh = Ledger::prefix(c.book) + "202403050001";
        Ledger::addDebt(c.book, c.book == Book::Payables ? payable(dh, c.debt)
                                                         : receivable(dh, c.debt));
        for (const char *je : c.paid) {
            // The result of addRepayment carries the new row's id. Each repayment is read back as
            // applied (已审核) with its own amount and number.
            const qint64 id =
                Ledger::addRepayment(c.book, repayment(c.book, dh, je, "2024-03-06")).id;
            const std::optional<Ledger::Repayment> r = Ledger::findRepayment(t.db(), c.book, id);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->shbj, QStringLiteral("已审核"));
            EXPECT_EQ(r->je, money(je));
            EXPECT_EQ(r->dh, dh);
        }
        // No row left means the debt reached exactly zero; otherwise the remainder is checked.
        const std::optional<Ledger::Debt> d = Ledger::findDebt(c.book, dh);
        if (c.left) {
            ASSERT_TRUE(d) << c.debt;
            EXPECT_EQ(d->qk, money(c.left)) << c.debt;
        } else {
            EXPECT_FALSE(d) << c.debt;
        }
    }
}

// Dropping the unique index allows the same number twice, through a server script or a plain
// statement depending on the backend. applyRepayment then works on the first stored row only: id 1
// goes from 150 to 90, and id 2 keeps 70.
TEST(LedgerRepayments, AppliedToTheFirstDebtOfTheNumberAsStoredNow)
{
    TestDb t;
    Db &db = t.db();
    // A number twice, as an older file may hold it (the numbers are unique since).
    if (db.isServer())
        db.server()->script("drop index ux_ysfx_dh");
    else
        db.exec(Sql("drop index ux_ysfx_dh"));
    Ledger::addDebt(Book::Receivables, receivable("YS202403050001", "100"));
    Ledger::addDebt(Book::Receivables, receivable("YS202403050001", "70"));
    // The amount was changed after a screen read it: the repayment works on what is stored.
    db.exec(Sql("update ysfx set qk = ? where id = 1", {Decimal::fromInt(150)}));
    EXPECT_EQ(Ledger::applyRepayment(db, Book::Receivables, "YS202403050001", money("60")),
              Ledger::Effect::Reduced);
    // qk is held as the Decimal's raw integer, so raw() is compared with the column read as a
    // long.
    EXPECT_EQ(db.scalar(Sql("select qk from ysfx where id = 1")).toLongLong(),
              money("90").raw());
    EXPECT_EQ(db.scalar(Sql("select qk from ysfx where id = 2")).toLongLong(),
              money("70").raw());
}

// A repayment whose number has no debt is still stored, and nothing is written to ysfx. Reversing
// it writes a debt from the repayment's own fields: qk 25, its rq, member, jsr and note, and an
// empty kdrq. The repayment is marked unapplied (未审核).
TEST(LedgerRepayments, ForAMissingDebtSavedAloneAndReversalWritesTheDebtAgain)
{
    TestDb t;
    const qint64 id = Ledger::addRepayment(Book::Receivables,
                                           repayment(Book::Receivables, "YS202403050003", "25",
                                                     "2024-03-07"))
                          .id;
    EXPECT_EQ(rowCount(t.db(), "skfx"), 1);
    EXPECT_EQ(rowCount(t.db(), "ysfx"), 0);

    EXPECT_TRUE(Ledger::reverseRepayment(Book::Receivables, id).ok());
    const std::optional<Ledger::Debt> d = Ledger::findDebt(Book::Receivables, "YS202403050003");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->qk, money("25"));
    EXPECT_EQ(d->rq, QStringLiteral("2024-03-07"));
    EXPECT_EQ(d->hybm, QStringLiteral("8001"));
    EXPECT_EQ(d->hymc, QStringLiteral("李娟"));
    EXPECT_EQ(d->jsr, QStringLiteral("张丽"));
    EXPECT_EQ(d->bz, QStringLiteral("第25笔"));
    EXPECT_TRUE(d->kdrq.isEmpty());
    EXPECT_EQ(shbjOf(t.db(), Book::Receivables, id), QStringLiteral("未审核"));
}

// Reversals add back in any order. Undoing the 600 re-creates a debt of 600, and undoing the 400
// raises that same row to 1000.
TEST(LedgerRepayments, ReversalGivesBackThenChangeAppliesAgain)
{
    TestDb t;
    Db &db = t.db();
    const QString dh = QStringLiteral("YF202403050001");
    Ledger::addDebt(Book::Payables, payable(dh, "1000"));
    const qint64 first =
        Ledger::addRepayment(Book::Payables, repayment(Book::Payables, dh, "400", "2024-03-06")).id;
    const qint64 second =
        Ledger::addRepayment(Book::Payables, repayment(Book::Payables, dh, "600", "2024-03-07")).id;
    ASSERT_FALSE(Ledger::findDebt(Book::Payables, dh));

    // The paid-off debt comes back from the payment that settled it.
    EXPECT_TRUE(Ledger::reverseRepayment(Book::Payables, second).ok());
    std::optional<Ledger::Debt> d = Ledger::findDebt(Book::Payables, dh);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->qk, money("600"));
    EXPECT_EQ(d->rq, QStringLiteral("2024-03-07"));
    EXPECT_EQ(d->ghs, QStringLiteral("丽人美发用品"));
    EXPECT_EQ(d->jsr, QStringLiteral("张丽"));
    EXPECT_EQ(d->bz, QStringLiteral("第600笔"));
    EXPECT_TRUE(d->kdrq.isEmpty());
    EXPECT_EQ(shbjOf(db, Book::Payables, second), QStringLiteral("未审核"));

    // A second reversal gives nothing back.
    const PostResult again = Ledger::reverseRepayment(Book::Payables, second);
    EXPECT_EQ(again.reason, Ledger::AlreadyReversed);
    EXPECT_EQ(again.message, QStringLiteral("数据已经反审！"));
    EXPECT_EQ(again.kind, Messages::Kind::Warning);
    EXPECT_EQ(Ledger::findDebt(Book::Payables, dh)->qk, money("600"));

    EXPECT_TRUE(Ledger::reverseRepayment(Book::Payables, first).ok());
    EXPECT_EQ(Ledger::findDebt(Book::Payables, dh)->qk, money("1000"));
    // The second reversal added to the existing debt instead of writing a second row.
    EXPECT_EQ(rowCount(db, "yffx"), 1);

    // An applied payment cannot be changed; a reversed one is saved and applied again.
    Ledger::Repayment changed = repayment(Book::Payables, dh, "250", "2024-03-08");
    // A reversed repayment can be changed: the new values are saved and applied again, 1000 - 250
    // = 750, and it is marked applied once more.
    EXPECT_TRUE(Ledger::changeRepayment(Book::Payables, first, changed).ok());
    EXPECT_EQ(Ledger::findDebt(Book::Payables, dh)->qk, money("750"));
    const std::optional<Ledger::Repayment> r = Ledger::findRepayment(db, Book::Payables, first);
    EXPECT_EQ(r->shbj, QStringLiteral("已审核"));
    EXPECT_EQ(r->je, money("250"));
    EXPECT_EQ(r->rq, QStringLiteral("2024-03-08"));
    // Once applied it must be reversed before another change. The refusal leaves the debt at 750,
    // and an unknown id gives Missing for both calls.
    const PostResult stillApplied = Ledger::changeRepayment(Book::Payables, first, changed);
    EXPECT_EQ(stillApplied.reason, Ledger::StillApplied);
    EXPECT_EQ(stillApplied.message, QStringLiteral("审核数据不可修改，请先反审！"));
    EXPECT_EQ(Ledger::findDebt(Book::Payables, dh)->qk, money("750"));
    EXPECT_EQ(Ledger::reverseRepayment(Book::Payables, 999).reason, Ledger::Missing);
    EXPECT_EQ(Ledger::changeRepayment(Book::Payables, 999, changed).reason, Ledger::Missing);
}

// failWrites makes writes of the named kind fail with the given message until stopFailing removes
// it. Each posting below must leave nothing of its own half-done work.
TEST(LedgerAtomicity, AFailurePartWayLeavesNothing)
{
    TestDb t;
    Db &db = t.db();
    const QString dh = QStringLiteral("YS202403050001");
    Ledger::addDebt(Book::Receivables, receivable(dh, "80"));
    const qint64 paid =
        Ledger::addRepayment(Book::Receivables, repayment(Book::Receivables, dh, "80", "2024-03-06"))
            .id;
    ASSERT_EQ(rowCount(db, "ysfx"), 0);

    // The receipt row is written, then taking it off the debt fails.
    Ledger::addDebt(Book::Receivables, receivable("YS202403050002", "50"));
    // The receipt insert succeeds, then the debt update fails. skfx still holds only the earlier
    // settled receipt, and the debt keeps 50, so the insert was undone too.
    failWrites(db, "no_debt_update", "before update on ysfx", "debt locked");
    const PostResult failed = Ledger::addRepayment(
        Book::Receivables, repayment(Book::Receivables, "YS202403050002", "20", "2024-03-06"));
    EXPECT_TRUE(failed.isDatabaseError());
    EXPECT_EQ(failed.message, QStringLiteral("debt locked"));
    EXPECT_EQ(rowCount(db, "skfx"), 1);
    EXPECT_EQ(Ledger::findDebt(Book::Receivables, "YS202403050002")->qk, money("50"));
    stopFailing(db, "no_debt_update");

    // The debt is written again, then marking the receipt fails.
    failWrites(db, "no_mark", "before update on skfx", "receipt locked");
    // Reversal writes the debt back first, then marking the receipt fails. The debt stays gone and
    // the receipt stays applied.
    EXPECT_TRUE(Ledger::reverseRepayment(Book::Receivables, paid).isDatabaseError());
    EXPECT_FALSE(Ledger::findDebt(Book::Receivables, dh));
    EXPECT_EQ(shbjOf(db, Book::Receivables, paid), QStringLiteral("已审核"));
    stopFailing(db, "no_mark");

    // Inside a caller's transaction (checkout's posting) nothing is committed on its own.
    {
        // No commit before the scope ends: inside, the debt reads 57.3 - 7.3 = 50; afterwards
        // neither the debt nor the receipt is stored.
        Transaction posting(db);
        Ledger::addDebt(db, Book::Receivables, receivable("XS202403050001", "57.3"));
        Ledger::addRepayment(db, Book::Receivables,
                             repayment(Book::Receivables, "XS202403050001", "7.3", "2024-03-06"));
        EXPECT_EQ(Ledger::findDebt(db, Book::Receivables, "XS202403050001")->qk, money("50"));
    }
    EXPECT_FALSE(Ledger::findDebt(Book::Receivables, "XS202403050001"));
    EXPECT_EQ(rowCount(db, "skfx"), 1);

    // A posting that fails inside the caller's transaction undoes only its own writes; the
    // caller decides whether its own work goes on.
    {
        Transaction posting(db);
        ASSERT_TRUE(
            Ledger::addDebt(db, Book::Receivables, receivable("XS202403050002", "30")).ok());
        failWrites(db, "no_receipt", "before insert on skfx", "receipt locked", QString(), true);
        EXPECT_TRUE(Ledger::addRepayment(db, Book::Receivables,
                                         repayment(Book::Receivables, "XS202403050002", "30",
                                                   "2024-03-06"))
                        .isDatabaseError());
        stopFailing(db, "no_receipt");
        // The caller commits after its inner posting failed. The debt of 30 it wrote itself
        // survives unreduced, and no receipt reached skfx.
        posting.commit();
    }
    EXPECT_EQ(Ledger::findDebt(Book::Receivables, "XS202403050002")->qk, money("30"));
    EXPECT_EQ(rowCount(db, "skfx"), 1);
}
