#include "screens/master/Utjyg1.h"

#include "data/DataModule.h"
#include "data/Messages.h"

#include <QComboBox>
#include <QLineEdit>

Ftjyg1::Ftjyg1(Mode mode, QWidget *parent)
    : EditDialog(DM1().AQyg1, mode,
                 mode == Mode::Add ? QStringLiteral("新增员工资料") : QStringLiteral("修改员工资料"),
                 parent)
{
    setObjectName(QStringLiteral("Ftjyg1"));
    Edit1 = addText(QStringLiteral("姓名"), QStringLiteral("Edit1"));
    ComboBox1 = addChoice(QStringLiteral("性别"), QStringLiteral("ComboBox1"),
                          {QStringLiteral("男"), QStringLiteral("女")});
    Edit2 = addText(QStringLiteral("职务"), QStringLiteral("Edit2"));
    Edit3 = addText(QStringLiteral("部门"), QStringLiteral("Edit3"));
    Edit4 = addText(QStringLiteral("电话"), QStringLiteral("Edit4"));
    Edit5 = addText(QStringLiteral("住址"), QStringLiteral("Edit5"));
    Edit6 = addNumber(QStringLiteral("基本工资"), QStringLiteral("Edit6"));
    Edit7 = addDigits(QStringLiteral("身份证号"), QStringLiteral("Edit7"));
    Edit8 = addText(QStringLiteral("备注说明"), QStringLiteral("Edit8"));
    bind(Edit1, QStringLiteral("xm"));
    bind(ComboBox1, QStringLiteral("xb"), true);  // kept for the next entry
    bind(Edit2, QStringLiteral("zw"));
    bind(Edit3, QStringLiteral("bm"));
    bind(Edit4, QStringLiteral("dh"));
    bind(Edit5, QStringLiteral("dz"));
    bind(Edit6, QStringLiteral("jbgz"));
    bind(Edit7, QStringLiteral("sfz"));
    bind(Edit8, QStringLiteral("bz"));
    loadCurrentRow();
}

bool Ftjyg1::validate()
{
    if (Edit1->text().trimmed().isEmpty()) {
        Messages::info(QStringLiteral("姓名不可为空！"), this);
        Edit1->setFocus();
        return false;
    }
    if (ComboBox1->currentText().trimmed().isEmpty()) {
        Messages::info(QStringLiteral("性别不可为空！"), this);
        ComboBox1->setFocus();
        return false;
    }
    return true;
}

bool Ftjyg1::isUnique()
{
    const QVariant taken = DM1().ADOC1.scalar(
        Sql(QStringLiteral("select xm from yg where xm=?"), {Edit1->text().trimmed()}));
    if (taken.isValid()) {
        Messages::warning(QStringLiteral("员工不可重复！"), this);
        Edit1->setFocus();
        return false;
    }
    return true;
}
