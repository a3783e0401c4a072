// The debt screens of both sides as the operator uses them: entering debts in series with their
// day numbers, the member look-up, the refusals; repaying through the bill selection until the
// debt is gone, reversing and changing a repayment; the queries; the four lists from the main
// window.
#include "support/MasterTestSupport.h"
#include "support/TestDb.h"

#include "data/Messages.h"
#include "screens/debts/BillPicker.h"
#include "screens/debts/Ucxfkfx1.h"
#include "screens/debts/Ucxyffx1.h"
#include "screens/debts/Ufkfx1.h"
#include "screens/debts/Uskfx1.h"
#include "screens/debts/Utjfkfx1.h"
#include "screens/debts/Utjskfx1.h"
#include "screens/debts/Utjyffx1.h"
#include "screens/debts/Utjysfx1.h"
#include "screens/debts/Uyffx1.h"
#include "screens/debts/Uysfx1.h"
#include "screens/shell/Umain1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>

using Command = ListScreen::Command;

namespace {

// Pins the clock to 2024-03-05 10:00. The expected numbers YS20240305…, the "created today" list
// filter and the query dialog's default start date of 2024-02-05 all follow from this day.
void fixDay() { Clock::fix(QDateTime(QDate(2024, 3, 5), QTime(10, 0))); }

// Dereferences the parse result without checking it, so callers pass only text that parses as an
// amount.
Decimal money(const char *text) { return *Decimal::parse(QString::fromLatin1(text)); }

void addMember(const QString &bm, const QString &mc)
{
    // Writes straight to kh, skipping the member screens, so the receivable dialog has cards to
    // look up.
    DM1().ADOC1.exec(Sql(QStringLiteral("insert into kh (bm, mc) values (?, ?)"), {bm, mc}));
}

// The defaults give a debt of today for member 8001 李娟. The same kdrq fills both kdrq and rq, with
// 王敏 as employee and 销售欠款 as note.
void addReceivable(const QString &dh, const char *qk, const QString &hybm = QStringLiteral("8001"),
                   const QString &hymc = QStringLiteral("李娟"),
                   const QString &kdrq = QStringLiteral("2024-03-05"))
{
    // qk is bound as a Decimal. debtLeft and the raw reads later turn the stored integer back with
    // Decimal::fromRaw.
    DM1().ADOC1.exec(Sql(QStringLiteral("insert into ysfx (kdrq, dh, rq, hybm, hymc, qk, jsr, bz) "
                                        "values (?, ?, ?, ?, ?, ?, ?, ?)"),
                         {kdrq, dh, kdrq, hybm, hymc, money(qk), u"王敏", u"销售欠款"}));
}

// Reads the remaining qk of bill `dh` from `table`, which is ysfx or yffx.
QString debtLeft(const QString &table, const QString &dh)
{
    const QVariant v = DM1().ADOC1.scalar(
        Sql(QStringLiteral("select qk from ") + table + QStringLiteral(" where dh = ?"), {dh}));
    // No row gives "gone", which is how a settled debt shows up, since a paid-off bill is deleted.
    // A stored raw value of -500000 comes back as "-50".
    return v.isValid() ? Decimal::fromRaw(v.toLongLong()).plain() : QStringLiteral("gone");
}

// Chooses the bill `dh` in the open repayment dialog's bill selection.
void chooseBill(RepaymentDialog &d, const QString &dh)
{
    // The second callable opens the picker from the repayment dialog. The first works on the
    // picker while it is modal: it filters by bill number with Enter, requires exactly one match
    // and picks it.
    withModal<BillPicker>(
        [&](BillPicker &p) {
            p.Edit3->setText(dh);
            QTest::keyClick(p.Edit3, Qt::Key_Return);  // 查询
            ASSERT_EQ(p.dataset().recordCount(), 1);
            p.choose();
        },
        [&] { d.openBills(); });
}

}  // namespace

