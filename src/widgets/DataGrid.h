#pragma once
// The one read-only grid of the program, over a shared dataset: list screens, pickers, pick
// lists, name lists and the ticket viewer all show their rows in it.
//
// - Its columns come from the table's column set (ColumnSets.h), formatted as the set says.
// - The grid and the dataset share one current row.
// - A click on a column title sorts the rows already read: ascending, descending, ascending
//   again; another column starts ascending; the sorted title is bold. Texts sort in pinyin order,
//   numbers by value (TextOrder, Dataset).
// - Enter moves to the next cell (list screens) or means the grid's action (pickers: "选择").
// - A double-click on a row means the grid's action: activated().
// - Rows may be drawn in red or on light green; the legend beside the grid explains the colour.
// - deleteCurrent() asks the screen's question before a row goes.
#include "widgets/GridModel.h"

#include <QTableView>
#include <functional>

class QLabel;
class QMenu;

// The small coloured square and its caption that explain a grid's colouring.
class GridLegend : public QWidget {
    Q_OBJECT
public:
    enum class Kind { None, RedText, GreenBackground };

    explicit GridLegend(QWidget *parent = nullptr);

    // None hides the square (the caption may still stand alone).
    void set(Kind kind, const QString &caption);
    Kind kind() const { return kind_; }
    QLabel *square() const { return square_; }
    QLabel *caption() const { return caption_; }
    QString text() const;

private:
    Kind kind_ = Kind::None;
    QLabel *square_;
    QLabel *caption_;
};

class DataGrid : public QTableView {
    Q_OBJECT
public:
    enum class Enter { NextCell, Activate };

    explicit DataGrid(Dataset &dataset, QWidget *parent = nullptr);
    DataGrid(Dataset &dataset, const QList<GridColumn> &columns, QWidget *parent = nullptr);

    Dataset &dataset() const { return ds_; }
    GridModel *gridModel() const { return model_; }
    // Replaces the columns (and the model); the colouring rules stay.
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const;
    // The grid column of a field, -1 when the grid does not show it.
    int columnOf(const QString &field) const;
    void setColumnShown(const QString &field, bool shown);
    bool isColumnShown(const QString &field) const;

    void setEnterAction(Enter enter) { enter_ = enter; }
    // Title-click sorting (on by default).
    void setSortable(bool sortable);
    bool isSortable() const { return sortable_; }

    // Colouring, with the caption its legend shows (empty: no legend).
    void setRedText(GridModel::RowTest test, const QString &legend = {});
    void setGreenBackground(GridModel::RowTest test, const QString &legend = {});
    // The legend, made on first use; the window that shows the grid places it.
    GridLegend *legend();

    // The grid's pop-up menu, made on first use and shown on a right click.
    QMenu *popupMenu();

    // A click on title `section`: sorts as described above. Nothing while the dataset is closed.
    void titleClicked(int section);
    // Enter in a list grid: the next cell, after the last column the first of the next row.
    void stepToNextCell();
    // There is a current row to act on.
    bool hasCurrentRow() const;
    // Asks `question` (OK/Cancel, caption "提示"); on OK removes the current row through
    // `remove` (the dataset's own delete when empty). A database error is shown. True when the
    // row was removed.
    bool deleteCurrent(const QString &question, const std::function<void()> &remove = {});

signals:
    // Double-click on a row; Enter when the grid's Enter is Activate. The dataset's current
    // row is the row acted on.
    void activated();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void init();

    Dataset &ds_;
    GridModel *model_ = nullptr;
    GridModel::RowTest red_;
    GridModel::RowTest green_;
    GridLegend *legend_ = nullptr;
    QMenu *popup_ = nullptr;
    Enter enter_ = Enter::NextCell;
    bool sortable_ = true;
};
