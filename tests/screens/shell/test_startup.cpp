// Start-up: a missing or foreign database file ends the program with its message, before any
// login dialog appears.
#include "support/TestDb.h"

#include "data/Messages.h"
#include "screens/shell/Startup.h"
#include "screens/shell/Udl1.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

bool anyLoginDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<Fdl1 *>(w))
            return true;
    return false;
}

}  // namespace

TEST(Startup, MissingOrForeignDatabaseEndsTheProgramWithItsMessage)
{
    QTemporaryDir dir;
    Paths::setProgramDir(dir.path());
    Startup::setSplashPause(0);
    const QString lost = u"数据库文件丢失，软件无法运行，请重新复制本软件！"_qs;

    const QByteArray contents[] = {
        QByteArray(),  // no file at all
        QByteArray("SQLite format 3\0 but truncated", 31),
        QByteArray("a spreadsheet, perhaps"),
    };
    for (const QByteArray &bytes : contents) {
        QFile::remove(Paths::databaseFile());
        if (!bytes.isEmpty()) {
            QFile f(Paths::databaseFile());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        Messages::Recorder rec;
        EXPECT_EQ(Startup::createDataModule(), nullptr);
        ASSERT_EQ(rec.entries().size(), 1);
        EXPECT_EQ(rec.entries().at(0).text, lost);
        EXPECT_EQ(rec.entries().at(0).caption, QStringLiteral("错误"));
        EXPECT_EQ(rec.entries().at(0).kind, Messages::Kind::Error);

        rec.clear();
        EXPECT_EQ(Startup::run(*qApp), 1);
        EXPECT_EQ(rec.texts(), QStringList{lost});
        EXPECT_FALSE(anyLoginDialog());
        EXPECT_FALSE(hasDM1());
    }
    Paths::setProgramDir(QString());
}

TEST(Startup, FindsTheDatabaseInTheProgramFolderWhateverItsName)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/美容 店 程序"_qs;
    ASSERT_TRUE(QDir().mkpath(folder));
    Paths::setProgramDir(folder);
    ASSERT_TRUE(DbBuilder::createDatabase(Paths::databaseFile()));
    Messages::Recorder rec;
    auto dm = Startup::createDataModule();
    ASSERT_NE(dm, nullptr);
    EXPECT_TRUE(rec.texts().isEmpty());
    EXPECT_EQ(DM1().shop().text("dy"), QStringLiteral("不打印"));
    setDM1(nullptr);
    Paths::setProgramDir(QString());
}
