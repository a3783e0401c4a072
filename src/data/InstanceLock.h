#pragma once
// One copy of the program per database. Two copies on one file would hand out the same ticket
// number twice and write over each other's balances, so the first copy holds a lock on a file
// beside the database for as long as it runs, and a second start asks it to come to the front
// instead of running itself.
//
// The lock is an flock() on "<database>.lock": the kernel releases it when the process ends in
// any way, so a crash or a power cut never leaves a stale lock behind. The lock file records who
// holds it (user and process), which lets a second start name the user whose copy is running. The
// running copy listens on a local socket named from the database path; a second start of the
// same user sends it "raise".
#include <QObject>
#include <QString>

class QLocalServer;

class InstanceLock : public QObject {
    Q_OBJECT
public:
    enum class Result {
        Acquired,         // this copy runs; it holds the lock until destroyed
        NoLockFile,       // the lock file can be neither made nor read (a read-only folder): run
                          // unguarded, as nothing can be written there anyway
        RaisedRunning,    // a copy of this user runs and was asked to come to the front
        RunningUnreached, // a copy of this user runs but does not answer on its socket
        OtherUser,        // a copy of another user of this computer runs (holderUser())
    };

    explicit InstanceLock(const QString &databasePath, QObject *parent = nullptr);
    ~InstanceLock() override;
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    Result acquire();
    bool held() const { return fd_ >= 0 && held_; }

    // Who holds the lock, as recorded in the lock file (after a refused acquire()).
    const QString &holderUser() const { return holderUser_; }
    qint64 holderPid() const { return holderPid_; }

    static QString lockFilePath(const QString &databasePath);
    // The local socket of the copy running on this database for the current user.
    static QString serverName(const QString &databasePath);

signals:
    // A second start asked this copy to bring its window to the front.
    void raiseRequested();

private:
    void readHolder();
    void listen();

    QString databasePath_;
    int fd_ = -1;
    bool held_ = false;
    QLocalServer *server_ = nullptr;
    QString holderUser_;
    qint64 holderUid_ = -1;
    qint64 holderPid_ = 0;
};
