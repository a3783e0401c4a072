#include "screens/master/Utjghs1.h"

#include "data/DataModule.h"
#include "data/Messages.h"

#include <QLineEdit>

Ftjghs1::Ftjghs1(Mode mode, QWidget *parent)
    : EditDialog(DM1().AQghs1, mode,
                 mode == Mode::Add ? QStringLiteral("新增厂商资料") : QStringLiteral("修改厂商资料"),
                 parent)
{
    setObjectName(QStringLiteral("Ftjghs1"));
    addHint(QStringLiteral("带＊为必填项"));
    Edit1 = addText(QStringLiteral("名称"), QStringLiteral("Edit1"));
    markRequired(Edit1);
    Edit2 = addText(QStringLiteral("联系人"), QStringLiteral("Edit2"));
    Edit3 = addText(QStringLiteral("联系方式"), QStringLiteral("Edit3"));
    Edit4 = addText(QStringLiteral("联系地址"), QStringLiteral("Edit4"));
    Edit5 = addText(QStringLiteral("传真号码"), QStringLiteral("Edit5"));
    Edit6 = addDigits(QStringLiteral("邮政编码"), QStringLiteral("Edit6"), 6);
    Edit7 = addText(QStringLiteral("开户银行"), QStringLiteral("Edit7"));
    Edit8 = addText(QStringLiteral("银行帐号"), QStringLiteral("Edit8"));
    Edit9 = addText(QStringLiteral("备注说明"), QStringLiteral("Edit9"));
    bind(Edit1, QStringLiteral("mc"));
    bind(Edit2, QStringLiteral("lxr"));
    bind(Edit3, QStringLiteral("lxdh"));
    bind(Edit4, QStringLiteral("lxdz"));
    bind(Edit5, QStringLiteral("lxcz"));
    bind(Edit6, QStringLiteral("yb"));
    bind(Edit7, QStringLiteral("yhmc"));
    bind(Edit8, QStringLiteral("yhzh"));
    bind(Edit9, QStringLiteral("bz"));
    loadCurrentRow();
}

bool Ftjghs1::validate()
{
    if (Edit1->text().trimmed().isEmpty()) {
        Messages::info(QStringLiteral("名称不可为空！"), this);
        Edit1->setFocus();
        return false;
    }
    return true;
}

bool Ftjghs1::isUnique()
{
    const QVariant taken = DM1().ADOC1.scalar(
        Sql(QStringLiteral("select mc from ghs where mc=?"), {Edit1->text().trimmed()}));
    if (taken.isValid()) {
        Messages::warning(QStringLiteral("厂商不可重复！"), this);
        Edit1->setFocus();
        return false;
    }
    return true;
}
