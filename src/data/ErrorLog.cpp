/*
 * Timestamped warnings, critical and fatal messages, and lines handed to append are written to one
 * file under a single mutex, and the numbered copies are rotated before a line would overflow the
 * current file. install sets the path and limits and hooks Qt's handler once. Both handler and
 * append go through write, which flattens the text, makes the folder and rotates. A per-thread
 * flag stops a message raised during writing from coming back in.
 */
#include "data/ErrorLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace ErrorLog {
namespace {

struct State {
    QMutex mutex;
    QString path;
    Limits limits;
    QtMessageHandler previous = nullptr;
    bool handlerInstalled = false;
};

State &state()
{
    static State s;
    return s;
}

// A warning raised while a line is being written (by the file system classes) only goes on to
// Qt's output: logging it would wait for the lock this thread holds.
thread_local bool writing = false;

QString numbered(const QString &path, int n)
{
    return n == 0 ? path : path + QLatin1Char('.') + QString::number(n);
}

// Makes room for `incoming` bytes: the current file moves down one place, the oldest goes.
void rotateIfFull(const State &s, qint64 incoming)
{
    const qint64 size = QFileInfo(s.path).size();
    // An empty or missing file is never rotated, so one line longer than the limit still gets
    // written.
    if (size == 0 || size + incoming <= s.limits.bytesPerFile)
        return;
    const int last = qMax(1, s.limits.files) - 1;
    QFile::remove(numbered(s.path, last));
    for (int n = last - 1; n >= 0; --n)
        QFile::rename(numbered(s.path, n), numbered(s.path, n + 1));
}

void write(State &s, const QString &kind, const QString &text)
{
    if (s.path.isEmpty())
        return;
    QString flat = text;
    // "\r\n" is replaced first so that it does not leave a stray "\r" behind.
    flat.replace(QLatin1String("\r\n"), QLatin1String(" | ")).replace(QLatin1Char('\n'), QLatin1String(" | "));
    const QByteArray line =
        (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char(' ')
         + kind + QStringLiteral(": ") + flat + QLatin1Char('\n'))
            .toUtf8();
    QDir().mkpath(QFileInfo(s.path).path());
    rotateIfFull(s, line.size());
    QFile f(s.path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(line);
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    State &s = state();
    const char *kind = nullptr;
    switch (type) {
    case QtWarningMsg: kind = "warning"; break;
    case QtCriticalMsg: kind = "critical"; break;
    case QtFatalMsg: kind = "fatal"; break;
    case QtDebugMsg:
    case QtInfoMsg: break;
    }
    // Debug and info messages are never logged, but they still reach the previous handler below.
    if (kind && !writing) {
        writing = true;
        QString text = message;
        if (context.category && qstrcmp(context.category, "default") != 0)
            text = QString::fromLatin1(context.category) + QStringLiteral(": ") + text;
        {
            QMutexLocker lock(&s.mutex);
            write(s, QString::fromLatin1(kind), text);
        }
        writing = false;
    }
    if (s.previous)
        s.previous(type, context, message);
}

}  // namespace

void install(const QString &path, Limits limits)
{
    State &s = state();
    {
        QMutexLocker lock(&s.mutex);
        s.path = path;
        s.limits = limits;
    }
    // The handler is installed only once. A later empty path leaves it in place, and write then
    // returns at once.
    if (!s.handlerInstalled && !path.isEmpty()) {
        s.previous = qInstallMessageHandler(handler);
        s.handlerInstalled = true;
    }
}

QString file()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    return s.path;
}

void append(const QString &kind, const QString &text)
{
    if (writing)
        return;
    writing = true;
    State &s = state();
    {
        QMutexLocker lock(&s.mutex);
        write(s, kind, text);
    }
    writing = false;
}

}  // namespace ErrorLog
