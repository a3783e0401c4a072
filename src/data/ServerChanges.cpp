#include "data/ServerChanges.h"

#include "data/DataModule.h"
#include "data/Db.h"
#include "data/PgConnection.h"

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {

// Reconnecting after a loss: first soon, then less and less often while the server stays away.
constexpr int FirstRetryMs = 500;
constexpr int LongestRetryMs = 30000;
// As long as the program's own connection waits for a server (its location's connect_timeout).
constexpr int ConnectMs = 10000;

// A listening connection sends nothing for hours; without keepalives a network that went away
// silently would leave it waiting for notices that never come.
const QList<std::pair<QByteArray, QByteArray>> listenerSettings = {
    {"keepalives", "1"},
    {"keepalives_idle", "30"},
    {"keepalives_interval", "10"},
    {"keepalives_count", "3"},
    {"application_name", "ykt-changes"},
};

}  // namespace

ServerChanges::ServerChanges(Db &db, QObject *parent)
    : QObject(parent),
      db_(db),
      quiet_(new QTimer(this)),
      longest_(new QTimer(this)),
      retry_(new QTimer(this)),
      giveUp_(new QTimer(this))
{
    for (QTimer *t : {quiet_, longest_, retry_, giveUp_})
        t->setSingleShot(true);
    giveUp_->setInterval(ConnectMs);
    quiet_->setInterval(QuietMs);
    longest_->setInterval(LongestMs);
    connect(quiet_, &QTimer::timeout, this, &ServerChanges::deliver);
    connect(longest_, &QTimer::timeout, this, &ServerChanges::deliver);
    connect(retry_, &QTimer::timeout, this, &ServerChanges::connectNow);
    connect(giveUp_, &QTimer::timeout, this, &ServerChanges::lost);
}

ServerChanges::~ServerChanges() = default;

ServerChanges &ServerChanges::of(DataModule &dm)
{
    auto *changes = dm.findChild<ServerChanges *>(QString(), Qt::FindDirectChildrenOnly);
    return changes ? *changes : *new ServerChanges(dm.ADOC1, &dm);
}

void ServerChanges::start()
{
    if (started_ || !db_.isServer())
        return;
    started_ = true;
    retryMs_ = FirstRetryMs;
    connectNow();
}

void ServerChanges::stop()
{
    started_ = false;
    retry_->stop();
    giveUp_->stop();
    quiet_->stop();
    longest_->stop();
    pending_.clear();
    missed_ = false;
    delete notifier_;
    notifier_ = nullptr;
    conn_.reset();
}

bool ServerChanges::isListening() const { return conn_ && conn_->isOpen(); }
int ServerChanges::backendPid() const { return conn_ ? conn_->backendPid() : 0; }

void ServerChanges::connectNow()
{
    if (!started_ || conn_)
        return;
    conn_ = std::make_unique<PgConnection>();
    giveUp_->start();
    connectStep(int(conn_->beginConnect(db_.path(), listenerSettings, nullptr)));
}

void ServerChanges::connectStep(int progress)
{
    switch (PgConnection::Connecting(progress)) {
    case PgConnection::Connecting::WaitRead:
    case PgConnection::Connecting::WaitWrite:
        watch(conn_->socket(), PgConnection::Connecting(progress) == PgConnection::Connecting::WaitWrite,
              nullptr);
        return;
    case PgConnection::Connecting::Ready: connected(); return;
    case PgConnection::Connecting::Failed: lost(); return;
    }
}

// The socket watched for the next step of connecting (then empty) or for notices.
void ServerChanges::watch(int socket, bool forWriting, void (ServerChanges::*then)())
{
    // An old notifier is deleted later: this may run inside its own signal.
    if (notifier_) {
        notifier_->setEnabled(false);
        notifier_->deleteLater();
    }
    notifier_ = new QSocketNotifier(qintptr(socket),
                                    forWriting ? QSocketNotifier::Write : QSocketNotifier::Read, this);
    if (then)
        connect(notifier_, &QSocketNotifier::activated, this, then);
    else
        connect(notifier_, &QSocketNotifier::activated, this,
                [this] { connectStep(int(conn_->continueConnect(nullptr))); });
}

void ServerChanges::connected()
{
    giveUp_->stop();
    try {
        // Listening first: a write committed between the two statements is heard, not lost.
        conn_->script("LISTEN ykt_changed");
        const PgResult schema = conn_->run(QStringLiteral("select current_schema()"), {});
        prefix_ = schema.value(0, 0).toString().toUtf8() + '.';
    } catch (const DbError &) {
        lost();
        return;
    }
    retryMs_ = FirstRetryMs;
    watch(conn_->socket(), false, &ServerChanges::readNotices);
    if (std::exchange(missed_, false)) {
        // What was written while nobody listened is unknown: every list reads itself once.
        pending_.clear();
        quiet_->stop();
        longest_->stop();
        emit noticesMissed();
    }
    readNotices();  // any that came with the answers above
}

void ServerChanges::readNotices()
{
    if (!conn_)
        return;
    QList<PgConnection::Notice> notices;
    const bool alive = conn_->takeNotices(&notices);
    for (const PgConnection::Notice &n : std::as_const(notices)) {
        if (n.channel != "ykt_changed" || !n.payload.startsWith(prefix_)
            || PgConnection::announcesHere(n.pid))
            continue;
        pending_.insert(QString::fromUtf8(n.payload.mid(prefix_.size())).toLower());
        quiet_->start();
        if (!longest_->isActive())
            longest_->start();
    }
    if (!alive)
        lost();
}

// The connection broke, or could not be made: quietly, since the program's own connection tells
// the operator when the server is gone, it is tried again, soon at first and then less often.
void ServerChanges::lost()
{
    giveUp_->stop();
    if (notifier_) {
        notifier_->setEnabled(false);
        notifier_->deleteLater();  // this may run inside its own signal
        notifier_ = nullptr;
    }
    conn_.reset();
    missed_ = true;
    retry_->start(retryMs_);
    retryMs_ = std::min(retryMs_ * 2, LongestRetryMs);
}

void ServerChanges::deliver()
{
    quiet_->stop();
    longest_->stop();
    if (pending_.isEmpty())
        return;
    emit tablesChanged(std::exchange(pending_, {}));
}
