// The stock rules every posting shares, and the purchase lines, stock changes, zeroing,
// conversion and restock that post through them.
#include "support/TestDb.h"

#include "logic/stock/inventory.h"
#include "logic/stock/stock_documents.h"
#include "logic/stock/stock_ledger.h"

#include <gtest/gtest.h>

using StockLedger::Stock;
using StockDocuments::Kind;

namespace {

// Parses without a check, so each literal must be a valid decimal.
Decimal d(const char *text) { return *Decimal::parse(QString::fromLatin1(text)); }
// Builds a Stock from kcsl, kcje and kcjg in that order, as every case table writes them.
Stock st(const char *kcsl, const char *kcje, const char *kcjg) { return {d(kcsl), d(kcje), d(kcjg)}; }

// Renders a stock as kcsl / kcje @ kcjg for failure messages.
std::string show(const Stock &s)
{
    return (s.kcsl.plain() + " / " + s.kcje.plain() + " @ " + s.kcjg.plain()).toStdString();
}

// A purchase line of sl units worth je at price jg, posted onto before; after is the expected
// result.
struct PurchaseCase {
    const char *what;
    Stock before;
    const char *sl, *je, *jg;
    Stock after;
};

// A change of delta units posted onto before at unchanged cost.
struct MoveCase {
    const char *what;
    Stock before;
    const char *delta;
    Stock after;
};

}  // namespace

TEST(StockRules, PurchaseAtMovingAverage)
{
    // Worked values: 10 at 5.00 plus 10 for 60 gives 20 worth 110, cost 110 / 20 = 5.5; 15 worth
    // 55 gives 3.666… kept as 3.67; free goods onto a valueless stock take the old cost, 5 × 5 =
    // 25; a return onto −2 / −8 gives −13 / −3 = 4.33.
    const PurchaseCase cases[] = {
        {"buying 10 at 6.00 onto 10 at 5.00", st("10", "50", "5"), "10", "60", "6", st("20", "110", "5.5")},
        {"a return onto empty stock", st("0", "0", "5"), "-2", "-8", "4", st("-2", "-8", "4")},
        {"free goods onto stock without value", st("3", "0", "5"), "2", "0", "0", st("5", "25", "5")},
        {"down to exactly 0 keeps the cost", st("5", "30", "6"), "-5", "-35", "7", st("0", "0", "6")},
        {"restock 5 at 3.00 onto 10 at 40.00", st("10", "40", "4"), "5", "15", "3", st("15", "55", "3.67")},
        {"the quotient rounds half away from zero", st("0", "0", "0"), "8", "10.04", "1.255", st("8", "10.04", "1.26")},
        // Across zero: the plain average would give -4.00, -2.00 and 10.00.
        {"buying onto stock below zero that stays below", st("-5", "-10", "2"), "3", "18", "6", st("-2", "-12", "6")},
        {"a return that leaves a negative value", st("2", "10", "5"), "-1", "-12", "12", st("1", "5", "5")},
        {"buying onto stock below zero that turns positive", st("-2", "-8", "4"), "3", "18", "6", st("1", "6", "6")},
        {"buying back to exactly 0 from below", st("-3", "-6", "2"), "3", "18", "6", st("0", "0", "6")},
        {"a return onto stock below zero keeps the average", st("-2", "-8", "4"), "-1", "-5", "5", st("-3", "-13", "4.33")},
    };
    // Each case compares quantity, value and cost together and prints both stocks on failure.
    for (const PurchaseCase &c : cases) {
        const Stock got = StockLedger::purchased(c.before, d(c.sl), d(c.je), d(c.jg));
        EXPECT_EQ(got, c.after) << c.what << ": got " << show(got) << ", want " << show(c.after);
    }
}

