/*
 * Collects written tables into pending_, keyed by lower-case name with the set of writers, either
 * from SQLite's update hook or by announce, and emits changed once per table when a zero-interval
 * single-shot timer fires. Writer scopes swap writer_ and restore it, so nested scopes unwind in
 * order.
 */
#include "data/ChangeNotices.h"

#include <QTimer>
#include <sqlite3.h>

ChangeNotices &ChangeNotices::instance()
{
    static ChangeNotices notices;
    return notices;
}

ChangeNotices::ChangeNotices() : timer_(new QTimer(this))
{
    timer_->setSingleShot(true);
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &ChangeNotices::deliver);
}

void ChangeNotices::watch(sqlite3 *handle)
{
    sqlite3_update_hook(
        handle,
        [](void *, int, const char *, const char *table, sqlite3_int64) {
            // Every watched connection reports to the one instance.
            instance().note(table);
        },
        nullptr);
}

// Called for every row written: a run of rows of one table by one writer costs a comparison.
void ChangeNotices::note(const char *table)
{
    // Same writer, same table and a delivery still pending: the row is already counted.
    if (writer_ == lastWriter_ && !lastTable_.isEmpty() && lastTable_ == table
        && timer_->isActive())
        return;
    lastTable_ = table;
    lastWriter_ = writer_;
    pending_[QString::fromUtf8(table).toLower()].insert(writer_);
    if (!timer_->isActive())
        timer_->start();
}

void ChangeNotices::announce(const QString &table)
{
    pending_[table.toLower()].insert(writer_);
    lastTable_.clear();
    if (!timer_->isActive())
        timer_->start();
}

void ChangeNotices::deliver()
{
    timer_->stop();
    lastTable_.clear();
    // pending_ is emptied before emitting, so writes made by receivers wait for the next delivery.
    const QHash<QString, QSet<const QObject *>> pending = std::exchange(pending_, {});
    for (auto it = pending.cbegin(); it != pending.cend(); ++it)
        emit changed(TableChange{it.key(), it.value().values()});
}

ChangeNotices::Writer::Writer(const QObject *source)
    : previous_(std::exchange(instance().writer_, source))
{
}

ChangeNotices::Writer::~Writer() { instance().writer_ = previous_; }
