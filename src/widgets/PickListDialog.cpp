/*
 * Runs a modal pick-or-maintain list over a shared dataset. The first show loads the whole table
 * by id, and the grid and four buttons act on the dataset's current row. choose() reads that row's
 * field into chosen_ and into the target edit, then accepts. done() closes the dataset on every
 * way out (选择, 关闭, Esc), so each dialog serves a single use.
 */
#include "widgets/PickListDialog.h"

#include "widgets/WindowLayout.h"
#include "data/Db.h"
#include "data/Messages.h"
#include "widgets/ColumnSets.h"
#include "widgets/TableDialogs.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

PickListDialog::PickListDialog(Dataset &dataset, const Texts &texts, const QString &field,
                               QLineEdit *target, QWidget *parent)
    : QDialog(parent), ds_(dataset), texts_(texts), field_(field), target_(target)
{
    setWindowTitle(texts.caption);
    WindowLayout::keep(this);
    setModal(true);

    const QList<GridColumn> &columns = ColumnSets::of(ds_.table());
    DBGrid1 = new DataGrid(ds_, columns, this);
    DBGrid1->setAccessibleName(texts.caption);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setEnterAction(DataGrid::Enter::Activate);
    model_ = DBGrid1->gridModel();
    // The column widths add up to the initial width at the end of the constructor: for example,
    // 120 + 150 gives 270 + 40 = 310, which is raised to the 330 floor.
    int width = 0;
    for (const GridColumn &c : columns)
        width += c.width;
    connect(DBGrid1, &DataGrid::activated, this, &PickListDialog::choose);

    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("选择"));
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("新增"));
    BitBtn3 = button(QStringLiteral("BitBtn3"), QStringLiteral("删除"));
    BitBtn4 = button(QStringLiteral("BitBtn4"), QStringLiteral("关闭"));
    connect(BitBtn1, &QPushButton::clicked, this, &PickListDialog::choose);
    connect(BitBtn2, &QPushButton::clicked, this, &PickListDialog::addEntry);
    connect(BitBtn3, &QPushButton::clicked, this, &PickListDialog::deleteEntry);
    // reject() also ends in done(), so 关闭 closes the dataset just as 选择 does.
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);

    // The same arrangement as the category and unit lists: grid above, commands below.
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    buttons->addWidget(BitBtn4);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(std::max(330, width + 40), 360);
}

QPushButton *PickListDialog::button(const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    // Enter belongs to the grid ("选择"), never to a default button.
    b->setAutoDefault(false);
    return b;
}

void PickListDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The query runs on the first show only; a later show keeps the rows and position already
    // loaded.
    if (shown_)
        return;
    shown_ = true;
    try {
        ds_.rebuild(Sql(QStringLiteral("SELECT * FROM ") + ds_.table())
                        .add(QStringLiteral("order by id")));
    } catch (const DbError &e) {
        // A failed query is shown and not rethrown; the dialog stays open, and hasRows() decides
        // whether anything is selected.
        Messages::error(e.message(), this);
    }
    // This makes the grid's highlight match the row that choose() and deleteEntry() will read.
    if (hasRows())
        DBGrid1->selectRow(ds_.currentRow());
    DBGrid1->setFocus();
}

void PickListDialog::done(int result)
{
    // The list is made for one use; its dataset closes with it.
    ds_.close();
    QDialog::done(result);
}

bool PickListDialog::hasRows() const { return ds_.isActive() && !ds_.isEmpty(); }

void PickListDialog::choose()
{
    // An active, non-empty dataset can still sit past its last row; then there is no current row
    // to read.
    if (!hasRows() || ds_.eof()) {
        Messages::warning(texts_.chooseEmpty, this);
        return;
    }
    chosen_ = ds_.text(field_);
    // target_ is a QPointer, so a field destroyed meanwhile reads as null and is skipped; chosen_
    // still holds the value.
    if (target_)
        target_->setText(chosen_);
    // The value is read before accept(), because accept() reaches done(), which closes the
    // dataset.
    accept();
}

void PickListDialog::addEntry()
{
    openAddDialog();
    DBGrid1->setFocus();
}

void PickListDialog::deleteEntry()
{
    if (!hasRows() || ds_.eof()) {
        Messages::warning(texts_.deleteEmpty, this);
        return;
    }
    // The grid asks the deleteQuestion itself and deletes only on confirmation.
    DBGrid1->deleteCurrent(texts_.deleteQuestion);
}

void PickListDialog::openAddDialog()
{
    TableDialogs::open(ds_.table(), {EditDialog::Mode::Add, {}, this, false});
}
