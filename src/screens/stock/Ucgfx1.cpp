/*
 * Sets the purchase kind, captions and note for the shared line list, and opens the purchase line
 * dialog and the purchase query as modal dialogs. Every save in the line dialog recomputes the
 * list's sums.
 */
#include "screens/stock/Ucgfx1.h"

#include "screens/stock/Ucxcg1.h"
#include "screens/stock/Utjcg1.h"

Fcgfx1::Fcgfx1(QWidget *parent)
    : StockLineList(StockDocuments::Kind::Purchase, QStringLiteral("采购入库"),
                    QStringLiteral("数量＜0：采购退货"), QStringLiteral("采购入库明细"), parent)
{
    setObjectName(QStringLiteral("Fcgfx1"));
}

void Fcgfx1::openDialog(bool adding)
{
    Ftjcg1 dialog(adding ? EditDialog::Mode::Add : EditDialog::Mode::Modify, this);
    connect(&dialog, &StockLineDialog::saved, this, [this] { recomputeSums(); });
    dialog.exec();
}

void Fcgfx1::queryRecords()
{
    Fcxcg1 dialog(*this, this);
    dialog.exec();
}
