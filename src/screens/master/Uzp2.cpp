/*
 * Sets up the gift picker over AQzp1, showing five of the gift columns. Only the "tjdui" opener is
 * mapped.
 */
#include "screens/master/Uzp2.h"

#include "data/DataModule.h"
#include "screens/master/MasterDialogs.h"
#include "widgets/ColumnSets.h"

namespace {

PickerSpec giftSpec()
{
    // The picker leaves out the gift list's price and value.
    return {ColumnSets::pick(QStringLiteral("zp"), {QStringLiteral("txm"), QStringLiteral("ppgg"),
                                                    QStringLiteral("dw"), QStringLiteral("sl"),
                                                    QStringLiteral("jfjs")}),
            {QStringLiteral("按增品编码查询"), QStringLiteral("txm"), true},
            {QStringLiteral("按赠品名称查询"), QStringLiteral("ppgg"), true},
            QStringLiteral("没有增品可选择！")};
}

}  // namespace

Fzp2::Fzp2(PickTarget *opener, const QString &mark, QWidget *parent)
    : PickerDialog(QStringLiteral("选择赠品资料"), opener, mark, parent)
{
    setObjectName(QStringLiteral("Fzp2"));
    MasterDialogs::registerAll();
    setPanel(new PickerPanel(DM1().AQzp1, giftSpec(), this));
    // For "tjdui", the chosen gift's txm, ppgg, dw and jfjs go into its Edit4, Edit5, Edit6 and
    // Edit7, in that order.
    addMark(QStringLiteral("tjdui"), {{QStringLiteral("Edit4"), QStringLiteral("txm")},
                                      {QStringLiteral("Edit5"), QStringLiteral("ppgg")},
                                      {QStringLiteral("Edit6"), QStringLiteral("dw")},
                                      {QStringLiteral("Edit7"), QStringLiteral("jfjs")}});
    // The redemption's code field skipped its lookup while the picker filled it.
    resetSaoOnClose({QStringLiteral("tjdui")});
}

