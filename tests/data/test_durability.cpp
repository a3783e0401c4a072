// A commit that returned survives a power cut; copies of the database hold everything committed.
//
// The power cut is simulated by a file layer under SQLite that passes everything to the real
// files and remembers, for each file, what a sync has made durable: its content at the last
// sync, whether its creation has reached the disk (at its first sync, as the folder is synced
// then) and whether its deletion has (only when SQLite asks for the folder to be synced). The
// state a power cut would leave is those durable images, written to another folder and opened
// there.
#include "support/TestDb.h"

#include "data/Posting.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <sqlite3.h>

namespace {

class PowerCut {
public:
    PowerCut()
    {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.pNext = nullptr;
        vfs_.zName = "ykt_powercut";
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = &PowerCut::open;
        vfs_.xDelete = &PowerCut::remove;
        methods_ = {};
        self_ = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~PowerCut()
    {
        sqlite3_vfs_unregister(&vfs_);
        self_ = nullptr;
    }

    // Writes what a power cut now would leave of the files in folder into another folder.
    void cutInto(const QString &folder, const QString &into) const
    {
        for (auto it = durable_.begin(); it != durable_.end(); ++it) {
            const QFileInfo info(it.key());
            // The log's shared memory is rebuilt from the log by the next program that opens it.
            if (info.absolutePath() != folder || info.fileName().endsWith(QLatin1String("-shm")))
                continue;
            QFile f(into + QLatin1Char('/') + info.fileName());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(it.value());
        }
    }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file *real;
        char path[512];
    };

    static sqlite3_file *realOf(sqlite3_file *f) { return reinterpret_cast<File *>(f)->real; }

    static QByteArray contentOf(sqlite3_file *real)
    {
        sqlite3_int64 size = 0;
        if (real->pMethods->xFileSize(real, &size) != SQLITE_OK)
            return {};
        QByteArray bytes(qsizetype(size), '\0');
        if (size > 0)
            real->pMethods->xRead(real, bytes.data(), int(size), 0);
        return bytes;
    }

    static int open(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
    {
        File *f = reinterpret_cast<File *>(file);
        f->real = reinterpret_cast<sqlite3_file *>(f + 1);
        f->path[0] = 0;
        int existed = 0;
        if (name)
            self_->real_->xAccess(self_->real_, name, SQLITE_ACCESS_EXISTS, &existed);
        const int rc = self_->real_->xOpen(self_->real_, name, f->real, flags, outFlags);
        if (rc != SQLITE_OK || !f->real->pMethods) {
            file->pMethods = nullptr;
            return rc;
        }
        if (!self_->methods_.iVersion)
            self_->initMethods(f->real->pMethods);
        file->pMethods = &self_->methods_;
        if (name) {
            qstrncpy(f->path, name, sizeof f->path);
            // A file found on disk before counts as durable as it is.
            if (existed && !self_->durable_.contains(QString::fromUtf8(name)))
                self_->durable_.insert(QString::fromUtf8(name), contentOf(f->real));
        }
        return SQLITE_OK;
    }

    static int remove(sqlite3_vfs *, const char *name, int syncFolder)
    {
        const int rc = self_->real_->xDelete(self_->real_, name, syncFolder);
        // Without a sync of the folder the file is still there after a power cut.
        if (rc == SQLITE_OK && syncFolder)
            self_->durable_.remove(QString::fromUtf8(name));
        return rc;
    }

    static int sync(sqlite3_file *file, int flags)
    {
        sqlite3_file *real = realOf(file);
        const int rc = real->pMethods->xSync(real, flags);
        const File *f = reinterpret_cast<File *>(file);
        if (rc == SQLITE_OK && f->path[0])
            self_->durable_.insert(QString::fromUtf8(f->path), contentOf(real));
        return rc;
    }

    void initMethods(const sqlite3_io_methods *r)
    {
        methods_.iVersion = r->iVersion;
        methods_.xClose = [](sqlite3_file *f) { return realOf(f)->pMethods->xClose(realOf(f)); };
        methods_.xRead = [](sqlite3_file *f, void *b, int n, sqlite3_int64 o) {
            return realOf(f)->pMethods->xRead(realOf(f), b, n, o);
        };
        methods_.xWrite = [](sqlite3_file *f, const void *b, int n, sqlite3_int64 o) {
            return realOf(f)->pMethods->xWrite(realOf(f), b, n, o);
        };
        methods_.xTruncate = [](sqlite3_file *f, sqlite3_int64 s) {
            return realOf(f)->pMethods->xTruncate(realOf(f), s);
        };
        methods_.xSync = &PowerCut::sync;
        methods_.xFileSize = [](sqlite3_file *f, sqlite3_int64 *s) {
            return realOf(f)->pMethods->xFileSize(realOf(f), s);
        };
        methods_.xLock = [](sqlite3_file *f, int l) { return realOf(f)->pMethods->xLock(realOf(f), l); };
        methods_.xUnlock = [](sqlite3_file *f, int l) {
            return realOf(f)->pMethods->xUnlock(realOf(f), l);
        };
        methods_.xCheckReservedLock = [](sqlite3_file *f, int *r) {
            return realOf(f)->pMethods->xCheckReservedLock(realOf(f), r);
        };
        methods_.xFileControl = [](sqlite3_file *f, int op, void *a) {
            return realOf(f)->pMethods->xFileControl(realOf(f), op, a);
        };
        methods_.xSectorSize = [](sqlite3_file *f) {
            return realOf(f)->pMethods->xSectorSize(realOf(f));
        };
        methods_.xDeviceCharacteristics = [](sqlite3_file *f) {
            return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f));
        };
        methods_.xShmMap = [](sqlite3_file *f, int p, int s, int e, void volatile **m) {
            return realOf(f)->pMethods->xShmMap(realOf(f), p, s, e, m);
        };
        methods_.xShmLock = [](sqlite3_file *f, int o, int n, int fl) {
            return realOf(f)->pMethods->xShmLock(realOf(f), o, n, fl);
        };
        methods_.xShmBarrier = [](sqlite3_file *f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); };
        methods_.xShmUnmap = [](sqlite3_file *f, int d) {
            return realOf(f)->pMethods->xShmUnmap(realOf(f), d);
        };
        methods_.xFetch = [](sqlite3_file *f, sqlite3_int64 o, int n, void **p) {
            return realOf(f)->pMethods->xFetch(realOf(f), o, n, p);
        };
        methods_.xUnfetch = [](sqlite3_file *f, sqlite3_int64 o, void *p) {
            return realOf(f)->pMethods->xUnfetch(realOf(f), o, p);
        };
    }

    static inline PowerCut *self_ = nullptr;
    sqlite3_vfs *real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    QHash<QString, QByteArray> durable_;
};

