/*
 * Each query takes the main window instance and reads its state: the operator name, whether two
 * status labels carry given texts, and whether the purchase action is enabled. Without a main
 * window the name is empty and every right is false.
 */
#include "screens/stock/StockOperator.h"

#include "screens/shell/Umain1.h"

#include <QAction>
#include <QLabel>

namespace StockOperator {

QString name()
{
    const Fmain1 *main = Fmain1::instance();
    return main ? main->operatorName() : QString();
}

bool seesPrices()
{
    const Fmain1 *main = Fmain1::instance();
    return main && main->STkcjg->text() == QStringLiteral("显示价格");
}

bool mayZero()
{
    const Fmain1 *main = Fmain1::instance();
    return main && main->STkcsc->text() == QStringLiteral("归零");
}

bool mayPurchase()
{
    // The purchase menu item is enabled exactly for operators with "采购管理".
    const Fmain1 *main = Fmain1::instance();
    const QAction *purchase = main ? main->action(QStringLiteral("actPurchase")) : nullptr;
    return purchase && purchase->isEnabled();
}

}  // namespace StockOperator
