/*
 * A modal picker over a one-column name table. The constructor reads the whole table, ordered by
 * id, into the shared dataset and selects the first row. Choosing, by button, Enter or
 * double-click, hands the current name to deliver and accepts. Adding and modifying run an editor
 * built by makeEditor, and deleting goes through the grid. A row whose name equals protectedName
 * can be neither modified nor deleted, and done closes the dataset however the dialog ends.
 * NameEditDialog is the matching editor: one required text field with a uniqueness check.
 */
#include "widgets/NameListDialog.h"

#include "widgets/WindowLayout.h"
#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/Db.h"
#include "widgets/DataGrid.h"
#include "data/Messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

NameListDialog::NameListDialog(Dataset &dataset, Texts texts, QWidget *opener)
    : QDialog(opener), ds_(dataset), texts_(std::move(texts)), opener_(opener)
{
    setWindowTitle(texts_.caption);
    setModal(true);
    WindowLayout::keep(this);
    resize(330, 360);

    // One column, headed columnTitle, shows the dataset field named by texts_.column.
    DBGrid1 = new DataGrid(ds_, {{texts_.columnTitle, texts_.column}}, this);
    DBGrid1->setAccessibleName(texts_.columnTitle);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setSortable(texts_.sortable);
    DBGrid1->setEnterAction(DataGrid::Enter::Activate);
    model_ = DBGrid1->gridModel();

    // Buttons are not auto-default, so Enter pressed in the grid reaches the grid's Activate
    // action instead of pressing a dialog button.
    auto makeButton = [this](const QString &caption, const char *name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(caption);
        b->setAutoDefault(false);
        return b;
    };
    BitBtn1 = makeButton(QStringLiteral("选择"), "BitBtn1");
    BitBtn2 = makeButton(QStringLiteral("新增"), "BitBtn2");
    BitBtn3 = makeButton(QStringLiteral("删除"), "BitBtn3");
    BitBtn4 = makeButton(QStringLiteral("关闭"), "BitBtn4");
    connect(BitBtn1, &QPushButton::clicked, this, &NameListDialog::choose);
    connect(BitBtn2, &QPushButton::clicked, this, &NameListDialog::add);
    connect(BitBtn3, &QPushButton::clicked, this, &NameListDialog::remove);
    // 关闭 only rejects; done still runs and closes the dataset.
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);

    PopupMenu1 = DBGrid1->popupMenu();
    connect(PopupMenu1->addAction(QStringLiteral("修改")), &QAction::triggered, this,
            &NameListDialog::modify);
    connect(PopupMenu1->addAction(QStringLiteral("删除")), &QAction::triggered, this,
            &NameListDialog::remove);
    // Enter and a double-click choose; the grid and the dataset share one current row, so the
    // row a dialog edits or deletes is the one the operator sees selected.
    connect(DBGrid1, &DataGrid::activated, this, &NameListDialog::choose);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    buttons->addWidget(BitBtn4);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);

    // A failed read is reported and the dialog still opens, without rows; every command then stops
    // at hasRows' warning.
    try {
        ds_.rebuild(Sql(QStringLiteral("SELECT * FROM ") + ds_.table())
                        .add(QStringLiteral("order by id")));
        // Selecting row 0 makes the first name current, so 选择 works before any click.
        if (!ds_.isEmpty())
            DBGrid1->selectRow(0);
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
    DBGrid1->setFocus();
}

NameListDialog::~NameListDialog() = default;

bool NameListDialog::hasRows(const QString &emptyMessage)
{
    // All three must hold: the dataset is open, it has at least one row, and the current row is
    // not past the end.
    if (ds_.isActive() && !ds_.isEmpty() && !ds_.eof())
        return true;
    Messages::warning(emptyMessage, this);
    return false;
}

// An empty protectedName protects no row.
bool NameListDialog::isProtectedRow() const
{
    // Protection goes by the name, whichever row carries it.
    return !texts_.protectedName.isEmpty()
           && ds_.text(texts_.column) == texts_.protectedName;
}

void NameListDialog::choose()
{
    if (!hasRows(texts_.emptyChoose))
        return;
    // The name is delivered before accept, while the dataset is still open, because done closes
    // it.
    deliver(ds_.text(texts_.column));
    accept();
}

void NameListDialog::add()
{
    // Adding needs no rows and no protection check; the editor is destroyed when this returns.
    std::unique_ptr<EditDialog> editor = makeEditor(EditDialog::Mode::Add, texts_.addCaption);
    editor->exec();
}

void NameListDialog::modify()
{
    if (!hasRows(texts_.emptyModify))
        return;
    if (isProtectedRow()) {
        Messages::warning(texts_.protectedModify, this);
        return;
    }
    std::unique_ptr<EditDialog> editor =
        makeEditor(EditDialog::Mode::Modify, texts_.modifyCaption);
    editor->exec();
}

void NameListDialog::remove()
{
    if (!hasRows(texts_.emptyDelete))
        return;
    if (isProtectedRow()) {
        Messages::warning(texts_.protectedDelete, this);
        return;
    }
    // The grid's deleteCurrent is given deleteQuestion and acts on the current row, which the
    // dataset shares.
    DBGrid1->deleteCurrent(texts_.deleteQuestion);
}

// Accept and reject both end here, so the dataset is closed after a choice, 关闭 or Escape alike.
void NameListDialog::done(int result)
{
    // The list is made for one use; its rows are not needed once it is gone.
    ds_.close();
    QDialog::done(result);
}

NameEditDialog::NameEditDialog(Dataset &dataset, Mode mode, const QString &caption, Texts texts,
                               QWidget *parent)
    : EditDialog(dataset, mode, caption, parent)
{
    // The field may not be left empty, and emptyMessage is the warning when it is.
    Edit1 = field(Kind::Text, texts.fieldCaption, QStringLiteral("Edit1"), texts.column)
                .required(texts.emptyMessage)
                .edit();
    unique({Edit1}, texts.duplicateMessage, Edit1);
    // Runs after the field is declared, so the current row has a field to fill.
    loadCurrentRow();
}
