// The main window: permission gating, the current-operator flags, inner windows, leaving the
// program, the lock screen and changing one's own password.
#include "support/Modal.h"
#include "support/TestDb.h"

#include "screens/admin/Ubeifen1.h"
#include "screens/admin/Utjyh1.h"
#include "data/Desktop.h"
#include "data/Messages.h"
#include "screens/shell/Ulikai1.h"
#include "screens/shell/Screens.h"
#include "screens/shell/Umain1.h"
#include "data/Session.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QUrl>

namespace {

// Items that stay disabled unless the operator holds the matching permission; the administrator
// gets all of them without any permission rows.
const QStringList gated = {"actShop",      "actOperators",   "actClear",      "actGoods",
                           "actSuppliers", "actMembers",     "actEmployees",  "actGifts",
                           "actPurchase",  "actStockChange", "actPurchaseStats",
                           "actConsumption", "actRedeem",    "actTickets",    "actDetails",
                           "actSalesStats", "actTopUp",      "actCommission", "actPayables",
                           "actReceivables", "actPayments",  "actReceipts",   "actOtherIncome"};
// Items enabled for every operator, including one with no permissions at all.
const QStringList alwaysOn = {"actBackup", "actRestore", "actCompact", "actLock",
                              "actMyPassword", "actExit", "actInventory", "actCalculator",
                              "actCapitals", "actManual", "actQuestions", "actContact",
                              "actWebSite", "actAbout", "actContactTop", "actExitTop"};

// Narrows the operator dataset to the named row, the same state a successful login leaves, so
// applyOperator and session() read it as the current operator.
void loginAs(const QString &name)
{
    DM1().AQyhsz1.rebuild(Sql("select * from yhsz where yhmc=?", {name}));
}

}  // namespace

TEST(MainWindow, OperatorWithoutPermissionsSeesGatedItemsDisabled)
{
    TestDb t;
    // An operator with an empty password and no rows in quanxian.
    t.db().exec(Sql("insert into yhsz (yhmc, yhmm) values (?, '')", {u"学徒"}));
    loginAs(u"学徒"_qs);
    Fmain1 w;
    ASSERT_TRUE(w.ok());
    w.applyOperator();
    EXPECT_EQ(w.operatorName(), QStringLiteral("学徒"));
    EXPECT_FALSE(w.isAdministrator());
    for (const QString &a : gated)
        EXPECT_FALSE(w.action(a)->isEnabled()) << a.toStdString();
    for (const QString &a : alwaysOn)
        EXPECT_TRUE(w.action(a)->isEnabled()) << a.toStdString();
    // With no permissions both status flags show their negative texts.
    EXPECT_EQ(w.STkcsc->text(), QStringLiteral("不归零"));
    EXPECT_EQ(w.STkcjg->text(), QStringLiteral("不显价格"));
    EXPECT_EQ(w.findChild<QLabel *>("StatusPanel0")->text(), QStringLiteral("操作员：学徒"));
    EXPECT_TRUE(w.windowTitle().startsWith(u"悦客通软件美容美发版V2014 　［使用单位："_qs));
}

TEST(MainWindow, EachPermissionEnablesItsOwnItemsAndFlags)
{
    TestDb t;
    t.db().exec(Sql("insert into yhsz (yhmc, yhmm) values (?, '')", {u"店长"}));
    // Purchase management enables the three purchase items; the stock-zeroing permission enables
    // no menu item and only switches the STkcsc flag.
    for (const char16_t *p : {u"采购管理", u"库存归零"})
        t.db().exec(Sql("insert into quanxian (yh, qx) values (?, ?)", {u"店长", p}));
    loginAs(u"店长"_qs);
    Fmain1 w;
    w.applyOperator();
    const QStringList on = {"actPurchase", "actStockChange", "actPurchaseStats"};
    for (const QString &a : gated)
        EXPECT_EQ(w.action(a)->isEnabled(), on.contains(a)) << a.toStdString();
    EXPECT_EQ(w.STkcsc->text(), QStringLiteral("归零"));
    EXPECT_EQ(w.STkcjg->text(), QStringLiteral("不显价格"));
    // Screens learn the same from the session, without the main window.
    EXPECT_EQ(session().operatorName(), QStringLiteral("店长"));
    EXPECT_FALSE(session().isAdministrator());
    EXPECT_TRUE(session().holds(QStringLiteral("采购管理")));
    EXPECT_FALSE(session().holds(QStringLiteral("消费管理")));
    EXPECT_TRUE(session().mayZeroStock());
    EXPECT_FALSE(session().showsStockPrices());

    // The administrator row comes with the test database and no permission rows are added, yet
    // every gated item is enabled and prices are shown.
    loginAs(u"系统管理员"_qs);
    Fmain1 admin;
    admin.applyOperator();
    for (const QString &a : gated)
        EXPECT_TRUE(admin.action(a)->isEnabled()) << a.toStdString();
    EXPECT_EQ(admin.STkcjg->text(), QStringLiteral("显示价格"));
    EXPECT_TRUE(admin.isAdministrator());
    EXPECT_TRUE(session().isAdministrator());
    EXPECT_EQ(session().stockPriceFlag(), QStringLiteral("显示价格"));
}

