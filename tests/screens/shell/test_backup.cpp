// The backup dialog: its default name, the .bak rule, and copies that are real databases.
#include "support/TestDb.h"

#include "screens/admin/Ubeifen1.h"
#include "logic/admin/database_backup.h"
#include "logic/admin/server_maintenance.h"
#include "data/Messages.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

TEST(Backup, NamesFollowTheBakRule)
{
    // A name already holding .bak, even when another suffix follows it, is left unchanged. A bare
    // name or a path gets .bak appended.
    const struct {
        const char *chosen;
        const char *result;
    } cases[] = {
        {"abc", "abc.bak"},
        {"abc.bak", "abc.bak"},
        {"abc.bak.old", "abc.bak.old"},
        {"/tmp/x/YKT20140113", "/tmp/x/YKT20140113.bak"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DatabaseBackup::withBakExtension(c.chosen), QString::fromUtf8(c.result));
}

TEST(Backup, CopiesAConsistentDatabaseAndOverwritesTheSameDaysFile)
{
    TestDb t;
    // The clock is fixed so that the default backup name, and so the target path, can be
    // predicted.
    Clock::fix(QDateTime(QDate(2014, 1, 13), QTime(9, 0)));
    Messages::Recorder rec;
    Fbeifen1 dialog;
    const QString target = Paths::backupDir() + "/YKT20140113.bak";
    EXPECT_EQ(dialog.Edit1->text(), target);

    dialog.BitBtn1->click();
    EXPECT_EQ(rec.last(), QStringLiteral("数据库备份成功！"));
    // This row is added after the first backup. The second backup to the same day's file must
    // overwrite it, so the copy holds two rows in lb.
    t.db().exec(Sql("insert into lb (lb) values (?)", {u"烫发"}));
    Fbeifen1 again;
    QTest::keyClick(again.Edit1, Qt::Key_Return);  // Enter in a filled field backs up
    EXPECT_EQ(rec.last(), QStringLiteral("数据库备份成功！"));
    EXPECT_TRUE(t.db().isOpen());  // the connection is back

    if (t.onServer()) {
        // The server's dump, with the later row.
        EXPECT_EQ(ServerMaintenance::dumpedTable(target, "lb").rows.size(), 2);
    } else {
        Db copy(target);
        ASSERT_EQ(copy.open(), Db::OpenStatus::Ok);  // the copy is a database of ours...
        EXPECT_EQ(copy.scalar(Sql("select count(*) from lb")).toInt(), 2);  // ...with the later row
    }
    // No partial file may be left beside the finished backup.
    EXPECT_FALSE(QFile::exists(target + ".part"));
}

TEST(Backup, FailureIsReportedAndEmptyNameBrowses)
{
    TestDb t;
    Messages::Recorder rec;
    Fbeifen1 dialog;
    // A folder that does not exist makes the backup fail. The database must still answer
    // afterwards, with its one yhsz row.
    dialog.Edit1->setText(t.dir.path() + "/no/such/folder/x.bak");
    dialog.BitBtn1->click();
    EXPECT_EQ(rec.last(), QStringLiteral("数据库备份失败！"));
    EXPECT_EQ(t.db().scalar(Sql("select count(*) from yhsz")).toInt(), 1);

    int browsed = 0;
    // With a blank name, the click warns and then calls this chooser, suggesting a name that
    // starts with YKT. The returned path has .bak added.
    Fbeifen1::setFileChooser([&](QWidget *, const QString &, const QString &name) {
        ++browsed;
        EXPECT_TRUE(name.startsWith("YKT"));
        return t.dir.path() + "/chosen";
    });
    Fbeifen1 empty;
    empty.Edit1->setText("  ");
    empty.BitBtn1->click();
    EXPECT_EQ(rec.last(), QStringLiteral("数据库备份文件不可为空！"));
    EXPECT_EQ(browsed, 1);
    EXPECT_EQ(empty.Edit1->text(), t.dir.path() + "/chosen.bak");
    // The chooser is reset so that later tests use the default again.
    Fbeifen1::setFileChooser({});
}
