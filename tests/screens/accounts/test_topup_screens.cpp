// The top-up list, its dialog and query, and the receipt printed before a top-up is saved, driven
// through the real widgets.
#include "support/AccountsFixture.h"
#include "support/MasterTestSupport.h"

#include "screens/accounts/Ucxcz1.h"
#include "screens/accounts/Uczfx1.h"
#include "screens/accounts/Utjcz1.h"
#include "screens/shell/Umain1.h"
#include "logic/receipts/receipt_strip.h"
#include "reports/Udycz1.h"
#include "reports/Udycz2.h"
#include "reports/Udycz3.h"
#include "reports/receipt_printer.h"
#include "data/Messages.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// Adds an employee for the handler field and sets the shop row: print heading, four footer lines
// and a print mode of 不打印. Tests change the mode with setPrintMode.
class TopUpScreens : public Accounts {
protected:
    void SetUp() override
    {
        Accounts::SetUp();
        addEmployee(QStringLiteral("王敏"));
        db().exec(Sql("update danwei set mcdy=?, dybz1=?, dybz2=?, dybz3=?, dybz4=?, dy=?",
                      {u"悦客美发", u"谢谢惠顾", u"欢迎再来", u"电话88886666", u"多谢", u"不打印"}));
    }
    void TearDown() override
    {
        // Clears the receipt output hook. One test installs a lambda that captures its local
        // variables, and that hook must not outlive the test.
        ReceiptPrinter::setOutput({});
    }
    void setPrintMode(const QString &dy) { db().exec(Sql("update danwei set dy=?", {dy})); }

    // Fills the dialog as the operator would.
    static void fill(Ftjcz1 &d, const QString &bm, const QString &mm, const QString &je)
    {
        d.hybm->setText(bm);
        d.mm->setText(mm);
        d.je->setText(je);
        d.jsr->setText(QStringLiteral("王敏"));
    }
    // Collects one field's text from every row in row order. Used to compare date lists and to
    // find a row by its id.
    static QStringList column(const Dataset &ds, const char *field)
    {
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.cellText(r, ds.fieldIndex(QLatin1String(field)));
        return out;
    }
    // Makes the row with this id current. A failed ASSERT here ends only this helper, not the
    // calling test.
    static void select(ListScreen &list, qint64 id)
    {
        Dataset &ds = list.dataset();
        const int row = int(column(ds, "id").indexOf(QString::number(id)));
        ASSERT_GE(row, 0);
        ds.setCurrentRow(row);
    }

    Messages::Recorder messages;
};