// Covers the receivable dialog from start to finish: field checks in a fixed order, member name
// look-up, rounding, and numbering that continues across saves and across prefixes.
TEST(ReceivableDialog, LooksUpTheMemberChecksInOrderAndNumbersInSeries)
{
    TestDb t;
    fixDay();
    Messages::Recorder rec;
    addMember(QStringLiteral("8001"), QStringLiteral("李娟"));
    addMember(QStringLiteral("8002"), QStringLiteral("赵敏"));
    // Checkout's receivable of today takes part in the numbering whatever its prefix.
    addReceivable(QStringLiteral("XS202403050007"), "57.3");
    // Fysfx1 is the receivables list. Command::Add on it opens Ftjysfx1.
    Fysfx1 list;
    list.show();
    withModal<Ftjysfx1>(
        [&](Ftjysfx1 &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("新增顾客欠款"));
            // Today's highest number is XS…0007, so the next one is …0008 even though the prefix
            // differs.
            EXPECT_EQ(d.LabelDh->text(), QStringLiteral("YS202403050008"));
            EXPECT_EQ(d.focusWidget(), d.Edit1);
            EXPECT_EQ(d.Edit4->text(), QStringLiteral("0"));

            // Each row is one refused save. The refusals run card, then name (9999 is no member,
            // so the name stays empty), then amount, then employee. Each must raise one Info
            // message and put the focus on the offending field.
            const struct {
                const char *card;
                const char *amount;
                const char *employee;
                const char16_t *message;
                QLineEdit *focus;
            } refusals[] = {
                {" ", "10", "王敏", u"会员卡号不可为空！", d.Edit1},
                {"9999", "10", "王敏", u"会员姓名不可为空！", d.Edit2},
                {"8001", "-", "王敏", u"应收金额不可为零！", d.Edit4},
                {"8001", "0.00", "王敏", u"应收金额不可为零！", d.Edit4},
                {"8001", "-15.5", "", u"经办人不可为空！", d.Edit3},
            };
            // The fields are overwritten on every pass, so each row sees exactly the values it
            // lists.
            for (const auto &r : refusals) {
                d.Edit1->setText(QString::fromUtf8(r.card));
                d.Edit4->setText(QString::fromLatin1(r.amount));
                d.Edit3->setText(QString::fromUtf8(r.employee));
                rec.clear();
                d.save();
                ASSERT_EQ(rec.entries().size(), 1) << r.card;
                EXPECT_EQ(rec.last(), QString::fromUtf16(r.message));
                EXPECT_EQ(rec.entries()[0].kind, Messages::Kind::Info);
                EXPECT_EQ(d.focusWidget(), r.focus);
            }
            // None of the refused saves wrote anything; the only row is the checkout debt added
            // above.
            EXPECT_EQ(rowsIn("ysfx"), 1);

            // The name follows the card number; a refund owed to the member is negative.
            d.Edit3->setText(QStringLiteral("王敏"));
            // Setting the card number fills Edit2 with the name found in kh.
            d.Edit1->setText(QStringLiteral("8002"));
            EXPECT_EQ(d.Edit2->text(), QStringLiteral("赵敏"));
            // Rounded to two places before it is stored: -15.555 becomes -15.56, as the row read
            // back further down shows.
            d.Edit4->setText(QStringLiteral("-15.555"));
            d.Edit5->setText(QStringLiteral("退卡"));
            rec.clear();
            d.save();
            EXPECT_TRUE(rec.entries().isEmpty()) << rec.last().toStdString();
            EXPECT_TRUE(d.isVisible());
            // After a save the dialog stays open for the next debt and moves on to the next
            // number.
            EXPECT_EQ(d.LabelDh->text(), QStringLiteral("YS202403050009"));
            EXPECT_TRUE(d.Edit1->text().isEmpty());
            EXPECT_TRUE(d.Edit2->text().isEmpty());
            EXPECT_EQ(d.Edit4->text(), QStringLiteral("0"));
            // Only the employee field survives the reset; card, name, amount and remark are
            // cleared.
            EXPECT_EQ(d.Edit3->text(), QStringLiteral("王敏"));  // the operator stays
            EXPECT_EQ(d.focusWidget(), d.Edit1);

            d.Edit1->setText(QStringLiteral("8001"));
            d.Edit4->setText(QStringLiteral("30"));
            // The second save takes …0009. Its note comes out empty, which shows Edit5 was cleared
            // too.
            d.save();
        },
        [&] { list.run(Command::Add); });

    // Only YS rows, in insertion order. Column 5 is the raw qk, turned into plain text for
    // comparison.
    Statement st(t.db(), Sql("select kdrq, dh, rq, hybm, hymc, qk, jsr, bz from ysfx "
                             "where dh like 'YS%' order by id"));
    QStringList rows;
    while (st.next())
        rows << QStringList{st.text(0), st.text(1), st.text(2), st.text(3), st.text(4),
                            Decimal::fromRaw(st.integer(5)).plain(), st.text(6), st.text(7)}
                    .join(',');
    EXPECT_EQ(rows, (QStringList{"2024-03-05,YS202403050008,2024-03-05,8002,赵敏,-15.56,王敏,退卡",
                                 "2024-03-05,YS202403050009,2024-03-05,8001,李娟,30,王敏,"}));
    // The list shows the debts created today, in number order, and their sum.
    EXPECT_EQ(gridColumn(list, 1), (QStringList{"XS202403050007", "YS202403050008", "YS202403050009"}));
    // 57.3 − 15.56 + 30 = 71.74, the sum of all three of today's debts.
    EXPECT_EQ(list.totalText("qk"), QStringLiteral("71.74"));
}

