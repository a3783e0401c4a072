#include "widgets/PickListDialog.h"

#include "data/Db.h"
#include "data/Messages.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

PickListDialog::PickListDialog(Dataset &dataset, const Texts &texts,
                               const QList<GridColumn> &columns, const QString &field,
                               QLineEdit *target, QWidget *parent)
    : QDialog(parent), ds_(dataset), texts_(texts), field_(field), target_(target)
{
    setWindowTitle(texts.caption);
    setModal(true);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(texts.caption);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->verticalHeader()->setFixedWidth(14);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->installEventFilter(this);
    // The grid's corner button selects all rows; screen readers need a name for it too.
    for (QAbstractButton *corner : DBGrid1->findChildren<QAbstractButton *>())
        corner->setAccessibleName(QStringLiteral("全选"));
    model_ = new GridModel(ds_, columns, this);
    DBGrid1->setModel(model_);
    int width = 0;
    for (int i = 0; i < columns.size(); ++i) {
        DBGrid1->setColumnWidth(i, columns.at(i).width);
        width += columns.at(i).width;
    }
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &PickListDialog::titleClicked);
    connect(DBGrid1, &QTableView::doubleClicked, this, &PickListDialog::choose);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    ds_.setCurrentRow(current.row());
            });
    connect(&ds_, &Dataset::currentRowChanged, DBGrid1, [this](int row) {
        if (row < model_->rowCount())
            DBGrid1->selectRow(row);
    });

    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("选择"));
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("新增"));
    BitBtn3 = button(QStringLiteral("BitBtn3"), QStringLiteral("删除"));
    BitBtn4 = button(QStringLiteral("BitBtn4"), QStringLiteral("关闭"));
    connect(BitBtn1, &QPushButton::clicked, this, &PickListDialog::choose);
    connect(BitBtn2, &QPushButton::clicked, this, &PickListDialog::addEntry);
    connect(BitBtn3, &QPushButton::clicked, this, &PickListDialog::deleteEntry);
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
    if (shown_)
        return;
    shown_ = true;
    try {
        ds_.rebuild(Sql(QStringLiteral("SELECT * FROM ") + ds_.table())
                        .add(QStringLiteral("order by id")));
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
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
    if (!hasRows() || ds_.eof()) {
        Messages::warning(texts_.chooseEmpty, this);
        return;
    }
    chosen_ = ds_.text(field_);
    if (target_)
        target_->setText(chosen_);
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
    if (!Messages::ask(texts_.deleteQuestion, Messages::Buttons::OkCancel, this))
        return;
    try {
        ds_.remove();
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
}

void PickListDialog::titleClicked(int section)
{
    if (!ds_.isActive() || section < 0 || section >= model_->columns().size())
        return;
    const QString field = model_->columns().at(section).field;
    const QString ascending = field + QStringLiteral(" ASC");
    ds_.setSort(ds_.sort() != ascending ? ascending : field + QStringLiteral(" DESC"));
    model_->setSortedColumn(section);
}

bool PickListDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