TEST_F(TopUpScreens, TopUpWithdrawalUnauditAndModifyThroughTheScreens)
{
    // Yesterday's top-up is not listed; today's are.
    ASSERT_TRUE(TopUps::add(db(), {"2024-03-04", "8002", "", "7", QStringLiteral("王敏"), ""}).ok());
    Fmain1 w;
    DM1().AQyhsz1.rebuild(Sql("select * from yhsz where yhmc=?", {u"系统管理员"}));
    w.applyOperator();
    w.action(QStringLiteral("actTopUp"))->trigger();
    auto *list = qobject_cast<Fczfx1 *>(w.findInner(QStringLiteral("Fczfx1")));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("会员充款"));
    EXPECT_EQ(gridTitles(*list).join(','), QStringLiteral("审核,日期,会员卡号,会员姓名,充款金额,经办人,备注"));
    EXPECT_EQ(list->dataset().recordCount(), 0);
    EXPECT_EQ(list->noteLabel()->text(), QStringLiteral("默认显示当天数据"));
    EXPECT_EQ(list->legendCaption()->text(), QStringLiteral("充款＜0：会员提款"));

    // 200 on a balance of 50, then -80; the dialog stays open between them.
    withModal<Ftjcz1>(
        [&](Ftjcz1 &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("新增会员充款"));
            EXPECT_EQ(d.ST1->text(), QStringLiteral("新增"));
            EXPECT_FALSE(d.CheckBox1->isChecked());
            // The member's balance shows 50 before saving. Adding 200 and then −80 should leave
            // 170.
            fill(d, "8001", "123", "200");
            EXPECT_EQ(d.hymc->text(), QStringLiteral("李娟"));
            EXPECT_EQ(d.ye->text(), QStringLiteral("50"));
            d.save();
            EXPECT_TRUE(d.isVisible());
            EXPECT_TRUE(d.hybm->text().isEmpty());
            EXPECT_TRUE(d.hymc->text().isEmpty());
            EXPECT_EQ(d.je->text(), QStringLiteral("0"));
            EXPECT_EQ(d.jsr->text(), QStringLiteral("王敏"));  // kept for the next card
            // The list total is already 200 while the dialog is still open, so the list is
            // refreshed after each save.
            EXPECT_EQ(list->totalText(QStringLiteral("je")), QStringLiteral("200"));
            fill(d, "8001", "123", "-80");
            d.save();
        },
        [&] { list->run(ListScreen::Command::Add); });
    EXPECT_EQ(balance(), amount("170"));
    ASSERT_EQ(list->dataset().recordCount(), 2);
    // The total is 200 + (−80) = 120. Yesterday's row is not listed, so it is not counted.
    EXPECT_EQ(list->totalText(QStringLiteral("je")), QStringLiteral("120"));
    // The amount is the fifth grid title (index 4). Only row 1, the −80 withdrawal, is drawn in
    // red.
    const int jeColumn = 4;
    EXPECT_EQ(list->model()->data(list->model()->index(1, jeColumn), Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::red));
    EXPECT_NE(list->model()->data(list->model()->index(0, jeColumn), Qt::ForegroundRole).value<QColor>(),
              QColor(Qt::red));
    // Neither save showed a message. On failure, all recorded texts are printed joined by '|'.
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join('|').toStdString();

    // An audited row cannot be modified.
    const qint64 first = list->dataset().cellText(0, list->dataset().fieldIndex("id")).toLongLong();
    select(*list, first);
    list->run(ListScreen::Command::Modify);
    EXPECT_EQ(messages.last(), QStringLiteral("审核数据不可修改，请先反审！"));

    // "反审核" in the grid's menu is "反审": the 200 goes back off the card; the row turns green.
    QAction *unaudit = nullptr;
    for (QAction *a : list->popupMenu()->actions())
        if (a->text() == QStringLiteral("反审核"))
            unaudit = a;
    ASSERT_TRUE(unaudit);
    select(*list, first);
    // The recorder's default answer lets the confirmation go ahead: 170 − 200 = −30. The unaudited
    // row is drawn on light green.
    unaudit->trigger();
    EXPECT_EQ(messages.last(), QStringLiteral("确定要反审么？"));
    EXPECT_EQ(balance(), amount("-30"));
    EXPECT_TRUE(list->model()->data(list->model()->index(0, 0), Qt::BackgroundRole).value<QColor>()
                == QColor(0xe1, 0xff, 0xe1));
    select(*list, first);
    // The Extra command on the already unaudited row only reports that, and the balance stays at
    // −30.
    list->run(ListScreen::Command::Extra);
    EXPECT_EQ(messages.last(), QStringLiteral("数据已经反审！"));
    EXPECT_EQ(balance(), amount("-30"));

    // Changed to 300 and saved: applied again, the dialog closes.
    select(*list, first);
    withModal<Ftjcz1>(
        [&](Ftjcz1 &d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("修改会员充款"));
            EXPECT_EQ(d.hybm->text(), QStringLiteral("8001"));
            EXPECT_EQ(d.je->text(), QStringLiteral("200"));
            // The card password is not shown again when modifying, so the first save fails the
            // password check and focus moves to mm.
            EXPECT_TRUE(d.mm->text().isEmpty());
            d.save();
            EXPECT_EQ(messages.last(), QStringLiteral("卡密码不正确，请重新录入！"));
            EXPECT_EQ(d.focusWidget(), d.mm);
            d.mm->setText("123");
            d.je->setText("300");
            d.save();
            EXPECT_FALSE(d.isVisible());
        },
        [&] { list->run(ListScreen::Command::Modify); });
    // The balance is −30 + 300 = 270, and the listed total is 300 + (−80) = 220.
    EXPECT_EQ(balance(), amount("270"));
    EXPECT_EQ(list->totalText(QStringLiteral("je")), QStringLiteral("220"));

    // Deleting the audited top-up leaves the balance.
    select(*list, first);
    list->run(ListScreen::Command::Delete);
    EXPECT_EQ(balance(), amount("270"));
    // Two rows remain, yesterday's and the −80. Only the −80 row is listed, so the total is −80.
    EXPECT_EQ(rowsIn("czfx"), 2);
    EXPECT_EQ(list->totalText(QStringLiteral("je")), QStringLiteral("-80"));
}

