// The statistics and commission windows and other income and expense, driven offscreen from the
// main window's menu.
#include "support/MasterTestSupport.h"
#include "support/TestDb.h"

#include "data/Messages.h"
#include "screens/consumption/Uxsfx1.h"
#include "screens/finance/BackgroundRun.h"
#include "screens/finance/Ucgtj1.h"
#include "screens/finance/Uszfx1.h"
#include "screens/finance/Uxstj1.h"
#include "screens/finance/Uxstj2.h"
#include "screens/shell/Umain1.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

namespace {

// Parses without checking; only valid amounts are passed.
Decimal money(const char *text) { return *Decimal::parse(QString::fromLatin1(text)); }

// Writes one sale line under bill XS1 with unit 次. maoli is derived as je − cbje, so 60 and 10
// give 50.
void addSale(const char *rq, const char16_t *hybm, const char16_t *jsr, const char *txm,
             const char16_t *ppgg, const char *sl, const char *je, const char *cbje)
{
    const Decimal j = money(je), c = money(cbje);
    DM1().ADOC1.exec(
        Sql(QStringLiteral("insert into xsfx(dh,rq,hybm,jsr,txm,ppgg,dw,sl,je,cbje,maoli)"
                           " values('XS1',?,?,?,?,?,'次',?,?,?,?)"),
            {QString::fromLatin1(rq), QString::fromUtf16(hybm), QString::fromUtf16(jsr),
             QString::fromLatin1(txm), QString::fromUtf16(ppgg), money(sl), j, c, j - c}));
}

// Four lines: one in 2023, two on 2024-01-01, and on 01-02 a return of -1 / -30 that 销货 must leave
// out.
void addShopSales()
{
    addSale("2023-12-31", u"8001", u"王敏", "A01", u"洗剪吹", "2", "60", "10");
    addSale("2024-01-01", u"8002", u"王敏", "A01", u"洗剪吹", "1", "30", "5");
    addSale("2024-01-01", u"8002", u"李娟", "B02", u"护发素", "3", "90", "45");
    addSale("2024-01-02", u"8002", u"李娟", "B02", u"护发素", "-1", "-30", "-15");
}

void logIn(const char16_t *name)
{
    // Makes `name` the operator by loading its yhsz row into AQyhsz1.
    DM1().AQyhsz1.rebuild(Sql("select * from yhsz where yhmc=?", {QString::fromUtf16(name)}));
}

// Opens the window of a menu entry.
template <typename W>
W *openFromMenu(Fmain1 &main, const char *action, const char *form)
{
    // Triggers the action, then finds the inner window by form name. The result is null if no
    // window of type W is found.
    main.action(QString::fromLatin1(action))->trigger();
    return qobject_cast<W *>(main.findInner(QString::fromLatin1(form)));
}

// Runs the statistics dialog of `screen` with `fill`, pressing 统计.
template <typename D>
void computeWith(StatisticsScreen &screen, const std::function<void(D &)> &fill)
{
    // Extra opens the statistics dialog. `fill` sets the conditions, then the main button
    // computes.
    withModal<D>(
        [&](D &d) {
            fill(d);
            d.mainButton()->click();
        },
        [&] { screen.button(ListScreen::Command::Extra)->click(); });
}

}  // namespace