TEST(StockRules, MoveAtUnchangedCost)
{
    // Cost stays and value is recomputed as new quantity × cost rather than adjusted: 6 × 2 = 12
    // although the value had drifted to 9, and −1.5 × 0.333 = −0.4995 comes out as −0.5.
    const MoveCase cases[] = {
        {"a change of -3", st("20", "110", "5.5"), "-3", st("17", "93.5", "5.5")},
        {"a drifted value is corrected", st("5", "9", "2"), "1", st("6", "12", "2")},
        {"taking that change back", st("6", "12", "2"), "-1", st("5", "10", "2")},
        {"below zero", st("2", "10", "5"), "-5", st("-3", "-15", "5")},
        {"two boxes out of ten", st("10", "240", "24"), "-2", st("8", "192", "24")},
        {"half a fen rounds away from zero", st("1", "0.33", "0.333"), "-2.5", st("-1.5", "-0.5", "0.333")},
    };
    for (const MoveCase &c : cases) {
        const Stock got = StockLedger::moved(c.before, d(c.delta));
        EXPECT_EQ(got, c.after) << c.what << ": got " << show(got) << ", want " << show(c.after);
    }
}

class StockPosting : public ::testing::Test {
protected:
    // Fixes the clock before each test, so anything reading the current time sees the day the test
    // lines carry.
    void SetUp() override { Clock::fix(QDateTime(QDate(2024, 3, 5), QTime(10, 0))); }

    Db &db() { return t.db(); }

    // Inserts a goods row with ztbj 打折 and the given stock, returning its id; jj defaults to 0 and
    // lb to 洗护用品.
    qint64 goods(const char *txm, const char16_t *ppgg, const char16_t *dw, const char *kcsl,
                 const char *kcje, const char *kcjg, const char *jj = "0",
                 const char16_t *lb = u"洗护用品")
    {
        db().exec(Sql("insert into sp (lb, txm, ppgg, dw, kcsl, kcje, kcjg, jj, ztbj)")
                      .add("values (?,?,?,?,?,?,?,?,?)",
                           {lb, txm, ppgg, dw, d(kcsl), d(kcje), d(kcjg), d(jj), u"打折"}));
        return db().lastInsertId();
    }
    Stock stock(qint64 id) { return StockLedger::stockOf(db(), id); }
    QString text(const QString &sql, std::initializer_list<Bind> values = {})
    {
        return db().scalar(Sql(sql, values)).toString();
    }

    // Every test line shares day, party, employee and category, so only goods, price and quantity
    // vary.
    static StockDocuments::Line line(const char *txm, const char16_t *ppgg, const char16_t *dw,
                                     const char *jg, const char *sl)
    {
        StockDocuments::Line l;
        l.rq = "2024-03-05";
        l.party = QStringLiteral("美发用品公司");
        l.jsr = QStringLiteral("王敏");
        l.lb = QStringLiteral("洗护用品");
        l.txm = txm;
        l.ppgg = QString::fromUtf16(ppgg);
        l.dw = QString::fromUtf16(dw);
        l.jg = d(jg);
        l.sl = d(sl);
        // je is jg × sl rounded to two places, e.g. 6 × 10 = 60.
        l.je = (l.jg * l.sl).round2();
        return l;
    }

    TestDb t;
};

TEST_F(StockPosting, PurchaseTakenBackThenCorrected)
{
    const qint64 g = goods("G01", u"护发素", u"瓶", "10", "50", "5");
    // 10 at 6.00 onto 10 worth 50 gives the moving-average 20 / 110 / 5.5.
    PostResult v = StockDocuments::add(db(), Kind::Purchase, line("G01", u"护发素", u"瓶", "6", "10"));
    const qint64 id = v.id;
    ASSERT_TRUE(v.ok()) << v.message.toStdString();
    EXPECT_EQ(stock(g), st("20", "110", "5.5"));
    EXPECT_EQ(text("select shbj from cgfx where id=?", {id}), AuditState::Applied);

    // Saving it again (a stale dialog) would count it twice.
    {
        // The transaction is never committed; apply refuses an audited line with the message
        // asking to unaudit first.
        Transaction tx(db());
        EXPECT_EQ(StockDocuments::apply(db(), Kind::Purchase, id).message,
                  QStringLiteral("审核数据不可修改，请先反审！"));
    }
    // Taking the line back restores the stock exactly.
    ASSERT_TRUE(StockDocuments::unaudit(db(), Kind::Purchase, id).ok());
    EXPECT_EQ(stock(g), st("10", "50", "5"));
    EXPECT_EQ(text("select shbj from cgfx where id=?", {id}), AuditState::Unapplied);
    // A second unaudit is a warning, not an error, and leaves stock alone.
    const PostResult again = StockDocuments::unaudit(db(), Kind::Purchase, id);
    EXPECT_EQ(again.message, QStringLiteral("数据已经反审！"));
    EXPECT_EQ(again.kind, Messages::Kind::Warning);
    EXPECT_EQ(stock(g), st("10", "50", "5"));

    // Corrected to 5 at 8.00 and saved: stock reflects only the new values.
    db().exec(Sql("update cgfx set sl=?, jg=?, je=? where id=?", {d("5"), d("8"), d("40"), id}));
    {
        // This time the posting is committed, so it persists past the scope.
        Transaction tx(db());
        ASSERT_TRUE(StockDocuments::apply(db(), Kind::Purchase, id).ok());
        tx.commit();
    }
    // 10 / 50 plus 5 for 40 gives 15 / 90, cost 6.
    EXPECT_EQ(stock(g), st("15", "90", "6"));
    EXPECT_EQ(text("select shbj from cgfx where id=?", {id}), AuditState::Applied);
}

