#include "data/Dataset.h"

#include "data/ChangeNotices.h"
#include "data/Db.h"
#include "data/Messages.h"
#include "data/PgConnection.h"
#include "data/TextOrder.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimer>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>

namespace {

// A text cell holds its pool entry + 1; 0 is NULL.
constexpr quint32 NullText = 0;

// A progressive open reads this many rows before the grid shows: more than a window shows.
constexpr int FirstSliceRows = 256;
// A row asked for before it has arrived is read with at least this many more, so a walk over
// the list does not run one statement a row.
constexpr int OnDemandRows = 4096;
// How long one background slice may keep the event loop waiting.
constexpr qint64 SliceBudgetNs = 8'000'000;
// A server sends a statement's whole result at once, so a background slice there is bounded by a
// row count rather than by stepping until the time is up: it starts at this many rows and grows
// or shrinks so that a slice takes about SliceBudgetNs.
constexpr int ServerSliceRows = 1024;
constexpr int ServerSliceMinRows = 256;
constexpr int ServerSliceMaxRows = 65536;
// Rows read in the background join the list at most this often: each time the grids bound to it
// lay themselves out again, which costs more than reading the rows.
constexpr qint64 ListEveryMs = 250;
// While the connection is closed (exit, maintenance) the background reading waits this long
// before it looks again; it does not open the connection behind their back.
constexpr int ClosedRetryMs = 200;

QString sqliteMessage(sqlite3 *h) { return QString::fromUtf8(sqlite3_errmsg(h)); }

QVariant variantOf(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return QVariant::fromValue<qint64>(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default: {
        const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
        return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
    }
    }
}

// Cell values kept in the narrow type while every value fits, in the wide one from the first that
// does not. The arrays are nearly all of a long list's memory, and nearly all values are small:
// money below 214 748.3647, ids, quantities; columns with fewer than 65 535 distinct texts.
template <typename Narrow, typename Wide>
class PackedArray {
public:
    size_t size() const { return wide_ ? w_.size() : n_.size(); }
    Wide operator[](size_t i) const { return wide_ ? w_[i] : Wide(n_[i]); }
    void reserve(size_t n) { wide_ ? w_.reserve(n) : n_.reserve(n); }
    void assign(size_t n, Wide v)
    {
        *this = PackedArray();
        if (fits(v)) {
            n_.assign(n, Narrow(v));
            return;
        }
        widen();
        w_.assign(n, v);
    }
    void push_back(Wide v)
    {
        if (!wide_ && fits(v)) {
            n_.push_back(Narrow(v));
            return;
        }
        widen();
        w_.push_back(v);
    }
    void set(size_t i, Wide v)
    {
        if (!wide_ && fits(v)) {
            n_[i] = Narrow(v);
            return;
        }
        widen();
        w_[i] = v;
    }

private:
    static bool fits(Wide v) { return std::in_range<Narrow>(v); }
    void widen()
    {
        if (wide_)
            return;
        w_.reserve(std::max(n_.capacity(), n_.size() + 1));  // keeps room for the rows counted
        w_.assign(n_.begin(), n_.end());
        n_ = {};
        wide_ = true;
    }

    bool wide_ = false;
    std::vector<Narrow> n_;
    std::vector<Wide> w_;
};

// The distinct texts of one column; a cell holds an entry number. Dates, names and codes repeat
// a lot, and even ticket numbers repeat once per line, so a million-row journal keeps a few
// hundred thousand entries at most. The bytes lie back to back in one block with an
// open-addressing index over them, and an entry becomes a QString only when it is read: most of
// a long list is never shown. A column whose texts hardly repeat (ticket numbers of the ticket
// list, card numbers of the member list) stops looking them up: the lookups would cost more than
// reading the rows and save nothing.
class TextPool {
public:
    quint32 intern(std::string_view s)
    {
        // Runs of one value (the lines of a ticket, one day's rows) skip the lookup.
        if (last_ != NoEntry && view(last_) == s)
            return last_;
        if (!dedupe_)
            return last_ = add(s, 0);
        if (++looked_ == 4096 || looked_ == 65536) {
            if (size() * 4 > looked_ * 3) {
                dedupe_ = false;
                hashes_ = {};
                slots_ = {};
                return last_ = add(s, 0);
            }
        }
        if ((size() + 1) * 2 > slots_.size())
            grow();
        const quint32 h = quint32(std::hash<std::string_view>{}(s));
        const size_t mask = slots_.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            const quint32 slot = slots_[i];
            if (slot == 0) {
                const quint32 e = add(s, h);
                slots_[i] = e + 1;
                return last_ = e;
            }
            if (hashes_[slot - 1] == h && view(slot - 1) == s)
                return last_ = slot - 1;
        }
    }

    size_t size() const { return ends_.size(); }

    std::string_view view(quint32 e) const
    {
        const size_t begin = e == 0 ? 0 : ends_[e - 1];
        return {bytes_.data() + begin, ends_[e] - begin};
    }

    QString text(quint32 e) const
    {
        if (texts_.size() < size())
            texts_.resize(size());
        QString &t = texts_[e];
        if (t.isNull()) {
            const std::string_view v = view(e);
            t = QString::fromUtf8(v.data(), qsizetype(v.size()));
        }
        return t;
    }

    // Each entry's place in the order the grid sorts texts in (TextOrder: names in pinyin
    // order); equal texts share a place.
    const std::vector<quint32> &ranks() const
    {
        if (ranks_.size() == size())
            return ranks_;
        for (quint32 e = 0; e < size(); ++e)
            text(e);
        ranks_ = TextOrder::ranks(texts_);
        return ranks_;
    }

private:
    quint32 add(std::string_view s, quint32 hash)
    {
        const auto e = quint32(size());
        bytes_.append(s);
        ends_.push_back(bytes_.size());
        if (dedupe_)
            hashes_.push_back(hash);
        return e;
    }

