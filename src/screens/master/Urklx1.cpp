/*
 * Sets up the stock-change reasons as a pick-list dialog over AQrklx1, keyed on column lx, writing
 * a chosen reason into the target field.
 */
#include "screens/master/Urklx1.h"

#include "data/DataModule.h"
#include "screens/master/MasterDialogs.h"

Frklx1::Frklx1(QLineEdit *target, QWidget *parent)
    : PickListDialog(DM1().AQrklx1,
                     {QStringLiteral("异动原因设置"), QStringLiteral("没有异动原因可选择！"),
                      QStringLiteral("没有异动原因可删除！"),
                      QStringLiteral("确定要删除此异动原因么？")},
                     QStringLiteral("lx"), target, parent)
{
    setObjectName(QStringLiteral("Frklx1"));
    MasterDialogs::registerAll();
}

// The dialog lives on the stack for one modal run; the result is true only when it was accepted.
bool Frklx1::pick(QLineEdit *target, QWidget *parent)
{
    Frklx1 dialog(target, parent);
    return dialog.exec() == QDialog::Accepted;
}

