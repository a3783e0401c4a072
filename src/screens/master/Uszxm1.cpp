/*
 * Sets up the income/expense items as a pick-list dialog over AQszxm1, keyed on column xm, putting
 * a chosen item name into the target field.
 */
#include "screens/master/Uszxm1.h"

#include "data/DataModule.h"
#include "screens/master/MasterDialogs.h"

Fszxm1::Fszxm1(QLineEdit *target, QWidget *parent)
    : PickListDialog(DM1().AQszxm1,
                     {QStringLiteral("收支项目设置"), QStringLiteral("没有项目可选择！"),
                      QStringLiteral("没有项目可删除！"), QStringLiteral("确定要删除此项目么？")},
                     QStringLiteral("xm"), target, parent)
{
    setObjectName(QStringLiteral("Fszxm1"));
    MasterDialogs::registerAll();
}

// The dialog lives on the stack for one modal run; the result is true only when it was accepted.
bool Fszxm1::pick(QLineEdit *target, QWidget *parent)
{
    Fszxm1 dialog(target, parent);
    return dialog.exec() == QDialog::Accepted;
}

