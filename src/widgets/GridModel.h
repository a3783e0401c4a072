#pragma once
// What a list grid shows of a shared dataset: the screen's columns with their titles and
// formats, rows coloured by the screen's legend, and the bold title of the sorted column.
// Several grids may show one dataset; each has its own GridModel.
#include "data/Dataset.h"

#include <QAbstractTableModel>
#include <functional>

struct GridColumn {
    enum class Format { Text, Plain, Money2, Money1 };
    QString title;
    QString field;
    Format format = Format::Text;
    int width = 90;
    bool total = false;  // summed in the status bar and the printed report
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using RowTest = std::function<bool(const Dataset &, int row)>;

    GridModel(Dataset &dataset, QList<GridColumn> columns, QObject *parent = nullptr);

    Dataset &dataset() const { return ds_; }
    const QList<GridColumn> &columns() const { return columns_; }
    void setRedText(RowTest test) { red_ = std::move(test); }
    void setGreenBackground(RowTest test) { green_ = std::move(test); }
    // The column whose title is bold (-1: none).
    void setSortedColumn(int column);
    int sortedColumn() const { return sorted_; }
    // The text a cell shows.
    QString cellText(int row, int column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    static const QColor lightGreen;

    // The usual colouring rules: a text column holding exactly `text`; a number column below,
    // or at most, `limit` (rows without a value never match).
    static RowTest textIs(const QString &field, const QString &text);
    static RowTest numberBelow(const QString &field, Decimal limit = {});
    static RowTest numberAtMost(const QString &field, Decimal limit = {});
    static RowTest numberAbove(const QString &field, Decimal limit = {});

private:
    void resolveFields();

    Dataset &ds_;
    QList<GridColumn> columns_;
    QList<int> fieldIndex_;
    RowTest red_;
    RowTest green_;
    int sorted_ = -1;
};