// Models two counters racing for the same number. The save must skip to the next free one rather
// than store a duplicate.
TEST(ReceivableDialog, ANumberAnotherCounterSavedMeanwhileIsNotStoredTwice)
{
    TestDb t;
    fixDay();
    Messages::Recorder rec;
    addMember(QStringLiteral("8001"), QStringLiteral("李娟"));
    Fysfx1 list;
    list.show();
    withModal<Ftjysfx1>(
        [&](Ftjysfx1 &d) {
            // No debt exists today yet, so the dialog offers …0001.
            EXPECT_EQ(d.LabelDh->text(), QStringLiteral("YS202403050001"));
            // A second counter's dialog showed the same number and saved first.
            addReceivable(QStringLiteral("YS202403050001"), "12");
            d.Edit1->setText(QStringLiteral("8001"));
            d.Edit4->setText(QStringLiteral("30"));
            d.Edit3->setText(QStringLiteral("王敏"));
            d.save();
            EXPECT_TRUE(rec.entries().isEmpty()) << rec.last().toStdString();
            // The save found …0001 taken and stored as …0002, so the dialog now offers …0003.
            EXPECT_EQ(d.LabelDh->text(), QStringLiteral("YS202403050003"));
            d.close();
        },
        [&] { list.run(Command::Add); });
    // The other counter's debt keeps its own amount of 12.
    EXPECT_EQ(debtLeft("ysfx", "YS202403050001"), QStringLiteral("12"));
    EXPECT_EQ(debtLeft("ysfx", "YS202403050002"), QStringLiteral("30"));
}

