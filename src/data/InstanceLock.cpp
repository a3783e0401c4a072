#include "data/InstanceLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray raiseCommand = "raise\n";

QString currentUserName()
{
    if (const passwd *pw = getpwuid(getuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(getuid());
}

// The database path as every start spells it, whatever the working directory or links.
QString canonicalDatabasePath(const QString &databasePath)
{
    const QFileInfo info(databasePath);
    const QString dir = info.absoluteDir().canonicalPath();
    return (dir.isEmpty() ? info.absolutePath() : dir) + QLatin1Char('/') + info.fileName();
}

}  // namespace

InstanceLock::InstanceLock(const QString &databasePath, QObject *parent)
    : QObject(parent), databasePath_(databasePath)
{
}

InstanceLock::~InstanceLock()
{
    if (server_)
        server_->close();
    if (fd_ >= 0)
        ::close(fd_);  // releases the lock
}

QString InstanceLock::lockFilePath(const QString &databasePath)
{
    return databasePath + QStringLiteral(".lock");
}

QString InstanceLock::serverName(const QString &databasePath)
{
    const QByteArray hash = QCryptographicHash::hash(
        canonicalDatabasePath(databasePath).toUtf8(), QCryptographicHash::Sha1);
    // The user is part of the name: copies of different users never meet on one socket.
    return QStringLiteral("ykt-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash.toHex().left(20)));
}

InstanceLock::Result InstanceLock::acquire()
{
    if (held())
        return Result::Acquired;
    const QByteArray path = QFile::encodeName(lockFilePath(databasePath_));
    if (fd_ < 0) {
        // Close-on-exec: a helper program started later must not inherit (and keep) the lock.
        fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        // Another user's lock file may be read-only for us; flock works on a read-only file.
        if (fd_ < 0)
            fd_ = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0)
            return Result::NoLockFile;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        held_ = true;
        // Whoever starts next, under whichever user, must be able to take the file over.
        struct stat st;
        if (::fstat(fd_, &st) == 0 && st.st_uid == getuid())
            ::fchmod(fd_, 0666);
        const QByteArray who = "uid=" + QByteArray::number(getuid()) + "\npid="
                               + QByteArray::number(qint64(getpid())) + "\nuser="
                               + currentUserName().toUtf8() + "\n";
        // On a read-only lock file this fails: the lock holds all the same, only the holder is
        // not named.
        if (::ftruncate(fd_, 0) == 0) {
            const ssize_t written = ::pwrite(fd_, who.constData(), size_t(who.size()), 0);
            Q_UNUSED(written);
        }
        listen();
        return Result::Acquired;
    }
    if (errno != EWOULDBLOCK && errno != EINTR)
        return Result::NoLockFile;

    readHolder();
    if (holderUid_ >= 0 && holderUid_ != qint64(getuid()))
        return Result::OtherUser;

    QLocalSocket socket;
    socket.connectToServer(serverName(databasePath_));
    if (!socket.waitForConnected(2000))
        return Result::RunningUnreached;
    socket.write(raiseCommand);
    const bool sent = socket.waitForBytesWritten(2000);
    socket.disconnectFromServer();
    return sent ? Result::RaisedRunning : Result::RunningUnreached;
}

void InstanceLock::readHolder()
{
    // The holder writes its record right after taking the lock; a start in between finds the
    // file empty for a moment.
    for (int attempt = 0; attempt < 20; ++attempt) {
        QByteArray text(512, '\0');
        const ssize_t n = ::pread(fd_, text.data(), size_t(text.size()), 0);
        text.truncate(n > 0 ? int(n) : 0);
        for (const QByteArray &line : text.split('\n')) {
            if (line.startsWith("uid="))
                holderUid_ = line.mid(4).toLongLong();
            else if (line.startsWith("pid="))
                holderPid_ = line.mid(4).toLongLong();
            else if (line.startsWith("user="))
                holderUser_ = QString::fromUtf8(line.mid(5));
        }
        if (text.endsWith('\n') && holderUid_ >= 0)
            return;
        QThread::msleep(25);
    }
}

void InstanceLock::listen()
{
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = serverName(databasePath_);
    // A socket file left by a copy that crashed; only the lock holder ever listens, so it is not
    // anybody's live socket.
    QLocalServer::removeServer(name);
    if (!server_->listen(name))
        return;  // the copy still runs guarded; a second start just cannot raise it
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *client = server_->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            auto readCommand = [this, client] {
                while (client->canReadLine()) {
                    if (client->readLine() == raiseCommand)
                        emit raiseRequested();
                }
            };
            connect(client, &QLocalSocket::readyRead, this, readCommand);
            readCommand();
        }
    });
}