TEST_F(TopUpScreens, BadAmountsAreRefusedAndSaveNothing)
{
    Fczfx1 list;
    list.show();
    withModal<Ftjcz1>(
        [&](Ftjcz1 &d) {
            // Only digits, one "-" and one "." go in.
            d.je->clear();
            // Walk of "a-1-2.3.4x5": the letters are dropped, the second "-" and the second "."
            // are dropped, and the digits are kept. That gives -12.345.
            QTest::keyClicks(d.je, "a-1-2.3.4x5");
            EXPECT_EQ(d.je->text(), QStringLiteral("-12.345"));
            struct Case {
                const char *typed;
                const char16_t *message;
                QWidget *focus;
            };
            // A lone "-" and an empty field both read as zero and are refused. Focus returns to
            // the amount.
            const Case cases[] = {
                {"-", u"本次充款不可为零！", d.je},
                {"", u"本次充款不可为零！", d.je},  // an emptied field reads "0"
            };
            fill(d, "8001", "123", "");
            for (const Case &c : cases) {
                d.je->setText(QString::fromLatin1(c.typed));
                d.save();
                EXPECT_EQ(messages.last(), QString::fromUtf16(c.message)) << c.typed;
                EXPECT_EQ(d.focusWidget(), c.focus);
            }
            // Code 9999 matches no member. It is refused with the empty-member message, focus goes
            // to the member code, and no row is written.
            d.hybm->setText("9999");
            d.je->setText("5");
            d.save();
            EXPECT_EQ(messages.last(), QStringLiteral("会员不可为空！"));
            EXPECT_EQ(d.focusWidget(), d.hybm);
            EXPECT_EQ(rowsIn("czfx"), 0);
            // 12.345 is saved as 12.35 and shown so.
            fill(d, "8001", "123", "12.345");
            d.save();
            EXPECT_EQ(dec("select je from czfx"), amount("12.35"));
        },
        [&] { list.run(ListScreen::Command::Add); });
    // The balance is 50 + 12.35 = 62.35.
    EXPECT_EQ(balance(), amount("62.35"));
}