QString pragma(Db &db, const char *name)
{
    return db.scalar(Sql(QStringLiteral("PRAGMA ") + QLatin1String(name))).toString();
}

// Opens a database file on its own (the plain file layer) and counts the rows of a statement.
int countIn(const QString &path, const char *statement)
{
    sqlite3 *h = nullptr;
    int n = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, "unix")
        == SQLITE_OK) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(h, statement, -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return n;
}

}  // namespace

TEST(Durability, EveryConnectionCommitsThroughASyncedLog)
{
    TestDb t;
    Db &db = t.db();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(pragma(db, "journal_mode"), QStringLiteral("wal"));
        EXPECT_EQ(pragma(db, "synchronous"), QStringLiteral("2"));  // FULL
        db.close();  // the next statement opens the connection again, with the same settings
    }

    // A file that is not ours is refused and left exactly as it was: still a rollback journal.
    const QString foreign = t.dir.filePath("foreign.mdb");
    sqlite3 *h = nullptr;
    sqlite3_open(QFile::encodeName(foreign).constData(), &h);
    sqlite3_exec(h, "create table t(a); insert into t values(1);", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    QFile f(foreign);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    Db other(foreign);
    EXPECT_EQ(other.open(), Db::OpenStatus::Foreign);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST(Durability, ACommitThatReturnedSurvivesAPowerCut)
{
    const struct {
        const char *journal;  // nullptr: the program's own settings
        const char *synchronous;
        bool survives;
    } cases[] = {
        {nullptr, nullptr, true},
        // The settings the program had before: the journal comes back and undoes the commit.
        {"DELETE", "FULL", false},
        {"DELETE", "EXTRA", true},
        {"WAL", "FULL", true},
        {"WAL", "NORMAL", false},  // the log is synced only at checkpoints
    };
    for (const auto &c : cases) {
        const std::string name = c.journal ? std::string(c.journal) + " " + c.synchronous
                                           : std::string("program");
        QTemporaryDir folder, after;
        const QString path = folder.filePath("YKTData1.mdb");
        ASSERT_TRUE(DbBuilder::createDatabase(path));
        PowerCut power;
        Db db(path);
        ASSERT_EQ(db.open(), Db::OpenStatus::Ok);
        if (c.journal) {
            db.scalar(Sql(QStringLiteral("PRAGMA journal_mode = ") + QLatin1String(c.journal)));
            db.exec(Sql(QStringLiteral("PRAGMA synchronous = ") + QLatin1String(c.synchronous)));
        }
        const PostResult r = Posting::run(db, [](Db &db) {
            db.exec(Sql("insert into lb (lb) values (?)", {u"染发"}));
            return PostResult::done();
        });
        ASSERT_TRUE(r.ok()) << name;

        power.cutInto(QFileInfo(path).absolutePath(), after.path());
        EXPECT_EQ(countIn(after.filePath("YKTData1.mdb"), "select count(*) from lb where lb = '染发'"),
                  c.survives ? 1 : 0)
            << name;
        EXPECT_EQ(countIn(path, "select count(*) from lb where lb = '染发'"), 1) << name;
    }
}

TEST(Durability, ACopyHoldsWhatTheLogHoldsAndStandsAlone)
{
    TestDb t;
    Db &db = t.db();
    {
        Transaction tx(db);
        db.exec(Sql("insert into lb (lb) values (?)", {u"染发"}));
        tx.commit();
    }
    // The commit is in the log beside the file, not yet in the file itself.
    const QString log = db.path() + "-wal";
    ASSERT_TRUE(QFileInfo(log).size() > 0);

    const QString copy = t.dir.filePath("copy.bak");
    db.copyTo(copy);
    EXPECT_FALSE(QFile::exists(copy + "-wal"));
    EXPECT_EQ(countIn(copy, "select count(*) from lb where lb = '染发'"), 1);
    EXPECT_EQ(countIn(copy, "select count(*) from yhsz"), 1);
    // A plain single file: its header names the rollback journal (format versions 1).
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray header = f.read(20);
    EXPECT_EQ(int(header[18]), 1);
    EXPECT_EQ(int(header[19]), 1);

    // A copy is never written over an existing file, nor inside an open transaction.
    EXPECT_THROW(db.copyTo(copy), DbError);
    Transaction open(db);
    EXPECT_THROW(db.copyTo(t.dir.filePath("other.bak")), DbError);
}
