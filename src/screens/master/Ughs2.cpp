/*
 * Supplier picker dialog: a PickerPanel over AQghs1 that always searches mc and searches lxdz only
 * when filled. The addMark entries name, for each opener mark, which opener field receives the
 * chosen supplier's mc.
 */
#include "screens/master/Ughs2.h"

#include "data/DataModule.h"
#include "screens/master/MasterDialogs.h"
#include "widgets/ColumnSets.h"

namespace {

PickerSpec supplierSpec()
{
    return {ColumnSets::of(QStringLiteral("ghs")),
            {QStringLiteral("按厂商名称名称"), QStringLiteral("mc"), true},
            {QStringLiteral("按联系地址查询"), QStringLiteral("lxdz"), false},
            QStringLiteral("没有厂商可选择！")};
}

}  // namespace

Fghs2::Fghs2(PickTarget *opener, const QString &mark, QWidget *parent)
    : PickerDialog(QStringLiteral("选择厂商资料"), opener, mark, parent)
{
    setObjectName(QStringLiteral("Fghs2"));
    // Registers the master dialogs with TableDialogs before the panel is built; repeated calls do
    // nothing.
    MasterDialogs::registerAll();
    setPanel(new PickerPanel(DM1().AQghs1, supplierSpec(), this));
    const QString mc = QStringLiteral("mc");
    // For tjcg and tjyffx the name goes into the opener's Edit1; for xgkc3 it goes into the
    // opener's ghs field.
    addMark(QStringLiteral("tjcg"), {{QStringLiteral("Edit1"), mc}});
    addMark(QStringLiteral("tjyffx"), {{QStringLiteral("Edit1"), mc}});
    addMark(QStringLiteral("xgkc3"), {{QStringLiteral("ghs"), mc}});
}

