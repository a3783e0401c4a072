/*
 * Connects the stock change list to its dialogs: Ftjrk1 adds or modifies a line, and Fcxrk1 runs
 * the query against this list.
 */
#include "screens/stock/Urkfx1.h"

#include "screens/stock/Ucxrk1.h"
#include "screens/stock/Utjrk1.h"

Frkfx1::Frkfx1(QWidget *parent)
    : StockLineList(StockDocuments::Kind::Change, QStringLiteral("库存异动"),
                    QStringLiteral("数量＜0：减少库存"), QStringLiteral("库存异动明细"), parent)
{
    setObjectName(QStringLiteral("Frkfx1"));
}

void Frkfx1::openDialog(bool adding)
{
    Ftjrk1 dialog(adding ? EditDialog::Mode::Add : EditDialog::Mode::Modify, this);
    // The lambda runs on every saved signal while exec is still blocking, so the sums are updated
    // after each save, not only once the dialog closes.
    connect(&dialog, &StockLineDialog::saved, this, [this] { recomputeSums(); });
    dialog.exec();
}

void Frkfx1::queryRecords()
{
    Fcxrk1 dialog(*this, this);
    dialog.exec();
}
