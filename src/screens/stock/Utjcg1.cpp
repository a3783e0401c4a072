/*
 * Sets up the shared stock line dialog for purchase lines by passing the purchase captions, the
 * supplier party, the "tjcg" key and the "jj" field name. Suppliers are picked through Fghs2.
 */
#include "screens/stock/Utjcg1.h"

#include "screens/master/Ughs2.h"

Ftjcg1::Ftjcg1(Mode mode, QWidget *parent)
    : StockLineDialog(StockDocuments::Kind::Purchase, mode,
                      {QStringLiteral("新增采购入库"), QStringLiteral("修改采购入库"),
                       QStringLiteral("厂商"), QStringLiteral("ghs"), QStringLiteral("选择厂商"),
                       QStringLiteral("厂商不可为空！"), QStringLiteral("采购单价"),
                       QStringLiteral("采购数量"), QStringLiteral("采购金额"),
                       QStringLiteral("数量＜0：采购退货"), QStringLiteral("tjcg"),
                       QStringLiteral("jj"), true},
                      parent)
{
    setObjectName(QStringLiteral("Ftjcg1"));
}

void Ftjcg1::pickParty()
{
    // Fghs2 gets this dialog as its target and the same "tjcg" key that was given to the base
    // dialog. exec blocks until the picker closes.
    Fghs2 picker(this, QStringLiteral("tjcg"), this);
    picker.exec();
}
