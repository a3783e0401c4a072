// The administration dialogs driven as the operator drives them: operators and permissions,
// clearing, restore and compaction, the shop information.
#include "support/TestDb.h"

#include "data/Messages.h"
#include "logic/admin/database_backup.h"
#include "logic/admin/operators.h"
#include "screens/admin/Ubeifen1.h"
#include "screens/admin/Udanwei1.h"
#include "screens/admin/Uhuifu1.h"
#include "screens/admin/Uqingkong1.h"
#include "screens/admin/Uquanxian1.h"
#include "screens/admin/Uyasuo1.h"
#include "screens/admin/Uyhsz1.h"
#include "screens/admin/Utixing1.h"
#include "screens/admin/Utjyh1.h"
#include "screens/shell/Umain1.h"
#include "support/Modal.h"
#include "widgets/DataGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QStringEncoder>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
qint64 count(Db &db, const QString &sql)
{
    // Runs a single-value query and returns it as an integer.
    return db.scalar(Sql(sql)).toLongLong();
}
}  // namespace

TEST(AdminScreens, OperatorsAreAddedRefusedAndDeletedWithTheirPermissions)
{
    TestDb t;
    Messages::Recorder rec;
    Fyhsz1 screen;
    EXPECT_EQ(screen.windowTitle(), "操作员设置");
    // The new database starts with the administrator as its only operator.
    EXPECT_EQ(t.dm->AQyhsz1.recordCount(), 1);

    // The administrator stays.
    screen.BitBtn3->click();
    EXPECT_EQ(rec.last(), "不可删除“系统管理员”！");

    // Runs on the next modal dialog. The first save adds the operator. The second has the same
    // name with surrounding blanks and is refused as a duplicate, so names are compared trimmed.
    // reject then closes the dialog.
    onNextModal([](QWidget *w) {
        auto *d = qobject_cast<Ftjyh1 *>(w);
        ASSERT_TRUE(d);
        d->Edit1->setText("收银员");
        d->Edit2->setText("1");
        d->Edit3->setText("1");
        d->BitBtn1->click();
        d->Edit1->setText(" 收银员 ");  // the same name with blanks is a duplicate
        d->BitBtn1->click();
        d->reject();
    });
    screen.BitBtn1->click();
    EXPECT_EQ(rec.last(), "用户名称不可重复！");
    ASSERT_EQ(t.dm->AQyhsz1.recordCount(), 2);

    // Grants one permission so that the delete can be seen removing the operator's permission rows
    // as well.
    Operators::grant(t.db(), "收银员", {"消费管理"});
    t.dm->AQyhsz1.setCurrentRow(1);
    // Cancel answers the first delete confirmation and nothing is removed. The second click asks
    // again and deletes the operator together with its permissions.
    rec.answer(Messages::Answer::Cancel);
    screen.BitBtn3->click();
    EXPECT_EQ(count(t.db(), "select count(*) from yhsz"), 2);
    screen.BitBtn3->click();
    EXPECT_EQ(rec.last(), "确实要删除此操作员吗？");
    EXPECT_EQ(count(t.db(), "select count(*) from yhsz"), 1);
    EXPECT_EQ(count(t.db(), "select count(*) from quanxian where yh='收银员'"), 0);
    EXPECT_EQ(t.dm->AQyhsz1.recordCount(), 1);
}