TEST(PayableList, ADayFullOfNumbersOpensNoDialogAndModifyKeepsTheNumber)
{
    TestDb t;
    fixDay();
    Messages::Recorder rec;
    // Fills today's last possible number, 9999. The raw qk of 500000 reads as 50.
    DM1().ADOC1.exec(Sql("insert into yffx (kdrq, dh, rq, ghs, qk, jsr) values "
                         "('2024-03-05', 'YF202403059999', '2024-03-05', '华美日化', 500000, '王敏')"));
    Fyffx1 list;
    list.show();
    EXPECT_EQ(list.windowTitle(), QStringLiteral("本店欠款（采购应付）"));
    EXPECT_EQ(gridTitles(list).join(','), QStringLiteral("日期,单号,厂商,应付金额,经办人,备注"));
    EXPECT_EQ(list.legendCaption()->text(), QStringLiteral("应付＜0：采购应退（厂商欠本店的款）"));
    // With 9999 already used, Add warns and opens no dialog.
    list.run(Command::Add);
    EXPECT_EQ(rec.last(), QStringLiteral("每天录入不可超过9999单！"));
    EXPECT_EQ(rec.entries().last().kind, Messages::Kind::Warning);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Modify works on the selected row, so a row must be selected first.
    list.grid()->selectRow(0);
    withModal<Ftjyffx1>(
        [&](Ftjyffx1 &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("修改应付款"));
            EXPECT_EQ(d.LabelDh->text(), QStringLiteral("YF202403059999"));
            EXPECT_EQ(d.Edit1->text(), QStringLiteral("华美日化"));
            EXPECT_EQ(d.focusWidget(), d.Edit1);
            // A negative payable means the supplier owes the shop.
            d.Edit2->setText(QStringLiteral("-50"));
            d.save();
            // Unlike Add, Modify closes its dialog after saving.
            EXPECT_FALSE(d.isVisible());
        },
        [&] { list.run(Command::Modify); });
    EXPECT_EQ(debtLeft("yffx", "YF202403059999"), QStringLiteral("-50"));
    EXPECT_EQ(list.totalText("qk"), QStringLiteral("-50"));

    // Deleting a debt leaves the payments made against it.
    DM1().ADOC1.exec(Sql("insert into fkfx (shbj, rq, ghs, dh, je, jsr) values "
                         "('已审核', '2024-03-05', '华美日化', 'YF202403059999', 100000, '王敏')"));
    // Presets the answer to the coming confirmation, so Delete goes ahead.
    rec.answer(Messages::Answer::Ok);
    list.run(Command::Delete);
    EXPECT_EQ(rec.last(), QStringLiteral("确定要删除么？"));
    EXPECT_EQ(rowsIn("yffx"), 0);
    // The payment row in fkfx is still there after its debt is deleted.
    EXPECT_EQ(rowsIn("fkfx"), 1);
    EXPECT_EQ(list.totalText("qk"), QStringLiteral("0"));
}

