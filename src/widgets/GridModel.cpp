/*
 * Presents chosen fields of a shared Dataset as a flat table. The constructor maps each
 * GridColumn's field name to a dataset column in fieldIndex_. It also forwards the dataset's
 * reset, layout, row insert and remove, and data-change signals as the model's own, so views
 * follow the dataset. cellText formats a cell by its column's Format. data adds the red-text and
 * green-background row tests and right-aligns every column that is not Text. The static helpers
 * build those row tests on numberOf. The row count is the dataset's loaded count and grows through
 * canFetchMore and fetchMore.
 */
#include "widgets/GridModel.h"

#include <QBrush>
#include <QColor>
#include <QFont>

const QColor GridModel::lightGreen = QColor(225, 255, 225);

namespace {

// The number in a cell; false for a cell without one.
bool numberOf(const Dataset &ds, int row, const QString &field, Decimal &out)
{
    // The field is looked up by name on every call. A field the dataset lacks makes the row read
    // as having no number.
    const int column = ds.fieldIndex(field);
    if (column < 0)
        return false;
    const QVariant v = ds.cell(row, column);
    if (!v.isValid() || v.isNull())
        return false;
    // A LongLong cell is taken as a Decimal's raw value. Any other cell is parsed from its text,
    // and text that does not parse gives false, so such a row never matches a number test.
    if (v.typeId() == QMetaType::LongLong) {
        out = Decimal::fromRaw(v.toLongLong());
        return true;
    }
    const std::optional<Decimal> d = Decimal::parse(v.toString());
    if (!d)
        return false;
    out = *d;
    return true;
}

}  // namespace

GridModel::RowTest GridModel::textIs(const QString &field, const QString &text)
{
    return [field, text](const Dataset &ds, int row) {
        const int column = ds.fieldIndex(field);
        // Compares the dataset's display text of the cell exactly. A field the dataset lacks never
        // matches.
        return column >= 0 && ds.cellText(row, column) == text;
    };
}

GridModel::RowTest GridModel::numberBelow(const QString &field, Decimal limit)
{
    return [field, limit](const Dataset &ds, int row) {
        Decimal d;
        // With the default limit, the comparison is against a default-constructed Decimal.
        return numberOf(ds, row, field, d) && d < limit;
    };
}

GridModel::RowTest GridModel::numberAtMost(const QString &field, Decimal limit)
{
    return [field, limit](const Dataset &ds, int row) {
        Decimal d;
        return numberOf(ds, row, field, d) && d <= limit;
    };
}

GridModel::RowTest GridModel::numberAbove(const QString &field, Decimal limit)
{
    return [field, limit](const Dataset &ds, int row) {
        Decimal d;
        return numberOf(ds, row, field, d) && limit < d;
    };
}

GridModel::GridModel(Dataset &dataset, QList<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), ds_(dataset), columns_(std::move(columns))
{
    resolveFields();
    // Each reset of the dataset is passed on as a reset of this model, begun and ended in step.
    connect(&ds_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&ds_, &QAbstractItemModel::modelReset, this, [this] {
        // Fields are resolved again because a rebuilt dataset may hold different columns. The
        // header change then repaints every title, so the bold mark of the dropped sort goes away.
        resolveFields();
        sorted_ = -1;  // a rebuilt list loses its sort
        endResetModel();
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    });
    connect(&ds_, &QAbstractItemModel::layoutAboutToBeChanged, this,
            [this] { emit layoutAboutToBeChanged(); });
    connect(&ds_, &QAbstractItemModel::layoutChanged, this, [this] { emit layoutChanged(); });
    connect(&ds_, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex &, int first, int last) { beginInsertRows({}, first, last); });
    connect(&ds_, &QAbstractItemModel::rowsInserted, this, [this] { endInsertRows(); });
    connect(&ds_, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex &, int first, int last) { beginRemoveRows({}, first, last); });
    connect(&ds_, &QAbstractItemModel::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(&ds_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &from, const QModelIndex &to) {
                // Grid columns do not line up with dataset columns, so any change is widened to
                // whole rows. For example, a change to dataset column 7 of row 3 repaints grid row
                // 3 across all of its columns.
                emit dataChanged(index(from.row(), 0), index(to.row(), columnCount() - 1));
            });
}

// Keeps one entry per GridColumn, in order. A field the dataset lacks gets -1, and its cells show
// empty.
void GridModel::resolveFields()
{
    fieldIndex_.clear();
    for (const GridColumn &c : columns_)
        fieldIndex_ << ds_.fieldIndex(c.field);
}

void GridModel::setSortedColumn(int column)
{
    sorted_ = column;
    // Every title is repainted because the title that was bold before also has to be redrawn.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    // Counts only the rows read so far, not the dataset's total.
    return parent.isValid() ? 0 : ds_.loadedCount();  // a long list grows as it is read
}

bool GridModel::canFetchMore(const QModelIndex &parent) const { return ds_.canFetchMore(parent); }

void GridModel::fetchMore(const QModelIndex &parent) { ds_.fetchMore(parent); }

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QString GridModel::cellText(int row, int column) const
{
    // value(column, -1) gives -1 for a column outside the list as well, so such a cell is empty.
    const int field = fieldIndex_.value(column, -1);
    if (field < 0)
        return {};
    switch (columns_.at(column).format) {
    case GridColumn::Format::Text: return ds_.cellText(row, field);
    case GridColumn::Format::Plain: {
        const QVariant v = ds_.cell(row, field);
        // An empty or NULL cell shows nothing rather than "0". Text that does not parse falls back
        // to zero through parseOrZero.
        if (!v.isValid() || v.isNull())
            return {};
        return (v.typeId() == QMetaType::LongLong ? Decimal::fromRaw(v.toLongLong())
                                                   : Decimal::parseOrZero(v.toString()))
            .plain();
    }
    case GridColumn::Format::Money2:
    case GridColumn::Format::Money1: {
        const QVariant v = ds_.cell(row, field);
        if (!v.isValid() || v.isNull())
            return {};
        // Money2 and Money1 convert the cell the same way as Plain and differ only in format2
        // versus format1.
        const Decimal d = v.typeId() == QMetaType::LongLong ? Decimal::fromRaw(v.toLongLong())
                                                             : Decimal::parseOrZero(v.toString());
        return columns_.at(column).format == GridColumn::Format::Money2 ? d.format2() : d.format1();
    }
    }
    return {};
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole: return cellText(index.row(), index.column());
    case Qt::ForegroundRole:
        // Each test is optional and runs for every cell it is asked about. Because the test takes
        // only the row, a matching row is coloured across all of its columns.
        if (red_ && red_(ds_, index.row()))
            return QBrush(Qt::red);
        return {};
    case Qt::BackgroundRole:
        if (green_ && green_(ds_, index.row()))
            return QBrush(lightGreen);
        return {};
    case Qt::TextAlignmentRole:
        // Every number format is right-aligned; only Text columns are left-aligned.
        if (columns_.at(index.column()).format != GridColumn::Format::Text)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Gives no vertical header data and nothing for a section outside the columns, so the view
    // uses its defaults there.
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return {};
    if (role == Qt::DisplayRole)
        return columns_.at(section).title;
    // sorted_ set to -1 matches no section, so no title is bold.
    if (role == Qt::FontRole && section == sorted_) {
        QFont f;
        f.setBold(true);
        return f;
    }
    return {};
}
