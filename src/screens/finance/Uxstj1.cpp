/*
 * Binds the shared statistics screen to the sales source and the Fcxxstj1 dialog. Cost visibility
 * follows the rule of the consumption-detail screen.
 */
#include "screens/finance/Uxstj1.h"

#include "data/DataModule.h"
#include "screens/consumption/Uxsfx1.h"

Fxstj1::Fxstj1(QWidget *parent)
    : StatisticsScreen(DM1().AQxstj1,
                       {Statistics::Source::Sales, QStringLiteral("销售统计表"),
                        QStringLiteral("会员卡号"), QStringLiteral("Fdyxstj1"),
                        QStringLiteral("Fxsfx1"), QStringLiteral("会员消费明细表不可用！")},
                       parent)
{
    setObjectName(QStringLiteral("Fxstj1"));
    // This call is made here rather than in the base constructor, because only now does the
    // virtual showsCost reach this override.
    applyCostVisibility();
}

bool Fxstj1::showsCost() const { return Fxsfx1::showsCost(); }

void Fxstj1::openDialog()
{
    Fcxxstj1 dialog(*this, this);
    dialog.exec();
}
