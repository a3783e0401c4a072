// The purchase and stock change screens and the inventory, driven through their real widgets:
// a delivery entered line after line, take-back and correction from the list, and what an
// operator without the price, zeroing or purchasing rights can and cannot do.
#include "support/MasterTestSupport.h"
#include "support/TestDb.h"

#include "data/Messages.h"
#include "logic/stock/stock_ledger.h"
#include "screens/master/GoodsCategoryTree.h"
#include "data/Session.h"
#include "screens/stock/Ucgfx1.h"
#include "screens/stock/Ukcfx1.h"
#include "screens/stock/Urkfx1.h"
#include "screens/stock/Utjcg1.h"
#include "screens/stock/Utjrk1.h"
#include "screens/stock/Uxgkcfx2.h"
#include "screens/stock/Uxgkcfx3.h"
#include "widgets/Udc1.h"
#include "widgets/UPreview1.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Parses a literal into a Decimal and dereferences the result without a check, so only valid
// number literals are passed here.
Decimal d(const char *text) { return *Decimal::parse(QString::fromLatin1(text)); }

// Inserts one goods row straight into sp and returns its id. jj defaults to 0 for tests that never
// read a purchase price. The three stock figures are stored as given, so kcje is not derived from
// kcsl and kcjg.
qint64 addGoods(const char16_t *lb, const char *txm, const char16_t *ppgg, const char16_t *dw,
                const char *kcsl, const char *kcje, const char *kcjg, const char *jj = "0")
{
    DM1().ADOC1.exec(Sql("insert into sp (lb, txm, ppgg, dw, kcsl, kcje, kcjg, jj) values (?,?,?,?,?,?,?,?)",
                         {lb, txm, ppgg, dw, d(kcsl), d(kcje), d(kcjg), d(jj)}));
    return DM1().ADOC1.lastInsertId();
}

QString stockText(qint64 id)
{
    const StockLedger::Stock s = StockLedger::stockOf(DM1().ADOC1, id);
    return s.kcsl.plain() + "/" + s.kcje.plain() + "@" + s.kcjg.plain();
}

// Runs a query for a single value and returns it as text. The tests join several columns with ||
// so that one comparison covers a whole row.
QString text(const QString &sql, std::initializer_list<Bind> values = {})
{
    return DM1().ADOC1.scalar(Sql(sql, values)).toString();
}

// An operator holding these rights is logged in.
void logIn(const QString &name, const QStringList &rights)
{
    // The rights go in as a set, so a duplicate name counts once.
    session().begin(name, QSet<QString>(rights.cbegin(), rights.cend()));
}

// Focuses the field and selects its text before the key clicks, so the typed value replaces what
// was there and arrives as key events, the way an operator's typing does.
void type(QLineEdit *e, const QString &t)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, t);
}

// Each test gets its own TestDb, a fixed clock so the dates the screens write do not depend on the
// day of the run, and a recorder that captures each message shown and supplies the answers to
// questions.
class StockScreens : public ::testing::Test {
protected:
    void SetUp() override { Clock::fix(QDateTime(QDate(2024, 3, 5), QTime(10, 0))); }
    TestDb t;
    Messages::Recorder rec;
};

}  // namespace

