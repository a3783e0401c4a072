/*
 * Binds the shared statistics screen to the purchase source, its dataset, report and detail list,
 * and runs the purchase dialog Fcxcgtj1 modally when asked.
 */
#include "screens/finance/Ucgtj1.h"

#include "data/DataModule.h"

Fcgtj1::Fcgtj1(QWidget *parent)
    : StatisticsScreen(DM1().AQcgtj1,
                       {Statistics::Source::Purchases, QStringLiteral("采购统计表"),
                        QStringLiteral("厂商"), QStringLiteral("Fdycgtj1"),
                        QStringLiteral("Fcgfx1"), QStringLiteral("采购明细窗口不可用！")},
                       parent)
{
    setObjectName(QStringLiteral("Fcgtj1"));
}

void Fcgtj1::openDialog()
{
    Fcxcgtj1 dialog(*this, this);
    dialog.exec();
}