TEST_F(StockPosting, MissingGoodsAreWrittenAgain)
{
    // A purchase of goods not in the catalogue writes them with the line's price as cost.
    PostResult v = StockDocuments::add(db(), Kind::Purchase, line("N01", u"新品", u"支", "3.33", "2"));
    const qint64 p = v.id;
    ASSERT_TRUE(v.ok());
    // Values are stored as raw integers scaled by 10^4: 2 units, 6.66 and cost 3.33 read 20000,
    // 66600, 33300.
    EXPECT_EQ(text("select lb || '|' || kcsl || '|' || kcje || '|' || kcjg from sp where txm='N01'"),
              QString::fromUtf16(u"洗护用品|20000|66600|33300"));

    // Taking it back after the goods were deleted: written again, flagged and categorised 未知.
    db().exec(Sql("delete from sp where txm='N01'"));
    // Unauditing takes the 2 units off a row written anew, leaving −2 and −6.66 at the line's
    // cost.
    ASSERT_TRUE(StockDocuments::unaudit(db(), Kind::Purchase, p).ok());
    EXPECT_EQ(text("select lb || '|' || ztbj || '|' || kcsl || '|' || kcje || '|' || kcjg from sp where txm='N01'"),
              QString::fromUtf16(u"未知|未知|-20000|-66600|33300"));

    // A stock change taken back keeps its category.
    v = StockDocuments::add(db(), Kind::Change, line("N02", u"旧品", u"个", "2", "-3"));
    const qint64 c = v.id;
    ASSERT_TRUE(v.ok());
    db().exec(Sql("delete from sp where txm='N02'"));
    // Taking back a change of −3 at 2 adds 3 units worth 6; the rewritten row keeps 洗护用品 while
    // ztbj is 未知.
    ASSERT_TRUE(StockDocuments::unaudit(db(), Kind::Change, c).ok());
    EXPECT_EQ(text("select lb || '|' || ztbj || '|' || kcsl || '|' || kcje from sp where txm='N02'"),
              QString::fromUtf16(u"洗护用品|未知|30000|60000"));
}

TEST_F(StockPosting, StockChangeBelowZeroAtUnchangedCost)
{
    const qint64 g = goods("G01", u"护发素", u"瓶", "2", "11", "5.5");
    // −3 from 2 at 5.5 leaves −1 worth −5.5, cost unchanged.
    PostResult v = StockDocuments::add(db(), Kind::Change, line("G01", u"护发素", u"瓶", "5.5", "-3"));
    const qint64 id = v.id;
    ASSERT_TRUE(v.ok());
    EXPECT_EQ(stock(g), st("-1", "-5.5", "5.5"));
    // The stored change amount is −3 × 5.5 = −16.5, compared in raw form.
    EXPECT_EQ(text("select je from rkfx where id=?", {id}).toLongLong(), d("-16.5").raw());
    ASSERT_TRUE(StockDocuments::unaudit(db(), Kind::Change, id).ok());
    EXPECT_EQ(stock(g), st("2", "11", "5.5"));
}