// G01 starts with 10 in stock worth 50 at cost 5 and a purchase price of 6; G02 has no stock, a
// cost of 5 and a purchase price of 4.
TEST_F(StockScreens, DeliveryEnteredLineAfterLineInOneDialog)
{
    const qint64 g1 = addGoods(u"洗护用品", "G01", u"护发素", u"瓶", "10", "50", "5", "6");
    const qint64 g2 = addGoods(u"洗护用品", "G02", u"发膜", u"盒", "0", "0", "5", "4");
    Fcgfx1 list;
    list.show();
    Ftjcg1 dialog(EditDialog::Mode::Add, &list);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新增采购入库"));
    // The list totals are recomputed after each saved line; the checks on the sl and je totals at
    // the end rely on this.
    QObject::connect(&dialog, &StockLineDialog::saved, &list, [&] { list.recomputeSums(); });
    dialog.show();

    // The checks, in order, each with its field.
    struct Step {
        std::function<void()> fill;
        const char16_t *message;
        // A pointer to member, resolved on the dialog inside the loop, names the field that should
        // hold focus after the refusal.
        QLineEdit *StockLineDialog::*focus;
    } steps[] = {
        {[] {}, u"厂商不可为空！", &StockLineDialog::Edit1},
        {[&] { dialog.Edit1->setText(QStringLiteral("美发用品公司")); }, u"经办人不可为空！", &StockLineDialog::Edit2},
        {[&] { dialog.Edit2->setText(QStringLiteral("王敏")); }, u"商品不可为空！", &StockLineDialog::Edit4},
        {[&] { type(dialog.Edit4, "G01"); type(dialog.Edit8, "-"); }, u"数量不可为0！", &StockLineDialog::Edit8},
    };
    // The steps build on each other: each fill adds one field to what earlier steps entered, so
    // every save fails on the next missing field in order. Clearing the recorder first makes
    // rec.last this save's message.
    for (const Step &s : steps) {
        rec.clear();
        s.fill();
        dialog.save();
        EXPECT_EQ(rec.last(), QString::fromUtf16(s.message));
        EXPECT_EQ(dialog.focusWidget(), dialog.*s.focus) << rec.last().toStdString();
    }
    // None of the four refused saves wrote a purchase row.
    EXPECT_EQ(rowsIn("cgfx"), 0);

    // The code filled name, unit and the purchase price; a lone "-" is amount 0.
    EXPECT_EQ(dialog.Edit5->text(), QStringLiteral("护发素"));
    EXPECT_EQ(dialog.Edit6->text(), QStringLiteral("瓶"));
    // 6.00 comes from the goods' purchase price jj, shown with two decimals.
    EXPECT_EQ(dialog.Edit7->text(), QStringLiteral("6.00"));
    EXPECT_EQ(dialog.Edit9->text(), QStringLiteral("0"));
    type(dialog.Edit8, "10");
    // The amount is quantity times price: 10 × 6.00 = 60.00, recalculated as the quantity is
    // typed.
    EXPECT_EQ(dialog.Edit9->text(), QStringLiteral("60.00"));
    rec.clear();
    dialog.save();
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.last().toStdString();
    // Saving posts the line into stock at once: 10+10 = 20 in stock, 50+60 = 110 in value, and the
    // cost becomes 110/20 = 5.5.
    EXPECT_EQ(stockText(g1), QStringLiteral("20/110@5.5"));

    // Open for the next line: supplier, employee and date stay, the goods go.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("美发用品公司"));
    EXPECT_EQ(dialog.Edit2->text(), QStringLiteral("王敏"));
    EXPECT_TRUE(dialog.Edit4->text().isEmpty());
    EXPECT_TRUE(dialog.Edit5->text().isEmpty());
    EXPECT_EQ(dialog.Edit8->text(), QStringLiteral("0"));

    // A price typed with three decimals is saved with two, and so is its amount.
    type(dialog.Edit4, "G02");
    // 3.333 is kept as 3.33, so the amount is 2 × 3.33 = 6.66 and not 6.666.
    type(dialog.Edit7, "3.333");
    type(dialog.Edit8, "2");
    dialog.save();
    // Prices, quantities and amounts are stored as integers scaled by 10000, so 3.33 reads as
    // 33300 and 2 reads as 20000. The category is copied from the goods, and the line is saved
    // audited.
    EXPECT_EQ(text("select jg || '|' || sl || '|' || je || '|' || lb || '|' || shbj from cgfx where txm='G02'"),
              QString::fromUtf16(u"33300|20000|66600|洗护用品|已审核"));
    // An empty stock takes on the new line's figures: 2 worth 6.66, at a cost of 6.66/2 = 3.33.
    EXPECT_EQ(stockText(g2), QStringLiteral("2/6.66@3.33"));
    EXPECT_EQ(list.dataset().recordCount(), 2);
    // The totals cover both lines: 10+2 = 12 and 60+6.66 = 66.66.
    EXPECT_EQ(list.totalText("sl"), QStringLiteral("12"));
    EXPECT_EQ(list.totalText("je"), QStringLiteral("66.66"));
}

