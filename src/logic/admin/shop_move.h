#pragma once
// Moving a shop from its database file onto a PostgreSQL server that several counters will share.
// The server database must hold no shop yet. Its tables are made from the same schema as a new
// server database, and every row of every table of the file is copied with its id, all in one
// server transaction; before committing, the row count of every table and the sum of every money
// column are compared on both sides, and any difference rolls the whole move back, so the server
// database ends either holding the whole shop or nothing of it.
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace ShopMove {

struct Outcome {
    bool ok = false;
    QString message;                      // for the operator (Chinese), success or failure
    QList<QPair<QString, qint64>> tables; // every table moved with its row count (on success)
    qint64 rows = 0;                      // rows moved in all
};

// Told after each batch of rows: rows copied so far, of how many, and the table being copied.
// Returning false stops the move (nothing is kept).
using Progress = std::function<bool(qint64 done, qint64 total, const QString &table)>;

// file: the shop's database file (checked as the program checks its own; an older one is brought
// up to the current schema first, as opening it in the program does). server: the address of
// the empty server database (postgresql://...).
Outcome move(const QString &file, const QString &server, const Progress &progress = {});

}  // namespace ShopMove
