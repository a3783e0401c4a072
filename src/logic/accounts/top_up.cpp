/*
 * Records money put on or taken off a member's card in czfx and keeps kh.ye in step. checked
 * validates an entry in a fixed order and resolves the member. add and modify write the row as
 * applied and raise the balance by the amount. unaudit lowers the balance by the stored amount,
 * and remove deletes the row alone.
 */
#include "logic/accounts/top_up.h"

#include "data/NumberText.h"

namespace TopUps {
namespace {

using Messages::Kind;

// Also used to build the not-a-number message for the amount.
const QString AmountCaption = QStringLiteral("本次充款");

struct Stored {
    QString shbj;
    QString hybm;
    Decimal je;
};

std::optional<Stored> storedRow(Db &db, qint64 id)
{
    // je is stored as a raw scaled integer.
    Statement st(db, Sql(QStringLiteral("select shbj, hybm, je from czfx where id = ?"), {id}));
    if (!st.next())
        return std::nullopt;
    return Stored{st.text(0), st.text(1), Decimal::fromRaw(st.integer(2))};
}

PostResult rowMissing()
{
    return PostResult::refused(RowMissing, QStringLiteral("该充款记录已不存在！"), Kind::Warning);
}

void raiseBalance(Db &db, qint64 memberId, Decimal amount)
{
    // A negative amount lowers the balance, since ye moves by the signed amount.
    db.exec(Sql(QStringLiteral("update kh set ye = ye + ? where id = ?"), {amount, memberId}));
}

// The checks and, when they pass, the member the entry names and its amount.
struct Checked {
    PostResult result;
    Member member;
    Decimal amount;
};

// Checks in order: amount, member, password, zero amount, employee. The first failure returns with
// c partly filled.
Checked checked(Db &db, const Entry &e)
{
    Checked c;
    const std::optional<Decimal> amount = amountOf(e.amount);
    if (!amount) {
        c.result = PostResult::refused(NotANumber, NumberText::notANumberMessage(AmountCaption),
                                       Kind::Info, QStringLiteral("je"));
        return c;
    }
    c.amount = *amount;
    const std::optional<Member> member = findMember(db, e.hybm);
    if (!member || member->mc.trimmed().isEmpty()) {
        c.result = PostResult::refused(NoMember, QStringLiteral("会员不可为空！"), Kind::Info,
                                       QStringLiteral("hybm"));
        return c;
    }
    c.member = *member;
    // Compared exactly as typed, with no trimming, against the stored mm.
    if (member->mm != e.password) {
        c.result = PostResult::refused(WrongPassword, QStringLiteral("卡密码不正确，请重新录入！"),
                                       Kind::Info, QStringLiteral("mm"));
        return c;
    }
    // A lone "-" normalizes to "0", so it is refused here as ZeroAmount rather than as NotANumber.
    if (c.amount.isZero()) {
        c.result = PostResult::refused(ZeroAmount, QStringLiteral("本次充款不可为零！"),
                                       Kind::Info, QStringLiteral("je"));
        return c;
    }
    if (e.jsr.trimmed().isEmpty()) {
        c.result = PostResult::refused(NoEmployee, QStringLiteral("经办人不可为空！"),
                                       Kind::Info, QStringLiteral("jsr"));
        return c;
    }
    return c;
}

}  // namespace

std::optional<Member> findMember(Db &db, const QString &bm)
{
    Statement st(db, Sql(QStringLiteral("select id, bm, mc, mm, ye from kh where bm = ?"), {bm})
                         .add(QStringLiteral("order by id limit 2")));
    if (!st.next())
        return std::nullopt;
    Member m{st.integer(0), st.text(1), st.text(2), st.text(3), Decimal::fromRaw(st.integer(4))};
    if (st.next())
        return std::nullopt;  // two cards with one number name nobody for sure
    return m;
}

QString normalizedAmount(const QString &typed)
{
    const QString text = NumberText::normalized(typed).trimmed();
    if (text == QStringLiteral("-"))
        return QStringLiteral("0");
    return NumberText::rounded(text, 2);
}

std::optional<Decimal> amountOf(const QString &typed)
{
    // Reads the same normalized text that is saved, so the checked value and the stored one agree.
    const std::optional<Decimal> value = NumberText::read(normalizedAmount(typed));
    if (!value)
        return std::nullopt;
    return value->round2();
}

PostResult check(Db &db, const Entry &entry)
{
    return Posting::check(db, [&](Db &d) { return checked(d, entry).result; });
}

PostResult add(Db &db, const Entry &entry)
{
    return Posting::run(db, [&](Db &d) {
        const Checked c = checked(d, entry);
        if (!c.result.ok())
            return c.result;
        // The name saved comes from kh, not from the dialog.
        d.exec(Sql(QStringLiteral("insert into czfx (shbj, rq, hybm, hymc, je, jsr, bz)"))
                   .add(QStringLiteral("values (?, ?, ?, ?, ?, ?, ?)"),
                        {AuditState::Applied, entry.rq, c.member.bm, c.member.mc, c.amount,
                         entry.jsr.trimmed(), entry.bz.trimmed()}));
        // The id is read before raiseBalance runs another statement.
        const qint64 id = d.lastInsertId();
        raiseBalance(d, c.member.id, c.amount);
        return PostResult::done(id);
    });
}

PostResult modify(Db &db, qint64 id, const Entry &entry)
{
    return Posting::run(db, [&](Db &d) {
        const std::optional<Stored> row = storedRow(d, id);
        if (!row)
            return rowMissing();
        // Applied already: writing it again would count its amount twice.
        if (row->shbj == AuditState::Applied)
            return PostResult::refused(AlreadyApplied,
                                       QStringLiteral("审核数据不可修改，请先反审！"),
                                       Kind::Warning);
        const Checked c = checked(d, entry);
        if (!c.result.ok())
            return c.result;
        d.exec(Sql(QStringLiteral("update czfx set shbj = ?, rq = ?, hybm = ?, hymc = ?, je = ?,"),
                   {AuditState::Applied, entry.rq, c.member.bm, c.member.mc, c.amount})
                   .add(QStringLiteral("jsr = ?, bz = ? where id = ?"),
                        {entry.jsr.trimmed(), entry.bz.trimmed(), id}));
        // Raises the balance of the member now named; unaudit has already taken the row's earlier
        // amount off.
        raiseBalance(d, c.member.id, c.amount);
        return PostResult::done(id);
    });
}

PostResult checkUnaudit(Db &db, qint64 id)
{
    return Posting::check(db, [&](Db &d) {
        const std::optional<Stored> row = storedRow(d, id);
        if (!row)
            return rowMissing();
        if (row->shbj != AuditState::Applied)
            return PostResult::refused(AlreadyUnapplied, QStringLiteral("数据已经反审！"),
                                       Kind::Warning);
        return PostResult::done(id);
    });
}

PostResult unaudit(Db &db, qint64 id)
{
    return Posting::run(db, [&](Db &d) {
        const std::optional<Stored> row = storedRow(d, id);
        if (!row)
            return rowMissing();
        // A second list showing the row as audited must not take the amount off twice.
        if (row->shbj != AuditState::Applied)
            return PostResult::refused(AlreadyUnapplied, QStringLiteral("数据已经反审！"),
                                       Kind::Warning);
        // When no single member has the card number, the balance is left unchanged but the row
        // still becomes un-audited.
        if (const std::optional<Member> member = findMember(d, row->hybm))
            raiseBalance(d, member->id, Decimal() - row->je);
        d.exec(Sql(QStringLiteral("update czfx set shbj = ? where id = ?"),
                   {AuditState::Unapplied, id}));
        return PostResult::done(id);
    });
}

PostResult remove(Db &db, qint64 id)
{
    return Posting::run(db, [&](Db &d) {
        // The balance is left untouched whether the row was applied or not.
        d.exec(Sql(QStringLiteral("delete from czfx where id = ?"), {id}));
        return PostResult::done(id);
    });
}

}  // namespace TopUps
