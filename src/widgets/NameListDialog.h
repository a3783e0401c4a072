#pragma once
// The small name lists behind a field button (goods categories, units): a one-column grid over
// the table's shared dataset with "选择", "新增", "删除", "关闭" and a pop-up "修改" / "删除".
// "选择" writes the chosen name straight into the field of the dialog that opened the list.
// A name may be protected: the list then refuses to modify or delete it.
#include "widgets/EditDialog.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class Dataset;
class DataGrid;
class GridModel;
class QMenu;
class QPushButton;

class NameListDialog : public QDialog {
    Q_OBJECT
public:
    struct Texts {
        QString caption;        // "商品类别设置"
        QString columnTitle;    // "类别"
        QString column;         // "lb"
        QString emptyChoose;    // "没有类别可选择！"
        QString emptyModify;    // "没有类别可修改！"
        QString emptyDelete;    // "没有类别可删除！"
        QString deleteQuestion; // "确定要删除此类别么？"
        QString addCaption;     // "新增商品类别"
        QString modifyCaption;  // "修改商品类别"
        QString protectedName;  // "服务类" (none: empty)
        QString protectedModify;
        QString protectedDelete;
        bool sortable = false;  // title-click sorting
    };

    // Reads the whole table, in entry order. opener: the dialog whose field "选择" fills.
    NameListDialog(Dataset &dataset, Texts texts, QWidget *opener);
    ~NameListDialog() override;

    Dataset &dataset() const { return ds_; }
    GridModel *model() const { return model_; }
    QWidget *opener() const { return opener_; }

    DataGrid *DBGrid1;
    QPushButton *BitBtn1;  // 选择
    QPushButton *BitBtn2;  // 新增
    QPushButton *BitBtn3;  // 删除
    QPushButton *BitBtn4;  // 关闭
    QMenu *PopupMenu1;     // 修改, 删除

    void choose();
    void add();
    void modify();
    void remove();

protected:
    // Writes the chosen name into the opener; returns false when the opener is not known.
    virtual void deliver(const QString &name) = 0;
    // The list's add/modify dialog.
    virtual std::unique_ptr<EditDialog> makeEditor(EditDialog::Mode mode,
                                                   const QString &caption) = 0;

    void done(int result) override;

private:
    bool hasRows(const QString &emptyMessage);
    bool isProtectedRow() const;

    Dataset &ds_;
    Texts texts_;
    QPointer<QWidget> opener_;
    GridModel *model_;
};

// The add/modify dialog of such a list: one name field, required, unique when added.
class NameEditDialog : public EditDialog {
    Q_OBJECT
public:
    struct Texts {
        QString fieldCaption;  // "类别"
        QString column;        // "lb"
        QString emptyMessage;  // "类别不可为空！"
        QString duplicateMessage;  // "类别不可重复！"
    };
    NameEditDialog(Dataset &dataset, Mode mode, const QString &caption, Texts texts,
                   QWidget *parent = nullptr);

    QLineEdit *Edit1;
};