TEST(MainWindow, InnerWindowsAreOnePerKindAndComeBackWhenChosenAgain)
{
    TestDb t;
    int made = 0;
    // The factory counts its calls, so the test can tell a window that was brought back from one
    // that was built again.
    Fmain1::registerInnerWindow("FtestList1", [&made](Fmain1 *) {
        ++made;
        return new QWidget;
    });
    loginAs(u"系统管理员"_qs);
    Fmain1 w;
    w.show();
    QWidget *first = w.openInner("FtestList1");
    ASSERT_TRUE(first);
    auto *sub = qobject_cast<QMdiSubWindow *>(first->parentWidget());
    // Minimising first lets the second openInner show that bringing the window back also restores
    // it.
    sub->showMinimized();
    EXPECT_EQ(w.openInner("FtestList1"), first);
    EXPECT_FALSE(sub->isMinimized());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(w.mdiArea()->subWindowList().size(), 1);

    sub->close();  // closing destroys it; the next choice makes a new one
    // close() only schedules the deletion; flushing the deferred deletes is what makes the window
    // disappear from findInner.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.findInner("FtestList1"), nullptr);
    EXPECT_NE(w.openInner("FtestList1"), nullptr);
    EXPECT_EQ(made, 2);
    // No factory was registered under this name.
    EXPECT_EQ(w.openInner("FnotYetBuilt1"), nullptr);  // items of later screens open nothing
}

TEST(MainWindow, ExitAsksTwiceAndCancelKeepsTheProgramRunning)
{
    TestDb t;
    loginAs(u"系统管理员"_qs);
    Fmain1 w;
    Messages::Recorder rec;

    // Answers are consumed in the order the questions are asked; Cancel answers the first and only
    // question.
    rec.answer(Messages::Answer::Cancel);
    QCloseEvent cancelled;
    QCoreApplication::sendEvent(&w, &cancelled);
    EXPECT_FALSE(cancelled.isAccepted());
    EXPECT_EQ(rec.texts(), QStringList{u"确定要退出本系统吗？"_qs});
    EXPECT_FALSE(t.db().isOpen());  // closed before the question...
    EXPECT_EQ(t.db().scalar(Sql("select count(*) from yhsz")).toInt(), 1);  // ...and back on use

    rec.clear();
    rec.answer(Messages::Answer::Ok);
    // Ok answers the exit question and No the backup question that follows it, so two questions
    // are recorded in that order.
    rec.answer(Messages::Answer::No);
    QCloseEvent leave;
    QCoreApplication::sendEvent(&w, &leave);
    EXPECT_TRUE(leave.isAccepted());
    EXPECT_EQ(rec.texts(), (QStringList{u"确定要退出本系统吗？"_qs, u"退出时需要备份数据吗？"_qs}));
}

TEST(MainWindow, ExitWithBackupWritesTheDefaultBackupFile)
{
    TestDb t;
    // The fixed clock gives the default backup name its date: 2014-01-13 becomes YKT20140113.bak.
    Clock::fix(QDateTime(QDate(2014, 1, 13), QTime(18, 0)));
    loginAs(u"系统管理员"_qs);
    Fmain1 w;
    Messages::Recorder rec;
    rec.answer(Messages::Answer::Ok);
    rec.answer(Messages::Answer::Yes);
    QString shownTarget;
    // Runs when the backup dialog is shown modally: it records the proposed file and presses the
    // start button, so the exit path runs through without a user.
    onNextModal([&](QWidget *dialog) {
        auto *backup = qobject_cast<Fbeifen1 *>(dialog);
        ASSERT_TRUE(backup);
        shownTarget = backup->Edit1->text();
        backup->BitBtn1->click();
    });
    QCloseEvent leave;
    QCoreApplication::sendEvent(&w, &leave);
    EXPECT_TRUE(leave.isAccepted());
    // The default file sits in the backup folder and is named after the fixed date.
    const QString expected = Paths::backupDir() + "/YKT20140113.bak";
    EXPECT_EQ(shownTarget, expected);
    EXPECT_TRUE(QFile::exists(expected));
    EXPECT_EQ(rec.last(), QStringLiteral("数据库备份成功！"));
}