TEST(SalesStatisticsScreen, GroupedByEmployeeAndItsDetail)
{
    TestDb t;
    addShopSales();
    Messages::Recorder messages;
    logIn(u"系统管理员");
    Fmain1 main;
    main.show();
    auto *w = openFromMenu<Fxstj1>(main, "actSalesStats", "Fxstj1");
    ASSERT_NE(w, nullptr);
    // The result set stays closed until the first computation.
    EXPECT_FALSE(w->dataset().isActive());  // empty until computed

    // 明细 before computing.
    w->button(ListScreen::Command::Modify)->click();
    EXPECT_EQ(messages.last(), QStringLiteral("数据表未打开，请先统计！"));

    // RB1 is the default grouping and RB3 groups by employee. The range covers all four lines.
    computeWith<Fcxxstj1>(*w, [](Fcxxstj1 &d) {
        EXPECT_TRUE(d.RB1->isChecked());
        d.RB3->setChecked(true);
        d.dateCheck()->setChecked(true);
        d.dateFrom()->setDate(QDate(2023, 12, 31));
        d.dateTo()->setDate(QDate(2024, 1, 2));
        d.ComboBox1->setCurrentIndex(1);  // 销货: the return is left out
    });
    EXPECT_EQ(messages.last(), QStringLiteral("统计完毕！"));
    EXPECT_TRUE(w->grid()->isColumnShown(QStringLiteral("fenzu")));
    EXPECT_EQ(gridTitles(*w).last(), QStringLiteral("经办人"));
    EXPECT_EQ(gridColumn(*w, 7), (QStringList{u"李娟"_qs, u"王敏"_qs}));
    // Without the return: quantity 2+1+3 = 6, amount 60+30+90 = 180, profit 50+25+45 = 120.
    EXPECT_EQ(w->totalText(QStringLiteral("zsl")), QStringLiteral("6"));
    EXPECT_EQ(w->totalText(QStringLiteral("zje")), QStringLiteral("180"));
    EXPECT_EQ(w->totalText(QStringLiteral("zmaoli")), QStringLiteral("120"));

    // The detail of 李娟's 护发素 carries 销货 and the period: 3 / 90, not 2 / 60.
    w->dataset().setCurrentRow(0);
    w->button(ListScreen::Command::Modify)->click();
    auto *details = qobject_cast<Fxsfx1 *>(main.findInner(QStringLiteral("Fxsfx1")));
    ASSERT_NE(details, nullptr);
    // The detail keeps the 销货 filter, so only the 3 / 90 / 45 line shows, not the net 2 / 60 that
    // includes the return.
    EXPECT_EQ(details->dataset().recordCount(), 1);
    EXPECT_EQ(details->totalText(QStringLiteral("sl")), QStringLiteral("3"));
    EXPECT_EQ(details->totalText(QStringLiteral("je")), QStringLiteral("90"));
    EXPECT_EQ(details->totalText(QStringLiteral("cbje")), QStringLiteral("45"));
}

TEST(SalesStatisticsScreen, OtherOperatorsNeverSeeCostOrProfit)
{
    TestDb t;
    addShopSales();
    // An operator row that is not 系统管理员.
    DM1().ADOC1.exec(Sql("insert into yhsz(yhmc) values('收银员')"));
    Messages::Recorder messages;
    logIn(u"收银员");
    Fmain1 main;
    main.show();
    auto *w = qobject_cast<Fxstj1 *>(main.openInner(QStringLiteral("Fxstj1")));
    ASSERT_NE(w, nullptr);
    // The default conditions count every date and the return: 60+30+90−30 = 150.
    computeWith<Fcxxstj1>(*w, [](Fcxxstj1 &) {});
    EXPECT_EQ(messages.last(), QStringLiteral("统计完毕！"));
    // For this operator both the cost and profit columns and their totals stay hidden.
    EXPECT_FALSE(w->grid()->isColumnShown(QStringLiteral("zcb")));
    EXPECT_FALSE(w->grid()->isColumnShown(QStringLiteral("zmaoli")));
    EXPECT_TRUE(w->totalText(QStringLiteral("zcb")).isEmpty());
    EXPECT_TRUE(w->totalText(QStringLiteral("zmaoli")).isEmpty());
    EXPECT_EQ(w->totalText(QStringLiteral("zje")), QStringLiteral("150"));
    // The detail keeps them hidden too.
    w->button(ListScreen::Command::Modify)->click();
    auto *details = qobject_cast<Fxsfx1 *>(main.findInner(QStringLiteral("Fxsfx1")));
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->totalText(QStringLiteral("cbje")).isEmpty());
}

