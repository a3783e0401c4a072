#include "data/Interrupter.h"

#include "data/Db.h"

#include <sqlite3.h>

void Interrupter::attach(Db &db)
{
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
    if (handle_)
        sqlite3_progress_handler(handle_, 0, nullptr, nullptr);
    handle_ = nullptr;
}

void Interrupter::interrupt()
{
    std::lock_guard lock(mutex_);
    interrupted_ = true;
    if (handle_)
        sqlite3_interrupt(handle_);
}

bool Interrupter::interrupted() const { return interrupted_; }