TEST_F(StockScreens, TakenBackFromTheListThenCorrected)
{
    const qint64 g = addGoods(u"洗护用品", "G01", u"护发素", u"瓶", "10", "50", "5");
    DM1().ADOC1.exec(Sql("insert into cgfx (shbj, rq, ghs, jsr, lb, txm, ppgg, dw, jg, sl, je) "
                         "values ('已审核', '2024-03-05', 'A', 'B', '洗护用品', 'G01', '护发素', '瓶', ?, ?, ?)",
                         {d("6"), d("10"), d("60")}));
    DM1().ADOC1.exec(Sql("update sp set kcsl=?, kcje=?, kcjg=? where id=?", {d("20"), d("110"), d("5.5"), g}));
    Fcgfx1 list;
    list.show();
    ASSERT_EQ(list.dataset().recordCount(), 1);

    // An audited row cannot be opened for change; the screen refuses with a message instead of
    // opening the dialog.
    list.run(ListScreen::Command::Modify);
    EXPECT_EQ(rec.last(), QStringLiteral("审核数据不可修改，请先反审！"));

    // With Cancel as the answer to the confirmation, the take-back does nothing and stock stays at
    // 20/110.
    rec.answer(Messages::Answer::Cancel);
    list.unauditCurrent();
    EXPECT_EQ(rec.last(), QStringLiteral("确定要反审么？"));
    EXPECT_EQ(stockText(g), QStringLiteral("20/110@5.5"));

    // This take-back is carried out and removes the line from stock: 20−10 = 10, 110−60 = 50, and
    // the cost becomes 50/10 = 5.
    list.unauditCurrent();
    EXPECT_EQ(stockText(g), QStringLiteral("10/50@5"));
    EXPECT_EQ(list.dataset().text("shbj"), QStringLiteral("未审核"));
    rec.clear();
    // Taking back a row that is already unaudited only shows that one message.
    list.unauditCurrent();
    EXPECT_EQ(rec.texts(), QStringList{QStringLiteral("数据已经反审！")});

    // Corrected to 5 at 8.00: the stock holds only the new values.
    withModal<Ftjcg1>([](Ftjcg1 &dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("修改采购入库"));
        EXPECT_EQ(dlg.Edit5->text(), QStringLiteral("护发素"));  // not looked up again
        type(dlg.Edit7, "8");
        type(dlg.Edit8, "5");
        dlg.save();
    }, [&] { list.run(ListScreen::Command::Modify); });
    EXPECT_EQ(stockText(g), QStringLiteral("15/90@6"));
    EXPECT_EQ(list.dataset().text("shbj"), QStringLiteral("已审核"));
    // The list's amount total now shows the corrected line, 5 × 8 = 40.
    EXPECT_EQ(list.totalText("je"), QStringLiteral("40"));
}

TEST_F(StockScreens, StockChangeAtTheGoodsCost)
{
    // The cost of 5.5 and the purchase price of 9 differ, so the dialog's price field shows which
    // one it uses.
    const qint64 g = addGoods(u"洗护用品", "G01", u"护发素", u"瓶", "20", "110", "5.5", "9");
    // Adds the reason that the dialog's Edit1 is given below.
    DM1().ADOC1.exec(Sql("insert into rklx (lx) values ('损耗')"));
    Frkfx1 list;
    list.show();
    Ftjrk1 dialog(EditDialog::Mode::Add, &list);
    dialog.show();
    // The price of a stock change cannot be typed.
    EXPECT_TRUE(dialog.Edit7->isReadOnly());
    dialog.save();
    EXPECT_EQ(rec.last(), QStringLiteral("异动原因不可为空！"));
    dialog.Edit1->setText(QStringLiteral("损耗"));
    dialog.Edit2->setText(QStringLiteral("王敏"));
    type(dialog.Edit4, "G01");
    EXPECT_EQ(dialog.Edit7->text(), QStringLiteral("5.50"));  // the stock cost, not the purchase price
    type(dialog.Edit8, "-3");
    // −3 × 5.50 = −16.50; a negative quantity takes stock out.
    EXPECT_EQ(dialog.Edit9->text(), QStringLiteral("-16.50"));
    rec.clear();
    dialog.save();
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.last().toStdString();
    // 20−3 = 17 and 110−16.5 = 93.5. Taking stock out at its own cost leaves the cost at 5.5.
    EXPECT_EQ(stockText(g), QStringLiteral("17/93.5@5.5"));
    // The values are stored scaled by 10000, so 5.5 reads as 55000 and −16.5 as −165000; the
    // change is saved audited.
    EXPECT_EQ(text("select lx || '|' || jg || '|' || je || '|' || shbj from rkfx"),
              QString::fromUtf16(u"损耗|55000|-165000|已审核"));
}