// The commission comes from the first goods row with the same code, name and unit, and the sale is
// counted once.
TEST(CommissionScreen, ComputesPerEmployeeFromTheFirstGoodsRow)
{
    TestDb t;
    // Two goods rows share code, name and unit: the sale counts once, with the first row's rates.
    DM1().ADOC1.exec(Sql("insert into sp(txm,ppgg,dw,slt,jet) values('B02','护发素','次',?,?)",
                         {money("2"), money("0.1")}));
    DM1().ADOC1.exec(Sql("insert into sp(txm,ppgg,dw,slt,jet) values('B02','护发素','次',?,?)",
                         {money("5"), money("0.5")}));
    // Commission = 3 × 2 + 100 × 0.1 = 16. The second row's rates would give 3 × 5 + 100 × 0.5 =
    // 65.
    addSale("2024-01-01", u"8001", u"王敏", "B02", u"护发素", "3", "100", "0");
    Messages::Recorder messages;
    logIn(u"系统管理员");
    Fmain1 main;
    main.show();
    auto *w = openFromMenu<Fxstj2>(main, "actCommission", "Fxstj2");
    ASSERT_NE(w, nullptr);
    // Before any computation the total shows as 0.00.
    EXPECT_EQ(w->totalText(QStringLiteral("ztc")), QStringLiteral("0.00"));
    w->button(ListScreen::Command::Print)->click();
    EXPECT_EQ(messages.last(), QStringLiteral("数据表未打开，请先统计！"));
    // Here Extra computes at once, with no dialog.
    w->button(ListScreen::Command::Extra)->click();
    EXPECT_EQ(messages.last(), QStringLiteral("统计完毕！"));
    EXPECT_EQ(gridColumn(*w, 0), QStringList{u"王敏"_qs});
    EXPECT_EQ(gridColumn(*w, 3), QStringList{u"16.00"_qs});
    EXPECT_EQ(w->totalText(QStringLiteral("sltc")), QStringLiteral("6.00"));
    EXPECT_EQ(w->totalText(QStringLiteral("ztc")), QStringLiteral("16.00"));
}

TEST(PurchaseStatisticsScreen, CountsAuditedLinesAndGroupsBySupplier)
{
    TestDb t;
    // Every purchase is dated 2024-01-02 for item B02 护发素.
    auto purchase = [](const char16_t *shbj, const char16_t *ghs, const char *sl, const char *je) {
        DM1().ADOC1.exec(Sql("insert into cgfx(shbj,rq,ghs,jsr,txm,ppgg,dw,sl,je)"
                             " values(?,'2024-01-02',?,'王敏','B02','护发素','瓶',?,?)",
                             {QString::fromUtf16(shbj), QString::fromUtf16(ghs), money(sl),
                              money(je)}));
    };
    // Only audited lines count, so this one is left out.
    purchase(u"未审核", u"丽人", "10", "200");
    purchase(u"已审核", u"丽人", "10", "200");
    purchase(u"已审核", u"美源", "-2", "-40");
    Messages::Recorder messages;
    logIn(u"系统管理员");
    Fmain1 main;
    main.show();
    auto *w = openFromMenu<Fcgtj1>(main, "actPurchaseStats", "Fcgtj1");
    ASSERT_NE(w, nullptr);
    // RB2 groups by supplier: 丽人 10, 美源 -2, amount 200 − 40 = 160.
    computeWith<Fcxcgtj1>(*w, [](Fcxcgtj1 &d) { d.RB2->setChecked(true); });
    EXPECT_EQ(gridTitles(*w).last(), QStringLiteral("厂商"));
    EXPECT_EQ(gridColumn(*w, 5), (QStringList{u"丽人"_qs, u"美源"_qs}));
    EXPECT_EQ(gridColumn(*w, 3), (QStringList{u"10"_qs, u"-2"_qs}));
    EXPECT_EQ(w->totalText(QStringLiteral("zje")), QStringLiteral("160"));
    // The detail opens the purchase list when the program has one; otherwise it says so.
    w->button(ListScreen::Command::Modify)->click();
    // Checks both outcomes of the detail: the purchase list opens, or the program says it is
    // unavailable.
    if (auto *list = qobject_cast<ListScreen *>(main.findInner(QStringLiteral("Fcgfx1")))) {
        EXPECT_EQ(list->dataset().recordCount(), 1);
    } else {
        EXPECT_EQ(messages.last(), QStringLiteral("采购明细窗口不可用！"));
    }
}

