/*
 * Turns the server settings into a PostgreSQL address and keeps them in a file of name=value
 * lines. Loading reports through why a file that others may read, an unknown line or a bad port. A
 * missing file means no settings. Saving writes a new owner-only file beside the old one, syncs it
 * and renames it over the old, so a reader finds either the old file or the whole new one.
 */
#include "data/ServerSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Percent-encoding keeps '@', ':', '/' or '?' inside a name or password from being read as parts
// of the address.
QString escaped(const QString &part) { return QString::fromUtf8(QUrl::toPercentEncoding(part)); }

// Lines of the file keep their values exactly: a password may hold spaces or '='.
QString line(const char *name, const QString &value)
{
    return QString::fromLatin1(name) + QLatin1Char('=') + value + QLatin1Char('\n');
}

}  // namespace

QString ServerSettings::location() const
{
    // With no password there is no colon after the user. The host is passed as a parameter after
    // "@/", so it may be a socket folder as well as a name.
    QString out = QStringLiteral("postgresql://") + escaped(user);
    if (!password.isEmpty())
        out += QLatin1Char(':') + escaped(password);
    out += QStringLiteral("@/") + escaped(database) + QStringLiteral("?host=") + escaped(host)
           + QStringLiteral("&port=") + QString::number(port)
           + QStringLiteral("&connect_timeout=10&application_name=ykt");
    return out;
}

QString ServerSettings::file()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/ykt/database.conf");
}

std::optional<ServerSettings> ServerSettings::load(const QString &path, QString *why)
{
    auto refuse = [why](const QString &text) {
        if (why)
            *why = text;
        return std::optional<ServerSettings>();
    };
    if (why)
        why->clear();
    QFile f(path);
    // Unlike a refusal, this leaves why empty.
    if (!f.exists())
        return std::nullopt;
    struct stat st {};
    // Any group or other permission bit is refused: 0644 has 044 set, while 0600 passes. If stat
    // itself fails, the open below reports instead.
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && (st.st_mode & 077) != 0)
        return refuse(QStringLiteral("数据库设置文件%1可被其他用户读取，请将其权限改为只有本人可读（600）")
                          .arg(QDir::toNativeSeparators(path)));
    if (!f.open(QIODevice::ReadOnly))
        return refuse(f.errorString());
    ServerSettings s;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QString text = QString::fromUtf8(raw);
        if (text.trimmed().isEmpty() || text.trimmed().startsWith(QLatin1Char('#')))
            continue;
        // Only the first '=' splits, so a password may hold more.
        const qsizetype eq = text.indexOf(QLatin1Char('='));
        if (eq < 0)
            return refuse(QStringLiteral("数据库设置文件有误：") + text);
        const QString name = text.left(eq).trimmed();
        const QString value = text.mid(eq + 1);
        if (name == QLatin1String("host"))
            s.host = value.trimmed();
        else if (name == QLatin1String("port")) {
            bool ok = false;
            s.port = value.trimmed().toInt(&ok);
            // The port must be a whole number from 1 to 65535.
            if (!ok || s.port <= 0 || s.port > 65535)
                return refuse(QStringLiteral("数据库设置文件中的端口有误：") + value);
        } else if (name == QLatin1String("database"))
            s.database = value.trimmed();
        else if (name == QLatin1String("user"))
            s.user = value.trimmed();
        else if (name == QLatin1String("password"))
            s.password = value;
        else
            return refuse(QStringLiteral("数据库设置文件有误：") + text);
    }
    // A repeated name keeps its last value; user and password may stay empty, and the port keeps
    // 5432 when absent.
    if (s.host.isEmpty() || s.database.isEmpty())
        return refuse(QStringLiteral("数据库设置文件缺少服务器或数据库名称"));
    return s;
}

bool ServerSettings::save(const QString &path, QString *why) const
{
    auto fail = [why](const QString &text) {
        if (why)
            *why = text;
        return false;
    };
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(QStringLiteral("无法建立文件夹") + QFileInfo(path).absolutePath());
    const QByteArray text = (line("host", host) + line("port", QString::number(port))
                             + line("database", database) + line("user", user)
                             + line("password", password))
                                .toUtf8();
    // Made 0600 from its first byte, written beside the old file, synced, then put in its place.
    const QByteArray temp = QFile::encodeName(path + QStringLiteral(".new"));
    ::unlink(temp.constData());
    // The stale temp file was unlinked first so O_EXCL can succeed, and O_EXCL makes the file new,
    // created as 0600 before any byte is written.
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    // A short write counts as failure; fchmod sets exactly 0600 whatever the umask removed, and
    // fsync puts the bytes on disk before the rename.
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size()
                         && ::fchmod(fd, 0600) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
        // errno is read before the unlink, which may change it.
        const QString error = QString::fromLocal8Bit(std::strerror(errno));
        ::unlink(temp.constData());
        return fail(error);
    }
    return true;
}

bool ServerSettings::remove(const QString &path, QString *why)
{
    QFile f(path);
    // A file already absent counts as removed.
    if (!f.exists() || f.remove())
        return true;
    if (why)
        *why = f.errorString();
    return false;
}
