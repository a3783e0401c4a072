// "数据库设置": the settings file it writes, the password it never shows again, and on a server
// (when the environment names one) the test of the connection and the making of a new database.
#include "support/TestDb.h"

#include "data/Messages.h"
#include "screens/shell/DatabaseSettingsDialog.h"
#include "screens/shell/Udl1.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

TEST(DatabaseSettings, ServerSettingsAreSavedAndThePasswordIsNotShownAgain)
{
    QTemporaryDir dir;
    // The ykt subfolder does not exist yet, so saving the settings must create it.
    const QString path = dir.filePath(QStringLiteral("ykt/database.conf"));
    Messages::Recorder rec;
    {
        DatabaseSettingsDialog d(path);
        EXPECT_TRUE(d.fileChoice->isChecked());  // no file: the program's own database
        EXPECT_FALSE(d.host->isEnabled());
        QTest::mouseClick(d.serverChoice, Qt::LeftButton);
        ASSERT_TRUE(d.serverChoice->isChecked());
        EXPECT_TRUE(d.host->isEnabled());
        // With an empty host, OK only warns, and no settings file is written.
        d.okButton->click();  // nothing entered
        EXPECT_EQ(rec.last(), QStringLiteral("请输入服务器！"));
        EXPECT_FALSE(QFile::exists(path));
        // The host is typed with spaces at both ends and must be saved trimmed.
        QTest::keyClicks(d.host, QStringLiteral(" 192.168.1.20 "));
        d.port->setValue(5433);
        QTest::keyClicks(d.database, QStringLiteral("ykt"));
        d.user->setText(QStringLiteral("前台"));  // typed through an input method
        // A password with a space and an equals sign must load back exactly as typed.
        QTest::keyClicks(d.password, QStringLiteral("s e=cret"));
        d.okButton->click();
        EXPECT_EQ(rec.last(), QStringLiteral("数据库设置已保存，重新启动本软件后生效。"));
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    QString why;
    const std::optional<ServerSettings> saved = ServerSettings::load(path, &why);
    ASSERT_TRUE(saved.has_value()) << why.toStdString();
    EXPECT_EQ(*saved, (ServerSettings{QStringLiteral("192.168.1.20"), 5433, QStringLiteral("ykt"),
                                      QStringLiteral("前台"), QStringLiteral("s e=cret")}));
    // The user bits are masked out because Qt reports them together with the owner bits. What
    // remains must be owner read and write only, giving no access to group or others.
    EXPECT_EQ(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);

    {
        // Opened again: everything but the password; left empty it keeps the saved one.
        DatabaseSettingsDialog d(path);
        EXPECT_TRUE(d.serverChoice->isChecked());
        EXPECT_EQ(d.host->text(), QStringLiteral("192.168.1.20"));
        EXPECT_EQ(d.port->value(), 5433);
        // The saved password is never shown, only hinted at by a placeholder. Left empty, it keeps
        // the stored one while the database change is saved.
        EXPECT_TRUE(d.password->text().isEmpty());
        EXPECT_FALSE(d.password->placeholderText().isEmpty());
        d.database->setText(QStringLiteral("ykt2"));
        d.okButton->click();
    }
    EXPECT_EQ(ServerSettings::load(path, &why)->password, QStringLiteral("s e=cret"));
    EXPECT_EQ(ServerSettings::load(path, &why)->database, QStringLiteral("ykt2"));

    {
        // Back to the program's own file: the settings go.
        DatabaseSettingsDialog d(path);
        // Choosing the program's own database deletes the settings file instead of writing it.
        d.fileChoice->setChecked(true);
        d.okButton->click();
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST(DatabaseSettings, TheLoginWindowOpensThem)
{
    TestDb t;
    Fdl1 login;
    // The operators are loaded first, so the login window is fully set up before its settings
    // button is clicked.
    ASSERT_TRUE(login.loadOperators());
    bool opened = false;
    // The zero-delay timer fires inside the modal dialog's event loop. It finds the dialog as the
    // active modal widget and cancels it, so the click below returns.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<DatabaseSettingsDialog *>(QApplication::activeModalWidget());
        opened = d != nullptr;
        if (d)
            d->cancelButton->click();
    });
    login.settingsButton->click();
    EXPECT_TRUE(opened);
}

TEST(DatabaseSettings, OnAServerTheConnectionIsTestedAndANewDatabaseMade)
{
    // Without a PostgreSQL server named in the environment, the test is skipped rather than
    // failed.
    if (!TestServer::enabled())
        GTEST_SKIP() << "no PostgreSQL server in the environment (scripts/test-pg)";
    QTemporaryDir dir;
    // A database of the test's own, made empty as a server's administrator makes it.
    const QString name = QStringLiteral("ykt_settings_%1").arg(QCoreApplication::applicationPid());
    {
        PgConnection admin;
        QString why;
        ASSERT_TRUE(admin.connect(TestServer::location(), &why)) << why.toStdString();
        admin.script(("drop database if exists " + name + "; ").toUtf8());
        admin.script(("create database " + name).toUtf8());
    }
    Messages::Recorder rec;
    DatabaseSettingsDialog d(dir.filePath(QStringLiteral("database.conf")));
    d.serverChoice->setChecked(true);
    d.host->setText(qEnvironmentVariable("YKT_PG_HOST"));
    d.port->setValue(qEnvironmentVariable("YKT_PG_PORT", QStringLiteral("5432")).toInt());
    d.user->setText(qEnvironmentVariable("YKT_PG_USER", QStringLiteral("postgres")));
    d.database->setText(name);
    // Testing against an empty database answers with a message that offers 新建数据库.
    d.testButton->click();
    EXPECT_TRUE(rec.last().contains(QStringLiteral("新建数据库"))) << rec.last().toStdString();
    // The answer is set before the click, because making the database asks for confirmation first.
    rec.answer(Messages::Answer::Yes);
    d.createButton->click();
    EXPECT_EQ(rec.last(), QStringLiteral("数据库已建立！"));
    d.testButton->click();
    EXPECT_EQ(rec.last(), QStringLiteral("连接成功！"));
    PgConnection admin;
    QString why;
    ASSERT_TRUE(admin.connect(TestServer::location(), &why));
    // The test's database is dropped at the end.
    admin.script(("drop database " + name).toUtf8());
}

TEST(DatabaseSettings, AShopsFileIsMovedIntoAnEmptyServerDatabaseOnce)
{
    if (!TestServer::enabled())
        GTEST_SKIP() << "no PostgreSQL server in the environment (scripts/test-pg)";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("YKTData1.mdb"));
    QString error;
    ASSERT_TRUE(DbBuilder::createDatabase(file, &error)) << error.toStdString();
    {
        Db db(file);
        ASSERT_EQ(db.open(), Db::OpenStatus::Ok);
        // This customer sits beside the built-in one, so the move report must count two rows for
        // kh.
        db.exec(Sql(QStringLiteral("insert into kh (bm, mc, ye) values (?, ?, ?)"),
                    {QStringLiteral("0001"), QStringLiteral("张三"), 88'0000}));  // beside the built-in one
    }
    const QString name = QStringLiteral("ykt_move_%1").arg(QCoreApplication::applicationPid());
    PgConnection admin;
    QString why;
    ASSERT_TRUE(admin.connect(TestServer::location(), &why)) << why.toStdString();
    admin.script(("drop database if exists " + name).toUtf8());
    admin.script(("create database " + name).toUtf8());

    Messages::Recorder rec;
    DatabaseSettingsDialog d(dir.filePath(QStringLiteral("database.conf")));
    d.serverChoice->setChecked(true);
    d.host->setText(qEnvironmentVariable("YKT_PG_HOST"));
    d.port->setValue(qEnvironmentVariable("YKT_PG_PORT", QStringLiteral("5432")).toInt());
    d.user->setText(qEnvironmentVariable("YKT_PG_USER", QStringLiteral("postgres")));
    d.database->setText(name);
    ASSERT_TRUE(d.moveButton->isEnabled());
    // The chooser hands over the prepared file without opening a file dialog.
    d.fileChooser = [&](QWidget *, const QString &) { return file; };
    rec.answer(Messages::Answer::Yes);
    d.moveButton->click();
    EXPECT_TRUE(rec.last().startsWith(QStringLiteral("迁移完成！"))) << rec.last().toStdString();
    EXPECT_TRUE(rec.last().contains(QStringLiteral("kh：2行"))) << rec.last().toStdString();
    d.testButton->click();
    EXPECT_EQ(rec.last(), QStringLiteral("连接成功！"));
    rec.answer(Messages::Answer::Yes);
    // The database already holds a shop's data, so a second move is refused instead of copying
    // again.
    d.moveButton->click();  // a second time: the database holds the shop now
    EXPECT_TRUE(rec.last().contains(QStringLiteral("已有店铺数据"))) << rec.last().toStdString();
    admin.script(("drop database " + name).toUtf8());
}