TEST_F(TopUpScreens, ReceiptIsPrintedBeforeSavingAndAFailedPrintSavesNothing)
{
    // Creates the port as a plain file that printing can open. It is written straight into the
    // shop row, so the dialog's /dev check is not involved.
    QTemporaryDir dir;
    const QString port = dir.filePath("lp0");
    {
        QFile f(port);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    db().exec(Sql("update danwei set xpdk=?", {port}));
    setPrintMode(QStringLiteral("并口小票"));
    Fczfx1 list;
    list.show();
    withModal<Ftjcz1>(
        [&](Ftjcz1 &d) {
            fill(d, "8001", "123", "200");
            d.CheckBox1->setChecked(true);
            d.save();
            QFile f(port);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // Expected strip: the heading padded with spaces, a blank line, date, member, amount
            // with one decimal, and balance 50 + 200 = 250. Then come the handler, only the third
            // and fourth footer lines, and six blank lines. Each line ends in CRLF, and the text
            // is GBK encoded.
            const QStringList lines{
                QStringLiteral("            悦客美发"), QString(),
                QStringLiteral("日期：2024-03-05  14:00:00"), QStringLiteral("会员：8001 李娟"),
                QStringLiteral("本次充款：人民币200.0"), QStringLiteral("卡内余额：人民币250.0"),
                QStringLiteral("经办人：王敏"), QStringLiteral("电话88886666"), QStringLiteral("多谢"),
                QString(), QString(), QString(), QString(), QString(), QString()};
            QStringEncoder gbk("GBK");
            EXPECT_EQ(f.readAll(), QByteArray(gbk.encode(lines.join("\r\n") + "\r\n")));
            EXPECT_EQ(balance(), amount("250"));

            // The port is gone: the system's message, nothing saved, the dialog stays.
            db().exec(Sql("update danwei set xpdk=?", {dir.filePath("missing/lp0")}));
            fill(d, "8001", "123", "30");
            d.save();
            ASSERT_EQ(messages.entries().size(), 1);
            EXPECT_EQ(messages.entries().last().kind, Messages::Kind::Error);
            EXPECT_EQ(messages.last(), "无法打开小票打印机 " + dir.filePath("missing/lp0") + "：设备不存在");
            EXPECT_EQ(balance(), amount("250"));
            EXPECT_EQ(rowsIn("czfx"), 1);
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.je->text(), QStringLiteral("30"));
        },
        [&] { list.run(ListScreen::Command::Add); });
}

TEST_F(TopUpScreens, EveryPrintModeSendsItsOwnLayout)
{
    // The hook logs each layout it receives. Strips log "left/right" margins and documents log
    // their heading. last keeps the data of the latest successful print only, and fail makes the
    // hook report a print failure.
    QStringList sent;
    std::optional<TopUpReceipt> last;
    bool fail = false;
    ReceiptPrinter::setOutput([&](const ReportDocument &doc, const QString &) {
        if (auto *strip = dynamic_cast<const TopUpStripReport *>(&doc)) {
            sent << QStringLiteral("%1/%2").arg(strip->leftMargin()).arg(strip->rightMargin());
            if (!fail)
                last = strip->data();
        } else if (auto *document = dynamic_cast<const Fdycz1 *>(&doc)) {
            sent << document->heading();
            if (!fail)
                last = document->data();
        }
        return fail ? ReceiptResult::failure(ReceiptPrinter::PrintFailed) : ReceiptResult::success();
    });
    Fczfx1 list;
    list.show();
    withModal<Ftjcz1>(
        [&](Ftjcz1 &d) {
            // Each mode saves a walk-in withdrawal. USB口小票1 sends a strip with margins 5/4 and
            // USB口小票2 one with 0/0. 普通单据 sends the document, while 不打印 and the empty mode send
            // nothing. All five rows are saved.
            for (const char16_t *mode : {u"USB口小票1", u"USB口小票2", u"普通单据", u"不打印", u""}) {
                setPrintMode(QString::fromUtf16(mode));
                // Member code 0 with no password is the walk-in customer, whom the receipt names
                // 无卡顾客.
                fill(d, "0", "", "-20");  // a withdrawal by the walk-in customer
                d.bz->setText(QStringLiteral("退卡"));
                d.CheckBox1->setChecked(true);
                d.save();
            }
            fail = true;
            setPrintMode(QStringLiteral("普通单据"));
            fill(d, "8001", "123", "10");
            d.save();
            EXPECT_EQ(messages.last(), ReceiptPrinter::PrintFailed);
        },
        [&] { list.run(ListScreen::Command::Add); });
    // Trace: "5/4" and "0/0" come from the two strip modes. The heading appears once from the
    // loop's document mode and once from the failed print.
    EXPECT_EQ(sent, (QStringList{"5/4", "0/0", QStringLiteral("悦客美发充款单"), QStringLiteral("悦客美发充款单")}));
    EXPECT_EQ(rowsIn("czfx"), 5);  // the failed print saved nothing
    // last still holds the loop's −20 withdrawal, because the failed print did not update it.
    ASSERT_TRUE(last);
    EXPECT_EQ(last->memberText(), QStringLiteral("无卡顾客"));
    EXPECT_EQ(last->je, amount("-20"));

    // What the layouts print for a withdrawal of the walk-in customer.
    TopUpReceipt r = *last;
    // A withdrawal of 136 on a balance of 200 leaves 64.0. The strip shows −136.0, and the
    // document writes the amount in Chinese capitals marked as a withdrawal.
    r.je = amount("-136");
    r.ye = amount("200");
    const Fdycz2 strip(r);
    EXPECT_EQ(strip.rows().at(1).first, QStringLiteral("会员：无卡顾客"));
    EXPECT_EQ(strip.rows().at(2).second, QStringLiteral("-136.0"));
    EXPECT_EQ(strip.rows().at(3).second, QStringLiteral("64.0"));
    const Fdycz1 document(r);
    EXPECT_EQ(document.lines().at(1).first, QStringLiteral("本次充款:(大写)壹佰叁拾陆圆整(退)"));
    EXPECT_EQ(document.lines().at(2).first, QStringLiteral("卡内余额:64.0"));
    EXPECT_EQ(document.lines().at(0).second, QStringLiteral("日期:2024-03-05"));
    EXPECT_EQ(document.lines().at(4).first, QStringLiteral("备注说明:退卡"));
    // Each renders one page.
    for (const ReportDocument *doc : std::initializer_list<const ReportDocument *>{&strip, &document}) {
        QTemporaryDir out;
        EXPECT_TRUE(writeReportPdf(*doc, out.filePath("r.pdf")));
        EXPECT_EQ(doc->pageCount(), 1);
    }
}

