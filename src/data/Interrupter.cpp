#include "data/Interrupter.h"

#include "data/Db.h"
#include "data/PgConnection.h"

#include <sqlite3.h>

void Interrupter::attach(Db &db)
{
    if (PgConnection *server = db.server()) {
        // The server runs the statement: it is asked to stop it, and the connection refuses any
        // statement asked for after the cancel.
        std::lock_guard lock(mutex_);
        server_ = server;
        server_->setCancelFlag(&interrupted_);
        return;
    }
    sqlite3 *h = db.handle();
    std::lock_guard lock(mutex_);
    handle_ = h;
    sqlite3_progress_handler(
        h, 1000,
        [](void *self) { return static_cast<Interrupter *>(self)->interrupted_.load() ? 1 : 0; },
        this);
}

void Interrupter::detach()
{
    std::lock_guard lock(mutex_);
    if (server_)
        server_->setCancelFlag(nullptr);
    server_ = nullptr;
    if (handle_)
        sqlite3_progress_handler(handle_, 0, nullptr, nullptr);
    handle_ = nullptr;
}

void Interrupter::interrupt()
{
    std::lock_guard lock(mutex_);
    interrupted_ = true;
    if (server_)
        server_->cancel();
    if (handle_)
        sqlite3_interrupt(handle_);
}

bool Interrupter::interrupted() const { return interrupted_; }
