#pragma once
// What other counters write on a shared server. The server announces every committed write of a
// shop's table (a notification on the channel ykt_changed, made by the triggers DbBuilder puts
// on each table); this listens for them on a connection of its own, so the program's own
// connection never waits for it or competes with it, and passes on the tables written, gathered
// for a moment so that a burst of postings is one notice. Writes of this program's own
// connection are left out: its lists hear of those through ChangeNotices already.
//
// A database file has one program working on it: there is nothing to hear, and nothing here
// runs (no connection, no timer).
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>

class DataModule;
class Db;
class PgConnection;
class QSocketNotifier;
class QTimer;

class ServerChanges : public QObject {
    Q_OBJECT
public:
    explicit ServerChanges(Db &db, QObject *parent = nullptr);
    ~ServerChanges() override;

    // The one of the data module's database, made on first use and ending with the module.
    static ServerChanges &of(DataModule &dm);

    // Listens from now on when the database is on a server; later calls do nothing. Connecting
    // never waits: the event loop runs on meanwhile, and a server that cannot be reached is
    // tried again later without a word.
    void start();
    void stop();
    bool isListening() const;
    // The server process of the listening connection (0 when not connected).
    int backendPid() const;

    // Notices are passed on once none has come for QuietMs, or LongestMs after the first when
    // they keep coming (a shop posting without pause still sees its lists follow).
    static constexpr int QuietMs = 300;
    static constexpr int LongestMs = 2000;

signals:
    // Tables (lower case) that other counters have written.
    void tablesChanged(const QSet<QString> &tables);
    // The listening connection was lost and is back: whatever was written meanwhile went unheard.
    void noticesMissed();

private:
    void connectNow();
    void connectStep(int progress);
    void connected();
    void watch(int socket, bool forWriting, void (ServerChanges::*then)());
    void readNotices();
    void lost();
    void deliver();

    Db &db_;
    std::unique_ptr<PgConnection> conn_;
    QSocketNotifier *notifier_ = nullptr;
    QTimer *quiet_;
    QTimer *longest_;
    QTimer *retry_;
    QTimer *giveUp_;  // a connection attempt that takes too long
    QByteArray prefix_;  // "schema." of the shop's tables
    QSet<QString> pending_;
    bool started_ = false;
    bool missed_ = false;  // a notice may have gone unheard since listening began
    int retryMs_ = 0;
};