TEST_F(StockScreens, InventoryWithoutRightsHidesPricesAndRefuses)
{
    addGoods(u"洗护用品", "G01", u"护发素", u"瓶", "10", "50", "5");
    // G02 has negative stock, −2 worth −8, so the quantity total must net it off.
    addGoods(u"染发", "G02", u"染膏", u"支", "-2", "-8", "4");
    DM1().ADOC1.exec(Sql("insert into lb (lb) values ('染发')"));
    // The operator holds only 消费管理 and none of the price, zeroing or purchasing rights.
    logIn(QStringLiteral("收银员"), {QStringLiteral("消费管理")});
    Fkcfx1 list;
    list.show();
    EXPECT_EQ(list.dataset().recordCount(), 2);
    EXPECT_FALSE(list.grid()->isColumnShown("kcjg"));
    EXPECT_FALSE(list.grid()->isColumnShown("kcje"));
    // The quantity stays visible and totals 10 + (−2) = 8; the hidden amount column totals to
    // empty text.
    EXPECT_EQ(list.totalText("kcsl"), QStringLiteral("8"));
    EXPECT_EQ(list.totalText("kcje"), QString());
    // Exported without them either.
    for (const Udc1::ExportColumn &c : Udc1::columnsOf(list.grid())) {
        if (c.title == QStringLiteral("库存单价") || c.title == QStringLiteral("库存金额")) {
            EXPECT_FALSE(c.visible) << c.title.toStdString();
        }
    }
    // Nor after choosing a category.
    list.TreeView1->choose(list.TreeView1->categoryItem(QStringLiteral("染发")));
    EXPECT_EQ(list.dataset().recordCount(), 1);
    EXPECT_EQ(list.totalText("kcje"), QString());

    // Printing with prices is refused while prices are hidden; printing without them opens the
    // preview as a modal dialog.
    list.printWithPrices();
    EXPECT_EQ(rec.last(), QStringLiteral("库存价格未显示，不可打印！"));
    bool previewed = false;
    withModal<FdyPreview1>([&](FdyPreview1 &) { previewed = true; }, [&] { list.printWithoutPrices(); });
    EXPECT_TRUE(previewed);

    list.zeroShown();
    EXPECT_EQ(rec.last(), QStringLiteral("你无权归零库存！"));
    // The sum comes back as a raw scaled integer, so it is compared with the raw form of 8: the
    // refused zeroing left the quantities as they were.
    EXPECT_EQ(text("select sum(kcsl) from sp").toLongLong(), d("8").raw());
    // Converting and restocking need the purchasing right.
    EXPECT_FALSE(list.button(ListScreen::Command::Add)->isEnabled());
    EXPECT_FALSE(list.button(ListScreen::Command::Modify)->isEnabled());
}