// Two repayments clear the 80 debt. The test then reverses the second one, re-applies it at a
// lower amount and deletes a receipt.
TEST(ReceiptScreens, RepayInPartsReverseAndChange)
{
    TestDb t;
    fixDay();
    Messages::Recorder rec;
    // Member 8001's bill, the one repaid below.
    addReceivable(QStringLiteral("XS202403050003"), "80");
    // A second member's bill that no receipt may touch.
    addReceivable(QStringLiteral("YS202403050001"), "12", QStringLiteral("8002"),
                  QStringLiteral("赵敏"));
    Fskfx1 list;
    list.show();
    EXPECT_EQ(gridTitles(list).join(','),
              QStringLiteral("审核,日期,欠款单号,会员卡号,会员姓名,收款金额,经办人,备注"));
    // Each pass opens a new Add dialog. The 50 leaves 30; the 30 leaves nothing.
    for (const char *paid : {"50", "30"}) {
        withModal<Ftjskfx1>(
            [&](Ftjskfx1 &d) {
                EXPECT_EQ(d.windowTitle(), QStringLiteral("新增顾客还款"));
                EXPECT_EQ(d.focusWidget(), d.Edit1);
                rec.clear();
                d.save();
                // With no bill chosen, the bill check comes before any other.
                EXPECT_EQ(rec.last(), QStringLiteral("帐单不可为空！"));
                chooseBill(d, QStringLiteral("XS202403050003"));
                EXPECT_EQ(d.Edit1->text(), QStringLiteral("8001"));
                EXPECT_EQ(d.Edit2->text(), QStringLiteral("李娟"));
                // Edit6 shows what is still owed on the bill: 80 on the first pass, 80 − 50 = 30
                // on the second.
                EXPECT_EQ(d.Edit6->text(), QString::fromLatin1(paid[0] == '5' ? "80" : "30"));
                EXPECT_EQ(d.focusWidget(), d.Edit4);
                rec.clear();
                d.save();
                // The amount is checked before the employee, and a zero amount is refused.
                EXPECT_EQ(rec.last(), QStringLiteral("本次收款不可为零！"));
                d.Edit4->setText(QString::fromLatin1(paid));
                d.save();
                EXPECT_EQ(rec.last(), QStringLiteral("经办人不可为空！"));
                d.Edit5->setText(QStringLiteral("张丽"));
                rec.clear();
                d.save();
                EXPECT_TRUE(rec.entries().isEmpty()) << rec.last().toStdString();
                EXPECT_TRUE(d.isVisible());
                // The saved dialog is reset for the next receipt. The bill and the amount owed are
                // cleared, the employee stays.
                EXPECT_TRUE(d.Edit3->text().isEmpty());
                EXPECT_EQ(d.Edit6->text(), QStringLiteral("0"));
                EXPECT_EQ(d.Edit5->text(), QStringLiteral("张丽"));
            },
            [&] { list.run(Command::Add); });
    }
    // The second receipt settled the debt: it is gone, the other member's debt untouched.
    EXPECT_EQ(debtLeft("ysfx", "XS202403050003"), QStringLiteral("gone"));
    EXPECT_EQ(debtLeft("ysfx", "YS202403050001"), QStringLiteral("12"));
    // 50 + 30 = 80.
    EXPECT_EQ(list.totalText("je"), QStringLiteral("80"));

    // An audited receipt cannot be modified.
    list.grid()->selectRow(1);
    rec.clear();
    list.run(Command::Modify);
    EXPECT_EQ(rec.last(), QStringLiteral("审核数据不可修改，请先反审！"));

    // 反审 brings the debt back with the receipt's amount; a second 反审 is refused.
    rec.answer(Messages::Answer::Cancel);
    list.run(Command::Extra);
    EXPECT_EQ(rec.last(), QStringLiteral("确定要反审么？"));
    EXPECT_EQ(debtLeft("ysfx", "XS202403050003"), QStringLiteral("gone"));
    rec.answer(Messages::Answer::Ok);
    list.run(Command::Extra);
    // The reversed 30 is added back. The bill row reappears with qk 30 and the receipt turns 未审核.
    EXPECT_EQ(debtLeft("ysfx", "XS202403050003"), QStringLiteral("30"));
    EXPECT_EQ(list.dataset().text("shbj"), QStringLiteral("未审核"));
    EXPECT_EQ(list.dataset().text("je"), QStringLiteral("30"));
    rec.clear();
    // A receipt that is already reversed is refused with a message and the debt stays at 30.
    list.run(Command::Extra);
    EXPECT_EQ(rec.last(), QStringLiteral("数据已经反审！"));
    EXPECT_EQ(debtLeft("ysfx", "XS202403050003"), QStringLiteral("30"));

    // The reversed receipt, changed to 20, is applied again.
    withModal<Ftjskfx1>(
        [&](Ftjskfx1 &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("修改收款"));
            EXPECT_EQ(d.Edit3->text(), QStringLiteral("XS202403050003"));
            EXPECT_EQ(d.Edit6->text(), QStringLiteral("30"));
            d.Edit4->setText(QStringLiteral("20"));
            d.save();
            EXPECT_FALSE(d.isVisible());
        },
        [&] { list.run(Command::Modify); });
    // Saving the change re-applies the receipt: 30 − 20 = 10. The receipt is audited again.
    EXPECT_EQ(debtLeft("ysfx", "XS202403050003"), QStringLiteral("10"));
    EXPECT_EQ(list.dataset().text("shbj"), QStringLiteral("已审核"));
    // 50 + 20 = 70.
    EXPECT_EQ(list.totalText("je"), QStringLiteral("70"));

    // Deleting a receipt leaves its debt as it is.
    rec.answer(Messages::Answer::Ok);
    // The Ok answer confirms the delete. skfx drops from two rows to one.
    list.run(Command::Delete);
    EXPECT_EQ(rowsIn("skfx"), 1);
    EXPECT_EQ(debtLeft("ysfx", "XS202403050003"), QStringLiteral("10"));
}

