/*
 * Sets up the shared stock line dialog for stock changes, with the change reason as the party, the
 * "kcjg" field name and a final flag of false where purchases pass true. Reasons are picked
 * through Frklx1.
 */
#include "screens/stock/Utjrk1.h"

#include "screens/master/Urklx1.h"

#include <QLineEdit>

Ftjrk1::Ftjrk1(Mode mode, QWidget *parent)
    : StockLineDialog(StockDocuments::Kind::Change, mode,
                      {QStringLiteral("新增库存异动"), QStringLiteral("修改库存异动"),
                       QStringLiteral("异动原因"), QStringLiteral("lx"), QStringLiteral("选择原因"),
                       QStringLiteral("异动原因不可为空！"), QStringLiteral("异动单价"),
                       QStringLiteral("异动数量"), QStringLiteral("异动金额"),
                       QStringLiteral("数量＜0：减少库存"), QStringLiteral("tjrk"),
                       QStringLiteral("kcjg"), false},
                      parent)
{
    setObjectName(QStringLiteral("Ftjrk1"));
}

// Unlike the purchase dialog, which opens a picker window, this calls the static Frklx1::pick,
// which is handed Edit1 and this dialog.
void Ftjrk1::pickParty() { Frklx1::pick(Edit1, this); }
