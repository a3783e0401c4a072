#pragma once
// The base of every list screen: an inner window with the command toolbar, the legend, a
// read-only grid over a shared dataset, and a status bar with the count or the totals. A screen
// derives from it and only declares its table, columns, statements, totals and commands.
#include "widgets/DataGrid.h"
#include "data/Decimal.h"
#include "data/Sql.h"

#include <QHash>
#include <QMap>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;
class TotalsBar;
struct TableChange;

class ListScreen : public QWidget {
    Q_OBJECT
public:
    // Toolbar places, from left to right (they stand at the right end of the toolbar).
    enum class Command { Extra, Add, Modify, Delete, Query, Print, Export, Close };
    using Legend = GridLegend::Kind;

    ListScreen(Dataset &dataset, const QString &caption, QWidget *parent = nullptr);
    ~ListScreen() override;

    Dataset &dataset() const { return ds_; }
    GridModel *model() const { return model_; }
    DataGrid *grid() const { return grid_; }
    QToolButton *button(Command command) const { return buttons_.value(command); }
    QLabel *legendCaption() const { return grid_->legend()->caption(); }
    // The grid's pop-up menu: screens add their own commands after "删除".
    QMenu *popupMenu() const { return grid_->popupMenu(); }
    // The status bar's right-hand panel (the default-selection note on record lists).
    QLabel *noteLabel() const;
    // Overwrites the total shown under a grid column (e.g. blanks one hidden from the operator).
    void setTotalText(int column, const QString &text);

    // Re-reads the list with these conditions: "SELECT * FROM <table>", the conditions and
    // "order by id". The grid shows as soon as the first screenful is in; the count or the totals
    // follow when the last row has been read (at once for a short list). Throws DbError; the
    // grid is enabled again in any case.
    void requery(const Where &where);
    // Reads the list again with the conditions it was last read with, keeping the sort, the
    // current record (or, when it has gone, the place it stood at) and the place in the window
    // it was shown at. Runs by itself when another screen has written the list's table (once
    // per turn of the event loop) or another counter has (ServerChanges: shortly after its
    // commit), but not while the list is hidden or minimised (it reads when shown again), and
    // never under an edit of the list's rows; a change made while the operator is in the
    // middle of something (a dialog, a menu, a click) waits for it to end.
    void refresh();
    // The list waits to be read again (hidden, or the operator busy).
    bool isStale() const { return stale_; }
    // Reads the list again through reread (which may throw DbError), every row of it, keeps the
    // user's sort and makes the record id current: after a posting its record is shown wherever
    // it sorts.
    void rereadAt(qint64 id, const std::function<void()> &reread);
    // Runs a command as its button would.
    void run(Command command);
    // The status texts.
    QString countText() const;
    QString totalText(const QString &field) const;
    // The sum the status bar shows under the field's column, as summed; none while the totals
    // are not written (loading, an error) or when the column is hidden from the operator.
    std::optional<Decimal> total(const QString &field) const;

    // The guard of 修改, 删除, 打印: the dataset must be open and hold rows.
    bool guard(const QString &emptyMessage);

    // Inner windows open at this size: room for the toolbar and a page of rows.
    QSize sizeHint() const override { return {860, 520}; }

protected:
    // Configuration, from the derived screen's constructor.
    void setColumns(const QList<GridColumn> &columns);
    // The columns of the dataset's table (ColumnSets) with the table's colouring and legend.
    void useTableColumns();
    void setLegend(Legend legend, const QString &caption);
    void setRedText(GridModel::RowTest test);
    void setGreenBackground(GridModel::RowTest test);
    // A master list: "<caption>" and the row count in the status bar.
    void setCountCaption(const QString &caption);
    // A list of records: the sums statement ("SELECT sum(se),sum(ze) FROM szfx"), whose
    // columns fill the total columns in order, and the note naming the default selection. A
    // total under a column of the list is summed over the rows as they are read (the same
    // number, without a second pass over the table); the statement serves a total the rows do
    // not hold.
    void setTotals(const QString &sumsSelect, const QString &note);
    // The conditions of the list when it first shows (none: the whole table).
    void setDefaultWhere(std::function<Where()> where) { defaultWhere_ = std::move(where); }
    void addCommand(Command command, const QString &caption = {},
                    std::function<void()> handler = {});
    // "反审" at the head of the toolbar with "反审核" in the grid's pop-up menu, both running
    // the handler: the journal lists whose rows carry an audit state.
    void addUnauditCommand(std::function<void()> handler);
    // 新增 修改 删除 查询 打印 导出 关闭 with their default handlers: a record list's toolbar.
    void addRecordCommands();
    // Puts a panel (a category tree) left of the grid, in a splitter named "Splitter1".
    void placeBesideGrid(QWidget *panel, int panelWidth = 150);
    void setEmptyMessages(const QString &modify, const QString &remove, const QString &print);
    void setDeleteQuestion(const QString &question) { deleteQuestion_ = question; }
    // The printed list report of this screen (a report module name, e.g. "Fdyghs1").
    void setReport(const QString &module, const QString &name = {});

    // Commands a screen fills in.
    virtual void addRecord() {}
    virtual void modifyRecord() {}
    virtual void queryRecords() {}
    virtual void importRecords() {}
    virtual void extraCommand() {}
    // Protected rows: show the screen's own warning and return false.
    virtual bool canDelete() { return true; }
    // Deletes the current row (screens with dependent rows delete those too).
    virtual void deleteCurrent();
    // Prints the list report through the preview window.
    virtual void printRecords();

    // After a deletion: the count, or the totals summed over the rows.
    void refreshStatusFromRows();
    // A list screen that reads something more of its own when the list has been read (a
    // balance, a note) does it here.
    virtual void listLoaded() {}

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void defaultCommand(Command command);
    void setCount(int count);
    void layoutButtons();
    void writeStatus();
    void tableChanged(const TableChange &change);
    // The list's table has changed: it reads itself again as soon as it may.
    void markStale(bool otherCounter);
    void rereadStale();
    bool operatorBusy() const;

    Dataset &ds_;
    GridModel *model_ = nullptr;
    DataGrid *grid_;
    QHBoxLayout *toolbar_;
    TotalsBar *status_;
    QMap<Command, QToolButton *> buttons_;
    QMap<Command, std::function<void()>> handlers_;
    QString countCaption_;
    QString sumsSelect_;
    QHash<QString, Decimal> totals_;  // the sums the status bar shows, by field
    QString note_;
    std::function<Where()> defaultWhere_;
    Where where_;               // the conditions the list was last read with
    Sql listSql_;               // and its statement
    bool statusPending_ = false;  // the count or totals wait for the last rows
    QString modifyEmpty_ = QStringLiteral("没有数据可修改，请先查询！");
    QString deleteEmpty_ = QStringLiteral("没有数据可删除，请先查询！");
    QString printEmpty_ = QStringLiteral("没有数据可打印，请先查询！");
    QString deleteQuestion_ = QStringLiteral("确定要删除么？");
    QString reportModule_;
    QString reportName_;
    bool shown_ = false;
    bool stale_ = false;
    bool staleFromServer_ = false;  // waits for the operator too, not only for an edit
    int commandDepth_ = 0;          // commands of the list under way
    QTimer *staleRetry_ = nullptr;
};
