/*
 * Lists the operators of yhsz in a grid bound to the shared dataset AQyhsz1. The buttons open
 * Ftjyh1 in Add or Modify mode, open the permission dialog, or delete through Operators::remove.
 * Ftjyh1 in Modify mode writes to the row that is current in the grid, because both use the same
 * dataset. reload rebuilds the full table at construction and after adding, deleting and editing
 * permissions.
 */
#include "screens/admin/Uyhsz1.h"

#include "data/DataModule.h"
#include "data/Messages.h"
#include "logic/admin/operators.h"
#include "screens/admin/Uquanxian1.h"
#include "screens/admin/Utjyh1.h"
#include "widgets/ColumnSets.h"
#include "widgets/DataGrid.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The caption doubles as the accessible name, and auto-default is off, so Enter never presses one
// of these buttons.
QPushButton *button(QWidget *parent, const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(caption);
    b->setAutoDefault(false);
    return b;
}
}  // namespace

Fyhsz1::Fyhsz1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fyhsz1"));
    setWindowTitle(QStringLiteral("操作员设置"));
    setModal(true);
    DBGrid1 = new DataGrid(DM1().AQyhsz1, ColumnSets::of(QStringLiteral("yhsz")), this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setAccessibleName(QStringLiteral("操作员"));
    BitBtn1 = button(this, QStringLiteral("新增"), "BitBtn1");
    BitBtn2 = button(this, QStringLiteral("修改"), "BitBtn2");
    BitBtn3 = button(this, QStringLiteral("删除"), "BitBtn3");
    BitBtn4 = button(this, QStringLiteral("权限"), "BitBtn4");
    BitBtn5 = button(this, QStringLiteral("关闭"), "BitBtn5");
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3, BitBtn4, BitBtn5})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(420, 360);

    connect(BitBtn1, &QPushButton::clicked, this, &Fyhsz1::addOperator);
    connect(BitBtn2, &QPushButton::clicked, this, &Fyhsz1::modifyOperator);
    connect(BitBtn3, &QPushButton::clicked, this, &Fyhsz1::deleteOperator);
    connect(BitBtn4, &QPushButton::clicked, this, &Fyhsz1::openPermissions);
    connect(BitBtn5, &QPushButton::clicked, this, &QDialog::reject);
    // Activating a grid row opens the same modify dialog as the 修改 button.
    connect(DBGrid1, &DataGrid::activated, this, &Fyhsz1::modifyOperator);
    reload();
}

void Fyhsz1::reload()
{
    try {
        DM1().AQyhsz1.rebuild(Sql(QStringLiteral("SELECT * FROM yhsz")));
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
}

void Fyhsz1::addOperator()
{
    Ftjyh1 dialog(Ftjyh1::Mode::Add, this);
    dialog.exec();
    // Reloaded after the dialog closes, so the grid shows the whole table again with the new rows.
    reload();
}

void Fyhsz1::modifyOperator()
{
    Dataset &ds = DM1().AQyhsz1;
    if (!ds.isActive() || ds.isEmpty()) {
        Messages::warning(QStringLiteral("没有操作员可修改！"), this);
        return;
    }
    Ftjyh1 dialog(Ftjyh1::Mode::Modify, this);
    // The name is filled in ahead of time; the dialog takes the old password from this same
    // current row.
    dialog.Edit1->setText(ds.text(QStringLiteral("yhmc")));
    dialog.exec();
}

void Fyhsz1::deleteOperator()
{
    Dataset &ds = DM1().AQyhsz1;
    if (!ds.isActive() || ds.isEmpty()) {
        Messages::warning(QStringLiteral("没有操作员可删除！"), this);
        return;
    }
    const QString name = ds.text(QStringLiteral("yhmc"));
    // The administrator account is recognised by name alone and can never be removed here.
    if (name == Operators::Administrator) {
        Messages::warning(QStringLiteral("不可删除“系统管理员”！"), this);
        return;
    }
    if (!Messages::ask(QStringLiteral("确实要删除此操作员吗？"), Messages::Buttons::OkCancel, this))
        return;
    // The row index is taken before removal so the selection lands nearby afterwards. For example,
    // deleting index 4 of five rows leaves four, and qMin(4, 3) selects the new last row, index 3.
    const int row = ds.currentRow();
    try {
        Operators::remove(DM1().ADOC1, name);
    } catch (const DbError &e) {
        // A failed removal is shown, and the list is still reloaded and repositioned.
        Messages::error(e.message(), this);
    }
    reload();
    if (!ds.isEmpty())
        ds.setCurrentRow(qMin(row, ds.recordCount() - 1));
}

void Fyhsz1::openPermissions()
{
    Fquanxian1 dialog(this);
    dialog.exec();
    // Reloaded after the permission dialog closes.
    reload();
}