TEST(OtherIncomeExpense, AddsRecordsWithTotalsAndBalance)
{
    TestDb t;
    Clock::fix(QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    // Adds an employee so that 王敏 is accepted in the dialog.
    addEmployee(QStringLiteral("王敏"));
    Messages::Recorder messages;
    logIn(u"系统管理员");
    Fmain1 main;
    main.show();
    auto *w = openFromMenu<Fszfx1>(main, "actOtherIncome", "Fszfx1");
    ASSERT_NE(w, nullptr);

    withModal<Ftjszfx1>(
        [&](Ftjszfx1 &d) {
            // 支出 is selected when the dialog opens.
            EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("支出"));
            // The category is a choice between the two, never typed.
            EXPECT_FALSE(d.ComboBox1->isEditable());
            EXPECT_EQ(d.ComboBox1->count(), 2);
            // The employee is checked before the amount.
            d.save();
            EXPECT_EQ(messages.last(), QStringLiteral("经办人不可为空！"));
            d.Edit1->setText(QStringLiteral("王敏"));
            d.Edit2->setText(QStringLiteral("房租"));
            d.save();
            EXPECT_EQ(messages.last(), QStringLiteral("金额不可为零！"));
            // Stored rounded to 12.35.
            d.Edit3->setText(QStringLiteral("12.346"));
            d.save();
            // The dialog stays for the next record: item emptied, category kept.
            EXPECT_TRUE(d.Edit2->text().isEmpty());
            EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("支出"));
            d.ComboBox1->setCurrentText(QStringLiteral("收入"));
            d.Edit2->setText(QStringLiteral("杂项收入"));
            d.Edit3->setText(QStringLiteral("100"));
            // The second record is income, which the checks below find in se.
            d.save();
        },
        [&] { w->button(ListScreen::Command::Add)->click(); });

    // Income goes to se and expense to ze; the other column is zero.
    Statement st(t.db(), Sql("select lb,se,ze from szfx order by id"));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.text(0), QStringLiteral("支出"));
    EXPECT_EQ(st.integer(1), 0);
    EXPECT_EQ(Decimal::fromRaw(st.integer(2)), money("12.35"));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(Decimal::fromRaw(st.integer(1)), money("100"));
    EXPECT_EQ(st.integer(2), 0);

    EXPECT_EQ(w->totalText(QStringLiteral("se")), QStringLiteral("100"));
    EXPECT_EQ(w->totalText(QStringLiteral("ze")), QStringLiteral("12.35"));
    // Income minus expense: 100 − 12.35 = 87.65.
    EXPECT_EQ(w->balanceText(), QStringLiteral("87.65"));
    // The expense is red, the income is not.
    const QVariant red = w->model()->data(w->model()->index(0, 0), Qt::ForegroundRole);
    const QVariant plain = w->model()->data(w->model()->index(1, 0), Qt::ForegroundRole);
    EXPECT_TRUE(red.isValid());
    EXPECT_NE(red, plain);

    // Modifying an income record shows its amount from se.
    w->dataset().setCurrentRow(1);
    // The amount is shown with two decimals.
    withModal<Ftjszfx1>([&](Ftjszfx1 &d) { EXPECT_EQ(d.Edit3->text(), QStringLiteral("100.00")); },
                        [&] { w->button(ListScreen::Command::Modify)->click(); });

    // A query by category.
    withModal<Fcxszfx1>(
        [&](Fcxszfx1 &d) {
            d.ComboBox1->setCurrentIndex(1);  // 收入
            d.mainButton()->click();
        },
        [&] { w->button(ListScreen::Command::Query)->click(); });
    EXPECT_EQ(w->dataset().recordCount(), 1);
    // With only the income row left, the balance is 100.
    EXPECT_EQ(w->balanceText(), QStringLiteral("100"));
}

// A statistic that does not end keeps the window alive: the progress window appears and its
// 取消 stops the statement.
TEST(BackgroundRun, ProgressWindowCancelsALongStatement)
{
    TestDb t;
    QWidget window;
    window.show();
    // A delay of 0 makes the progress window appear at once.
    BackgroundRun::setProgressDelay(0);
    bool progressShown = false;
    // When the progress window opens, its only push button, 取消, is clicked.
    onNextModal([&](QWidget *w) {
        if (auto *p = qobject_cast<QProgressDialog *>(w)) {
            progressShown = true;
            p->findChild<QPushButton *>()->click();  // 取消
        }
    });
    // The recursive query never ends, so only the cancel can finish it. The run then returns
    // false.
    const bool done = BackgroundRun::run(&window, QStringLiteral("正在统计，请稍候……"), [](Db &db) {
        db.scalar(Sql("with recursive c(x) as (select 1 union all select x+1 from c)"
                      " select count(*) from c"));
    });
    // The delay is put back before any check, so later tests see 500 again.
    BackgroundRun::setProgressDelay(500);
    EXPECT_TRUE(progressShown);
    EXPECT_FALSE(done);

    // A statement that fails is reported as its error, not as success.
    EXPECT_THROW(BackgroundRun::run(&window, {}, [](Db &db) { db.scalar(Sql("select * from nowhere")); }),
                 DbError);
}
