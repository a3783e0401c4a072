#include "widgets/NameListDialog.h"

#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/Db.h"
#include "widgets/GridModel.h"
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
    resize(330, 360);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(texts_.columnTitle);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->verticalHeader()->setFixedWidth(14);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->horizontalHeader()->setSectionsClickable(texts_.sortable);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGrid1->installEventFilter(this);
    model_ = new GridModel(ds_, {{texts_.columnTitle, texts_.column}}, this);
    DBGrid1->setModel(model_);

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
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);

    PopupMenu1 = new QMenu(this);
    connect(PopupMenu1->addAction(QStringLiteral("修改")), &QAction::triggered, this,
            &NameListDialog::modify);
    connect(PopupMenu1->addAction(QStringLiteral("删除")), &QAction::triggered, this,
            &NameListDialog::remove);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        PopupMenu1->exec(DBGrid1->viewport()->mapToGlobal(pos));
    });
    connect(DBGrid1, &QTableView::doubleClicked, this, &NameListDialog::choose);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &NameListDialog::titleClicked);

    // The grid and the dataset share one current row, so the row a dialog edits or deletes is
    // the one the operator sees selected.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    ds_.setCurrentRow(current.row());
            });
    connect(&ds_, &Dataset::currentRowChanged, this, [this](int row) {
        if (row < model_->rowCount())
            DBGrid1->selectRow(row);
    });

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

    try {
        ds_.rebuild(Sql(QStringLiteral("SELECT * FROM ") + ds_.table())
                        .add(QStringLiteral("order by id")));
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
    if (ds_.isActive() && !ds_.isEmpty() && !ds_.eof())
        return true;
    Messages::warning(emptyMessage, this);
    return false;
}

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
    deliver(ds_.text(texts_.column));
    accept();
}

void NameListDialog::add()
{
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
    if (!Messages::ask(texts_.deleteQuestion, Messages::Buttons::OkCancel, this))
        return;
    try {
        ds_.remove();
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
}

void NameListDialog::titleClicked(int section)
{
    if (!texts_.sortable || !ds_.isActive() || section != 0)
        return;
    const QString ascending = texts_.column + QStringLiteral(" ASC");
    ds_.setSort(ds_.sort() != ascending ? ascending : texts_.column + QStringLiteral(" DESC"));
    model_->setSortedColumn(section);
}

bool NameListDialog::eventFilter(QObject *watched, QEvent *event)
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

void NameListDialog::done(int result)
{
    // The list is made for one use; its rows are not needed once it is gone.
    ds_.close();
    QDialog::done(result);
}

NameEditDialog::NameEditDialog(Dataset &dataset, Mode mode, const QString &caption, Texts texts,
                               QWidget *parent)
    : EditDialog(dataset, mode, caption, parent), texts_(std::move(texts))
{
    Edit1 = addText(texts_.fieldCaption, QStringLiteral("Edit1"));
    bind(Edit1, texts_.column);
    loadCurrentRow();
}

bool NameEditDialog::validate()
{
    if (!Edit1->text().trimmed().isEmpty())
        return true;
    Messages::info(texts_.emptyMessage, this);
    Edit1->setFocus();
    return false;
}

bool NameEditDialog::isUnique()
{
    const QString &column = texts_.column;
    const QVariant found = DM1().ADOC1.scalar(
        Sql(QStringLiteral("select ") + column + QStringLiteral(" from ") + dataset().table()
                + QStringLiteral(" where ") + column + QStringLiteral("=?"),
            {Edit1->text().trimmed()}));
    if (!found.isValid())
        return true;
    Messages::warning(texts_.duplicateMessage, this);
    Edit1->setFocus();
    return false;
}