TEST_F(TopUpScreens, QueryByKindAndDates)
{
    // Three top-ups are added for one member, and only one of them is listed when the screen
    // opens.
    for (const auto &[rq, je] : {std::pair{"2024-02-01", "10"}, {"2024-03-01", "-5"},
                                 {"2024-03-05", "20"}})
        ASSERT_TRUE(TopUps::add(db(), {rq, "8001", "123", je, QStringLiteral("王敏"), ""}).ok());
    Fczfx1 list;
    list.show();
    ASSERT_EQ(list.dataset().recordCount(), 1);
    // Kind 0 keeps all rows, kind 1 only top-ups and kind 2 only withdrawals. The date range drops
    // the first row. Totals: 10 − 5 + 20 = 25, 10 + 20 = 30, −5, and −5 + 20 = 15. The name filter
    // matches all three rows.
    const struct {
        int kind;
        bool dates;
        const char *rows;
        const char *total;
    } cases[] = {{0, false, "2024-02-01,2024-03-01,2024-03-05", "25"},
                 {1, false, "2024-02-01,2024-03-05", "30"},
                 {2, false, "2024-03-01", "-5"},
                 {0, true, "2024-03-01,2024-03-05", "15"}};
    for (const auto &c : cases) {
        withModal<Fcxcz1>(
            [&](Fcxcz1 &q) {
                EXPECT_EQ(q.windowTitle(), QStringLiteral("按条件查询"));
                q.ComboBox1->setCurrentIndex(c.kind);
                q.dateCheck()->setChecked(c.dates);
                q.dateFrom()->setDate(QDate(2024, 2, 5));
                q.dateTo()->setDate(QDate(2024, 3, 5));
                q.Edit2->setText(QStringLiteral("李"));
                q.query();
            },
            [&] { list.run(ListScreen::Command::Query); });
        EXPECT_EQ(column(list.dataset(), "rq").join(','), QLatin1String(c.rows));
        EXPECT_EQ(list.totalText(QStringLiteral("je")), QLatin1String(c.total));
    }
}
