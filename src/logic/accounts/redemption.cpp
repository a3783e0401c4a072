/*
 * Records members exchanging points for gifts in duihuan and keeps kh.zjf and zp stock in step.
 * checked validates an entry and works out the points from the stored gift. add and modify write
 * the row and then call apply, which lowers the member's points and the gift's stock. unaudit
 * reverses both from the values stored in the row, through the same movePoints and moveGift. Each
 * public call does its reads and writes through the Db that Posting passes to its lambda.
 */
#include "logic/accounts/redemption.h"

#include "data/NumberText.h"

namespace Redemptions {
namespace {

using Messages::Kind;

// The duihuan columns that unaudit needs to reverse a redemption, together with shbj for the state
// checks.
struct Stored {
    QString shbj;
    QString hybm;
    QString txm;
    QString ppgg;
    QString dw;
    Decimal sl;
    Decimal jfjs;
    Decimal bcjf;
};

std::optional<Stored> storedRow(Db &db, qint64 id)
{
    // The numeric columns hold raw scaled integers, which Decimal::fromRaw turns back into values.
    Statement st(db, Sql(QStringLiteral("select shbj, hybm, txm, ppgg, dw, sl, jfjs, bcjf"))
                         .add(QStringLiteral("from duihuan where id = ?"), {id}));
    if (!st.next())
        return std::nullopt;
    return Stored{st.text(0),
                  st.text(1),
                  st.text(2),
                  st.text(3),
                  st.text(4),
                  Decimal::fromRaw(st.integer(5)),
                  Decimal::fromRaw(st.integer(6)),
                  Decimal::fromRaw(st.integer(7))};
}

PostResult rowMissing()
{
    return PostResult::refused(RowMissing, QStringLiteral("该兑换记录已不存在！"), Kind::Warning);
}

PostResult alreadyUnapplied()
{
    return PostResult::refused(AlreadyUnapplied, QStringLiteral("数据已经反审！"), Kind::Warning);
}

// Moves the gift's stock by delta at its stock price. A gift that is not there is written again
// with delta as its stock, the given points per unit and price and value 0.
void moveGift(Db &db, const QString &txm, const QString &ppgg, const QString &dw, Decimal delta,
              Decimal jfjs)
{
    // For an existing gift, stock moves from its stored sl and je is recomputed at the stored
    // price. For example, sl 10, delta -3 and jg 2.50 give sl 7 and je 17.50.
    if (const std::optional<Gift> g = findGift(db, txm, ppgg, dw)) {
        const Decimal sl = g->sl + delta;
        db.exec(Sql(QStringLiteral("update zp set sl = sl + ?, je = ? where id = ?"),
                    {delta, (g->jg * sl).round2(), g->id}));
        return;
    }
    // No matching gift row, so one is inserted with delta as its stock, even when delta is
    // negative.
    db.exec(Sql(QStringLiteral("insert into zp (txm, ppgg, dw, sl, jg, je, jfjs)"))
                .add(QStringLiteral("values (?, ?, ?, ?, 0, 0, ?)"), {txm, ppgg, dw, delta, jfjs}));
}

void movePoints(Db &db, qint64 memberId, Decimal delta)
{
    // Points change from the stored zjf rather than from a value read earlier.
    db.exec(Sql(QStringLiteral("update kh set zjf = zjf + ? where id = ?"), {delta, memberId}));
}

// member and taken are only meaningful when result is ok; refusals return them partly filled.
struct Checked {
    PostResult result;
    std::optional<Member> member;
    Taken taken;
};

Checked checked(Db &db, const Entry &e)
{
    Checked c;
    // Returns the partly filled c, so each refusal ends checked at once and the first failing
    // check decides.
    auto refuse = [&](Reason reason, const QString &message, const QString &field) {
        c.result = PostResult::refused(reason, message, Kind::Info, field);
        return c;
    };
    const std::optional<Decimal> quantity = quantityOf(e.quantity);
    if (!quantity)
        return refuse(NotANumber, NumberText::notANumberMessage(QStringLiteral("兑换数量")),
                      QStringLiteral("sl"));
    c.taken.sl = *quantity;
    // The gift as stored now decides the points per unit; the dialog's only when it is gone.
    const std::optional<Gift> gift = findGift(db, e.txm.trimmed(), e.ppgg.trimmed(), e.dw.trimmed());
    // For example, a stored jfjs of 15 against a dialog showing 10, with quantity 2, gives bcjf
    // 30.
    c.taken.jfjs = gift ? gift->jfjs : e.jfjs.round2();
    c.taken.bcjf = pointsFor(c.taken.jfjs, c.taken.sl);

    c.member = findMember(db, e.hybm);
    // A member with a blank name counts as none, as does a card number shared by two kh rows.
    if (!c.member || c.member->mc.trimmed().isEmpty())
        return refuse(NoMember, QStringLiteral("会员不可为空！"), QStringLiteral("hybm"));
    // Points equal to the stored balance pass. For example, zjf 25 against bcjf 30 is refused.
    if (c.taken.bcjf > c.member->zjf)
        return refuse(NotEnoughPoints, QStringLiteral("积分不够，不可兑换！"),
                      QStringLiteral("hybm"));
    if (e.jsr.trimmed().isEmpty())
        return refuse(NoEmployee, QStringLiteral("经办人不可为空！"), QStringLiteral("jsr"));
    if (e.ppgg.trimmed().isEmpty())
        return refuse(NoGift, QStringLiteral("品名规格型号不可为空！"), QStringLiteral("ppgg"));
    // A zero quantity gives bcjf 0, which passes the points check, so it is caught here.
    if (c.taken.sl.isZero())
        return refuse(ZeroQuantity, QStringLiteral("数量不可为0！"), QStringLiteral("sl"));
    return c;
}

// Applies a checked entry: points off the member, the gift out of stock.
void apply(Db &db, const Entry &e, const Checked &c)
{
    // Only called with a Checked whose result is ok, so member is set.
    movePoints(db, c.member->id, -c.taken.bcjf);
    moveGift(db, e.txm.trimmed(), e.ppgg.trimmed(), e.dw.trimmed(), -c.taken.sl, c.taken.jfjs);
}

}  // namespace

std::optional<Member> findMember(Db &db, const QString &bm)
{
    // limit 2 is enough to tell one match from several.
    Statement st(db, Sql(QStringLiteral("select id, bm, mc, zjf from kh where bm = ?"), {bm})
                         .add(QStringLiteral("order by id limit 2")));
    if (!st.next())
        return std::nullopt;
    Member m{st.integer(0), st.text(1), st.text(2), Decimal::fromRaw(st.integer(3))};
    // A second row means the card number is ambiguous, and then no member is returned.
    if (st.next())
        return std::nullopt;
    return m;
}

namespace {
// The column order must match the select in both gift lookups.
Gift giftOf(Statement &st)
{
    return Gift{st.integer(0),
                st.text(1),
                st.text(2),
                st.text(3),
                Decimal::fromRaw(st.integer(4)),
                Decimal::fromRaw(st.integer(5)),
                Decimal::fromRaw(st.integer(6))};
}
}  // namespace

std::optional<Gift> findGiftByCode(Db &db, const QString &txm)
{
    Statement st(db, Sql(QStringLiteral("select id, txm, ppgg, dw, sl, jg, jfjs from zp"))
                         .add(QStringLiteral("where txm = ? order by id limit 2"), {txm}));
    if (!st.next())
        return std::nullopt;
    const Gift g = giftOf(st);
    if (st.next())
        return std::nullopt;
    return g;
}

// Several rows with the same code, name and unit are allowed; stock moves on the one with the
// lowest id.
std::optional<Gift> findGift(Db &db, const QString &txm, const QString &ppgg, const QString &dw)
{
    Statement st(db, Sql(QStringLiteral("select id, txm, ppgg, dw, sl, jg, jfjs from zp"))
                         .add(QStringLiteral("where txm = ? and ppgg = ? and dw = ?"),
                              {txm, ppgg, dw})
                         .add(QStringLiteral("order by id limit 1")));
    if (!st.next())
        return std::nullopt;
    return giftOf(st);
}

Decimal pointsFor(Decimal jfjs, Decimal quantity)
{
    // The quantity already has two decimals; only the product is rounded to two here.
    return (jfjs * quantity).round2();
}

std::optional<Decimal> quantityOf(const QString &typed)
{
    // The text is rounded to two decimals before reading, and the value is rounded again after it.
    const std::optional<Decimal> value =
        NumberText::read(NumberText::rounded(NumberText::normalized(typed).trimmed(), 2));
    if (!value)
        return std::nullopt;
    return value->round2();
}

PostResult check(Db &db, const Entry &entry)
{
    // Runs the same checked as add and modify, so the dialog's check and the save refuse the same
    // entries.
    return Posting::check(db, [&](Db &d) { return checked(d, entry).result; });
}

PostResult add(Db &db, const Entry &entry)
{
    return Posting::run(db, [&](Db &d) {
        const Checked c = checked(d, entry);
        if (!c.result.ok())
            return c.result;
        // Saved as applied at once, with the member's bm and mc taken from kh rather than from the
        // dialog.
        d.exec(Sql(QStringLiteral("insert into duihuan (shbj, rq, txm, ppgg, dw, sl, jfjs, bcjf,"))
                   .add(QStringLiteral("hybm, hymc, jsr, bz) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {AuditState::Applied, entry.rq, entry.txm.trimmed(), entry.ppgg.trimmed(),
                         entry.dw.trimmed(), c.taken.sl, c.taken.jfjs, c.taken.bcjf, c.member->bm,
                         c.member->mc, entry.jsr.trimmed(), entry.bz.trimmed()}));
        // Taken before apply, because moveGift may insert a zp row and change the last insert id.
        const qint64 id = d.lastInsertId();
        apply(d, entry, c);
        return PostResult::done(id);
    });
}

PostResult modify(Db &db, qint64 id, const Entry &entry)
{
    return Posting::run(db, [&](Db &d) {
        const std::optional<Stored> row = storedRow(d, id);
        if (!row)
            return rowMissing();
        // An applied row has already taken its points and stock; applying it again would take them
        // twice.
        if (row->shbj == AuditState::Applied)
            return PostResult::refused(AlreadyApplied,
                                       QStringLiteral("审核数据不可修改，请先反审！"),
                                       Kind::Warning);
        const Checked c = checked(d, entry);
        if (!c.result.ok())
            return c.result;
        // The row is un-audited here, so its earlier effect was already reversed and only the new
        // entry is applied.
        d.exec(Sql(QStringLiteral("update duihuan set shbj = ?, rq = ?, txm = ?, ppgg = ?, dw = ?,"),
                   {AuditState::Applied, entry.rq, entry.txm.trimmed(), entry.ppgg.trimmed(),
                    entry.dw.trimmed()})
                   .add(QStringLiteral("sl = ?, jfjs = ?, bcjf = ?, hybm = ?, hymc = ?, jsr = ?,"),
                        {c.taken.sl, c.taken.jfjs, c.taken.bcjf, c.member->bm, c.member->mc,
                         entry.jsr.trimmed()})
                   .add(QStringLiteral("bz = ? where id = ?"), {entry.bz.trimmed(), id}));
        apply(d, entry, c);
        return PostResult::done(id);
    });
}

PostResult checkUnaudit(Db &db, qint64 id)
{
    return Posting::check(db, [&](Db &d) {
        const std::optional<Stored> row = storedRow(d, id);
        if (!row)
            return rowMissing();
        // The same state test unaudit repeats inside its own transaction.
        if (row->shbj != AuditState::Applied)
            return alreadyUnapplied();
        return PostResult::done(id);
    });
}

PostResult unaudit(Db &db, qint64 id)
{
    return Posting::run(db, [&](Db &d) {
        const std::optional<Stored> row = storedRow(d, id);
        if (!row)
            return rowMissing();
        // Tested again inside the transaction, so a second un-audit of the same row cannot refund
        // twice.
        if (row->shbj != AuditState::Applied)
            return alreadyUnapplied();
        // The member is found by the row's stored card number, not by anything in the dialog.
        const std::optional<Member> member = findMember(d, row->hybm);
        if (!member)
            return PostResult::refused(MemberGone, QStringLiteral("会员资料不存在，不可反审！"),
                                       Kind::Warning);
        // Refunds the stored bcjf and returns the stored quantity through moveGift with a positive
        // delta.
        movePoints(d, member->id, row->bcjf);
        moveGift(d, row->txm, row->ppgg, row->dw, row->sl, row->jfjs);
        d.exec(Sql(QStringLiteral("update duihuan set shbj = ? where id = ?"),
                   {AuditState::Unapplied, id}));
        return PostResult::done(id);
    });
}

PostResult remove(Db &db, qint64 id)
{
    return Posting::run(db, [&](Db &d) {
        // Deletes the row only; points and stock stay as they are whatever its state.
        d.exec(Sql(QStringLiteral("delete from duihuan where id = ?"), {id}));
        return PostResult::done(id);
    });
}

}  // namespace Redemptions
