#pragma once
// One column set per table: the titles, fields, formats, widths and totals of the table's grid,
// written once here and used by the table's list screen, its pickers, its export (which writes
// what the grid shows) and its printed list (whose values are formatted as the grid formats
// them). A picker or a report that shows fewer columns takes them by field name.
//
// A table whose rows are coloured has its rule and legend here too, so that its list and its
// picker colour alike.
#include "widgets/DataGrid.h"

#include <QStringList>

namespace ColumnSets {

// The columns of `table` ("sp", "kh" ...), in grid order; empty for a table without a set.
const QList<GridColumn> &of(const QString &table);
// The columns of `fields`, in that order. A field the set does not have is left out.
QList<GridColumn> pick(const QString &table, const QStringList &fields);
// The column of `field`, or null.
const GridColumn *find(const QString &table, const QString &field);

// A table's colouring: the rule, the legend's kind and caption.
struct Colouring {
    GridLegend::Kind kind = GridLegend::Kind::None;
    QString legend;
    GridModel::RowTest test;
};
Colouring colouringOf(const QString &table);
// Applies the table's colouring (if any) to a grid, with its legend.
void colour(DataGrid &grid, const QString &table);

}  // namespace ColumnSets