    void grow()
    {
        slots_.assign(std::max<size_t>(16, slots_.size() * 2), 0);
        const size_t mask = slots_.size() - 1;
        for (quint32 e = 0; e < size(); ++e) {
            size_t i = hashes_[e] & mask;
            while (slots_[i] != 0)
                i = (i + 1) & mask;
            slots_[i] = e + 1;
        }
    }

    std::string bytes_;
    std::vector<size_t> ends_;      // entry -> end of its bytes
    std::vector<quint32> hashes_;   // entry -> hash
    std::vector<quint32> slots_;    // entry + 1, 0 when free
    bool dedupe_ = true;
    size_t looked_ = 0;
    static constexpr quint32 NoEntry = 0xFFFFFFFFu;
    quint32 last_ = NoEntry;
    mutable std::vector<QString> texts_;
    mutable std::vector<quint32> ranks_;
};

}  // namespace

// One result column. Values are kept by type: integers in a plain array, texts as entries of the
// column's pool, anything else as QVariant. A million-row journal then costs a few bytes a cell.
struct Dataset::Column {
    enum class Kind { Unknown, Int, Text, Variant };

    QString name;
    bool scaled = false;
    Kind kind = Kind::Unknown;
    size_t expectedRows = 0;
    PackedArray<qint32, qint64> ints;
    std::vector<bool> intNull;
    PackedArray<quint16, quint32> textIdx;  // pool entry + 1, NullText for NULL
    TextPool pool;
    std::vector<QVariant> vars;

    QVariant get(int r) const
    {
        switch (kind) {
        case Kind::Unknown: return {};
        case Kind::Int:
            return intNull[size_t(r)] ? QVariant() : QVariant::fromValue<qint64>(ints[size_t(r)]);
        case Kind::Text: {
            const quint32 i = textIdx[size_t(r)];
            return i == NullText ? QVariant() : QVariant(pool.text(i - 1));
        }
        case Kind::Variant: return vars[size_t(r)];
        }
        return {};
    }

    // Room for the rows a progressive open has counted, so the arrays do not grow by copying.
    void reserve(size_t rows)
    {
        expectedRows = rows;
        switch (kind) {
        case Kind::Unknown: break;
        case Kind::Int: ints.reserve(rows); intNull.reserve(rows); break;
        case Kind::Text: textIdx.reserve(rows); break;
        case Kind::Variant: vars.reserve(rows); break;
        }
    }

    // Converts the storage so it can hold a value of the given kind; rows so far keep theirs.
    void widen(Kind need, int rows)
    {
        if (kind == need || kind == Kind::Variant)
            return;
        if (kind == Kind::Unknown) {
            kind = need;
            if (need == Kind::Int) {
                ints.assign(size_t(rows), 0);
                intNull.assign(size_t(rows), true);
            } else if (need == Kind::Text) {
                textIdx.assign(size_t(rows), NullText);
            } else {
                vars.assign(size_t(rows), QVariant());
            }
            reserve(expectedRows);
            return;
        }
        std::vector<QVariant> all;
        all.resize(size_t(rows));
        for (int r = 0; r < rows; ++r)
            all[size_t(r)] = get(r);
        ints = {};
        intNull = {};
        textIdx = {};
        pool = TextPool();
        kind = Kind::Variant;
        vars = std::move(all);
        reserve(expectedRows);
    }

    void pushNull()
    {
        switch (kind) {
        case Kind::Unknown: break;
        case Kind::Int: ints.push_back(0); intNull.push_back(true); break;
        case Kind::Text: textIdx.push_back(NullText); break;
        case Kind::Variant: vars.emplace_back(); break;
        }
    }

    // Appends one value as read; rows is the number of rows stored so far.
    void push(sqlite3_value *v, int rows)
    {
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: pushNull(); return;
        case SQLITE_INTEGER:
            if (kind == Kind::Int || kind == Kind::Unknown) {
                widen(Kind::Int, rows);
                ints.push_back(sqlite3_value_int64(v));
                intNull.push_back(false);
                return;
            }
            break;
        case SQLITE_TEXT:
            if (kind == Kind::Text || kind == Kind::Unknown) {
                widen(Kind::Text, rows);
                const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
                textIdx.push_back(
                    pool.intern(std::string_view(p, size_t(sqlite3_value_bytes(v)))) + 1);
                return;
            }
            break;
        default: break;
        }
        widen(Kind::Variant, rows);
        vars.push_back(variantOf(v));
    }

    // Appends one value of a server's result.
    void push(const PgResult &result, int row, int i, int rows)
    {
        if (result.isNull(row, i)) {
            pushNull();
            return;
        }
        if (result.isIntegerType(i) && (kind == Kind::Int || kind == Kind::Unknown)) {
            widen(Kind::Int, rows);
            ints.push_back(result.integer(row, i));
            intNull.push_back(false);
            return;
        }
        if (result.isTextType(i) && (kind == Kind::Text || kind == Kind::Unknown)) {
            widen(Kind::Text, rows);
            textIdx.push_back(pool.intern(result.raw(row, i)) + 1);
            return;
        }
        const QVariant v = result.value(row, i);
        if (v.typeId() == QMetaType::LongLong && (kind == Kind::Int || kind == Kind::Unknown)) {
            widen(Kind::Int, rows);  // a sum the server gives as numeric
            ints.push_back(v.toLongLong());
            intNull.push_back(false);
            return;
        }
        widen(Kind::Variant, rows);
        vars.push_back(v);
    }

    void set(int r, const QVariant &v, int rows)
    {
        if (!v.isValid() || v.isNull()) {
            switch (kind) {
            case Kind::Unknown: return;
            case Kind::Int: intNull[size_t(r)] = true; return;
            case Kind::Text: textIdx.set(size_t(r), NullText); return;
            case Kind::Variant: vars[size_t(r)] = QVariant(); return;
            }
        }
        const bool isInt = v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
        const bool isText = v.typeId() == QMetaType::QString;
        widen(isInt ? Kind::Int : isText ? Kind::Text : Kind::Variant, rows);
        switch (kind) {
        case Kind::Int:
            if (isInt) {
                ints.set(size_t(r), v.toLongLong());
                intNull[size_t(r)] = false;
                return;
            }
            break;
        case Kind::Text:
            if (isText) {
                const QByteArray utf8 = v.toString().toUtf8();
                textIdx.set(size_t(r), pool.intern(std::string_view(utf8.constData(),
                                                                    size_t(utf8.size())))
                                           + 1);
                return;
            }
            break;
        default: break;
        }
        widen(Kind::Variant, rows);
        vars[size_t(r)] = v;
    }
};

