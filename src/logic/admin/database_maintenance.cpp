#include "logic/admin/database_maintenance.h"

#include "data/DataModule.h"
#include "logic/admin/server_maintenance.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace DatabaseMaintenance {
namespace {

Outcome failed(const QString &reason) { return {false, reason}; }

bool syncFile(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The user tables of an open database with their row counts.
QList<QPair<QString, qint64>> rowCounts(Db &db)
{
    QStringList tables;
    {
        Statement st(db, Sql(QStringLiteral(
                             "select name from sqlite_schema where type='table' order by name")));
        while (st.next())
            tables.append(st.text(0));
    }
    QList<QPair<QString, qint64>> out;
    for (const QString &t : tables)
        out.append({t, db.scalar(Sql(QStringLiteral("select count(*) from \"%1\"").arg(t)))
                           .toLongLong()});
    return out;
}

// Closes the program's connection and puts the checked file at the database's place. The live
// connection must have folded its write-ahead log back into the file: a log left behind by
// another connection would be replayed into the new file.
Outcome replaceLive(DataModule &dm, const QString &ready)
{
    const QString live = dm.ADOC1.path();
    dm.ATdanwei1.close();
    dm.ADOC1.close();
    if (QFileInfo(live + QStringLiteral("-wal")).size() > 0
        || QFileInfo(live + QStringLiteral("-journal")).size() > 0) {
        QFile::remove(ready);
        dm.open();
        return failed(QStringLiteral("数据库正被其他程序使用，请关闭其他程序后再试。"));
    }
    if (std::rename(QFile::encodeName(ready).constData(), QFile::encodeName(live).constData())
        != 0) {
        QFile::remove(ready);
        dm.open();
        return failed(QStringLiteral("无法替换数据库文件（%1）。").arg(live));
    }
    syncFile(QFileInfo(live).absolutePath(), O_RDONLY | O_DIRECTORY);
    QFile::remove(live + QStringLiteral("-shm"));
    QString why;
    if (!dm.open(&why))
        return failed(QStringLiteral("新的数据库文件无法打开（%1）。").arg(why));
    return {true, {}};
}

}  // namespace

// What a file that Db::open refused is, in the operator's words.
QString refusalText(Db::OpenStatus status, const QString &detail)
{
    using S = Db::OpenStatus;
    switch (status) {
    case S::Ok: return {};
    case S::Missing: return QStringLiteral("找不到所选的文件。");
    case S::NoAccess: return QStringLiteral("无法读取所选的文件（%1）。").arg(detail);
    case S::Locked: return QStringLiteral("所选的文件正被其他程序使用。");
    case S::NotADatabase: return QStringLiteral("所选的文件不是数据库文件。");
    case S::Truncated: return QStringLiteral("所选的文件不完整（复制或保存时被中断）。");
    case S::Damaged: return QStringLiteral("所选的文件已损坏，未通过完整性检查。");
    case S::Foreign: return QStringLiteral("所选的文件不是本软件的数据库（密码或版本不符）。");
    case S::Newer:
        return QStringLiteral("所选的文件来自更新版本的本软件（数据版本%1），本软件无法打开。").arg(detail);
    case S::MissingTables: return QStringLiteral("所选的文件缺少数据表：%1。").arg(detail);
    case S::Failed: break;
    }
    return QStringLiteral("所选的文件无法打开（%1）。").arg(detail);
}

namespace {

// A shop on a server: the dump is checked, then restored in one transaction, and the program's
// connection opened again on what it restored.
Outcome restoreOnServer(DataModule &dm, const QString &backupFile)
{
    const QString refused = ServerMaintenance::check(dm.ADOC1, backupFile);
    if (!refused.isEmpty())
        return failed(refused);
    dm.ATdanwei1.close();
    const QString failure = ServerMaintenance::restore(dm.ADOC1, backupFile);
    QString why;
    if (!dm.open(&why))
        return failed(failure.isEmpty() ? QStringLiteral("恢复后的数据库无法打开（%1）。").arg(why)
                                        : failure);
    if (!failure.isEmpty())
        return failed(failure);
    return {true, {}};
}

}  // namespace

Outcome restore(DataModule &dm, const QString &backupFile)
{
    const QString live = dm.ADOC1.path();
    const QFileInfo chosen(backupFile);
    if (!chosen.isFile())
        return failed(QStringLiteral("找不到备份文件：%1").arg(backupFile));
    if (chosen.canonicalFilePath() == QFileInfo(live).canonicalFilePath())
        return failed(QStringLiteral("所选的文件就是正在使用的数据库文件。"));
    if (chosen.size() == 0)
        return failed(QStringLiteral("所选的文件是空的。"));
    if (dm.ADOC1.isServer())
        return restoreOnServer(dm, backupFile);
    if (ServerMaintenance::isDumpFile(backupFile))
        return failed(QStringLiteral("所选的文件是服务器数据库的备份，只能恢复到服务器上的数据库。"));

    // Checked and brought up to date as a copy beside the live file, so the chosen file is only
    // read and the rename that follows stays within one file system.
    const QString ready = live + QStringLiteral(".restore");
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(ready + QLatin1String(suffix));
    if (!QFile::copy(backupFile, ready) || QFileInfo(ready).size() != chosen.size()) {
        QFile::remove(ready);
        return failed(QStringLiteral("无法复制备份文件到数据库所在的文件夹。"));
    }
    {
        Db candidate(ready);
        QString why;
        const Db::OpenStatus status = candidate.open(&why);
        if (status != Db::OpenStatus::Ok) {
            candidate.close();
            for (const char *suffix : {"", "-wal", "-shm", "-journal"})
                QFile::remove(ready + QLatin1String(suffix));
            return failed(refusalText(status, why));
        }
        candidate.close();
    }
    if (QFileInfo(ready + QStringLiteral("-wal")).size() > 0 || !syncFile(ready, O_RDWR)) {
        QFile::remove(ready);
        return failed(QStringLiteral("无法写入数据库所在的文件夹。"));
    }
    return replaceLive(dm, ready);
}

Outcome compact(DataModule &dm)
{
    // The server compacts its own tables, in place, while the counters go on working.
    if (dm.ADOC1.isServer()) {
        const QString failure = ServerMaintenance::vacuum(dm.ADOC1);
        return {failure.isEmpty(), failure};
    }
    const QString live = dm.ADOC1.path();
    const QString ready = live + QStringLiteral(".tmp");
    auto cleanUp = [&ready] {
        for (const char *suffix : {"", "-wal", "-shm", "-journal"})
            QFile::remove(ready + QLatin1String(suffix));
    };
    cleanUp();
    QList<QPair<QString, qint64>> before;
    try {
        before = rowCounts(dm.ADOC1);
        // A consistent, compact copy of everything committed, whatever else is writing.
        dm.ADOC1.exec(Sql(QStringLiteral("VACUUM INTO ?"), {ready}));
    } catch (const DbError &e) {
        cleanUp();
        return failed(e.message());
    }
    {
        Db candidate(ready);
        QString why;
        const Db::OpenStatus status = candidate.open(&why);
        if (status != Db::OpenStatus::Ok) {
            candidate.close();
            cleanUp();
            return failed(refusalText(status, why));
        }
        QList<QPair<QString, qint64>> after;
        try {
            after = rowCounts(candidate);
        } catch (const DbError &e) {
            why = e.message();
        }
        candidate.close();
        if (after != before) {
            cleanUp();
            return failed(QStringLiteral("压缩后的数据与原数据不符。") + why);
        }
    }
    if (QFileInfo(ready + QStringLiteral("-wal")).size() > 0 || !syncFile(ready, O_RDWR)) {
        cleanUp();
        return failed(QStringLiteral("无法写入数据库所在的文件夹。"));
    }
    return replaceLive(dm, ready);
}

}  // namespace DatabaseMaintenance
