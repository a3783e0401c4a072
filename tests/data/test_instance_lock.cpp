// One copy of the program per database: a second start finds the first, asks it to come to the
// front and does not run; a copy of another user is named; a crash gives the database free.
#include "data/InstanceLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

namespace {

// Lets queued events run until `done` or a few seconds have passed.
template <typename F>
bool waitFor(F done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

}  // namespace

TEST(InstanceLock, SecondStartRaisesTheFirstAndEndsAndTheLockIsFreedWithTheFirst)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("美容 店/YKTData1.mdb"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("美容 店"))));

    auto first = std::make_unique<InstanceLock>(db);
    int raised = 0;
    QObject::connect(first.get(), &InstanceLock::raiseRequested, [&raised] { ++raised; });
    ASSERT_EQ(first->acquire(), InstanceLock::Result::Acquired);
    EXPECT_TRUE(first->held());

    // The same folder spelt another way is the same database.
    for (const QString &spelling : {db, dir.filePath(QStringLiteral("美容 店/../美容 店/YKTData1.mdb"))}) {
        SCOPED_TRACE(spelling.toStdString());
        const int before = raised;
        InstanceLock second(spelling);
        EXPECT_EQ(second.acquire(), InstanceLock::Result::RaisedRunning);
        EXPECT_FALSE(second.held());
        EXPECT_EQ(second.holderPid(), qint64(getpid()));
        EXPECT_TRUE(waitFor([&] { return raised == before + 1; }));
    }
    EXPECT_TRUE(first->held());

    // Another database in the same folder is not guarded by this lock.
    InstanceLock other(dir.filePath(QStringLiteral("美容 店/other.mdb")));
    EXPECT_EQ(other.acquire(), InstanceLock::Result::Acquired);

    first.reset();
    InstanceLock next(db);
    EXPECT_EQ(next.acquire(), InstanceLock::Result::Acquired);
}

TEST(InstanceLock, CopyOfAnotherUserIsNamed)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("YKTData1.mdb"));
    InstanceLock first(db);
    ASSERT_EQ(first.acquire(), InstanceLock::Result::Acquired);
    {
        // What the lock file says when another user's copy holds it.
        QFile f(InstanceLock::lockFilePath(db));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("uid=" + QByteArray::number(getuid() + 1) + "\npid=4242\nuser=前台\n");
    }
    InstanceLock second(db);
    EXPECT_EQ(second.acquire(), InstanceLock::Result::OtherUser);
    EXPECT_EQ(second.holderUser(), QStringLiteral("前台"));
    EXPECT_EQ(second.holderPid(), 4242);
    EXPECT_FALSE(second.held());
}

// Run by the next test in a process of its own: holds the lock of the database named in
// YKT_TEST_LOCK_DB and reports on standard output until it is killed.
TEST(InstanceLockChild, HoldsTheLockUntilKilled)
{
    const QString db = QString::fromLocal8Bit(qgetenv("YKT_TEST_LOCK_DB"));
    if (db.isEmpty())
        GTEST_SKIP() << "only run as the child of CrashOfTheHolderFreesTheLock";
    InstanceLock lock(db);
    ASSERT_EQ(lock.acquire(), InstanceLock::Result::Acquired);
    QObject::connect(&lock, &InstanceLock::raiseRequested, [] {
        std::printf("raised\n");
        std::fflush(stdout);
    });
    std::printf("locked\n");
    std::fflush(stdout);
    QEventLoop loop;
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(InstanceLock, CrashOfTheHolderFreesTheLock)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("YKTData1.mdb"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("YKT_TEST_LOCK_DB"), db);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=InstanceLockChild.*")});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray out;
    auto saw = [&](const char *word) {
        return waitFor([&] {
            child.waitForReadyRead(20);
            out += child.readAllStandardOutput();
            return out.contains(word);
        });
    };
    ASSERT_TRUE(saw("locked")) << out.toStdString();

    InstanceLock second(db);
    EXPECT_EQ(second.acquire(), InstanceLock::Result::RaisedRunning);
    EXPECT_EQ(second.holderPid(), child.processId());
    EXPECT_TRUE(saw("raised")) << out.toStdString();

    child.kill();  // SIGKILL: no destructor, no clean-up
    ASSERT_TRUE(child.waitForFinished());
    InstanceLock after(db);
    EXPECT_EQ(after.acquire(), InstanceLock::Result::Acquired);
}