// A statement read straight through SQLite: one call a cell instead of one per question asked
// about it (null? integer? text?), which is most of the cost of reading a long list. Binds as
// Statement does. The values it hands out are only read on the connection's own (the user
// interface) thread.
class Dataset::Cursor {
public:
    Cursor(Db &db, const Sql &sql) : h_(db.handle()), server_(db.server())
    {
        if (server_) {
            pg_ = server_->run(sql.text(), sql.values());
            return;
        }
        const QByteArray text = sql.text().toUtf8();
        if (sqlite3_prepare_v2(h_, text.constData(), int(text.size()), &stmt_, nullptr)
            != SQLITE_OK) {
            const QString msg = sqliteMessage(h_);
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw DbError(msg);
        }
        if (!stmt_)
            throw DbError(QStringLiteral("empty statement"));
        try {
            bind(sql);
        } catch (...) {
            sqlite3_finalize(stmt_);
            throw;
        }
    }
    ~Cursor() { sqlite3_finalize(stmt_); }
    Cursor(const Cursor &) = delete;
    Cursor &operator=(const Cursor &) = delete;

    bool step()
    {
        if (server_)
            return ++row_ < pg_.rows();
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw DbError(sqliteMessage(h_));
    }
    int columnCount() const { return server_ ? pg_.columns() : sqlite3_column_count(stmt_); }
    QString columnName(int i) const
    {
        return server_ ? pg_.columnName(i) : QString::fromUtf8(sqlite3_column_name(stmt_, i));
    }
    bool isScaled(int i) const
    {
        if (server_)
            return server_->declaredType(pg_, i) == QLatin1String("DEC4");
        const char *t = sqlite3_column_decltype(stmt_, i);
        return t && qstricmp(t, "DEC4") == 0;
    }
    // Appends value i of the current row to its column.
    void store(Column &column, int i, int rows) const
    {
        if (server_)
            column.push(pg_, row_, i, rows);
        else
            column.push(sqlite3_column_value(stmt_, i), rows);
    }
    qint64 integer(int i) const
    {
        return server_ ? pg_.integer(row_, i) : sqlite3_value_int64(sqlite3_column_value(stmt_, i));
    }
    QString text(int i) const
    {
        if (server_)
            return pg_.value(row_, i).toString();
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, i));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt_, i)) : QString();
    }
    // Whether result column i is the automatic key of the table: unique, never NULL, and the
    // order the table is stored in.
    bool isKeyOf(int i, const QString &table) const
    {
        if (server_) {
            // The column of this table that its identity sequence fills (the schema's automatic
            // key), as the server names the origin of the result column.
            if (pg_.tableOf(i) == 0 || pg_.tableColumnOf(i) <= 0)
                return false;
            const PgResult key = server_->run(
                QStringLiteral("select 1 from pg_attribute a join pg_class c on c.oid = a.attrelid "
                               "where a.attrelid = ? and a.attnum = ? and a.attidentity in ('a', 'd') "
                               "and c.relname = lower(?)"),
                {QVariant::fromValue<qint64>(pg_.tableOf(i)), pg_.tableColumnOf(i), table});
            return key.rows() == 1;
        }
        const char *db = sqlite3_column_database_name(stmt_, i);
        const char *tab = sqlite3_column_table_name(stmt_, i);
        const char *col = sqlite3_column_origin_name(stmt_, i);
        if (!db || !tab || !col || QString::fromUtf8(tab).compare(table, Qt::CaseInsensitive) != 0)
            return false;
        const char *type = nullptr;
        int notNull = 0, primaryKey = 0, autoIncrement = 0;
        if (sqlite3_table_column_metadata(h_, db, tab, col, &type, nullptr, &notNull, &primaryKey,
                                          &autoIncrement)
            != SQLITE_OK)
            return false;
        return primaryKey && autoIncrement;  // only an INTEGER PRIMARY KEY can be AUTOINCREMENT
    }

