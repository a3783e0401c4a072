#include "screens/master/Udj1.h"

#include "data/DataModule.h"
#include "widgets/GridModel.h"
#include "data/Messages.h"
#include "screens/master/Utjdj1.h"
#include "screens/master/Utjkh1.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString defaultLevel = QStringLiteral("无卡顾客");

QPushButton *button(const QString &caption, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

Fdj1::Fdj1(Ftjkh1 &member, QWidget *parent) : QDialog(parent), member_(member)
{
    setObjectName(QStringLiteral("Fdj1"));
    setWindowTitle(QStringLiteral("会员等级设置"));
    setModal(true);
    Dataset &ds = DM1().AQdj1;

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("会员等级设置"));
    model = new GridModel(ds,
                          {{QStringLiteral("等级"), QStringLiteral("dj"), GridColumn::Format::Text, 150},
                           {QStringLiteral("折扣"), QStringLiteral("zk"), GridColumn::Format::Plain, 80}},
                          this);
    DBGrid1->setModel(model);
    DBGrid1->setColumnWidth(0, 150);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->verticalHeader()->setFixedWidth(14);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    DBGrid1->installEventFilter(this);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &Fdj1::titleClicked);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { choose(); });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [&ds](const QModelIndex &current) {
                if (current.isValid())
                    ds.setCurrentRow(current.row());
            });

    PopupMenu1 = new QMenu(this);
    connect(PopupMenu1->addAction(QStringLiteral("修改")), &QAction::triggered, this,
            [this] { modifyLevel(); });
    connect(PopupMenu1->addAction(QStringLiteral("删除")), &QAction::triggered, this,
            [this] { deleteLevel(); });
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->exec(DBGrid1->viewport()->mapToGlobal(pos)); });

    BitBtn1 = button(QStringLiteral("选择"), QStringLiteral("BitBtn1"), this);
    BitBtn2 = button(QStringLiteral("新增"), QStringLiteral("BitBtn2"), this);
    BitBtn3 = button(QStringLiteral("删除"), QStringLiteral("BitBtn3"), this);
    BitBtn4 = button(QStringLiteral("关闭"), QStringLiteral("BitBtn4"), this);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { choose(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { addLevel(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { deleteLevel(); });
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(360, 320);
}

void Fdj1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    try {
        DM1().AQdj1.rebuild(Sql(QStringLiteral("SELECT * FROM dj")).add(QStringLiteral("order by id")));
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
    if (model->rowCount() > 0)
        DBGrid1->selectRow(0);
    DBGrid1->setFocus();
}

void Fdj1::done(int result)
{
    DM1().AQdj1.close();
    QDialog::done(result);
}

bool Fdj1::eventFilter(QObject *watched, QEvent *event)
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

bool Fdj1::hasRows(const QString &emptyMessage)
{
    if (DM1().AQdj1.isEmpty()) {
        Messages::warning(emptyMessage, this);
        return false;
    }
    return true;
}

bool Fdj1::isDefaultLevel() const
{
    return DM1().AQdj1.text(QStringLiteral("dj")) == defaultLevel;
}

void Fdj1::titleClicked(int section)
{
    Dataset &ds = DM1().AQdj1;
    if (!ds.isActive() || section < 0 || section >= model->columns().size())
        return;
    const QString field = model->columns().at(section).field;
    const QString ascending = field + QStringLiteral(" ASC");
    ds.setSort(ds.sort() != ascending ? ascending : field + QStringLiteral(" DESC"));
    model->setSortedColumn(section);
}

void Fdj1::choose()
{
    if (!hasRows(QStringLiteral("没有等级可选择！")))
        return;
    const Dataset &ds = DM1().AQdj1;
    member_.setLevel(ds.text(QStringLiteral("dj")), ds.dec(QStringLiteral("zk")).plain());
    accept();
}

void Fdj1::addLevel()
{
    Ftjdj1 dialog(EditDialog::Mode::Add, this);
    dialog.exec();
}

void Fdj1::modifyLevel()
{
    if (!hasRows(QStringLiteral("没有等级可修改！")))
        return;
    if (isDefaultLevel()) {
        Messages::warning(QStringLiteral("不可修改默认等级！"), this);
        return;
    }
    Ftjdj1 dialog(EditDialog::Mode::Modify, this);
    dialog.exec();
}

void Fdj1::deleteLevel()
{
    if (!hasRows(QStringLiteral("没有等级可删除！")))
        return;
    if (isDefaultLevel()) {
        Messages::warning(QStringLiteral("不可删除默认等级！"), this);
        return;
    }
    if (!Messages::ask(QStringLiteral("确定要删除此等级么？"), Messages::Buttons::OkCancel, this))
        return;
    try {
        DM1().AQdj1.remove();
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
}
