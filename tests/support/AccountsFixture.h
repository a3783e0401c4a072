/*
 * Sets up a test database with two members, one of them marked unusable, and three gifts, and
 * gives tests builders for top-up and redemption entries. It also gives readers for balances,
 * points and gift stock. Amounts are read back through Decimal::fromRaw from the raw scaled
 * integers the columns hold. snapshot lists every row of the four tables, so a test can compare
 * them before and after a posting.
 */
#pragma once
// A shop with members and gifts, for top-ups and points redemption.
#include "support/TestDb.h"
#include "logic/accounts/redemption.h"
#include "logic/accounts/top_up.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

#ifndef YKT_DECIMAL_PRINTERS
#define YKT_DECIMAL_PRINTERS
// The guard keeps this printer from being defined twice when another header defines it under the
// same macro. Failed expectations then show amounts in their plain() form.
inline void PrintTo(const Decimal &d, std::ostream *os) { *os << d.plain().toStdString(); }
#endif

inline Decimal amount(const char *text) { return *Decimal::parse(QString::fromLatin1(text)); }

class Accounts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 8001 has password 123, a balance of 50 and 120 points. 8002 has no password and no
        // balance, and is marked 不可用.
        Clock::fix(QDateTime(QDate(2024, 3, 5), QTime(14, 0)));
        addMember("8001", "123", u"李娟", "50", "120");
        addMember("8002", "", u"王芳", "0", "50");
        db().exec(Sql("update kh set ztbj='不可用' where bm='8002'"));
        addGift("Z01", u"毛巾", u"条", "10", "2.5", "50");
        addGift("Z02", u"雨伞", u"把", "5", "20", "100");
        addGift("Z03", u"梳子", u"把", "8", "1.25", "10");
    }

    Db &db() { return t.db(); }

    void addMember(const char *bm, const char *mm, const char16_t *mc, const char *ye,
                   const char *zjf)
    {
        db().exec(Sql("insert into kh (bm, mm, mc, dj, ye, zjf) values (?,?,?,'金卡',?,?)",
                      {bm, mm, mc, amount(ye), amount(zjf)}));
    }
    void setPoints(const char *bm, const char *zjf)
    {
        db().exec(Sql("update kh set zjf = ? where bm = ?", {amount(zjf), bm}));
    }
    void addGift(const char *txm, const char16_t *ppgg, const char16_t *dw, const char *sl,
                 const char *jg, const char *jfjs)
    {
        // The stock value je is sl × jg rounded to two places; for example, 8 × 1.25 = 10.
        const Decimal s = amount(sl), p = amount(jg);
        db().exec(Sql("insert into zp (txm, ppgg, dw, sl, jg, je, jfjs) values (?,?,?,?,?,?,?)",
                      {txm, ppgg, dw, s, p, (s * p).round2(), amount(jfjs)}));
    }

    static TopUps::Entry topUp(const QString &amountText, const QString &bm = "8001",
                               const QString &password = "123")
    {
        // The last field carries both quote characters, so stored text is checked with them in it.
        return {"2024-03-05", bm, password, amountText, QStringLiteral("王敏"),
                QStringLiteral("现金 'O\"Neil'")};
    }
    Redemptions::Entry redemption(const char *txm, const QString &quantity,
                                  const QString &bm = "8001")
    {
        Redemptions::Entry e;
        e.rq = "2024-03-05";
        e.hybm = bm;
        e.jsr = QStringLiteral("王敏");
        e.txm = QString::fromLatin1(txm);
        // An unknown code leaves name, unit and points basis unset, so the entry reaches the
        // posting with only its code and quantity.
        if (const auto g = Redemptions::findGiftByCode(db(), e.txm)) {
            e.ppgg = g->ppgg;
            e.dw = g->dw;
            e.jfjs = g->jfjs;
        }
        e.quantity = quantity;
        return e;
    }

    Decimal dec(const QString &sql, std::initializer_list<Bind> values = {})
    {
        // The column holds a raw scaled integer, which is turned back into a Decimal without
        // parsing.
        return Decimal::fromRaw(db().scalar(Sql(sql, values)).toLongLong());
    }
    QString text(const QString &sql, std::initializer_list<Bind> values = {})
    {
        return db().scalar(Sql(sql, values)).toString();
    }
    int count(const QString &sql, std::initializer_list<Bind> values = {})
    {
        return db().scalar(Sql(sql, values)).toInt();
    }
    Decimal balance(const char *bm = "8001") { return dec("select ye from kh where bm=?", {bm}); }
    Decimal points(const char *bm = "8001") { return dec("select zjf from kh where bm=?", {bm}); }
    Decimal giftStock(const char *txm) { return dec("select sl from zp where txm=?", {txm}); }
    Decimal giftValue(const char *txm) { return dec("select je from zp where txm=?", {txm}); }

    // Every row of the tables these postings touch, as text.
    QStringList snapshot()
    {
        // The four tables are listed as text, so equal snapshots mean a refused posting left
        // nothing behind.
        return tableRows(db(), {"czfx", "duihuan", "kh", "zp"});
    }

    TestDb t;
};