private:
    void bind(const Sql &sql)
    {
        if (sqlite3_bind_parameter_count(stmt_) != sql.values().size())
            throw DbError(QStringLiteral("statement and values do not match: ") + sql.text());
        int i = 1;
        for (const QVariant &v : sql.values()) {
            int rc = SQLITE_OK;
            if (!v.isValid() || v.isNull()) {
                rc = sqlite3_bind_null(stmt_, i);
            } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int
                       || v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::UInt
                       || v.typeId() == QMetaType::Bool) {
                rc = sqlite3_bind_int64(stmt_, i, v.toLongLong());
            } else if (v.typeId() == QMetaType::Double) {
                rc = sqlite3_bind_double(stmt_, i, v.toDouble());
            } else if (v.typeId() == QMetaType::QByteArray) {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(stmt_, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            } else {
                const QByteArray utf8 = v.toString().toUtf8();
                rc = sqlite3_bind_text(stmt_, i, utf8.constData(), int(utf8.size()),
                                       SQLITE_TRANSIENT);
            }
            if (rc != SQLITE_OK)
                throw DbError(sqliteMessage(h_));
            ++i;
        }
    }

    sqlite3 *h_;
    sqlite3_stmt *stmt_ = nullptr;
    PgConnection *server_ = nullptr;  // set when the database is on a server
    PgResult pg_;
    int row_ = -1;
};

// An unfinished progressive open: the statement without its closing "order by id", and the last
// id read (the next slice starts after it).
struct Dataset::Load {
    Sql base;
    int keyColumn = -1;
    qint64 lastId = std::numeric_limits<qint64>::min();
    bool ended = false;  // a slice came back short: every row is in
    bool failed = false;
    QString error;
    QElapsedTimer sinceListed;  // rows read in the background join the list now and then
    int serverSlice = ServerSliceRows;  // rows of the next background slice on a server
};

Dataset::Dataset(Db &db, const QString &name, const QString &table, QObject *parent)
    : QAbstractTableModel(parent), db_(db), name_(name), table_(table),
      loadTimer_(new QTimer(this))
{
    sql_ = Sql(QStringLiteral("select * from ") + table_);
    loadTimer_->setSingleShot(true);
    connect(loadTimer_, &QTimer::timeout, this, &Dataset::continueLoading);
}

Dataset::~Dataset() = default;

void Dataset::setSql(const Sql &sql)
{
    close();
    sql_ = sql;
}

void Dataset::close()
{
    load_.reset();
    loadTimer_->stop();
    if (!active_ && columns_.empty())
        return;
    beginResetModel();
    active_ = false;
    discardRows();
    current_ = 0;
    state_ = State::Browse;
    buffer_.clear();
    endResetModel();
    emit activeChanged(false);
}

void Dataset::discardRows()
{
    columns_.clear();
    fieldIndex_.clear();
    storageRows_ = 0;
    order_.clear();
}

void Dataset::setupColumns(const Cursor &cursor)
{
    const int n = cursor.columnCount();
    for (int i = 0; i < n; ++i) {
        auto c = std::make_unique<Column>();
        c->name = cursor.columnName(i);
        c->scaled = cursor.isScaled(i);
        fieldIndex_.insert(c->name.toLower(), i);
        columns_.push_back(std::move(c));
    }
}

// Appends the cursor's rows to the storage: at most limit rows, and when budgetNs is set only
// for about that long. False when the cursor ran out of rows.
bool Dataset::readRows(Cursor &cursor, int limit, qint64 budgetNs)
{
    QElapsedTimer clock;
    if (budgetNs > 0)
        clock.start();
    const size_t n = columns_.size();
    const int key = load_ ? load_->keyColumn : -1;
    for (int read = 0; read < limit; ++read) {
        if (budgetNs > 0 && read > 0 && read % 64 == 0 && clock.nsecsElapsed() >= budgetNs)
            return true;
        if (!cursor.step())
            return false;
        for (size_t i = 0; i < n; ++i)
            cursor.store(*columns_[i], int(i), storageRows_);
        if (key >= 0)
            load_->lastId = cursor.integer(key);
        ++storageRows_;
    }
    return true;
}

void Dataset::readWhole()
{
    Cursor cursor(db_, sql_);
    setupColumns(cursor);
    readRows(cursor, std::numeric_limits<int>::max(), 0);
    finishColumns();
}

// A column that held only NULLs is a text column.
void Dataset::finishColumns()
{
    for (auto &c : columns_)
        if (c->kind == Column::Kind::Unknown)
            c->widen(Column::Kind::Text, storageRows_);
}

// Ends an open: the first count rows are the list, in entry order.
void Dataset::showRows(int count)
{
    order_.resize(size_t(count));
    std::iota(order_.begin(), order_.end(), 0);
    active_ = true;
    current_ = 0;
    sort_.clear();
    listing_ = true;
    endResetModel();
    listing_ = false;
    emit activeChanged(true);
    emit currentRowChanged(current_);
    if (load_)
        loadTimer_->start(0);
}

void Dataset::open()
{
    close();
    beginResetModel();
    try {
        readWhole();
    } catch (...) {
        discardRows();
        endResetModel();
        throw;
    }
    showRows(storageRows_);
}

void Dataset::openProgressively()
{
    close();
    bool ordered = false;
    const Sql base = withoutIdOrder(sql_, &ordered);
    beginResetModel();
    int count = -1;
    try {
        if (ordered && readsInIdOrder(base))
            count = readFirstSlice(base);
        if (count < 0) {
            readWhole();
            count = storageRows_;
        }
    } catch (...) {
        load_.reset();
        discardRows();
        endResetModel();
        throw;
    }
    showRows(count);
}

