#pragma once
// The small name lists that are at once their own maintenance screen and a picker for a
// document field (income/expense items, stock-change reasons): buttons "选择", "新增", "删除",
// "关闭" over a grid of the list's shared dataset, sortable by a click on a column title.
// "选择" (also Enter in the grid and a double-click) writes the current name into the field
// that the opening document passed in and closes; Esc closes.
#include "widgets/DataGrid.h"

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;

class PickListDialog : public QDialog {
    Q_OBJECT
public:
    // The messages of one list.
    struct Texts {
        QString caption;          // window caption
        QString chooseEmpty;      // "选择" on an empty list
        QString deleteEmpty;      // "删除" on an empty list
        QString deleteQuestion;   // confirmation before deleting
    };

    // `field` is the column whose value "选择" writes into `target` (may be null: the caller
    // reads chosen() after exec()). The grid shows the table's column set (ColumnSets).
    PickListDialog(Dataset &dataset, const Texts &texts, const QString &field, QLineEdit *target,
                   QWidget *parent = nullptr);

    Dataset &dataset() const { return ds_; }
    GridModel *model() const { return model_; }
    DataGrid *grid() const { return DBGrid1; }
    // What "选择" chose; empty until then.
    const QString &chosen() const { return chosen_; }

    DataGrid *DBGrid1;
    QPushButton *BitBtn1;  // 选择
    QPushButton *BitBtn2;  // 新增
    QPushButton *BitBtn3;  // 删除
    QPushButton *BitBtn4;  // 关闭

    void choose();
    void addEntry();
    void deleteEntry();

protected:
    // Opens the list's add dialog (the one registered for the table, TableDialogs).
    virtual void openAddDialog();

    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    QPushButton *button(const QString &name, const QString &caption);
    bool hasRows() const;

    Dataset &ds_;
    Texts texts_;
    GridModel *model_;
    QString field_;
    QPointer<QLineEdit> target_;
    QString chosen_;
    bool shown_ = false;
};
