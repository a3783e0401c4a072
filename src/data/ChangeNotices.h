#pragma once
// Notices of written tables. Every row written on the connection is noted by the table it
// belongs to; once per turn of the event loop each written table is announced once, with who
// wrote it, so an open list can read itself again when another screen changed its table, without
// reading once per row written and without reacting to its own writes.
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

struct sqlite3;
class QTimer;

// Rows of table were written since the last notice; writers holds who wrote them (nullptr for
// writes made outside any writer scope).
struct TableChange {
    QString table;
    QList<const QObject *> writers;
};

class ChangeNotices : public QObject {
    Q_OBJECT
public:
    static ChangeNotices &instance();

    // Notes every row written on this connection from now on (called when it opens).
    static void watch(sqlite3 *handle);
    // Notes a written table (for writes that do not go through the connection).
    void announce(const QString &table);
    // Delivers the notices now instead of at the next turn of the event loop.
    void deliver();

    // While one lives, rows written are noted as written by source: a dataset that keeps its own
    // rows up to date, or a screen in the middle of one of its own commands. Scopes nest.
    class Writer {
    public:
        explicit Writer(const QObject *source);
        ~Writer();
        Writer(const Writer &) = delete;
        Writer &operator=(const Writer &) = delete;

    private:
        const QObject *previous_;
    };

signals:
    void changed(const TableChange &change);

private:
    ChangeNotices();
    void note(const char *table);

    QHash<QString, QSet<const QObject *>> pending_;
    QByteArray lastTable_;
    const QObject *lastWriter_ = nullptr;
    const QObject *writer_ = nullptr;
    QTimer *timer_;
};