TEST(LockScreen, OnlyTheOperatorsPasswordUnlocksAndCancelEndsTheProgram)
{
    TestDb t;
    loginAs(u"系统管理员"_qs);
    Messages::Recorder rec;
    {
        // The name is shown read-only; only the password field can be typed in.
        Flikai1 lock(u"系统管理员"_qs);
        EXPECT_TRUE(lock.Edit1->isReadOnly());
        lock.Edit2->setText("wrong");
        QTest::keyClick(lock.Edit2, Qt::Key_Return);
        EXPECT_EQ(rec.last(), QStringLiteral("密码错误，不可解锁！"));
        EXPECT_NE(lock.result(), QDialog::Accepted);
        QTest::keyClick(&lock, Qt::Key_Escape);  // Esc does not unlock
        EXPECT_NE(lock.result(), QDialog::Accepted);
        // The administrator's password in the test database; it unlocks, and the dialog does not
        // report a cancel.
        lock.Edit2->setText("888888");
        lock.BitBtn1->click();
        EXPECT_EQ(lock.result(), QDialog::Accepted);
        EXPECT_FALSE(lock.cancelled());
    }
    Fmain1 w;
    w.applyOperator();
    rec.clear();
    // BitBtn2 is the cancel button; in lockScreen a cancel ends the program directly.
    onNextModal([](QWidget *dialog) {
        auto *lock = qobject_cast<Flikai1 *>(dialog);
        ASSERT_TRUE(lock);
        lock->BitBtn2->click();
    });
    w.lockScreen();
    EXPECT_TRUE(w.programEnded());
    EXPECT_TRUE(rec.texts().isEmpty());  // no exit question, no backup offer
}

TEST(OwnPassword, ChecksTheOldPasswordAndStoresTheNewOneAsTyped)
{
    TestDb t;
    loginAs(u"系统管理员"_qs);
    Messages::Recorder rec;
    // The change-my-password mode reuses the operator dialog with its own title and labels and a
    // read-only name.
    Ftjyh1 d(Ftjyh1::Mode::ChangeMine);
    d.Edit1->setText(u"系统管理员"_qs);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("更改我的密码"));
    EXPECT_EQ(d.ST1->text(), QStringLiteral("更改我的密码"));
    EXPECT_EQ(d.ST3->text(), QStringLiteral("原设密码"));
    EXPECT_EQ(d.ST4->text(), QStringLiteral("新设密码"));
    EXPECT_TRUE(d.Edit1->isReadOnly());

    // A trailing blank makes the old password wrong, so the check compares the text exactly as
    // typed.
    d.Edit2->setText("888888 ");
    d.Edit3->setText("new");
    QTest::keyClick(d.Edit3, Qt::Key_Return);
    EXPECT_EQ(rec.last(), QStringLiteral("原密码录入错误！"));
    EXPECT_NE(d.result(), QDialog::Accepted);

    d.Edit2->setText("888888");
    // The new password keeps its blanks when stored.
    d.Edit3->setText(" 新 ");
    d.BitBtn1->click();
    EXPECT_EQ(rec.last(), QStringLiteral("密码更改成功！"));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(t.db().scalar(Sql("select yhmm from yhsz")).toString(), QStringLiteral(" 新 "));

    // The old password now has to be typed with its blanks, exactly as stored; Edit3 is left
    // empty.
    Ftjyh1 again(Ftjyh1::Mode::ChangeMine);
    again.Edit1->setText(u"系统管理员"_qs);
    again.Edit2->setText(u" 新 "_qs);
    again.BitBtn1->click();  // an empty new password is accepted
    EXPECT_EQ(t.db().scalar(Sql("select yhmm from yhsz")).toString(), QString());
}

TEST(HelpCommands, MissingProgramsAndFilesDoNotStopTheProgram)
{
    TestDb t;
    loginAs(u"系统管理员"_qs);
    Fmain1 w;
    QStringList asked;
    // Every request fails, as if no program could open it; the paths asked for are recorded.
    Desktop::setOpener([&](Desktop::Target, const QString &what) {
        asked << what;
        return false;
    });
    Messages::Recorder rec;
    w.action("actManual")->trigger();
    w.action("actQuestions")->trigger();
    w.action("actCalculator")->trigger();
    w.action("actWebSite")->trigger();
    Desktop::setOpener({});
    // The manual is missing, so it is not handed over; the other three commands are, which gives
    // at least three requests.
    ASSERT_GE(asked.size(), 3);
    // No manual in this program folder: said so, nothing handed to the desktop.
    EXPECT_TRUE(rec.texts().at(0).startsWith(u"找不到操作说明文件："_qs)) << rec.texts().at(0).toStdString();
    EXPECT_EQ(asked.at(0), Paths::programDir() + u"/悦客通功能问答.txt"_qs);
    EXPECT_EQ(rec.texts().size(), 4);  // each failure is reported once, nothing crashes
}

