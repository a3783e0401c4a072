#include "data/Interrupter.h"

#include "data/Db.h"

#include <sqlite3.h>

void Interrupter::attach(Db &db)
{
    sqlite3 *h = db.handle();
    std::lock_guard lock(mutex_);
    handle_ = h;
    if (interrupted_)
        sqlite3_interrupt(handle_);
}

void Interrupter::detach()
{
    std::lock_guard lock(mutex_);
    handle_ = nullptr;
}

void Interrupter::interrupt()
{
    std::lock_guard lock(mutex_);
    interrupted_ = true;
    if (handle_)
        sqlite3_interrupt(handle_);
}

bool Interrupter::interrupted() const
{
    std::lock_guard lock(mutex_);
    return interrupted_;
}