TEST(AdminScreens, PermissionsAreShownAndSavedForOneOperator)
{
    TestDb t;
    t.db().exec(Sql("insert into yhsz (yhmc, yhmm) values ('收银员', '')"));
    Messages::Recorder rec;
    Fquanxian1 screen;
    EXPECT_EQ(screen.ComboBox1->currentIndex(), -1);
    // Seven permission boxes, and no operator is selected yet, so the first save is refused.
    ASSERT_EQ(screen.boxes.size(), 7);

    screen.BitBtn3->click();
    EXPECT_EQ(rec.last(), "操作员不可为空！");

    screen.ComboBox1->setCurrentText("系统管理员");
    // showOperator ticks the boxes from the stored permissions. The administrator holds all seven.
    screen.showOperator("系统管理员");
    for (QCheckBox *b : screen.boxes)
        EXPECT_TRUE(b->isChecked()) << b->text().toStdString();
    // Unticking all boxes and saving for the administrator is refused, and the seven stored
    // permissions remain.
    screen.BitBtn2->click();  // 全否
    screen.BitBtn3->click();
    EXPECT_EQ(rec.last(), "不可更改系统管理员权限！");
    EXPECT_EQ(Operators::permissionsOf(t.db(), "系统管理员").size(), 7);

    // Index 1 selects the second operator.
    screen.ComboBox1->setCurrentIndex(1);
    screen.showOperator("收银员");
    screen.boxes[3]->setChecked(true);  // 消费管理
    screen.boxes[6]->setChecked(true);  // 显示库存价格
    screen.BitBtn3->click();
    EXPECT_EQ(rec.last(), "权限设置成功！");

    // A fresh screen reads the stored permissions, so only the two ticked boxes come back checked.
    Fquanxian1 again;
    again.ComboBox1->setCurrentIndex(1);
    again.showOperator("收银员");
    QStringList ticked;
    for (QCheckBox *b : again.boxes)
        if (b->isChecked())
            ticked.append(b->text());
    EXPECT_EQ(ticked, QStringList({"消费管理", "显示库存价格"}));
}

TEST(AdminScreens, ClearingAllGroupsKeepsTheBuiltInRows)
{
    TestDb t;
    t.db().exec(Sql("insert into kh (bm, mc) values ('8001', '张三')"));
    t.db().exec(Sql("insert into sp (txm, ppgg, kcsl) values ('G01', '洗发水', 10000)"));
    t.dm->AQkh1.rebuild(Sql("SELECT * FROM kh"));
    Messages::Recorder rec;
    Fqingkong1 dialog;
    EXPECT_EQ(dialog.windowTitle(), "数据清空（请先关闭其他窗口）");
    for (QCheckBox *b : dialog.boxes) {
        EXPECT_FALSE(b->isChecked());
        b->setChecked(true);
    }
    dialog.BitBtn1->click();
    // Clearing asks no question and shows exactly one message.
    EXPECT_EQ(rec.texts(), QStringList({"数据清除完毕！"}));
    EXPECT_EQ(count(t.db(), "select count(*) from sp"), 0);
    EXPECT_EQ(t.db().scalar(Sql("select yhmm from yhsz where yhmc='系统管理员'")).toString(), "888888");
    // The new database has one kh row (the restore test counts 2 after one insert). After
    // clearing, the rebuilt shared query shows the one row left.
    EXPECT_EQ(t.dm->AQkh1.recordCount(), 1);  // the shared list shows what is left
}

TEST(AdminScreens, RestoreAsksRefusesWithTheReasonAndRestores)
{
    TestDb t;
    Messages::Recorder rec;
    const QString backup = t.dir.filePath("one.bak");
    // The backup is taken before the insert, so restoring brings the kh count back from 2 to 1.
    ASSERT_TRUE(DatabaseBackup::backup(*t.dm, backup));
    t.db().exec(Sql("insert into kh (bm, mc) values ('8001', '张三')"));

    Fhuifu1 dialog;
    EXPECT_EQ(dialog.windowTitle(), "数据恢复（请先关闭其他窗口）");
    dialog.Edit1->setText(t.dir.filePath("none.bak"));
    dialog.BitBtn1->click();
    // The question comes first. The failure message then begins with the failure text and carries
    // more after it, and the data stays unchanged.
    EXPECT_EQ(rec.texts().value(0), "真的要恢复数据库吗？");
    EXPECT_TRUE(rec.last().startsWith("数据库恢复失败！"));
    EXPECT_EQ(count(t.db(), "select count(*) from kh"), 2);

    rec.clear();
    rec.answer(Messages::Answer::Cancel);
    dialog.Edit1->setText(backup);
    dialog.BitBtn1->click();
    // The cancelled restore shows only the question.
    EXPECT_EQ(rec.texts(), QStringList({"真的要恢复数据库吗？"}));
    EXPECT_EQ(count(t.db(), "select count(*) from kh"), 2);

    dialog.BitBtn1->click();
    EXPECT_EQ(rec.last(), "数据库恢复成功！");
    EXPECT_EQ(count(t.db(), "select count(*) from kh"), 1);
}

