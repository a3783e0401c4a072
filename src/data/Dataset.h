#pragma once
// A shared, client-side dataset over one SQL statement: the whole result is read into memory,
// grids bind to it as a table model, and screens walk it, read fields by name, and write rows
// back (append / edit / post / delete) by the table's id. Two screens on one table share one
// Dataset, its rows and its current row.
//
// Lists can be long (a few years of consumption details is a million rows), so a list opens
// progressively: the first screenful is read at once and shown, and the rest follows in short
// slices while the event loop runs; nothing counts the rows first. Grids see the rows as they
// arrive (rowCount() grows, canFetchMore() is true meanwhile). Code that walks the list sees all
// of it: recordCount() is the whole count (it reads the rest first when asked while loading), a
// row that has not arrived yet is read when it is asked for, and sorting and writing read the
// rest first.
#include "data/Decimal.h"
#include "data/Sql.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class Db;
class QTimer;

class Dataset : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { RawRole = Qt::UserRole + 1 };
    enum class State { Browse, Edit, Insert };

    Dataset(Db &db, const QString &name, const QString &table, QObject *parent = nullptr);
    ~Dataset() override;

    const QString &name() const { return name_; }
    const QString &table() const { return table_; }

    // The statement; changing it closes the dataset.
    void setSql(const Sql &sql);
    const Sql &sql() const { return sql_; }
    // Reads the whole result. Throws DbError (the dataset is then closed and its controls are
    // enabled again).
    void open();
    // open() for a list grid: reads the first rows now and the rest in slices from the event loop
    // (see above). Only a statement over this dataset's table alone that ends with "order by id"
    // (the table's automatic key) and that the database reads in id order without sorting is
    // read in slices; each slice is its own statement that continues after the last id read, so
    // no statement stays open between slices (a pending read would block VACUUM and closing the
    // connection). On a server each slice also ends at a row count, as its whole result comes in
    // one answer. Any other statement is read whole, as open() does. Throws DbError as open()
    // does.
    void openProgressively();
    // True while rows of a progressive open are still to come.
    bool isLoading() const { return load_ != nullptr; }
    // The rows listed so far: the whole list once loading has ended.
    int loadedCount() const { return active_ ? int(order_.size()) : 0; }
    // Reads every row still to come, now. Throws DbError; the list then ends at the last row
    // read.
    void fetchAll();
    void close();
    bool isActive() const { return active_; }
    // close(), setSql(), open() with the bound controls disabled meanwhile.
    void rebuild(const Sql &sql);

    // The whole count; while loading it reads the rest first.
    int recordCount() const;
    // A loading list always holds rows, so this never waits for the rest.
    bool isEmpty() const { return loadedCount() == 0; }
    int currentRow() const { return current_; }
    void setCurrentRow(int row);
    void first() { setCurrentRow(0); }
    void next();
    bool eof() const;
    // The sum of a column over the listed rows (all of them: it reads the rest first). Money
    // and quantities come straight from their stored integers.
    Decimal sum(int column) const;

    int fieldIndex(const QString &field) const;  // -1 when the result has no such column
    QStringList fieldNames() const;
    bool isScaled(int column) const;  // a DEC4 column (money, quantity)

    // Fields of the current row (or of the edit buffer while editing).
    QVariant value(const QString &field) const;
    QString text(const QString &field) const;  // money as plain decimal text, NULL as ""
    Decimal dec(const QString &field) const;   // integers are read as scaled by 10^4
    qint64 integer(const QString &field) const;
    // Fields by position (aggregate statements).
    QVariant valueAt(int column) const;
    Decimal decAt(int column) const;
    qint64 integerAt(int column) const;
    // Any row, in the current sort order.
    QVariant cell(int row, int column) const;
    QString cellText(int row, int column) const;

    // Writing through the dataset.
    State state() const { return state_; }
    void append();
    void edit();
    void setValue(const QString &field, const Bind &value);
    void post();    // throws DbError; the dataset stays in its edit state then
    void cancel();
    void remove();  // deletes the current row from the table; throws DbError

    // Client-side sort: "" (entry order), "kcsl ASC" or "kcsl DESC".
    void setSort(const QString &sort);
    const QString &sort() const { return sort_; }

    // While a rebuild runs the grids bound to this dataset are disabled.
    void disableControls();
    void enableControls();
    bool controlsEnabled() const { return disabledDepth_ == 0; }

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = {}) const override;  // the rows listed so far
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

signals:
    void currentRowChanged(int row);
    void controlsEnabledChanged(bool enabled);
    void activeChanged(bool active);
    // The last row of a progressive open has arrived (or reading stopped on an error): the
    // count and totals of the list can be taken now.
    void loadFinished();

private:
    struct Column;
    struct Load;
    class Cursor;
    int requireField(const QString &field) const;
    QVariant stored(int storageRow, int column) const;
    void store(int storageRow, int column, const QVariant &value);
    int storageRowOf(int row) const { return order_[size_t(row)]; }
    int appendStorageRow();
    void applySort();

    // Reading.
    void setupColumns(const Cursor &cursor);
    bool readRows(Cursor &cursor, int limit, qint64 budgetNs);
    void readWhole();
    void finishColumns();
    void discardRows();
    void showRows(int count);
    // Progressive reading.
    static Sql withoutIdOrder(const Sql &sql, bool *ok);
    static Sql sliceSql(const Sql &base, qint64 afterId, int limit);
    bool readsTableOnly(const Sql &sql);
    bool readsInIdOrder(const Sql &base);
    bool serverReadsInIdOrder(const Sql &base, const Sql &slice);
    int readFirstSlice(const Sql &base);
    void readSlice(int limit, qint64 budgetNs);
    bool ensureListed(int rows) const;
    void listArrivedRows();
    void settle() const;
    void continueLoading();
    QString finishLoad();

    Db &db_;
    QString name_;
    QString table_;
    Sql sql_;
    bool active_ = false;
    std::vector<std::unique_ptr<Column>> columns_;
    QHash<QString, int> fieldIndex_;
    int storageRows_ = 0;
    std::vector<int> order_;  // view row -> storage row
    int current_ = 0;
    State state_ = State::Browse;
    QHash<QString, QVariant> buffer_;  // field (lower case) -> value being edited
    QString sort_;
    int disabledDepth_ = 0;
    std::unique_ptr<Load> load_;  // set while a progressive open has rows to come
    bool listing_ = false;        // rows are being added to the list
    QTimer *loadTimer_;
};
