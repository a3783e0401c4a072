/*
 * Carries out the ticket screen's and ticket list's saving actions on the ticket headers (xsglz),
 * lines (xsglc), details (xsfx), receivables (ysfx), the member row (kh) and the stock ledger.
 * Each writing action runs inside Posting::run and first rereads the stored header state through
 * checkHeader or checkSettled, then works from stored lines and stored balances. Checkout and hold
 * share the header writing and the line-state step. Only after the posting has returned does
 * nextAfter ask TicketNumbering for the screen's next number. Line states move from Unsaved to
 * Saved on a save; Removed lines are deleted on a reopened save or restored by discardUnsaved.
 */
#include "logic/consumption/ticket_posting.h"

#include "data/Clock.h"
#include "data/DataModule.h"
#include "logic/debts/ledger.h"
#include "logic/stock/stock_ledger.h"

namespace TicketPosting {
namespace {

using Messages::Kind;
using TicketPricing::Line;

// Refusals default to an information caption and no field to focus; the callers pass Warning for
// refusals about the stored ticket, its number or its member.
PostResult refusal(Reason reason, const QString &message, Kind kind = Kind::Info,
                   const QString &field = Field::None)
{
    return PostResult::refused(reason, message, kind, field);
}

PostResult ticketMissing()
{
    return refusal(Reason::TicketMissing, QStringLiteral("本单据已不存在！"), Kind::Warning);
}

PostResult noLines() { return refusal(Reason::NoLines, QStringLiteral("明细不可为空！")); }

// The middle line shared by both shortfall questions, indented with two ideographic spaces like
// the last line.
const QString paymentAgain = QStringLiteral("\u3000\u3000［是］：重新填写支付");

// The question's three lines, each pair separated by an empty line.
QString question(const QString &first, const QString &last)
{
    // For a sale paid short this gives the question line, an empty line, the "［是］" line, an empty
    // line and the "［否］：计入顾客欠款" line.
    return first + QStringLiteral("\n\n") + paymentAgain + QStringLiteral("\n\n") + last;
}

// The stored audit state of a ticket, empty when there is no header with that number.
QString storedState(Db &db, const QString &dh)
{
    // When several headers share a number, the first by id decides. An empty result is read by
    // checkHeader and checkSettled as a deleted ticket.
    return db.scalar(Sql(QStringLiteral("select shbj from xsglz where dh = ? order by id limit 1"),
                         {dh}))
        .toString();
}

bool headerExists(Db &db, const QString &dh)
{
    // Only whether a row comes back matters; the selected constant is never read.
    return db.scalar(Sql(QStringLiteral("select 1 from xsglz where dh = ? limit 1"), {dh})).isValid();
}

// Checks the stored header against the mode before a hold or checkout writes it: a new ticket
// must not take a number already saved, a reopened one must still be there and still held.
PostResult checkHeader(Db &db, const Ticket &t)
{
    // A new ticket is checked only for a taken number, because it has no stored header yet.
    if (t.mode == TicketMode::New) {
        if (headerExists(db, t.dh))
            return refusal(Reason::NumberTaken, QStringLiteral("单号已经存在，请重新开单！"),
                           Kind::Warning);
        return PostResult::done();
    }
    // A reopened ticket passes in any stored state but Settled, so a held ticket can be held again
    // or settled.
    const QString state = storedState(db, t.dh);
    if (state.isEmpty())
        return ticketMissing();
    if (state == Settled)
        return refusal(Reason::AlreadySettled, QStringLiteral("本单据已经审核！"), Kind::Warning);
    return PostResult::done();
}

// The header values the posting computes rather than takes from the Ticket: hold passes Held with
// empty payments, and checkout passes Settled with the card, cash and due amounts.
struct HeaderValues {
    QString shbj;
    TicketPricing::Totals totals;
    Decimal kfk;
    Decimal xjfk;
    Decimal yse;
};

// Writes the header: a new row for a new ticket; for a reopened one every column but the
// number and the day it was first saved (kdrq).
void writeHeader(Db &db, const Ticket &t, const HeaderValues &v)
{
    // kdrq is set only on insert, from the computer's date, while rq is the consumption date
    // chosen on the ticket; the update branch leaves kdrq as first saved.
    if (t.mode == TicketMode::New) {
        db.exec(Sql(QStringLiteral("insert into xsglz (shbj, dh, rq, kdrq, hybm, hymc, hjsl, hjje,"))
                    .add(QStringLiteral("bcjf, jsr, zhidan, bz, kfk, xjfk, yse)"))
                    .add(QStringLiteral("values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {v.shbj, t.dh, t.rq, Clock::todayText(), t.hybm, t.hymc, v.totals.sl,
                          v.totals.je, v.totals.bcjf, t.jsr, t.zhidan, t.bz, v.kfk, v.xjfk,
                          v.yse}));
    } else {
        // The update matches by number, so every header row with this dh takes the new values.
        db.exec(Sql(QStringLiteral("update xsglz set shbj = ?, zhidan = ?, rq = ?, jsr = ?,"),
                    {v.shbj, t.zhidan, t.rq, t.jsr})
                    .add(QStringLiteral("hybm = ?, hymc = ?, bcjf = ?, bz = ?, hjsl = ?, hjje = ?,"),
                         {t.hybm, t.hymc, v.totals.bcjf, t.bz, v.totals.sl, v.totals.je})
                    .add(QStringLiteral("kfk = ?, xjfk = ?, yse = ? where dh = ?"),
                         {v.kfk, v.xjfk, v.yse, t.dh}));
    }
}

// Sums the lines as read, so with TicketPricing::lines removed lines are not counted. Example:
// lines of 2 × 10.00 (je 20.00) and 1 × 5.50 give sl 3 and je 25.50.
TicketPricing::Totals sumOf(const QList<Line> &lines)
{
    TicketPricing::Totals t;
    for (const Line &l : lines) {
        t.sl += l.sl;
        t.je += l.je;
        t.bcjf += l.bcjf;
    }
    return t;
}

// The ticket's own lines become saved; on a reopened ticket the lines removed from it go.
void settleLineStates(Db &db, const Ticket &t)
{
    // The update touches only Unsaved rows, so Removed lines are still there for the delete that
    // follows. On a new ticket TicketPricing::removeLine has already deleted them outright.
    db.exec(Sql(QStringLiteral("update xsglc set bj = ? where dh = ? and bj = ?"),
                {TicketPricing::Saved, t.dh, TicketPricing::Unsaved}));
    if (t.mode == TicketMode::Reopened)
        db.exec(Sql(QStringLiteral("delete from xsglc where dh = ? and bj = ?"),
                    {t.dh, TicketPricing::Removed}));
}

// Moves the stock of one item by delta (negative: out) at its unchanged cost. An item no longer
// there is written again with the line's cost and the delta as stock.
void moveStock(Db &db, const Line &l, Decimal delta, const QString &newLb, const QString &newZtbj)
{
    // The item is found by txm, ppgg and dw. newLb and newZtbj matter only when the item has to be
    // written again: checkout passes the line's category and an empty flag, and unaudit passes
    // "未知" for both.
    StockLedger::move(db, {l.txm, l.ppgg, l.dw}, delta, l.cbjg, {newLb, newZtbj});
}

void writeDetail(Db &db, const Ticket &t, const Line &l)
{
    // One xsfx row per line. It carries the ticket's number, date, member, employee and note next
    // to the line's item, quantity, price, amount, cost and margin. unaudit and deleteTicket
    // remove these rows by number.
    db.exec(Sql(QStringLiteral("insert into xsfx (dh, rq, hybm, hymc, jsr, bz, lb, txm, ppgg, dw,"))
                .add(QStringLiteral("sl, jg, je, cbjg, cbje, maoli)"))
                .add(QStringLiteral("values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {t.dh, t.rq, t.hybm, t.hymc, t.jsr, t.bz, l.lb, l.txm, l.ppgg, l.dw, l.sl,
                      l.jg, l.je, l.cbjg, l.cbje, l.maoli}));
}

// Lines of the service category skip the stock move, both in checkout and in unaudit.
bool isGoods(const Line &l) { return l.lb != TicketPricing::ServiceCategory; }

// The number the ticket screen goes on with once the ticket is saved. The ticket is saved
// whatever happens here, so a failing look-up is reported as the refusal of a number.
TicketNumbering::TicketNumber nextAfter(Db &db, const Ticket &t)
{
    try {
        // After a new ticket the counter goes on from the saved number; after a reopened ticket,
        // whose number may be old, a fresh next() is taken. This runs after Posting::run has
        // returned, so an error here cannot undo the saved ticket.
        return t.mode == TicketMode::New ? TicketNumbering::afterSaved(db, t.dh)
                                         : TicketNumbering::next(db);
    } catch (const DbError &e) {
        // The error text comes back in place of a number, so the screen handles it like any other
        // refused number.
        return {QString(), e.message()};
    }
}

}  // namespace

// ---- before hold and checkout ---------------------------------------------------------------

PostResult checkTicket(Db &db, const Ticket &t, const QString &password)
{
    // The checks stop at the first failure, and each failure names the field to focus.
    return Posting::check(db, [&](Db &db) {
        if (t.jsr.trimmed().isEmpty())
            return refusal(Reason::NoEmployee, QStringLiteral("业务员不可为空！"), Kind::Info,
                           Field::Employee);
        // findMember gives nothing both for an unknown card and for two cards with one number, so
        // both cases end as NoMember; an empty member name does too.
        const std::optional<TicketPricing::Member> member = TicketPricing::findMember(db, t.hybm);
        if (!member || t.hymc.trimmed().isEmpty())
            return refusal(Reason::NoMember, QStringLiteral("会员不可为空！"), Kind::Info,
                           Field::CardNumber);
        // The password typed is compared exactly with the stored one, with no trimming.
        if (member->mm != password)
            return refusal(Reason::WrongPassword, QStringLiteral("卡密码不正确，请重新录入！"),
                           Kind::Info, Field::Password);
        if (member->ztbj == QStringLiteral("不可用"))
            return refusal(Reason::CardBlocked, QStringLiteral("该会员卡不可用！"), Kind::Info,
                           Field::CardNumber);
        // This counts the stored lines that are not Removed, Unsaved ones included.
        if (TicketPricing::lines(db, t.dh).isEmpty())
            return noLines();
        return PostResult::done();
    });
}

PostResult checkTicket(const Ticket &t, const QString &password)
{
    return checkTicket(DM1().ADOC1, t, password);
}

// ---- the checkout dialog ----------------------------------------------------------------------

Decimal amountDue(Decimal ticketTotal) { return ticketTotal.round1(); }

Decimal defaultCardPayment(Decimal due, Decimal balance) { return due <= balance ? due : balance; }

// Example: due 100.00, card 50.00, cash 60.00 gives 10.00 change; with cash 30.00 it gives -20.00,
// a shortfall.
Decimal change(Decimal due, Decimal card, Decimal cash) { return card + cash - due; }

// Example: due 100.00 with card 60.00 gives cash 40.00.
Decimal payRestInCash(Decimal due, Decimal card) { return due - card; }

PostResult checkPayment(Decimal due, Decimal card, Decimal cash)
{
    // A default Decimal, used here as zero.
    const Decimal zero;
    // With nothing due, any payment of either sign is refused, and only a zero payment passes.
    if (due.isZero()) {
        if (card.isZero() && cash.isZero())
            return PostResult::done();
        return refusal(Reason::DueZeroButPaid, QStringLiteral("应收金额为0，顾客无须支付！"));
    }
    // A sale needs payments that are not negative. Example: due 100.00, card 30.00, cash 50.00
    // pays 80.00 < 100.00, which is the SaleShort question. Paying more than due passes, and the
    // excess is change.
    if (due > zero) {
        if (card < zero || cash < zero)
            return refusal(Reason::SaleNegativePayment,
                           QStringLiteral("收款单据，顾客支付不可为负数！"));
        if (card + cash < due)
            return PostResult::question(
                Reason::SaleShort,
                question(QStringLiteral("收款单据，顾客支付＜应收金额，是否重新支付？"),
                         QStringLiteral("\u3000\u3000［否］：计入顾客欠款")),
                Field::CardPayment);
        return PostResult::done();
    }
    // For a refund (due < 0) both payments must be zero or negative. Example: due -50.00, card
    // -20.00, cash -10.00 pays out -30.00 > -50.00, which is the RefundShort question.
    if (card > zero || cash > zero)
        return refusal(Reason::RefundPositivePayment,
                       QStringLiteral("退款单据，顾客支付不可为正数！"));
    if (card + cash > due)
        return PostResult::question(
            Reason::RefundShort,
            question(QStringLiteral("退款单据，顾客支付＞应收金额，是否重新支付？"),
                     QStringLiteral("\u3000\u3000［否］：计入本店欠款")),
            Field::CardPayment);
    return PostResult::done();
}

Decimal receivableOf(const Payment &p)
{
    // Uses checkPayment's own classification, so only the two shortfall cases leave anything.
    // Example: 100.00 - 30.00 - 50.00 = 20.00 owed by the customer; -50.00 + 20.00 + 10.00 =
    // -20.00 owed by the shop.
    const PostResult v = checkPayment(p.due, p.card, p.cash);
    if (v.reason == Reason::SaleShort || v.reason == Reason::RefundShort)
        return p.due - p.card - p.cash;
    // Exact payments, overpayments and refusals all give zero, so change is never recorded as a
    // debt.
    return {};
}

// ---- posting ---------------------------------------------------------------------------------

Posted checkout(Db &db, const Ticket &t, const Payment &p)
{
    Posted posted;
    const PostResult paymentCheck = checkPayment(p.due, p.card, p.cash);
    // A refusal stops the checkout even when shortfallAccepted is set. A shortfall question lets
    // it go on only when the operator answered No.
    if (!paymentCheck.ok() && !(paymentCheck.isQuestion() && p.shortfallAccepted)) {
        posted.result = paymentCheck;
        return posted;
    }
    // This depends on the payment alone, so it is computed once, outside the transaction.
    const Decimal receivable = receivableOf(p);
    posted.result = Posting::run(db, [&](Db &db) {
        // The header check and the line read run inside the transaction. A ticket deleted or
        // settled elsewhere in the meantime is therefore refused before anything is written.
        if (const PostResult v = checkHeader(db, t); !v.ok())
            return v;
        const QList<Line> lines = TicketPricing::lines(db, t.dh);
        if (lines.isEmpty())
            return noLines();
        // The header totals come from the stored lines, not from the screen.
        const TicketPricing::Totals totals = sumOf(lines);
        writeHeader(db, t, {Settled, totals, p.card, p.cash, p.due});

        // Every line gets its detail row. Goods lines move their quantity out of stock, so a line
        // with a negative quantity moves stock in.
        for (const Line &l : lines) {
            writeDetail(db, t, l);
            if (isGoods(l))
                moveStock(db, l, -l.sl, l.lb, QString());
        }

        // A receivable is written only for an accepted shortfall. A refusal from addDebt becomes
        // the checkout's result.
        if (!receivable.isZero()) {
            Ledger::Debt debt;
            // Both dates of the debt are the consumption date rq, not the computer's date.
            debt.kdrq = t.rq;
            debt.dh = t.dh;
            debt.rq = t.rq;
            debt.hybm = t.hybm;
            debt.hymc = t.hymc;
            debt.qk = receivable;
            debt.jsr = t.jsr;
            debt.bz = CustomerDebtNote;  // whatever the sign: the amount says who owes whom
            if (const PostResult r = Ledger::addDebt(db, Ledger::Book::Receivables, debt); !r.ok())
                return r;
        }

        // The member's totals change from their stored values in SQL. Example: bcjf 12.50, due
        // 100.00, card 60.00 give zjf +12.50, zxf +100.00 and ye -60.00. If findMember finds no
        // card or two cards, no member row is changed.
        if (const auto member = TicketPricing::findMember(db, t.hybm))
            db.exec(Sql(QStringLiteral("update kh set zjf = zjf + ?, zxf = zxf + ?, ye = ye - ?"),
                        {totals.bcjf, p.due, p.card})
                        .add(QStringLiteral("where id = ?"), {member->id}));

        // After this every line of the ticket is Saved, which is the only state unaudit puts back
        // into stock.
        settleLineStates(db, t);
        return PostResult::done();
    });
    // A refused or failed posting comes back with next and receivable left at their defaults.
    if (!posted.ok())
        return posted;
    posted.receivable = receivable;
    posted.next = nextAfter(db, t);
    return posted;
}

Posted checkout(const Ticket &t, const Payment &p) { return checkout(DM1().ADOC1, t, p); }

Posted hold(Db &db, const Ticket &t)
{
    Posted posted;
    posted.result = Posting::run(db, [&](Db &db) {
        if (const PostResult v = checkHeader(db, t); !v.ok())
            return v;
        const QList<Line> lines = TicketPricing::lines(db, t.dh);
        if (lines.isEmpty())
            return noLines();
        // A held ticket posts nothing to stock, member or receivables, which is why unaudit only
        // accepts settled tickets.
        writeHeader(db, t, {Held, sumOf(lines), {}, {}, {}});
        settleLineStates(db, t);
        return PostResult::done();
    });
    if (posted.ok())
        posted.next = nextAfter(db, t);
    return posted;
}

Posted hold(const Ticket &t) { return hold(DM1().ADOC1, t); }

PostResult discardUnsaved(Db &db, const QString &dh)
{
    // Lines added since the screen opened are deleted, and lines marked Removed go back to Saved;
    // together this undoes TicketPricing::addLine and removeLine for this number only.
    return Posting::run(db, [&](Db &db) {
        db.exec(Sql(QStringLiteral("delete from xsglc where dh = ? and bj = ?"),
                    {dh, TicketPricing::Unsaved}));
        db.exec(Sql(QStringLiteral("update xsglc set bj = ? where dh = ? and bj = ?"),
                    {TicketPricing::Saved, dh, TicketPricing::Removed}));
        return PostResult::done();
    });
}

PostResult discardUnsaved(const QString &dh) { return discardUnsaved(DM1().ADOC1, dh); }

// ---- the ticket list -------------------------------------------------------------------------

namespace {

// Used both before the question is asked and again inside unaudit's transaction.
PostResult checkSettled(Db &db, const QString &dh)
{
    const QString state = storedState(db, dh);
    if (state.isEmpty())
        return ticketMissing();
    // Any stored state other than Settled, as long as it is not empty, counts as already held.
    if (state != Settled)
        return refusal(Reason::AlreadyHeld, QStringLiteral("本单据已经反审！"), Kind::Warning);
    return PostResult::done();
}

}  // namespace

PostResult checkUnaudit(Db &db, const QString &dh)
{
    return Posting::check(db, [&](Db &db) { return checkSettled(db, dh); });
}

PostResult checkUnaudit(const QString &dh) { return checkUnaudit(DM1().ADOC1, dh); }

PostResult unaudit(Db &db, const QString &dh)
{
    return Posting::run(db, [&](Db &db) {
        // The stored state decides, not what the list showed: a second 反审 from a stale grid
        // must not give the money back twice.
        if (const PostResult v = checkSettled(db, dh); !v.ok())
            return v;
        qint64 headerId = 0;
        QString hybm;
        QString hymc;
        Decimal bcjf;
        Decimal kfk;
        Decimal yse;
        {
            // checkSettled has just found this header in the same transaction, so the row exists;
            // the first row by id is the one storedState read.
            Statement header(db, Sql(QStringLiteral("select id, hybm, hymc, bcjf, kfk, yse"))
                                     .add(QStringLiteral("from xsglz where dh = ?"), {dh})
                                     .add(QStringLiteral("order by id limit 1")));
            header.next();
            headerId = header.integer(0);
            hybm = header.text(1);
            hymc = header.text(2);
            bcjf = Decimal::fromRaw(header.integer(3));
            kfk = Decimal::fromRaw(header.integer(4));
            yse = Decimal::fromRaw(header.integer(5));
        }

        // The member is looked up by both card number and name, taking the first by id, so two
        // cards with one number do not block the reversal the way they block findMember.
        const QVariant memberId = db.scalar(
            Sql(QStringLiteral("select id from kh where bm = ? and mc = ? order by id limit 1"),
                {hybm, hymc}));
        if (!memberId.isValid())
            return refusal(Reason::MemberGone, QStringLiteral("会员资料不存在，不可反审！"),
                           Kind::Warning);
        // Reverses checkout's member update from the payment stored on the header. Example: kfk
        // 60.00, yse 100.00, bcjf 12.50 give ye +60.00, zxf -100.00 and zjf -12.50.
        db.exec(Sql(QStringLiteral("update kh set ye = ye + ?, zxf = zxf - ?, zjf = zjf - ?"),
                    {kfk, yse, bcjf})
                    .add(QStringLiteral("where id = ?"), {memberId.toLongLong()}));

        const QString unknown = QStringLiteral("未知");
        // Only Saved goods lines go back to stock; lines() has already left out the Removed ones.
        for (const Line &l : TicketPricing::lines(db, dh))
            if (l.bj == TicketPricing::Saved && isGoods(l))
                moveStock(db, l, l.sl, unknown, unknown);

        // All details and receivables with this number are deleted. The header is then matched by
        // the id read above and gets its payment columns zeroed.
        db.exec(Sql(QStringLiteral("delete from xsfx where dh = ?"), {dh}));
        db.exec(Sql(QStringLiteral("delete from ysfx where dh = ?"), {dh}));
        db.exec(Sql(QStringLiteral("update xsglz set shbj = ?, kfk = 0, xjfk = 0, yse = 0"), {Held})
                    .add(QStringLiteral("where id = ?"), {headerId}));
        return PostResult::done();
    });
}

PostResult unaudit(const QString &dh) { return unaudit(DM1().ADOC1, dh); }

PostResult deleteTicket(Db &db, const QString &dh)
{
    // Read before the transaction, because the claim below changes it.
    const bool claimedHere = db.holds(dh);
    const PostResult result = Posting::run(db, [&](Db &db) {
        // Claiming the number inside the posting keeps other counters from opening the ticket
        // while it is deleted. A number held by another counter is refused as InUse.
        if (!db.claim(dh))
            return refusal(Reason::InUse, TicketInUse, Kind::Warning);
        if (!headerExists(db, dh))
            return ticketMissing();
        // Every row with this number goes from each table, with the header last.
        for (const char *table : {"xsglc", "xsfx", "ysfx", "xsglz"})
            db.exec(Sql(QStringLiteral("delete from %1 where dh = ?").arg(QLatin1String(table)),
                        {dh}));
        return PostResult::done();
    });
    // The hold taken for the deletion only; a ticket screen of this program keeps its own.
    if (!claimedHere)
        db.release(dh);
    return result;
}

PostResult deleteTicket(const QString &dh) { return deleteTicket(DM1().ADOC1, dh); }

}  // namespace TicketPosting
