/*
 * Runs a read on a worker thread with its own reader connection to the same database path, while
 * the calling thread waits in a local event loop. An Interrupter is attached to that connection
 * during the work, so 取消 in the progress window can stop it. An exception from the worker is
 * carried back through an exception_ptr and thrown again on the caller's thread once the thread
 * has been joined.
 */
#include "screens/finance/BackgroundRun.h"

#include "data/DataModule.h"
#include "data/Db.h"
#include "data/Interrupter.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <exception>

namespace {
int progressDelayMs = 500;
}

void BackgroundRun::setProgressDelay(int ms) { progressDelayMs = ms; }

bool BackgroundRun::run(QWidget *parent, const QString &label, const std::function<void(Db &)> &work)
{
    const QString path = DM1().ADOC1.path();
    Interrupter interrupter;
    std::exception_ptr failure;
    // Captures by reference; run waits for the thread before returning, so path, interrupter and
    // failure outlive it.
    QThread *thread = QThread::create([&] {
        try {
            Db db(path);
            QString why;
            if (db.openReader(&why) != Db::OpenStatus::Ok)
                throw DbError(why);
            interrupter.attach(db);
            try {
                if (!interrupter.interrupted())
                    work(db);
            } catch (...) {
                // Detached before rethrowing, so the interrupter no longer refers to db when db
                // leaves its scope.
                interrupter.detach();
                throw;
            }
            interrupter.detach();
        } catch (...) {
            failure = std::current_exception();
        }
    });

    QEventLoop loop;
    QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit);
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, &loop, &QEventLoop::quit);
    thread->start();
    delay.start(progressDelayMs);
    // The window repaints meanwhile, but keys and clicks wait: nothing else may start on the
    // data while the statistic is being read.
    if (!thread->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!thread->isFinished()) {
        QProgressDialog progress(label, QStringLiteral("取消"), 0, 0, parent);
        progress.setObjectName(QStringLiteral("ProgressStatistic"));
        progress.setWindowTitle(QStringLiteral("提示"));
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setMinimumDuration(0);
        QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&] {
            interrupter.interrupt();
        });
        progress.show();
        if (!thread->isFinished())
            loop.exec();
        progress.hide();
    }
    // Joined on every path before the thread object is deleted and the captured locals go out of
    // scope.
    thread->wait();
    delete thread;

    // A cancelled run returns false even when the work threw, so an error raised by the stopped
    // statement is not passed on.
    if (interrupter.interrupted())
        return false;
    if (failure)
        std::rethrow_exception(failure);
    return true;
}