// A supplier's negative payable is settled by a refund. Later attempts then find nothing owed.
TEST(PaymentDialog, ADebtGoneMeanwhileHasNothingToPay)
{
    TestDb t;
    fixDay();
    Messages::Recorder rec;
    DM1().ADOC1.exec(Sql("insert into yffx (kdrq, dh, rq, ghs, qk, jsr) values "
                         "('2024-03-05', 'YF202403050001', '2024-03-05', '华美日化', -500000, '王敏')"));
    Ffkfx1 list;
    list.show();
    withModal<Ftjfkfx1>(
        [&](Ftjfkfx1 &d) {
            // The payment dialog has no Edit2.
            EXPECT_EQ(d.Edit2, nullptr);
            // Enter in the supplier field opens the bill selection. Enter in its grid chooses the
            // current row.
            withModal<BillPicker>(
                [&](BillPicker &p) {
                    EXPECT_EQ(p.windowTitle(), QStringLiteral("选择欠款帐单（跟厂商之间）"));
                    ASSERT_EQ(p.dataset().recordCount(), 1);
                    QTest::keyClick(p.DBGrid1, Qt::Key_Return);  // 选择
                },
                [&] { QTest::keyClick(d.Edit1, Qt::Key_Return); });
            EXPECT_EQ(d.Edit1->text(), QStringLiteral("华美日化"));
            EXPECT_EQ(d.Edit6->text(), QStringLiteral("-50"));
            // A refund from the supplier settles what it owed.
            d.Edit4->setText(QStringLiteral("-50"));
            d.Edit5->setText(QStringLiteral("王敏"));
            d.save();
            EXPECT_EQ(debtLeft("yffx", "YF202403050001"), QStringLiteral("gone"));

            // Typing the number of a bill that is gone leaves Edit6 at 0.
            d.Edit3->setText(QStringLiteral("YF202403050001"));
            EXPECT_EQ(d.Edit6->text(), QStringLiteral("0"));
            d.Edit1->setText(QStringLiteral("华美日化"));
            d.Edit4->setText(QStringLiteral("10"));
            rec.clear();
            d.save();
            // A zero balance stops the save before the amount is used.
            EXPECT_EQ(rec.last(), QStringLiteral("应付款为零，无须支付！"));
        },
        [&] { list.run(Command::Add); });
    // Only the first payment was stored.
    EXPECT_EQ(rowsIn("fkfx"), 1);

    // With no debts at all the bill selection has nothing to choose.
    withModal<Ftjfkfx1>(
        [&](Ftjfkfx1 &d) {
            withModal<BillPicker>(
                [&](BillPicker &p) {
                    rec.clear();
                    // Choosing from an empty selection is refused and the picker stays open.
                    p.choose();
                    EXPECT_EQ(rec.last(), QStringLiteral("没有帐单可选择！"));
                    EXPECT_TRUE(p.isVisible());
                },
                [&] { d.openBills(); });
        },
        [&] { list.run(Command::Add); });
}

// Five receipts of 10 each, built so that every condition excludes exactly the rows it should.
TEST(DebtQueries, CounterpartyIsOneGroupUnderTheOtherConditions)
{
    TestDb t;
    fixDay();
    Messages::Recorder rec;
    Db &db = t.db();
    const struct {
        const char *rq, *hybm, *hymc, *shbj, *jsr;
    } receipts[] = {
        {"2024-03-01", "8001", "李娟", "已审核", "张丽"},
        {"2024-03-02", "6001", "周8001", "已审核", "张丽"},   // the name holds the text
        {"2024-03-03", "8001", "李娟", "未审核", "张丽"},     // not audited
        {"2024-01-10", "8001", "李娟", "已审核", "张丽"},     // before the range
        {"2024-03-04", "7001", "王芳", "已审核", "王敏"},     // another member
    };
    for (const auto &r : receipts)
        db.exec(Sql("insert into skfx (shbj, rq, hybm, hymc, dh, je, jsr) values (?,?,?,?,?,?,?)",
                    {QString::fromUtf8(r.shbj), r.rq, r.hybm, QString::fromUtf8(r.hymc), "X",
                     Decimal::fromInt(10), QString::fromUtf8(r.jsr)}));
    Fskfx1 list;
    list.show();
    // The list opens on today's receipts, and none is dated 2024-03-05.
    EXPECT_EQ(list.dataset().recordCount(), 0);  // today's receipts only
    // audit index 0 shows all, 1 unaudited, 2 audited, as the expected dates show. Without the
    // range, the 01-10 row comes back. The member text matches either the card number or the name,
    // so the 周8001 row joins the 8001 queries.
    const struct {
        const char *member;
        int audit;
        bool range;
        QStringList dates;
        const char *sum;
    } queries[] = {
        {"8001", 2, true, {"2024-03-01", "2024-03-02"}, "20"},
        {"", 2, true, {"2024-03-01", "2024-03-02", "2024-03-04"}, "30"},
        {"8001", 1, false, {"2024-03-03"}, "10"},
        {"8001", 0, false, {"2024-03-01", "2024-03-02", "2024-03-03", "2024-01-10"}, "40"},
    };
    for (const auto &q : queries) {
        withModal<Fcxfkfx1>(
            [&](Fcxfkfx1 &d) {
                EXPECT_FALSE(d.dateCheck()->isChecked());
                // The default start date lies one month before the fixed day.
                EXPECT_EQ(d.dateFrom()->date(), QDate(2024, 2, 5));
                d.Edit1->setText(QString::fromLatin1(q.member));
                d.ComboBox1->setCurrentIndex(q.audit);
                d.dateCheck()->setChecked(q.range);
                d.dateFrom()->setDate(QDate(2024, 3, 1));
                QTest::keyClick(d.Edit2, Qt::Key_Return);  // Enter in the employee field = 查询
            },
            [&] { list.run(Command::Query); });
        // Rows come back in insertion order; 01-10 comes last in the full listing.
        EXPECT_EQ(gridColumn(list, 1), q.dates) << q.member << q.audit;
        EXPECT_EQ(list.totalText("je"), QString::fromLatin1(q.sum));
    }

    addReceivable(QStringLiteral("YS202403050001"), "5", QStringLiteral("8001"), QStringLiteral("李娟"));
    // A name containing a real % sign.
    addReceivable(QStringLiteral("YS202403050002"), "7", QStringLiteral("9001"), QStringLiteral("周%"));
    Fysfx1 debts;
    debts.show();
    withModal<Fcxyffx1>(
        [&](Fcxyffx1 &d) {
            // Searching for "%" finds only the name that contains it, so the text is matched
            // literally and not used as a wildcard.
            d.Edit1->setText(QStringLiteral("%"));  // typed literally
            d.query();
        },
        [&] { debts.run(Command::Query); });
    EXPECT_EQ(gridColumn(debts, 1), QStringList{"YS202403050002"});
    EXPECT_EQ(debts.totalText("qk"), QStringLiteral("7"));
}