// The statement without the "order by id" it ends with; *ok tells whether it ends so.
Sql Dataset::withoutIdOrder(const Sql &sql, bool *ok)
{
    static const QRegularExpression idOrder(QStringLiteral("\\border\\s+by\\s+id\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString text = sql.text();
    const QRegularExpressionMatch m = idOrder.match(text);
    *ok = m.hasMatch();
    if (!*ok)
        return {};
    QList<Bind> values;
    for (const QVariant &v : sql.values())
        values << Bind(v);
    return Sql().add(text.left(m.capturedStart()), values);
}

// The rows after afterId, in id order; limit -1 for all of them.
Sql Dataset::sliceSql(const Sql &base, qint64 afterId, int limit)
{
    // The server wants a name for the inner statement (SQLite takes one as well), and refuses a
    // negative limit where SQLite reads it as none.
    Sql slice = Sql(QStringLiteral("select * from ("))
                    .add(base)
                    .add(QStringLiteral(") as slice where id > ? order by id"), {Bind(afterId)});
    if (limit >= 0)
        slice.add(QStringLiteral("limit ?"), {Bind(limit)});
    return slice;
}

// Whether SQLite reads the statement as one pass over this dataset's table and nothing else:
// no sort of its own, no join or union that could list a row twice.
bool Dataset::readsTableOnly(const Sql &sql)
{
    try {
        Cursor plan(db_, Sql(QStringLiteral("EXPLAIN QUERY PLAN")).add(sql));
        int steps = 0;
        bool plain = false;
        while (plan.step()) {
            QStringList words = plan.text(3).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (words.value(1) == QLatin1String("TABLE"))  // older SQLite says "SCAN TABLE t"
                words.removeAt(1);
            plain = (words.value(0) == QLatin1String("SCAN")
                     || words.value(0) == QLatin1String("SEARCH"))
                    && words.value(1).compare(table_, Qt::CaseInsensitive) == 0;
            ++steps;
        }
        return steps == 1 && plain;
    } catch (const DbError &) {
        return false;  // reading it whole reports the statement's own error
    }
}

// Slices pay when SQLite reads the list in id order anyway, and each slice can then start at its
// id. A plan that sorts (a date range over the date index) would sort the rest again for every
// slice: such a list is read whole, as fast as before.
//
// A server's plans are its own (see serverReadsInIdOrder).
bool Dataset::readsInIdOrder(const Sql &base)
{
    if (db_.isServer())
        return serverReadsInIdOrder(base, sliceSql(base, 0, FirstSliceRows));
    return readsTableOnly(sql_) && readsTableOnly(sliceSql(base, 0, 1));
}

// On a server: a slice is read from this dataset's table alone, with no join, aggregate, union
// or subquery that could list a row twice or read another table. How it finds the next rows after
// an id is the server's choice per slice: along the key's index, stopping at the limit, or (for
// a small table or a narrow filter, where that is cheaper) by keeping the lowest ids of the rows
// that qualify, never sorting more than those.
//
// A narrow search (a card number typed in a picker: a few hundred rows by the server's estimate)
// is read whole instead: asked for its lowest ids, the server walks the key's index past every
// row that does not qualify, where the whole statement finds its few rows on a search index.
bool Dataset::serverReadsInIdOrder(const Sql &base, const Sql &slice)
{
    QByteArray plan;
    try {
        Cursor explain(db_, Sql(QStringLiteral("EXPLAIN (FORMAT JSON, COSTS OFF)")).add(slice));
        if (!explain.step())
            return false;
        plan = explain.text(0).toUtf8();
    } catch (const DbError &) {
        return false;  // reading it whole reports the statement's own error
    }
    static const QStringList plainNodes = {
        QStringLiteral("Limit"),          QStringLiteral("Seq Scan"),
        QStringLiteral("Index Scan"),     QStringLiteral("Index Only Scan"),
        QStringLiteral("Bitmap Heap Scan"), QStringLiteral("Bitmap Index Scan"),
        QStringLiteral("BitmapAnd"),      QStringLiteral("BitmapOr"),
        QStringLiteral("Sort"),           QStringLiteral("Incremental Sort"),
    };
    int tables = 0;
    std::function<bool(const QJsonObject &)> plain = [&](const QJsonObject &node) {
        if (!plainNodes.contains(node.value(QStringLiteral("Node Type")).toString()))
            return false;
        if (node.contains(QStringLiteral("Relation Name"))) {
            if (node.value(QStringLiteral("Relation Name")).toString().compare(table_, Qt::CaseInsensitive) != 0)
                return false;
            ++tables;
        }
        const QJsonArray children = node.value(QStringLiteral("Plans")).toArray();
        return std::all_of(children.begin(), children.end(),
                           [&](const QJsonValue &child) { return plain(child.toObject()); });
    };
    const QJsonArray top = QJsonDocument::fromJson(plan).array();
    if (top.size() != 1 || !plain(top.first().toObject().value(QStringLiteral("Plan")).toObject())
        || tables != 1)
        return false;
    constexpr double NarrowRows = 2000;
    try {
        // Estimates stand on the table's statistics; a table the server has not analysed yet
        // (just filled) is estimated from its size alone, and such a guess must not decide.
        if (db_.scalar(Sql(QStringLiteral("select reltuples from pg_class where oid = to_regclass(?)"),
                           {table_}))
                .toDouble()
            < 0)
            return true;
        Cursor explain(db_, Sql(QStringLiteral("EXPLAIN (FORMAT JSON)")).add(base));
        if (!explain.step())
            return false;
        const QJsonArray whole = QJsonDocument::fromJson(explain.text(0).toUtf8()).array();
        return !whole.isEmpty()
               && whole.first().toObject().value(QStringLiteral("Plan")).toObject()
                   .value(QStringLiteral("Plan Rows")).toDouble() > NarrowRows;
    } catch (const DbError &) {
        return false;
    }
}

// Reads the first rows of a progressive open. Returns the number of rows read, or -1 (with
// nothing kept) when the statement cannot be read in slices. The rows are not counted first:
// with a filter the count is a pass over the whole table, and the first screen would wait for
// it. The count is known when the last slice has come in.
int Dataset::readFirstSlice(const Sql &base)
{
    Cursor cursor(db_, sliceSql(base, std::numeric_limits<qint64>::min(), FirstSliceRows));
    setupColumns(cursor);
    const int key = fieldIndex(QStringLiteral("id"));
    if (key < 0 || !cursor.isKeyOf(key, table_)) {
        discardRows();
        return -1;
    }
    load_ = std::make_unique<Load>();
    load_->sinceListed.start();
    load_->base = base;
    load_->keyColumn = key;
    if (!readRows(cursor, FirstSliceRows, 0)) {
        load_.reset();
        finishColumns();
        return storageRows_;
    }
    return storageRows_;
}

// One slice after the last id read. A failure ends the reading; the caller reports it.
void Dataset::readSlice(int limit, qint64 budgetNs)
{
    try {
        Cursor cursor(db_, sliceSql(load_->base, load_->lastId, limit));
        if (!readRows(cursor, limit < 0 ? std::numeric_limits<int>::max() : limit, budgetNs))
            load_->ended = true;
    } catch (const DbError &e) {
        load_->failed = true;
        load_->error = e.message();
    }
}

// A row asked for before the background has brought it is read on the spot (with a good many
// after it, so a walk over the list does not run one statement a row), so callers that walk or
// export the list right after it opened see all of it. Returns whether the list now holds that
// many rows. The end of the reading is settled from the event loop.
bool Dataset::ensureListed(int rows) const
{
    auto *self = const_cast<Dataset *>(this);
    if (int(order_.size()) < rows)
        self->listArrivedRows();  // read already, waiting to be listed
    while (load_ && !load_->ended && !load_->failed && int(order_.size()) < rows) {
        self->readSlice(std::max(rows - storageRows_, OnDemandRows), 0);
        self->listArrivedRows();
    }
    if (load_ && (load_->ended || load_->failed) && !loadTimer_->isActive())
        loadTimer_->start(0);
    return int(order_.size()) >= rows;
}

// Rows that have arrived join the list. While loading the list is in entry order (sorting and
// writing read the rest first), so the new rows go at its end.
void Dataset::listArrivedRows()
{
    const int listed = int(order_.size());
    if (!load_ || storageRows_ <= listed)
        return;  // after loading, a storage row beyond the list is one that was deleted
    listing_ = true;
    beginInsertRows({}, listed, storageRows_ - 1);
    for (int r = listed; r < storageRows_; ++r)
        order_.push_back(r);
    endInsertRows();
    listing_ = false;
}

// Reads the rest for a caller that needs the whole list and cannot take an error.
void Dataset::settle() const
{
    if (!load_)
        return;
    try {
        const_cast<Dataset *>(this)->fetchAll();
    } catch (const DbError &e) {
        Messages::error(e.message());
    }
}

int Dataset::recordCount() const
{
    settle();
    return loadedCount();
}

bool Dataset::eof() const { return !active_ || !ensureListed(current_ + 1); }

Decimal Dataset::sum(int column) const
{
    settle();
    if (!active_ || column < 0 || column >= int(columns_.size()))
        return {};
    const Column &c = *columns_[size_t(column)];
    if (c.kind == Column::Kind::Int) {
        qint64 raw = 0;
        for (int r : order_)
            if (!c.intNull[size_t(r)])
                raw += c.ints[size_t(r)];
        return Decimal::fromRaw(raw);
    }
    Decimal total;
    for (int r : order_) {
        const QVariant v = c.get(r);
        if (v.isValid() && !v.isNull())
            total += v.typeId() == QMetaType::LongLong ? Decimal::fromRaw(v.toLongLong())
                                                        : Decimal::parseOrZero(v.toString());
    }
    return total;
}

bool Dataset::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && load_ && !load_->ended && !load_->failed;
}

void Dataset::fetchMore(const QModelIndex &parent)
{
    // Not from a view's answer to rows being added: one batch at a time.
    if (!parent.isValid() && !listing_)
        ensureListed(loadedCount() + OnDemandRows);
}

void Dataset::continueLoading()
{
    if (!load_)
        return;
    if (!load_->ended && !load_->failed) {
        if (!db_.isOpen()) {
            loadTimer_->start(ClosedRetryMs);
            return;
        }
        if (db_.isServer()) {
            QElapsedTimer took;
            took.start();
            const int rows = load_->serverSlice;
            readSlice(rows, 0);
            // The next slice aims at the time budget: the rows a server sends per millisecond
            // vary with the width of the list and the load of the server.
            const qint64 ns = took.nsecsElapsed();
            if (ns < SliceBudgetNs / 2)
                load_->serverSlice = std::min(rows * 2, ServerSliceMaxRows);
            else if (ns > SliceBudgetNs * 2)
                load_->serverSlice = std::max(rows / 2, ServerSliceMinRows);
        } else {
            readSlice(-1, SliceBudgetNs);
        }
        if (load_->sinceListed.elapsed() >= ListEveryMs) {
            listArrivedRows();
            load_->sinceListed.restart();
        }
    }
    if (!load_->ended && !load_->failed) {
        loadTimer_->start(0);
        return;
    }
    const QString error = finishLoad();
    if (!error.isEmpty())
        Messages::error(error);
}

void Dataset::fetchAll()
{
    if (!load_)
        return;
    while (!load_->ended && !load_->failed) {
        readSlice(-1, 0);
        listArrivedRows();
    }
    const QString error = finishLoad();
    if (!error.isEmpty())
        throw DbError(error);
}

// Ends a progressive open. Returns the error that stopped the reading, if any; the list then
// ends at the last row read.
QString Dataset::finishLoad()
{
    const QString error = load_->failed ? load_->error : QString();
    listArrivedRows();
    load_.reset();
    loadTimer_->stop();
    finishColumns();
    emit loadFinished();
    return error;
}

void Dataset::rebuild(const Sql &sql)
{
    disableControls();
    try {
        setSql(sql);
        open();
    } catch (...) {
        enableControls();
        throw;
    }
    enableControls();
}

void Dataset::setCurrentRow(int row)
{
    if (row >= loadedCount())
        ensureListed(row + 1);
    const int n = loadedCount();
    row = n == 0 ? 0 : std::clamp(row, 0, n);
    if (row == current_)
        return;
    current_ = row;
    emit currentRowChanged(current_);
}

void Dataset::next()
{
    if (active_ && ensureListed(current_ + 1)) {
        ++current_;
        emit currentRowChanged(current_);
    }
}

int Dataset::fieldIndex(const QString &field) const
{
    return fieldIndex_.value(field.toLower(), -1);
}

QStringList Dataset::fieldNames() const
{
    QStringList out;
    for (const auto &c : columns_)
        out << c->name;
    return out;
}

bool Dataset::isScaled(int column) const
{
    return column >= 0 && column < int(columns_.size()) && columns_[size_t(column)]->scaled;
}

int Dataset::requireField(const QString &field) const
{
    const int i = fieldIndex(field);
    if (i < 0)
        throw DbError(QStringLiteral("字段不存在：") + field);
    return i;
}

QVariant Dataset::stored(int storageRow, int column) const
{
    if (storageRow >= storageRows_)
        return {};
    return columns_[size_t(column)]->get(storageRow);
}

void Dataset::store(int storageRow, int column, const QVariant &value)
{
    columns_[size_t(column)]->set(storageRow, value, storageRows_);
}

QVariant Dataset::value(const QString &field) const
{
    if (state_ != State::Browse) {
        const auto it = buffer_.constFind(field.toLower());
        if (it != buffer_.constEnd())
            return *it;
        if (state_ == State::Insert)
            return {};
    }
    const int col = requireField(field);
    return valueAt(col);
}

static QString textOf(const QVariant &v, bool scaled)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (scaled && v.typeId() == QMetaType::LongLong)
        return Decimal::fromRaw(v.toLongLong()).plain();
    return v.toString();
}

