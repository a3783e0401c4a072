#pragma once
// The selection dialogs (pickers) through which document screens pick a member, employee,
// supplier, gift or goods item. They all work alike:
//
// - PickerPanel is the body: the grid over the table's shared dataset, below it two search
//   fields with their captions and the buttons "选择", "新增", "关闭" (and a hidden "查询").
//   Every change of a search field re-queries the dataset at once; Enter in the first field
//   moves to the second, Enter in the second field or in the grid and a double-click on a row
//   mean "选择"; Esc means "关闭"; a click on a column title sorts. The panel does not know what
//   choosing means: it checks that there is a row and reports chosen(). The goods panel (tree of
//   categories beside the grid) derives from it, and the ticket's goods window uses that panel
//   on its own.
// - PickerDialog is the modal dialog around a panel: the opener sets the mark `xzbj`, and "选择"
//   writes the chosen row into the opener's fields that the mark names (PickTarget), then
//   closes. Fkh2, Fyg2, Fghs2, Fzp2 and Fsp2 configure it.
#include "widgets/DataGrid.h"
#include "data/Sql.h"

#include <QDialog>
#include <QHash>
#include <QSet>
#include <QWidget>

class PickTarget;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;

// One search field: its caption and the column it filters with a substring match; `always`
// false adds the condition only when the field is not blank.
struct PickerSearch {
    QString caption;
    QString column;
    bool always = true;
};

struct PickerSpec {
    QList<GridColumn> columns;
    PickerSearch first;
    PickerSearch second;
    QString emptyMessage;  // "选择" with nothing to choose (caption "警告")
};

class PickerPanel : public QWidget {
    Q_OBJECT
public:
    PickerPanel(Dataset &dataset, const PickerSpec &spec, QWidget *parent = nullptr);

    Dataset &dataset() const { return ds_; }
    GridModel *model() const { return model_; }
    const PickerSpec &spec() const { return spec_; }

    DataGrid *DBGrid1;
    QLabel *Label1;
    QLineEdit *Edit1;      // first search field
    QLabel *Label2;
    QLineEdit *Edit2;      // second search field
    QPushButton *BitBtn1;  // 选择
    QPushButton *BitBtn2;  // 新增
    QPushButton *BitBtn3;  // 关闭
    QPushButton *BitBtn4;  // 查询 (hidden: the fields search as they change)

    // "SELECT * FROM <table>", the two fields' conditions (values bound, typed text taken
    // literally), "order by id".
    Sql searchSql() const;
    // 查询: re-queries the dataset with searchSql(). A database error is shown, not thrown.
    void search();
    // Both fields emptied and the whole table listed, as when the picker is shown.
    void restart();
    // 选择: the empty message, or chosen() with the dataset's current row as the choice.
    void choose();
    // There is a current row to choose.
    bool hasRows() const;

    // The opener decides some columns (the goods picker's price columns).
    void setColumnShown(const QString &field, bool shown);
    bool isColumnShown(const QString &field) const;
    // Rows drawn in red, with the legend (a red square and its caption) beside the fields.
    void setRedText(GridModel::RowTest test, const QString &legend);
    // The table's own colouring and legend (ColumnSets).
    void colourAsTable();
    QLabel *legendCaption() const { return DBGrid1->legend()->caption(); }

signals:
    void chosen();
    void addRequested();
    void closeRequested();

protected:
    // Re-queries the dataset with the statement; throws DbError.
    void load(const Sql &sql);
    // The area the grid stands in; the goods panel puts its tree in front of the grid.
    QSplitter *body() const { return body_; }
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPushButton *button(const QString &name, const QString &caption);
    QLineEdit *searchField(const QString &name, const QString &caption, QLabel *&label);

    Dataset &ds_;
    PickerSpec spec_;
    GridModel *model_;
    QSplitter *body_;
};

// One opener field filled by "选择": the opener's control name and the chosen row's column.
struct PickFill {
    QString field;
    QString column;
};

class PickerDialog : public QDialog {
    Q_OBJECT
public:
    // opener may be null (nothing is written then); mark goes into xzbj.
    PickerDialog(const QString &caption, PickTarget *opener, const QString &mark,
                 QWidget *parent = nullptr);

    QLabel *xzbj;  // the opener's mark (hidden)

    PickerPanel *panel() const { return panel_; }
    PickTarget *opener() const { return opener_; }
    // The opener's fields that "选择" fills for a mark; empty for a mark this picker does not know.
    QList<PickFill> fillsFor(const QString &mark) const { return marks_.value(mark); }

    // 选择, 新增 and 关闭 as their buttons do.
    void choose();
    void addRecord();
    // Shows or hides a grid column (before exec()).
    void setColumnShown(const QString &field, bool shown);

protected:
    // Configuration, from the derived picker's constructor.
    void setPanel(PickerPanel *panel);
    void addMark(const QString &mark, const QList<PickFill> &fills);
    // Marks whose opener gets its `sao` set back to "sao" when the picker closes.
    void resetSaoOnClose(const QStringList &marks);
    // 新增: the add dialog registered for the table (TableDialogs), with this caption (empty:
    // the dialog's own).
    void setAddCaption(const QString &caption) { addCaption_ = caption; }
    virtual void openAddDialog();

    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void writeChosen();

    PickTarget *opener_;
    PickerPanel *panel_ = nullptr;
    QHash<QString, QList<PickFill>> marks_;
    QSet<QString> saoMarks_;
    QString addCaption_;
    bool shown_ = false;
};