TEST(DebtLists, TheFourEntriesOfTheMainWindow)
{
    TestDb t;
    fixDay();
    Messages::Recorder rec;
    // Loads the operator row that the main window reads; applyOperator then uses it.
    DM1().AQyhsz1.rebuild(Sql("select * from yhsz where yhmc=?", {u"系统管理员"}));
    Fmain1 w;
    w.applyOperator();
    w.show();
    const struct {
        const char *action, *form, *caption, *note, *legend;
    } entries[] = {
        {"actPayables", "Fyffx1", "本店欠款（采购应付）", "默认显示全部数据",
         "应付＜0：采购应退（厂商欠本店的款）"},
        {"actReceivables", "Fysfx1", "顾客欠款（销售应收）", "默认显示全部数据",
         "应收＜0：销售应退（本店欠顾客的款）"},
        {"actPayments", "Ffkfx1", "本店还款（采购付款）", "默认显示当天数据",
         "付款＜0：采购退款（厂商退款）"},
        {"actReceipts", "Fskfx1", "顾客还款（销售收款）", "默认显示当天数据",
         "收款＜0：销售退款（本店退款）"},
    };
    // Each menu action must open its own list in the main window with its caption, default-range
    // note and sign legend.
    for (const auto &e : entries) {
        SCOPED_TRACE(e.form);
        w.action(QString::fromLatin1(e.action))->trigger();
        auto *list = qobject_cast<ListScreen *>(w.findInner(QString::fromLatin1(e.form)));
        ASSERT_TRUE(list);
        EXPECT_EQ(list->windowTitle(), QString::fromUtf8(e.caption));
        EXPECT_EQ(list->noteLabel()->text(), QString::fromUtf8(e.note));
        EXPECT_EQ(list->legendCaption()->text(), QString::fromUtf8(e.legend));
        // Even the lists that default to today's data have a dataset that is already open.
        EXPECT_TRUE(list->dataset().isActive());
        // Printing an empty list is refused.
        rec.clear();
        // Every list is empty in a fresh database, so Print is refused.
        list->run(Command::Print);
        EXPECT_EQ(rec.last(), QStringLiteral("没有数据可打印，请先查询！"));
    }
}