static Decimal decOf(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
        return Decimal::fromRaw(v.toLongLong());
    return Decimal::parseOrZero(v.toString());
}

QString Dataset::text(const QString &field) const
{
    const int col = fieldIndex(field);
    return textOf(value(field), col >= 0 ? isScaled(col) : false);
}

Decimal Dataset::dec(const QString &field) const { return decOf(value(field)); }
qint64 Dataset::integer(const QString &field) const { return value(field).toLongLong(); }

QVariant Dataset::valueAt(int column) const
{
    if (eof() || column < 0 || column >= int(columns_.size()))
        return {};
    return stored(storageRowOf(current_), column);
}

Decimal Dataset::decAt(int column) const
{
    // Totals walk whole lists through here: money straight from its array.
    if (!eof() && column >= 0 && column < int(columns_.size())) {
        const int r = storageRowOf(current_);
        const Column &c = *columns_[size_t(column)];
        if (r < storageRows_ && c.kind == Column::Kind::Int)
            return c.intNull[size_t(r)] ? Decimal() : Decimal::fromRaw(c.ints[size_t(r)]);
    }
    return decOf(valueAt(column));
}

qint64 Dataset::integerAt(int column) const { return valueAt(column).toLongLong(); }

QVariant Dataset::cell(int row, int column) const
{
    if (row < 0 || column < 0 || column >= int(columns_.size()) || !ensureListed(row + 1))
        return {};
    return stored(storageRowOf(row), column);
}

