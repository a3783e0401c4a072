#include "screens/master/Urklx1.h"

#include "data/DataModule.h"
#include "screens/master/Utjrklx1.h"

Frklx1::Frklx1(QLineEdit *target, QWidget *parent)
    : PickListDialog(DM1().AQrklx1,
                     {QStringLiteral("异动原因设置"), QStringLiteral("没有异动原因可选择！"),
                      QStringLiteral("没有异动原因可删除！"),
                      QStringLiteral("确定要删除此异动原因么？")},
                     {{QStringLiteral("异动原因"), QStringLiteral("lx"), GridColumn::Format::Text,
                       220}},
                     QStringLiteral("lx"), target, parent)
{
    setObjectName(QStringLiteral("Frklx1"));
}

bool Frklx1::pick(QLineEdit *target, QWidget *parent)
{
    Frklx1 dialog(target, parent);
    return dialog.exec() == QDialog::Accepted;
}

void Frklx1::openAddDialog()
{
    Ftjrklx1 dialog(QStringLiteral("新增异动原因"), QStringLiteral("异动原因"), this);
    dialog.exec();
}