TEST_F(StockPosting, FailureMidwayLeavesStockAsItWas)
{
    // jj 3 is the price restock posts at, as the restock test shows.
    const qint64 g = goods("G01", u"护发素", u"瓶", "10", "50", "5", "3");
    const qint64 box = goods("G02", u"护发素", u"箱", "10", "240", "24");
    PostResult v = StockDocuments::add(db(), Kind::Purchase, line("G01", u"护发素", u"瓶", "6", "10"));
    const qint64 id = v.id;
    ASSERT_TRUE(v.ok());
    const Stock before = stock(g), boxBefore = stock(box);

    // Each action fails at its last step, after stock was already written.
    failWrites(db(), "no_state", "before update of shbj on cgfx", "disk full");
    // The error text set up just above comes back as the message, and shbj still reads Applied.
    const PostResult u = StockDocuments::unaudit(db(), Kind::Purchase, id);
    EXPECT_TRUE(u.isDatabaseError());
    EXPECT_EQ(u.message, QStringLiteral("disk full"));
    EXPECT_EQ(text("select shbj from cgfx where id=?", {id}), AuditState::Applied);

    failWrites(db(), "no_new_sp", "before insert on sp", "disk full");
    // The target G09 does not exist, so converting needs a new sp row, the write made to fail
    // here.
    Inventory::Conversion c{box, QStringLiteral("箱"), {"G09", QStringLiteral("护发素"), QStringLiteral("支")}, d("12"), d("2")};
    EXPECT_TRUE(Inventory::convert(db(), c).isDatabaseError());

    failWrites(db(), "no_sp", "before update on sp", "disk full");
    // Restock and zeroing both update existing sp rows, so both fail on that update.
    Inventory::Restock r{g, QStringLiteral("美发用品公司"), QStringLiteral("系统管理员"), "2024-03-05", d("5")};
    EXPECT_TRUE(Inventory::restock(db(), r).isDatabaseError());
    EXPECT_TRUE(Inventory::zero(db(), {g, box}).isDatabaseError());

    // Neither goods row changed, and no cgfx line from the failed restock remains.
    EXPECT_EQ(stock(g), before);
    EXPECT_EQ(stock(box), boxBefore);
    EXPECT_EQ(text("select count(*) from cgfx"), "1");
}

TEST_F(StockPosting, ZeroingTouchesExactlyTheRowsGiven)
{
    const qint64 a = goods("A", u"甲", u"瓶", "3", "15", "5");
    const qint64 b = goods("B", u"乙", u"瓶", "-2", "-8", "4");
    const qint64 c = goods("C", u"丙", u"瓶", "7", "14", "2");
    // Zeroing sets quantity and value to 0 but keeps kcjg, also for negative stock; the row not
    // listed is untouched.
    ASSERT_TRUE(Inventory::zero(db(), {a, b}).ok());
    EXPECT_EQ(stock(a), st("0", "0", "5"));
    EXPECT_EQ(stock(b), st("0", "0", "4"));
    EXPECT_EQ(stock(c), st("7", "14", "2"));
}