QString Dataset::cellText(int row, int column) const
{
    return textOf(cell(row, column), isScaled(column));
}

void Dataset::append()
{
    if (!active_)
        throw DbError(QStringLiteral("数据表未打开"));
    state_ = State::Insert;
    buffer_.clear();
}

void Dataset::edit()
{
    if (!active_ || eof())
        throw DbError(QStringLiteral("没有可修改的记录"));
    state_ = State::Edit;
    buffer_.clear();
}

void Dataset::setValue(const QString &field, const Bind &value)
{
    if (state_ == State::Browse)
        edit();
    buffer_.insert(field.toLower(), value.value());
}

void Dataset::cancel()
{
    state_ = State::Browse;
    buffer_.clear();
}

void Dataset::post()
{
    if (state_ == State::Browse)
        return;
    // A row written now would come back once more with a later slice.
    fetchAll();
    // The rows below are kept up to date here; lists over them need not read again.
    const ChangeNotices::Writer writer(this);
    QStringList fields;
    QList<Bind> values;
    for (auto it = buffer_.cbegin(); it != buffer_.cend(); ++it) {
        fields << it.key();
        values << Bind(it.value());
    }
    if (state_ == State::Insert) {
        Sql sql;
        if (fields.isEmpty()) {
            sql.add(QStringLiteral("insert into ") + table_ + QStringLiteral(" default values"));
        } else {
            QStringList marks;
            for (int i = 0; i < fields.size(); ++i)
                marks << QStringLiteral("?");
            sql.add(QStringLiteral("insert into ") + table_ + QLatin1String(" (")
                        + fields.join(QLatin1Char(',')) + QLatin1String(") values (")
                        + marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                    values);
        }
        db_.exec(sql);
        const qint64 id = db_.lastInsertId();
        // Read the row back so columns left to their defaults show what was stored.
        Statement back(db_, Sql(QStringLiteral("select * from ") + table_
                                    + QStringLiteral(" where id = ?"),
                                {id}));
        const int row = recordCount();
        beginInsertRows({}, row, row);
        const int storageRow = appendStorageRow();
        if (back.next()) {
            for (int i = 0; i < back.columnCount(); ++i) {
                const int col = fieldIndex(back.columnName(i));
                if (col >= 0)
                    store(storageRow, col, back.value(i));
            }
        }
        order_.push_back(storageRow);
        endInsertRows();
        state_ = State::Browse;
        buffer_.clear();
        setCurrentRow(row);
        return;
    }
    const int idCol = requireField(QStringLiteral("id"));
    const QVariant id = valueAt(idCol);
    if (!fields.isEmpty()) {
        QStringList sets;
        for (const QString &f : fields)
            sets << f + QStringLiteral("=?");
        values << Bind(id);
        db_.exec(Sql().add(QStringLiteral("update ") + table_ + QStringLiteral(" set ")
                               + sets.join(QLatin1Char(',')) + QStringLiteral(" where id=?"),
                           values));
        const int storageRow = storageRowOf(current_);
        for (auto it = buffer_.cbegin(); it != buffer_.cend(); ++it) {
            const int col = fieldIndex(it.key());
            if (col >= 0)
                store(storageRow, col, it.value());
        }
        emit dataChanged(index(current_, 0), index(current_, columnCount() - 1));
    }
    state_ = State::Browse;
    buffer_.clear();
}

