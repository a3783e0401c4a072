#pragma once
// Stops the statement that runs on a connection from another thread: a long statistic on its own
// connection in a worker thread is cancelled from the window that waits for it. The stopped
// statement fails with a DbError.
#include <atomic>
#include <mutex>

class Db;
class PgConnection;
struct sqlite3;

class Interrupter {
public:
    // The worker attaches its open connection before it runs statements and detaches it before
    // the connection closes.
    void attach(Db &db);
    void detach();
    // Stops the statement now running, and any the worker starts afterwards (from any thread).
    void interrupt();
    bool interrupted() const;

private:
    mutable std::mutex mutex_;
    sqlite3 *handle_ = nullptr;
    PgConnection *server_ = nullptr;  // the connection, when the database is on a server
    // Also polled by the connection while it steps, so a statement that starts just after the
    // cancel stops too.
    std::atomic<bool> interrupted_ = false;
};
