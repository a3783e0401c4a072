#include "screens/master/Ughs2.h"

#include "data/DataModule.h"
#include "screens/master/Utjghs1.h"

namespace {

PickerSpec supplierSpec()
{
    using F = GridColumn::Format;
    return {{
                {QStringLiteral("名称"), QStringLiteral("mc"), F::Text, 150},
                {QStringLiteral("联系人"), QStringLiteral("lxr"), F::Text, 70},
                {QStringLiteral("联系方式"), QStringLiteral("lxdh"), F::Text, 110},
                {QStringLiteral("传真号码"), QStringLiteral("lxcz"), F::Text, 100},
                {QStringLiteral("联系地址"), QStringLiteral("lxdz"), F::Text, 170},
                {QStringLiteral("邮政编码"), QStringLiteral("yb"), F::Text, 70},
                {QStringLiteral("开户银行"), QStringLiteral("yhmc"), F::Text, 110},
                {QStringLiteral("银行帐号"), QStringLiteral("yhzh"), F::Text, 150},
                {QStringLiteral("备注"), QStringLiteral("bz"), F::Text, 120},
            },
            {QStringLiteral("按厂商名称名称"), QStringLiteral("mc"), true},
            {QStringLiteral("按联系地址查询"), QStringLiteral("lxdz"), false},
            QStringLiteral("没有厂商可选择！")};
}

}  // namespace

Fghs2::Fghs2(PickTarget *opener, const QString &mark, QWidget *parent)
    : PickerDialog(QStringLiteral("选择厂商资料"), opener, mark, parent)
{
    setObjectName(QStringLiteral("Fghs2"));
    setPanel(new PickerPanel(DM1().AQghs1, supplierSpec(), this));
    const QString mc = QStringLiteral("mc");
    addMark(QStringLiteral("tjcg"), {{QStringLiteral("Edit1"), mc}});
    addMark(QStringLiteral("tjyffx"), {{QStringLiteral("Edit1"), mc}});
    addMark(QStringLiteral("xgkc3"), {{QStringLiteral("ghs"), mc}});
}

void Fghs2::openAddDialog()
{
    Ftjghs1 dialog(EditDialog::Mode::Add, this);
    dialog.exec();
}