TEST(AdminScreens, CompactionAsksAndReports)
{
    TestDb t;
    Messages::Recorder rec;
    Fyasuo1 cancelled;
    rec.answer(Messages::Answer::Cancel);
    cancelled.BitBtn1->click();
    EXPECT_EQ(rec.texts(), QStringList({"确定要压缩当前数据库吗？"}));
    Fyasuo1 dialog;
    dialog.BitBtn1->click();
    EXPECT_EQ(rec.last(), "数据库压缩成功！");
    EXPECT_EQ(count(t.db(), "select count(*) from yhsz"), 1);
}

TEST(AdminScreens, BackupShowsTheLastBackup)
{
    TestDb t;
    Fbeifen1 first;
    EXPECT_EQ(first.STlast->text(), "最近一次备份：无");
    // A backup file in the backup directory is what the next dialog reports, by the date in its
    // name.
    ASSERT_TRUE(DatabaseBackup::backup(*t.dm, Paths::backupDir() + "/YKT20140113.bak"));
    Fbeifen1 second;
    EXPECT_TRUE(second.STlast->text().startsWith("最近一次备份：20"));
}

TEST(AdminScreens, ShopInformationIsSavedAsTypedAndTheCaptionFollows)
{
    TestDb t;
    Messages::Recorder rec;
    Fmain1 main;
    {
        Fdanwei1 dialog;
        EXPECT_TRUE(dialog.RB3->isChecked());  // the delivered "不打印"
        // A blank print heading is refused, and the stored heading stays as delivered.
        dialog.edit(2)->setText("  ");
        dialog.BitBtn1->click();
        EXPECT_EQ(rec.last(), "打印抬头不可为空！");
        EXPECT_EQ(t.db().scalar(Sql("select mcdy from danwei")).toString(), "悦客通美容美发店");

        dialog.edit(1)->setText("丽人坊 ");
        dialog.edit(2)->setText("丽人坊美发");
        dialog.RB5->setChecked(true);
        dialog.BitBtn1->click();
    }
    // The name is stored with its trailing blank. RB5 is stored as the mode USB口小票2.
    EXPECT_EQ(t.db().scalar(Sql("select mczc || '|' || dy from danwei")).toString(), "丽人坊 |USB口小票2");
    // Opened from the menu, its close rebuilds the caption from the stored name.
    bool reselected = false;
    // Checks that the dialog opened from the menu selects RB5 from the stored mode. It closes with
    // BitBtn2, and the caption then ends with the stored name, blank included.
    onNextModal([&](QWidget *w) {
        auto *reopened = qobject_cast<Fdanwei1 *>(w);
        reselected = reopened && reopened->RB5->isChecked();
        if (reopened)
            reopened->BitBtn2->click();
    });
    main.action("actShop")->trigger();
    EXPECT_TRUE(reselected);
    EXPECT_TRUE(main.windowTitle().endsWith("［使用单位：丽人坊 ］"));
}

TEST(AdminScreens, TheBirthdayReminderOpensAtLoginOnTheDayAfterTomorrow)
{
    TestDb t;
    // Fixes the clock. The member added below has the same month and day of birth as that day.
    Clock::fix(QDateTime(QDate(2014, 12, 30), QTime(9, 0)));
    Messages::Recorder rec;
    {
        Fmain1 main;
        t.dm->AQyhsz1.rebuild(Sql("SELECT * FROM yhsz"));
        main.applyOperator();
        EXPECT_EQ(main.findInner("Ftixing1"), nullptr);  // nobody within five days
    }
    t.db().exec(Sql("insert into kh (bm, mc, csrq) values ('8001', '张三', '19851230')"));
    Fmain1 main;
    t.dm->AQyhsz1.rebuild(Sql("SELECT * FROM yhsz"));
    main.applyOperator();
    auto *reminder = qobject_cast<Ftixing1 *>(main.findInner("Ftixing1"));
    ASSERT_TRUE(reminder);
    // The reminder opens on the day-after-tomorrow list, which is empty because the birthday is
    // today.
    reminder->show();
    EXPECT_EQ(reminder->legendCaption()->text(), "后天生日的会员");
    EXPECT_EQ(t.dm->AQkh1.recordCount(), 0);
    reminder->dayButtons[0]->click();  // 今天生日
    EXPECT_EQ(reminder->legendCaption()->text(), "今天生日的会员");
    ASSERT_EQ(t.dm->AQkh1.recordCount(), 1);
    EXPECT_EQ(t.dm->AQkh1.text("bm"), "8001");
    reminder->dayButtons[4]->click();  // 第五天生日: 3 January
    EXPECT_EQ(t.dm->AQkh1.recordCount(), 0);
}