void Dataset::remove()
{
    if (!active_ || eof())
        throw DbError(QStringLiteral("没有可删除的记录"));
    // The list changes shape below; it must be whole first.
    fetchAll();
    const ChangeNotices::Writer writer(this);
    if (eof())
        throw DbError(QStringLiteral("没有可删除的记录"));
    const int idCol = requireField(QStringLiteral("id"));
    db_.exec(Sql(QStringLiteral("delete from ") + table_ + QStringLiteral(" where id=?"),
                 {Bind(valueAt(idCol))}));
    const int row = current_;
    beginRemoveRows({}, row, row);
    order_.erase(order_.begin() + row);  // the storage row stays, unreachable
    endRemoveRows();
    state_ = State::Browse;
    buffer_.clear();
    current_ = std::min(row, std::max(0, recordCount() - 1));
    emit currentRowChanged(current_);
}

int Dataset::appendStorageRow()
{
    for (auto &c : columns_)
        c->pushNull();
    return storageRows_++;
}

void Dataset::setSort(const QString &sort)
{
    sort_ = sort.trimmed();
    if (!active_)
        return;
    if (load_) {
        // Sorting needs every row. A title click has nobody above it to catch a failure.
        try {
            fetchAll();
        } catch (const DbError &e) {
            Messages::error(e.message());
        }
    }
    const int keep = eof() ? -1 : storageRowOf(current_);
    emit layoutAboutToBeChanged();
    applySort();
    emit layoutChanged();
    if (keep >= 0) {
        const auto it = std::find(order_.begin(), order_.end(), keep);
        current_ = int(it - order_.begin());
        emit currentRowChanged(current_);
    }
}

void Dataset::applySort()
{
    // Entry order first, so equal keys keep it (the sort is stable).
    std::sort(order_.begin(), order_.end());
    if (sort_.isEmpty())
        return;
    const QStringList parts = sort_.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int col = fieldIndex(parts.value(0));
    if (col < 0)
        return;
    const bool desc = parts.value(1).compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
    const Column &c = *columns_[size_t(col)];
    if (c.kind == Column::Kind::Unknown)
        return;
    if (c.kind == Column::Kind::Variant) {
        auto less = [&](int a, int b) {
            return QVariant::compare(c.vars[size_t(a)], c.vars[size_t(b)])
                   == QPartialOrdering::Less;
        };
        if (desc)
            std::stable_sort(order_.begin(), order_.end(),
                             [&](int a, int b) { return less(b, a); });
        else
            std::stable_sort(order_.begin(), order_.end(), less);
        return;
    }
    // Integers and texts sort by a number (a text by its place among the column's distinct
    // texts); rows without a value come first ascending and last descending, and equal keys keep
    // entry order.
    struct Keyed {
        qint64 key;
        int row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(order_.size());
    std::vector<int> nulls;
    if (c.kind == Column::Kind::Int) {
        for (int r : order_) {
            if (c.intNull[size_t(r)])
                nulls.push_back(r);
            else
                keyed.push_back({c.ints[size_t(r)], r});
        }
    } else {
        const std::vector<quint32> &ranks = c.pool.ranks();
        for (int r : order_) {
            const quint32 i = c.textIdx[size_t(r)];
            if (i == NullText)
                nulls.push_back(r);
            else
                keyed.push_back({qint64(ranks[i - 1]), r});
        }
    }
    if (desc)
        std::sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
            return a.key != b.key ? a.key > b.key : a.row < b.row;
        });
    else
        std::sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
            return a.key != b.key ? a.key < b.key : a.row < b.row;
        });
    auto out = order_.begin();
    if (!desc)
        out = std::copy(nulls.begin(), nulls.end(), out);
    for (const Keyed &k : keyed)
        *out++ = k.row;
    if (desc)
        std::copy(nulls.begin(), nulls.end(), out);
}

void Dataset::disableControls()
{
    if (disabledDepth_++ == 0)
        emit controlsEnabledChanged(false);
}

void Dataset::enableControls()
{
    if (disabledDepth_ == 0)
        return;
    if (--disabledDepth_ == 0)
        emit controlsEnabledChanged(true);
}

int Dataset::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : loadedCount();
}

int Dataset::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant Dataset::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return cellText(index.row(), index.column());
    if (role == RawRole)
        return cell(index.row(), index.column());
    return {};
}

QVariant Dataset::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal && section >= 0 && section < int(columns_.size()))
        return columns_[size_t(section)]->name;
    if (orientation == Qt::Vertical)
        return section + 1;
    return {};
}