namespace {

QString manualSource()
{
    // Reads the manual's source in the source tree; an empty result makes the test that uses it
    // fail at its first assert.
    QFile f(QStringLiteral(YKT_TESTS_DIR "/../docs/manual/index.html"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A program folder with the manual in it, as the build and the installation lay it out.
void shipManual()
{
    // QFile::copy does not create folders, so the manual folder is made first.
    QDir().mkpath(Paths::programDir() + "/manual");
    QFile::copy(QStringLiteral(YKT_TESTS_DIR "/../docs/manual/index.html"), Paths::manualFile());
}

}  // namespace

// F1 opens the manual at the section of the screen in front: the open inner window, a dialog
// of a screen (through the screen that opened it), or the main window itself.
TEST(HelpCommands, ManualOpensInTheBrowserAtTheSectionOfTheScreen)
{
    TestDb t;
    shipManual();
    loginAs(u"系统管理员"_qs);
    Fmain1 w;
    w.show();
    w.applyOperator();
    QStringList asked;
    // Each request must be a URL; a file path handed over as anything else fails the test.
    Desktop::setOpener([&](Desktop::Target target, const QString &what) {
        EXPECT_EQ(target, Desktop::Target::Url);
        asked << what;
        return true;
    });
    Messages::Recorder rec;
    const QUrl manual = QUrl::fromLocalFile(Paths::manualFile());

    w.action("actManual")->trigger();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(QUrl(asked.last()), manual);

    // With no inner window open, F1 asks for the main window's own section.
    QTest::keyClick(&w, Qt::Key_F1);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(QUrl(asked.last()).fragment(), u"Fmain1"_qs);

    QWidget *members = w.openInner(u"Fkh1"_qs);
    ASSERT_NE(members, nullptr);
    // The key is sent where keyboard focus sits inside the member screen, as a user's F1 would be.
    QWidget *inside = members->focusWidget() ? members->focusWidget() : members;
    QTest::keyClick(inside, Qt::Key_F1);
    ASSERT_EQ(asked.size(), 3);
    const QUrl section(asked.last());
    EXPECT_EQ(section.toLocalFile(), Paths::manualFile());
    EXPECT_EQ(section.fragment(), u"Fkh1"_qs);

    // A dialog without a section of its own (a screen's add/modify dialog) leads to its screen.
    QDialog child(members);
    // The dialog has a name of its own but is parented to the member screen, so its topic is found
    // through that parent; a null widget falls back to the main window.
    child.setObjectName(u"Ftjkh1"_qs);
    EXPECT_EQ(Fmain1::helpTopicFor(&child), u"Fkh1"_qs);
    EXPECT_EQ(Fmain1::helpTopicFor(nullptr), u"Fmain1"_qs);
    // None of the opens above produced a message.
    EXPECT_TRUE(rec.texts().isEmpty()) << rec.last().toStdString();

    // Without a browser the user learns where the file is.
    Desktop::setOpener([](Desktop::Target, const QString &) { return false; });
    w.action("actManual")->trigger();
    Desktop::setOpener({});
    ASSERT_EQ(rec.texts().size(), 1);
    EXPECT_TRUE(rec.last().contains(u"浏览器"_qs));
    // The message gives the manual's path in native separators so the user can find the file by
    // hand.
    EXPECT_TRUE(rec.last().contains(QDir::toNativeSeparators(Paths::manualFile())));
}

// Every section F1 can ask for is in the manual, and every picture the manual shows ships.
TEST(HelpCommands, ManualHasASectionForEveryScreenF1CanAskFor)
{
    const QString html = manualSource();
    ASSERT_FALSE(html.isEmpty());
    QSet<QString> ids;
    // Collects every id attribute in the manual, the targets that a fragment can jump to.
    static const QRegularExpression idAttr(QStringLiteral("\\bid=\"([^\"]+)\""));
    for (const QRegularExpressionMatch &m : idAttr.globalMatch(html))
        ids.insert(m.captured(1));
    // Every screen is registered before the topics are listed, so the list does not depend on
    // which tests ran earlier.
    Screens::registerAll();
    const QStringList topics = Fmain1::helpTopics();
    // A lower bound keeps an empty or near-empty topic list from passing the loop below without
    // checking anything.
    EXPECT_GT(topics.size(), 20);
    for (const QString &topic : topics)
        EXPECT_TRUE(ids.contains(topic)) << "no section for " << topic.toStdString();

    // Picture paths are relative to the manual folder and are checked there.
    static const QRegularExpression img(QStringLiteral("<img[^>]*\\bsrc=\"([^\"]+)\""));
    int pictures = 0;
    for (const QRegularExpressionMatch &m : img.globalMatch(html)) {
        ++pictures;
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral(YKT_TESTS_DIR "/../docs/manual/") + m.captured(1)))
            << m.captured(1).toStdString();
    }
    // At least one picture has to be found, so the existence check is not passed without running.
    EXPECT_GT(pictures, 0);
}
