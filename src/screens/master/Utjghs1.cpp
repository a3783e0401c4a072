/*
 * Builds the supplier edit dialog over AQghs1: a required, unique name in Edit1 and eight optional
 * contact, bank and remark fields, each bound to its column. The caption follows the mode, and the
 * fields are filled from the current row once all of them exist.
 */
#include "screens/master/Utjghs1.h"

#include "data/DataModule.h"

#include <QLineEdit>

Ftjghs1::Ftjghs1(Mode mode, QWidget *parent)
    : EditDialog(DM1().AQghs1, mode,
                 mode == Mode::Add ? QStringLiteral("新增厂商资料") : QStringLiteral("修改厂商资料"),
                 parent)
{
    setObjectName(QStringLiteral("Ftjghs1"));
    addHint(QStringLiteral("带＊为必填项"));
    Edit1 = field(Kind::Text, QStringLiteral("名称"), QStringLiteral("Edit1"), QStringLiteral("mc"))
                .required(QStringLiteral("名称不可为空！"))
                .edit();
    markRequired(Edit1);
    Edit2 = field(Kind::Text, QStringLiteral("联系人"), QStringLiteral("Edit2"), QStringLiteral("lxr")).edit();
    Edit3 = field(Kind::Text, QStringLiteral("联系方式"), QStringLiteral("Edit3"), QStringLiteral("lxdh")).edit();
    Edit4 = field(Kind::Text, QStringLiteral("联系地址"), QStringLiteral("Edit4"), QStringLiteral("lxdz")).edit();
    Edit5 = field(Kind::Text, QStringLiteral("传真号码"), QStringLiteral("Edit5"), QStringLiteral("lxcz")).edit();
    // This is a Digits field capped at six characters.
    Edit6 = field(Kind::Digits, QStringLiteral("邮政编码"), QStringLiteral("Edit6"), QStringLiteral("yb"))
                .maxLength(6)
                .edit();
    Edit7 = field(Kind::Text, QStringLiteral("开户银行"), QStringLiteral("Edit7"), QStringLiteral("yhmc")).edit();
    Edit8 = field(Kind::Text, QStringLiteral("银行帐号"), QStringLiteral("Edit8"), QStringLiteral("yhzh")).edit();
    Edit9 = field(Kind::Text, QStringLiteral("备注说明"), QStringLiteral("Edit9"), QStringLiteral("bz")).edit();
    // The name is the only uniqueness key, and a duplicate puts focus back on Edit1.
    unique({Edit1}, QStringLiteral("厂商不可重复！"), Edit1);
    // This comes last so that every field exists when its column is read in.
    loadCurrentRow();
}
