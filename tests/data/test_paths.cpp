// Where the shop's files go: beside the executable in a program folder of its own, in the user's
// data folder for an installed program or a program folder marked read-only.
#include "data/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

void touch(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void makeReadOnly(const QString &dir)
{
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                   | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

// Points the user's data folder into the test's temporary folder for its lifetime.
struct UserFolder {
    UserFolder(const QString &root) : saved(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(root));
    }
    ~UserFolder()
    {
        if (saved.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", saved);
        Paths::setProgramDir(QString());
    }
    QByteArray saved;
};

}  // namespace

TEST(Paths, ChoosesTheProgramFolderOrTheUsersDataFolder)
{
    const struct {
        const char *what;
        // Lays out the folder under root and returns the program folder in it.
        std::function<QString(const QString &root)> make;
        bool userFolder;
        bool installed;
        bool logBesideProgram;  // the log never goes where nothing may be written
    } cases[] = {
        {"a writable folder of its own, database not made yet",
         [](const QString &root) { return root + "/prog"; }, false, false, true},
        {"a writable folder holding the shop's database",
         [](const QString &root) {
             touch(root + "/prog/YKTData1.mdb");
             return root + "/prog";
         },
         false, false, true},
        {"a read-only folder holding the shop's database: the shop's data stays in use",
         [](const QString &root) {
             touch(root + "/prog/YKTData1.mdb");
             makeReadOnly(root + "/prog");
             return root + "/prog";
         },
         false, false, false},
        {"a read-only folder without a database",
         [](const QString &root) {
             makeReadOnly(root + "/prog");
             return root + "/prog";
         },
         true, false, false},
        {"an installation, even where it could write",
         [](const QString &root) {
             QDir().mkpath(root + "/prog/share/ykt");
             return root + "/prog/bin";
         },
         true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        UserFolder home(root.path() + "/home-data");
        QDir().mkpath(root.path() + "/prog/bin");
        const QString program = c.make(root.path());
        Paths::setProgramDir(program);
        EXPECT_EQ(Paths::dataInUserFolder(), c.userFolder);
        EXPECT_EQ(Paths::installed(), c.installed);
        const QString user = root.path() + "/home-data/" + QCoreApplication::applicationName();
        const QString data = c.userFolder ? user : program;
        EXPECT_EQ(Paths::dataDir(), data);
        EXPECT_EQ(Paths::databaseFile(), data + "/YKTData1.mdb");
        EXPECT_EQ(Paths::backupDir(), data + u"/数据备份库"_qs);
        EXPECT_EQ(Paths::importTemplateDir(), data + u"/数据导入模版"_qs);
        EXPECT_EQ(Paths::manualFile(),
                  (c.installed ? root.path() + "/prog/share/ykt" : program) + "/manual/index.html");
        EXPECT_EQ(QFileInfo(Paths::errorLogFile()).path(), c.logBesideProgram ? program : user);
        QFile::setPermissions(program, QFile::permissions(program) | QFile::WriteOwner);
    }
}

// The first start of an installed program makes the user's data folder: the backup folder and
// the shop's own copies of the templates, which later starts never overwrite.
TEST(Paths, PreparesTheUsersDataFolderAndKeepsTheShopsTemplates)
{
    QTemporaryDir root;
    UserFolder user(root.path() + "/home-data");
    const QString shipped = root.path() + u"/share/ykt/数据导入模版"_qs;
    touch(shipped + u"/会员资料.xls"_qs, "members template");
    touch(shipped + u"/商品资料.xls"_qs, "goods template");
    for (const QString &name : {u"会员资料.xls"_qs, u"商品资料.xls"_qs})
        QFile::setPermissions(shipped + "/" + name, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QDir().mkpath(root.path() + "/bin");
    Paths::setProgramDir(root.path() + "/bin");

    QString error;
    ASSERT_TRUE(Paths::prepareDataDir(&error)) << error.toStdString();
    const QString data = Paths::dataDir();
    EXPECT_TRUE(QFileInfo(Paths::backupDir()).isDir());
    EXPECT_EQ(bytesOf(data + u"/数据导入模版/会员资料.xls"_qs), "members template");
    EXPECT_TRUE(QFile::permissions(data + u"/数据导入模版/会员资料.xls"_qs) & QFile::WriteOwner);

    touch(data + u"/数据导入模版/会员资料.xls"_qs, "the shop's members");
    QFile::remove(data + u"/数据导入模版/商品资料.xls"_qs);
    ASSERT_TRUE(Paths::prepareDataDir(&error)) << error.toStdString();
    EXPECT_EQ(bytesOf(data + u"/数据导入模版/会员资料.xls"_qs), "the shop's members");
    EXPECT_EQ(bytesOf(data + u"/数据导入模版/商品资料.xls"_qs), "goods template");
    // Nothing was written into the program's folders.
    EXPECT_EQ(QDir(root.path() + "/bin").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
}

// In a folder of its own nothing is made: the build's and a copied folder's layout stays.
TEST(Paths, LeavesAProgramFolderOfItsOwnAsItIs)
{
    QTemporaryDir root;
    UserFolder user(root.path() + "/home-data");
    Paths::setProgramDir(root.path());
    EXPECT_TRUE(Paths::prepareDataDir());
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/home-data"));
    EXPECT_FALSE(QFileInfo::exists(root.path() + u"/数据备份库"_qs));
}
