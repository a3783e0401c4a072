#include "screens/master/Uzp2.h"

#include "data/DataModule.h"
#include "screens/master/Utjzp1.h"

namespace {

PickerSpec giftSpec()
{
    using F = GridColumn::Format;
    return {{
                {QStringLiteral("编码"), QStringLiteral("txm"), F::Text, 110},
                {QStringLiteral("赠品名称"), QStringLiteral("ppgg"), F::Text, 180},
                {QStringLiteral("单位"), QStringLiteral("dw"), F::Text, 60},
                {QStringLiteral("库存数量"), QStringLiteral("sl"), F::Plain, 90},
                {QStringLiteral("所需积分"), QStringLiteral("jfjs"), F::Plain, 90},
            },
            {QStringLiteral("按增品编码查询"), QStringLiteral("txm"), true},
            {QStringLiteral("按赠品名称查询"), QStringLiteral("ppgg"), true},
            QStringLiteral("没有增品可选择！")};
}

}  // namespace

Fzp2::Fzp2(PickTarget *opener, const QString &mark, QWidget *parent)
    : PickerDialog(QStringLiteral("选择赠品资料"), opener, mark, parent)
{
    setObjectName(QStringLiteral("Fzp2"));
    setPanel(new PickerPanel(DM1().AQzp1, giftSpec(), this));
    addMark(QStringLiteral("tjdui"), {{QStringLiteral("Edit4"), QStringLiteral("txm")},
                                      {QStringLiteral("Edit5"), QStringLiteral("ppgg")},
                                      {QStringLiteral("Edit6"), QStringLiteral("dw")},
                                      {QStringLiteral("Edit7"), QStringLiteral("jfjs")}});
    // The redemption's code field skipped its lookup while the picker filled it.
    resetSaoOnClose({QStringLiteral("tjdui")});
}

void Fzp2::openAddDialog()
{
    Ftjzp1 dialog(EditDialog::Mode::Add, this);
    dialog.exec();
}