TEST(AdminScreens, ReceiptDestinationsAreCheckedTestedAndSaved)
{
    TestDb t;
    Messages::Recorder rec;
    // A local listener on a free port receives whatever the test print sends.
    QTcpServer printer;
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
    const QString address = QStringLiteral("127.0.0.1:%1").arg(printer.serverPort());
    {
        Fdanwei1 dialog;
        EXPECT_EQ(dialog.CBport->currentText(), "/dev/lp0");  // what the program always used
        EXPECT_EQ(dialog.stripPrinter(), QString());            // the system's default
        EXPECT_EQ(dialog.CBprinter->currentText(), "（系统默认打印机）");

        // A path outside /dev would have receipts written over an ordinary file.
        dialog.CBport->setCurrentText(t.dir.filePath("YKTData1.mdb"));
        // The path is refused, and xpdk stays empty.
        dialog.BitBtn1->click();
        EXPECT_EQ(rec.last(), "小票打印机设置不对：设备应在 /dev 下（如 /dev/lp0、/dev/usb/lp0）");
        EXPECT_EQ(t.db().scalar(Sql("select xpdk from danwei")).toString(), "");

        // Typed with a Chinese input method in full-width mode.
        QString fullWidth;
        // Digits become full-width by adding 0xFEE0, and ':' and '.' become the full-width colon
        // and full stop. The success message shows the plain address, so the dialog reads it back
        // in ASCII.
        for (QChar c : address)
            fullWidth += c == QLatin1Char(':') ? QChar(u'：') : c == QLatin1Char('.') ? QChar(u'．')
                                                                : QChar(char16_t(c.unicode() + 0xFEE0));
        dialog.CBport->setCurrentText(fullWidth);
        dialog.edit(2)->setText("丽人坊美发");
        dialog.BtnTestPort->click();
        EXPECT_EQ(rec.last(), "测试小票已发送到 " + address + "。");
        ASSERT_TRUE(printer.waitForNewConnection(3000));
        QTcpSocket *peer = printer.nextPendingConnection();
        QByteArray received;
        // Reads until one second passes with no data. The GBK bytes must contain the heading.
        while (peer->waitForReadyRead(1000))
            received += peer->readAll();
        QStringEncoder gbk("GBK");
        EXPECT_TRUE(received.contains(QByteArray(gbk.encode(u"丽人坊美发"_qs))));

        // The printer switched off: the failure names it, as an error, and is no success.
        printer.close();
        const int before = int(rec.entries().size());
        dialog.BtnTestPort->click();
        ASSERT_EQ(int(rec.entries().size()), before + 1);
        EXPECT_EQ(rec.entries().last().kind, Messages::Kind::Error);
        EXPECT_EQ(rec.last(), "无法连接小票打印机 " + address + "：连接被拒绝");

        dialog.BitBtn1->click();
    }
    // Saved as the plain address, with an empty strip printer name, which means the system
    // default.
    EXPECT_EQ(t.db().scalar(Sql("select xpdk || '|' || xpdyj from danwei")).toString(), address + "|");

    // A strip printer that has since been removed stays chosen, marked, and its test says so.
    t.db().exec(Sql("update danwei set xpdyj=?", {u"旧小票机"}));
    // Closes the shop dataset so that the new dialog reads the updated row.
    t.dm->shop().close();
    Fdanwei1 reopened;
    EXPECT_EQ(reopened.CBport->currentText(), address);
    EXPECT_EQ(reopened.stripPrinter(), "旧小票机");
    // The removed printer stays chosen with a not-found marker, and its test button reports it.
    EXPECT_EQ(reopened.CBprinter->currentText(), "旧小票机（未找到）");
    reopened.BtnTestPrinter->click();
    EXPECT_EQ(rec.last(), "找不到打印机“旧小票机”，请在店铺信息中重新选择！");
}
