#include "data/Dataset.h"

#include "data/Db.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

constexpr quint32 NullText = 0xFFFFFFFFu;

struct ViewHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace

// One result column. Values are kept by type: integers in a plain array, texts as indices into
// a pool of distinct strings (dates, names and codes repeat a lot), anything else as QVariant.
// A million-row journal then costs a few bytes a cell.
struct Dataset::Column {
    enum class Kind { Unknown, Int, Text, Variant };

    QString name;
    bool scaled = false;
    Kind kind = Kind::Unknown;
    std::vector<qint64> ints;
    std::vector<bool> intNull;
    std::vector<quint32> textIdx;
    std::vector<QString> pool;
    std::unordered_map<std::string, quint32, ViewHash, std::equal_to<>> poolIndex;
    std::vector<QVariant> vars;
    int lastRawIndex = -1;
    std::string lastRaw;

    QVariant get(int r) const
    {
        switch (kind) {
        case Kind::Unknown: return {};
        case Kind::Int:
            return intNull[size_t(r)] ? QVariant() : QVariant::fromValue<qint64>(ints[size_t(r)]);
        case Kind::Text: {
            const quint32 i = textIdx[size_t(r)];
            return i == NullText ? QVariant() : QVariant(pool[i]);
        }
        case Kind::Variant: return vars[size_t(r)];
        }
        return {};
    }

    quint32 intern(std::string_view raw)
    {
        if (lastRawIndex >= 0 && raw == lastRaw)
            return quint32(lastRawIndex);
        auto it = poolIndex.find(raw);
        quint32 idx;
        if (it != poolIndex.end()) {
            idx = it->second;
        } else {
            idx = quint32(pool.size());
            pool.push_back(QString::fromUtf8(raw.data(), qsizetype(raw.size())));
            poolIndex.emplace(std::string(raw), idx);
        }
        lastRawIndex = int(idx);
        lastRaw.assign(raw);
        return idx;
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
            return;
        }
        std::vector<QVariant> all;
        all.resize(size_t(rows));
        for (int r = 0; r < rows; ++r)
            all[size_t(r)] = get(r);
        ints.clear();
        intNull.clear();
        textIdx.clear();
        kind = Kind::Variant;
        vars = std::move(all);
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

    void set(int r, const QVariant &v, int rows)
    {
        if (!v.isValid() || v.isNull()) {
            switch (kind) {
            case Kind::Unknown: return;
            case Kind::Int: intNull[size_t(r)] = true; return;
            case Kind::Text: textIdx[size_t(r)] = NullText; return;
            case Kind::Variant: vars[size_t(r)] = QVariant(); return;
            }
        }
        const bool isInt = v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
        const bool isText = v.typeId() == QMetaType::QString;
        widen(isInt ? Kind::Int : isText ? Kind::Text : Kind::Variant, rows);
        switch (kind) {
        case Kind::Int:
            if (isInt) {
                ints[size_t(r)] = v.toLongLong();
                intNull[size_t(r)] = false;
                return;
            }
            break;
        case Kind::Text:
            if (isText) {
                const QByteArray utf8 = v.toString().toUtf8();
                textIdx[size_t(r)] = intern(std::string_view(utf8.constData(), size_t(utf8.size())));
                return;
            }
            break;
        default: break;
        }
        widen(Kind::Variant, rows);
        vars[size_t(r)] = v;
    }
};

Dataset::Dataset(Db &db, const QString &name, const QString &table, QObject *parent)
    : QAbstractTableModel(parent), db_(db), name_(name), table_(table)
{
    sql_ = Sql(QStringLiteral("select * from ") + table_);
}

Dataset::~Dataset() = default;

void Dataset::setSql(const Sql &sql)
{
    close();
    sql_ = sql;
}

void Dataset::close()
{
    if (!active_ && columns_.empty())
        return;
    beginResetModel();
    active_ = false;
    columns_.clear();
    fieldIndex_.clear();
    storageRows_ = 0;
    order_.clear();
    current_ = 0;
    state_ = State::Browse;
    buffer_.clear();
    endResetModel();
    emit activeChanged(false);
}

void Dataset::open()
{
    close();
    beginResetModel();
    try {
        Statement st(db_, sql_);
        const int n = st.columnCount();
        for (int i = 0; i < n; ++i) {
            auto c = std::make_unique<Column>();
            c->name = st.columnName(i);
            c->scaled = st.declaredType(i).compare(QLatin1String("DEC4"), Qt::CaseInsensitive) == 0;
            fieldIndex_.insert(c->name.toLower(), i);
            columns_.push_back(std::move(c));
        }
        int rows = 0;
        while (st.next()) {
            for (int i = 0; i < n; ++i) {
                Column &c = *columns_[size_t(i)];
                if (st.isNull(i)) {
                    c.pushNull();
                } else if (st.isInteger(i) && c.kind != Column::Kind::Text
                           && c.kind != Column::Kind::Variant) {
                    c.widen(Column::Kind::Int, rows);
                    c.ints.push_back(st.integer(i));
                    c.intNull.push_back(false);
                } else if (st.isText(i) && c.kind != Column::Kind::Int
                           && c.kind != Column::Kind::Variant) {
                    c.widen(Column::Kind::Text, rows);
                    c.textIdx.push_back(c.intern(st.rawText(i)));
                } else {
                    c.widen(Column::Kind::Variant, rows);
                    c.vars.push_back(st.value(i));
                }
            }
            ++rows;
        }
        storageRows_ = rows;
        for (auto &c : columns_)
            if (c->kind == Column::Kind::Unknown)
                c->widen(Column::Kind::Text, rows);
        order_.resize(size_t(rows));
        for (int r = 0; r < rows; ++r)
            order_[size_t(r)] = r;
    } catch (...) {
        columns_.clear();
        fieldIndex_.clear();
        storageRows_ = 0;
        order_.clear();
        endResetModel();
        throw;
    }
    active_ = true;
    current_ = 0;
    sort_.clear();
    endResetModel();
    emit activeChanged(true);
    emit currentRowChanged(current_);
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
    const int n = recordCount();
    row = n == 0 ? 0 : std::clamp(row, 0, n);
    if (row == current_)
        return;
    current_ = row;
    emit currentRowChanged(current_);
}

void Dataset::next()
{
    if (current_ < recordCount()) {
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

Decimal Dataset::decAt(int column) const { return decOf(valueAt(column)); }
qint64 Dataset::integerAt(int column) const { return valueAt(column).toLongLong(); }

QVariant Dataset::cell(int row, int column) const
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= int(columns_.size()))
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
    auto less = [&](int a, int b) -> bool {
        switch (c.kind) {
        case Column::Kind::Int: {
            if (c.intNull[size_t(a)] != c.intNull[size_t(b)])
                return c.intNull[size_t(a)];
            return c.ints[size_t(a)] < c.ints[size_t(b)];
        }
        case Column::Kind::Text: {
            const quint32 ia = c.textIdx[size_t(a)], ib = c.textIdx[size_t(b)];
            if (ia == ib)
                return false;
            if (ia == NullText || ib == NullText)
                return ia == NullText;
            return c.pool[ia] < c.pool[ib];
        }
        case Column::Kind::Variant:
            return QVariant::compare(c.vars[size_t(a)], c.vars[size_t(b)])
                   == QPartialOrdering::Less;
        case Column::Kind::Unknown: return false;
        }
        return false;
    };
    if (desc)
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return less(b, a); });
    else
        std::stable_sort(order_.begin(), order_.end(), less);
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
    return parent.isValid() ? 0 : recordCount();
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
