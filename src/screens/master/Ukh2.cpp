#include "screens/master/Ukh2.h"

#include "data/DataModule.h"
#include "screens/master/Utjkh1.h"

namespace {

PickerSpec memberSpec()
{
    using F = GridColumn::Format;
    return {{
                {QStringLiteral("会员卡号"), QStringLiteral("bm"), F::Text, 90},
                {QStringLiteral("会员姓名"), QStringLiteral("mc"), F::Text, 80},
                {QStringLiteral("性别"), QStringLiteral("xb"), F::Text, 40},
                {QStringLiteral("会员等级"), QStringLiteral("dj"), F::Text, 80},
                {QStringLiteral("会员折扣"), QStringLiteral("zk"), F::Plain, 64},
                {QStringLiteral("卡内余额"), QStringLiteral("ye"), F::Money2, 80},
                {QStringLiteral("总消费"), QStringLiteral("zxf"), F::Money2, 80},
                {QStringLiteral("总积分"), QStringLiteral("zjf"), F::Money2, 70},
                {QStringLiteral("出生日期"), QStringLiteral("csrq"), F::Text, 76},
                {QStringLiteral("联系方式"), QStringLiteral("lxdh"), F::Text, 100},
                {QStringLiteral("联系地址"), QStringLiteral("lxdz"), F::Text, 150},
                {QStringLiteral("备注"), QStringLiteral("bz"), F::Text, 100},
                {QStringLiteral("开卡日期"), QStringLiteral("kkrq"), F::Text, 84},
                {QStringLiteral("可用标记"), QStringLiteral("ztbj"), F::Text, 64},
            },
            {QStringLiteral("按会员卡号查询"), QStringLiteral("bm"), true},
            {QStringLiteral("按会员姓名查询"), QStringLiteral("mc"), true},
            QStringLiteral("没有会员可选择！")};
}

}  // namespace

Fkh2::Fkh2(PickTarget *opener, const QString &mark, QWidget *parent)
    : PickerDialog(QStringLiteral("选择会员资料"), opener, mark, parent)
{
    setObjectName(QStringLiteral("Fkh2"));
    auto *body = new PickerPanel(DM1().AQkh1, memberSpec(), this);
    body->setRedText(
        [](const Dataset &ds, int row) {
            return ds.cellText(row, ds.fieldIndex(QStringLiteral("ztbj")))
                   == QStringLiteral("不可用");
        },
        QStringLiteral("不可用会员"));
    setPanel(body);
    const QString bm = QStringLiteral("bm");
    addMark(QStringLiteral("tjxs"), {{QStringLiteral("hybm"), bm}});
    addMark(QStringLiteral("tjcz"), {{QStringLiteral("hybm"), bm}});
    addMark(QStringLiteral("tjdui"), {{QStringLiteral("Edit1"), bm}});
    addMark(QStringLiteral("tjysfx"), {{QStringLiteral("Edit1"), bm}});
}

void Fkh2::openAddDialog()
{
    Ftjkh1 dialog(EditDialog::Mode::Add, QStringLiteral("新增会员资料"), this);
    // A member added while picking gets no level by default: the counter chooses one.
    dialog.setLevel({}, QStringLiteral("1"));
    dialog.exec();
}