TEST_F(StockPosting, ConversionKeepsEachSidesCost)
{
    const qint64 box = goods("G01", u"护发素", u"箱", "10", "240", "24");
    const qint64 piece = goods("G01", u"护发素", u"支", "5", "10", "2");
    // Factor 12 × quantity 2 gives 24 target units for 2 source units.
    Inventory::Conversion c{box, QStringLiteral("箱"), {"G01", QStringLiteral("护发素"), QStringLiteral("支")}, d("12"), d("2")};
    EXPECT_EQ(Inventory::total(c), d("24"));
    PostResult converted = Inventory::convert(db(), c);
    ASSERT_TRUE(converted.ok());
    qint64 target = converted.id;
    // An existing row with the same txm, ppgg and target dw is reused.
    EXPECT_EQ(target, piece);
    // Each side moves at its own cost: the box loses 2 × 24 = 48 of value, and the pieces gain 24
    // units, 29 × 2 = 58.
    EXPECT_EQ(stock(box), st("8", "192", "24"));
    EXPECT_EQ(stock(piece), st("29", "58", "2"));

    // A target that does not exist yet: category 未知, the total as stock, no cost, no value.
    c.target = {"G01", QStringLiteral("护发素"), QStringLiteral("盒")};
    converted = Inventory::convert(db(), c);
    ASSERT_TRUE(converted.ok());
    target = converted.id;
    EXPECT_EQ(text("select lb from sp where id=?", {target}), QStringLiteral("未知"));
    EXPECT_EQ(stock(target), st("24", "0", "0"));

    // Refusals, in order.
    struct Refusal {
        Inventory::Conversion c;
        const char16_t *message;
        const char *focus;
    } refusals[] = {
        {{box, "箱", {"X", " ", "支"}, d("12"), d("2")}, u"换算商品不可为空！", "target"},
        {{box, "箱 ", {"G01", "护发素", " 箱"}, d("12"), d("2")}, u"计量单位相同，不可转换！", "target"},
        {{box, "箱", {"G01", "护发素", "支"}, d("0"), d("2")}, u"换算基数不可为0！", "factor"},
        {{box, "箱", {"G01", "护发素", "支"}, d("12"), d("0")}, u"换算数量不可为0！", "quantity"},
    };
    // Every refusal must leave the source stock as it was.
    const Stock boxNow = stock(box);
    for (const Refusal &r : refusals) {
        // check takes no database and names the field to focus; convert refuses with the same
        // message. Blank names count as empty, units compare after trimming spaces, and zero
        // factor or quantity is refused.
        const PostResult checked = Inventory::check(r.c);
        EXPECT_EQ(checked.message, QString::fromUtf16(r.message));
        EXPECT_EQ(checked.field, QString::fromLatin1(r.focus));
        EXPECT_EQ(Inventory::convert(db(), r.c).message, QString::fromUtf16(r.message));
    }
    EXPECT_EQ(stock(box), boxNow);
}

TEST_F(StockPosting, RestockIsAnAuditedPurchaseLine)
{
    const qint64 g = goods("G01", u"护发素", u"瓶", "10", "40", "4", "3");
    // The surrounding spaces are trimmed before the supplier is stored.
    Inventory::Restock r{g, QStringLiteral(" 美发用品公司 "), QStringLiteral("系统管理员"), "2024-03-05", d("5")};
    ASSERT_TRUE(Inventory::restock(db(), r).ok());
    // 5 more at jj 3 gives 15 worth 55, cost 3.67, the same case as the moving-average table.
    EXPECT_EQ(stock(g), st("15", "55", "3.67"));
    // The line is stored audited with jg 3, sl 5 and je 15 in raw form, unit and category from the
    // goods row, and bz 补货.
    EXPECT_EQ(text("select shbj || '|' || rq || '|' || ghs || '|' || jsr || '|' || lb || '|' || txm || '|' || dw"
                   " || '|' || jg || '|' || sl || '|' || je || '|' || bz from cgfx"),
              QString::fromUtf16(u"已审核|2024-03-05|美发用品公司|系统管理员|洗护用品|G01|瓶|30000|50000|150000|补货"));
    // It can be taken back from the purchase list like any line.
    const qint64 id = db().scalar(Sql("select id from cgfx")).toLongLong();
    ASSERT_TRUE(StockDocuments::unaudit(db(), Kind::Purchase, id).ok());
    // Unauditing restores the stock, cost 4 included.
    EXPECT_EQ(stock(g), st("10", "40", "4"));

    // A supplier of only spaces is refused.
    r.ghs = "  ";
    EXPECT_EQ(Inventory::restock(db(), r).message, QStringLiteral("厂商不可为空！"));
    r.ghs = "A";
    // So is a zero quantity.
    r.quantity = Decimal();
    EXPECT_EQ(Inventory::restock(db(), r).message, QStringLiteral("补货数量不可为0！"));
    // Neither refusal wrote a line; the only one left is the unaudited restock.
    EXPECT_EQ(db().scalar(Sql("select count(*) from cgfx")).toLongLong(), 1);
}