TEST_F(StockScreens, InventoryZeroesConvertsAndRestocks)
{
    // Two rows share code G01 in different units, boxes at 24 and pieces at 2. With G02, the stock
    // value totals 240+10+14 = 264.
    const qint64 a = addGoods(u"洗护用品", "G01", u"护发素", u"箱", "10", "240", "24", "3");
    const qint64 b = addGoods(u"洗护用品", "G01", u"护发素", u"支", "5", "10", "2");
    const qint64 c = addGoods(u"染发", "G02", u"染膏", u"支", "7", "14", "2");
    DM1().ADOC1.exec(Sql("insert into lb (lb) values ('洗护用品')"));
    DM1().ADOC1.exec(Sql("insert into lb (lb) values ('染发')"));
    addSupplier(QStringLiteral("美发用品公司"));
    // This operator holds all three rights, so prices show and adding and changing are enabled.
    logIn(QStringLiteral("店长"), {QStringLiteral("采购管理"), QStringLiteral("库存归零"),
                                  QStringLiteral("显示库存价格")});
    Fkcfx1 list;
    list.show();
    EXPECT_TRUE(list.grid()->isColumnShown("kcje"));
    EXPECT_EQ(list.totalText("kcje"), QStringLiteral("264"));

    // Two boxes into pieces, twelve each.
    list.dataset().setCurrentRow(0);
    withModal<Fxgkcfx2>([](Fxgkcfx2 &dlg) {
        EXPECT_EQ(dlg.Edit3->text(), QStringLiteral("箱"));
        dlg.Edit7->setText(QStringLiteral("箱"));
        dlg.Edit6->setText(QStringLiteral("护发素"));
        dlg.Edit5->setText(QStringLiteral("G01"));  // typed: looks up, two units -> nothing
        EXPECT_TRUE(dlg.Edit6->text().isEmpty());
        // Picking from a list sets the code, name and unit one by one. The target is first given
        // the same unit as the source.
        dlg.writePicked("Edit5", "G01");
        dlg.setSao("xuan");
        dlg.writePicked("Edit6", QStringLiteral("护发素"));
        dlg.writePicked("Edit7", QStringLiteral("箱"));
        type(dlg.Edit8, "12");
        type(dlg.Edit9, "2");
        // 12 pieces per box times 2 boxes gives 24.00.
        EXPECT_EQ(dlg.Edit10->text(), QStringLiteral("24.00"));
        // The first press is refused because source and target are both 箱; the second, with 支 as
        // the target, converts.
        QTest::mouseClick(dlg.mainButton(), Qt::LeftButton);
        dlg.writePicked("Edit7", QStringLiteral("支"));
        QTest::mouseClick(dlg.mainButton(), Qt::LeftButton);
    }, [&] { list.run(ListScreen::Command::Add); });
    EXPECT_TRUE(rec.texts().contains(QStringLiteral("计量单位相同，不可转换！")));
    // 2 boxes leave at their cost of 24: 10−2 = 8 and 240−48 = 192, with the cost unchanged.
    EXPECT_EQ(stockText(a), QStringLiteral("8/192@24"));
    // The same 48 arrives as 24 pieces: 5+24 = 29 and 10+48 = 58, so the cost is 58/29 = 2.
    EXPECT_EQ(stockText(b), QStringLiteral("29/58@2"));
    ASSERT_EQ(list.dataset().recordCount(), 1);  // the list shows the target
    EXPECT_EQ(list.dataset().text("dw"), QStringLiteral("支"));

    // Restock the boxes at their purchase price 3.00.
    list.TreeView1->choose(list.TreeView1->categoryItem(QStringLiteral("洗护用品")));
    list.dataset().setCurrentRow(0);
    withModal<Fxgkcfx3>([](Fxgkcfx3 &dlg) {
        EXPECT_EQ(dlg.Edit3->text(), QStringLiteral("8 箱"));
        dlg.writePicked("ghs", QStringLiteral("美发用品公司"));
        type(dlg.Edit4, "5");
        // Return in the quantity field commits the restock and closes nothing else.
        QTest::keyClick(dlg.Edit4, Qt::Key_Return);
    }, [&] { list.run(ListScreen::Command::Modify); });
    // 5 boxes at the purchase price of 3.00 add 15: 8+5 = 13 and 192+15 = 207, and 207/13 =
    // 15.923… is kept as 15.92.
    EXPECT_EQ(stockText(a), QStringLiteral("13/207@15.92")) << rec.texts().join("; ").toStdString();
    // The restock is written as a purchase row under the logged-in operator's name, with je 15
    // scaled by 10000.
    EXPECT_EQ(text("select jsr || '|' || bz || '|' || je from cgfx"), QString::fromUtf16(u"店长|补货|150000"));
    // The list stays on the restocked row.
    EXPECT_EQ(list.dataset().integer("id"), a);

    // Zeroing after choosing a category zeroes that category only; costs stay.
    rec.answer(Messages::Answer::Ok);
    // Ok answers the confirmation. The box row keeps its cost of 15.92 and the piece row its cost
    // of 2, while G02 keeps 7/14@2.
    list.zeroShown();
    EXPECT_EQ(stockText(a), QStringLiteral("0/0@15.92"));
    EXPECT_EQ(stockText(b), QStringLiteral("0/0@2"));
    EXPECT_EQ(stockText(c), QStringLiteral("7/14@2"));
    EXPECT_EQ(list.totalText("kcsl"), QStringLiteral("0"));
}
