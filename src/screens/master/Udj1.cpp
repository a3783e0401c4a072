/*
 * Modal level dialog over the shared AQdj1 dataset, opened for one Ftjkh1 member dialog. Grid
 * activation and 选择 both call choose, which hands the current level's name and discount to that
 * member dialog and accepts. The dataset is filled on the first show and closed in done, so each
 * new dialog rereads the table. Modify and delete first check that rows exist and refuse the
 * built-in level 无卡顾客; add needs no row and opens Ftjdj1 directly.
 */
#include "screens/master/Udj1.h"

#include "data/DataModule.h"
#include "widgets/ColumnSets.h"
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

// Name of the built-in level compared in isDefaultLevel; a row whose dj equals it cannot be
// modified or deleted here.
const QString defaultLevel = QStringLiteral("无卡顾客");

QPushButton *button(const QString &caption, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    // With autoDefault off, no button becomes the dialog's default, so Enter in the grid reaches
    // its Activate action.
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

    DBGrid1 = new DataGrid(ds, ColumnSets::of(QStringLiteral("dj")), this);
    DBGrid1->setAccessibleName(QStringLiteral("会员等级设置"));
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Enter on a row emits activated, which chooses that level just as 选择 does.
    DBGrid1->setEnterAction(DataGrid::Enter::Activate);
    model = DBGrid1->gridModel();
    connect(DBGrid1, &DataGrid::activated, this, [this] { choose(); });

    PopupMenu1 = DBGrid1->popupMenu();
    connect(PopupMenu1->addAction(QStringLiteral("修改")), &QAction::triggered, this,
            [this] { modifyLevel(); });
    connect(PopupMenu1->addAction(QStringLiteral("删除")), &QAction::triggered, this,
            [this] { deleteLevel(); });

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
    // showEvent runs on every show; the flag limits the query to the first one.
    if (shown_)
        return;
    shown_ = true;
    try {
        // Levels are listed by id; on a DbError the message is shown and the grid keeps whatever
        // the dataset held.
        DM1().AQdj1.rebuild(Sql(QStringLiteral("SELECT * FROM dj")).add(QStringLiteral("order by id")));
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
    // Making the first row current lets Enter or 选择 work without a click.
    if (model->rowCount() > 0)
        DBGrid1->selectRow(0);
    DBGrid1->setFocus();
}

void Fdj1::done(int result)
{
    // done covers accept, reject and closing the window, so the shared dataset is closed however
    // the dialog ends.
    DM1().AQdj1.close();
    QDialog::done(result);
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

void Fdj1::choose()
{
    if (!hasRows(QStringLiteral("没有等级可选择！")))
        return;
    const Dataset &ds = DM1().AQdj1;
    // The member dialog gets the level name and the discount as plain decimal text before this
    // dialog accepts.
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
    // The rows check comes first, so the default-level test always reads a current row.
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
    // The default level is refused before deleteCurrent asks its confirmation question, so 无卡顾客 is
    // turned away without a prompt.
    DBGrid1->deleteCurrent(QStringLiteral("确定要删除此等级么？"));
}
