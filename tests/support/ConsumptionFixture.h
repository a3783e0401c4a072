/*
 * Sets up a test database with member 8001 at a discount of 0.85, one service and two goods. ring
 * adds priced lines under a day number through TicketPricing. ticket and pay build the records
 * that TicketPosting takes for that same number. The readers turn the stored raw scaled integers
 * back into Decimals. snapshot gives the before-and-after comparison.
 */
#pragma once
// A shop with members, goods and services, and tickets rung up the way the ticket screen does
// it: lines added under a day number, then held or settled.
#include "support/TestDb.h"

#include "logic/consumption/ticket_numbering.h"
#include "logic/consumption/ticket_posting.h"
#include "logic/consumption/ticket_pricing.h"

#include <QStringList>
#include <gtest/gtest.h>

inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const Decimal &d, std::ostream *os) { *os << d.plain().toStdString(); }

inline Decimal money(const char *text) { return *Decimal::parse(QString::fromLatin1(text)); }

class Shop : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::fix(QDateTime(QDate(2024, 3, 5), QTime(14, 0)));
        // Member 8001 has a discount of 0.85, a balance of 100, 10 points and 500 in zxf.
        addMember("8001", "123", u"李娟", u"金卡", "0.85", "100", "10", "500");
        // Services (no stock) and goods, discounted or not.
        addGoods(u"服务类", "S01", u"烫发", u"次", "100", "20", "0", "0.1", u"打折");
        addGoods(u"洗护用品", "G01", u"护发素", u"瓶", "72.25", "40", "10", "0.2", u"不打折");
        // G02's stock value comes from 6.125 × 4 = 24.5.
        addGoods(u"洗护用品", "G02", u"发膜", u"盒", "12.35", "6.125", "4", "1", u"打折");
    }

    Db &db() { return t.db(); }

    void addMember(const char *bm, const char *mm, const char16_t *mc, const char16_t *dj,
                   const char *zk, const char *ye, const char *zjf, const char *zxf)
    {
        db().exec(Sql("insert into kh (bm, mm, mc, dj, zk, ye, zjf, zxf) values (?,?,?,?,?,?,?,?)",
                      {bm, mm, mc, dj, money(zk), money(ye), money(zjf), money(zxf)}));
    }

    void addGoods(const char16_t *lb, const char *txm, const char16_t *ppgg, const char16_t *dw,
                  const char *xj, const char *kcjg, const char *kcsl, const char *jfjs,
                  const char16_t *ztbj)
    {
        const Decimal cost = money(kcjg), stock = money(kcsl);
        // kcje is cost times stock rounded to two places. The statement is built in two parts
        // joined by add.
        db().exec(Sql("insert into sp (lb, txm, ppgg, dw, xj, kcjg, kcsl, kcje, jfjs, ztbj)")
                      .add("values (?,?,?,?,?,?,?,?,?,?)",
                           {lb, txm, ppgg, dw, money(xj), cost, stock, (cost * stock).round2(),
                            money(jfjs), ztbj}));
    }

    // Adds one line per code to the ticket, priced for the member as the screen would.
    void ring(const QString &dh, const QString &bm, const QStringList &codes)
    {
        // ASSERT in this helper returns only from the helper. A missing member or goods stops the
        // lines that follow, while the calling test carries on and is marked failed.
        const auto member = TicketPricing::findMember(db(), bm);
        ASSERT_TRUE(member);
        for (const QString &code : codes) {
            const auto goods = TicketPricing::findGoods(db(), code);
            ASSERT_TRUE(goods) << code.toStdString();
            // Each line is priced with the member's discount zk and card level dj; a refused line
            // fails the assertion.
            ASSERT_TRUE(TicketPricing::addLine(db(), dh, *goods, member->zk, member->dj).ok());
        }
    }

    TicketPosting::Ticket ticket(const QString &dh, const QString &bm = "8001",
                                 TicketPosting::TicketMode mode = TicketPosting::TicketMode::New)
    {
        TicketPosting::Ticket tk;
        tk.mode = mode;
        tk.dh = dh;
        tk.rq = "2024-03-04";
        tk.jsr = QStringLiteral("王敏");
        tk.hybm = bm;
        // An unknown member code leaves hymc empty. The lookup runs twice, once to test and once
        // to read the name.
        tk.hymc = TicketPricing::findMember(db(), bm) ? TicketPricing::findMember(db(), bm)->mc
                                                       : QString();
        // The remark carries both quote characters, so stored text is checked with them in it.
        tk.bz = QStringLiteral("老顾客 'O\"Neil'");
        tk.zhidan = QStringLiteral("系统管理员");
        return tk;
    }

    static TicketPosting::Payment pay(const char *due, const char *card, const char *cash,
                                      bool accepted = false)
    {
        // The amounts are due, card and cash, in that order; accepted defaults to false.
        return {money(due), money(card), money(cash), accepted};
    }

    Decimal dec(const QString &sql, std::initializer_list<Bind> values = {})
    {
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

    Decimal stockOf(const char *txm) { return dec("select kcsl from sp where txm=?", {txm}); }
    Decimal stockValueOf(const char *txm) { return dec("select kcje from sp where txm=?", {txm}); }
    Decimal memberColumn(const char *column, const char *bm = "8001")
    {
        // The column name goes into the SQL text because only values can be bound, so callers pass
        // fixed column names.
        return dec(QStringLiteral("select %1 from kh where bm=?").arg(QLatin1String(column)), {bm});
    }

    // Every row of the tables a posting touches, as text: equal before and after means that
    // nothing of it remains.
    QStringList snapshot()
    {
        return tableRows(db(), {"xsglz", "xsglc", "xsfx", "ysfx", "sp", "kh"});
    }

    TestDb t;
};
