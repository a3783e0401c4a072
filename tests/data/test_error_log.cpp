// The error log: Qt's warnings and the program's error messages land in a file that is rotated
// before it passes its limit, keeping a fixed number of files.
#include "data/ErrorLog.h"
#include "data/Messages.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString textOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

struct LogOff {
    ~LogOff() { ErrorLog::install(QString()); }
};

}  // namespace

TEST(ErrorLog, KeepsQtWarningsAndErrorMessagesButNotTheRest)
{
    QTemporaryDir dir;
    LogOff off;
    const QString path = dir.path() + u"/日志/ykt-errors.log"_qs;  // its folder is made
    ErrorLog::install(path);
    EXPECT_EQ(ErrorLog::file(), path);

    qWarning("a warning from Qt");
    qCritical("something critical");
    qDebug("only debugging");
    {
        Messages::Recorder rec;  // the box is not shown, the line is still kept
        Messages::error(u"数据库错误：磁盘已满\n请检查磁盘"_qs);
        Messages::warning(u"请输入数量"_qs);
    }
    const QStringList lines = textOf(path).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << textOf(path).toStdString();
    EXPECT_TRUE(lines[0].endsWith(u"warning: a warning from Qt"_qs)) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(u"critical: something critical"_qs));
    EXPECT_TRUE(lines[2].endsWith(u"错误: 数据库错误：磁盘已满 | 请检查磁盘"_qs)) << lines[2].toStdString();
    EXPECT_TRUE(QDateTime::fromString(lines[0].left(19), u"yyyy-MM-dd HH:mm:ss"_qs).isValid());
}

TEST(ErrorLog, RotatesBeforeTheLimitAndKeepsOnlyTheNewestFiles)
{
    QTemporaryDir dir;
    LogOff off;
    const QString path = dir.path() + "/ykt-errors.log";
    ErrorLog::install(path, {.bytesPerFile = 400, .files = 3});
    for (int i = 0; i < 40; ++i)
        ErrorLog::append(u"错误"_qs, QStringLiteral("line %1 ").arg(i, 3, 10, QLatin1Char('0')) + QString(20, 'x'));

    const QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, (QStringList{"ykt-errors.log", "ykt-errors.log.1", "ykt-errors.log.2"}));
    for (const QString &f : files)
        EXPECT_LE(QFileInfo(dir.filePath(f)).size(), 400) << f.toStdString();
    EXPECT_TRUE(textOf(path).contains("line 039"));
    EXPECT_FALSE(textOf(path + ".2").contains("line 000"));
    // Every line written is in exactly one file, in order, without gaps from the oldest kept.
    const QString all = textOf(path + ".2") + textOf(path + ".1") + textOf(path);
    const QStringList lines = all.split('\n', Qt::SkipEmptyParts);
    const int first = lines.first().section("line ", 1, 1).left(3).toInt();
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].contains(QStringLiteral("line %1").arg(first + i, 3, 10, QLatin1Char('0'))));
    EXPECT_EQ(first + lines.size(), 40);
}
