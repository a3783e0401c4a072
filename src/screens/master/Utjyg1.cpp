/*
 * Builds the employee dialog on AQyg1, with the caption chosen by mode. Only name and sex are
 * required. The name alone must be unique, so two employees can never share a name, whatever their
 * department. All fields exist before loadCurrentRow fills them from the current row.
 */
#include "screens/master/Utjyg1.h"

#include "data/DataModule.h"

#include <QComboBox>
#include <QLineEdit>

Ftjyg1::Ftjyg1(Mode mode, QWidget *parent)
    : EditDialog(DM1().AQyg1, mode,
                 mode == Mode::Add ? QStringLiteral("新增员工资料") : QStringLiteral("修改员工资料"),
                 parent)
{
    setObjectName(QStringLiteral("Ftjyg1"));
    Edit1 = field(Kind::Text, QStringLiteral("姓名"), QStringLiteral("Edit1"), QStringLiteral("xm"))
                .required(QStringLiteral("姓名不可为空！"))
                .edit();
    ComboBox1 = field(Kind::Choice, QStringLiteral("性别"), QStringLiteral("ComboBox1"),
                      QStringLiteral("xb"), {QStringLiteral("男"), QStringLiteral("女")})
                    .required(QStringLiteral("性别不可为空！"))
                    .keep()
                    .choice();
    Edit2 = field(Kind::Text, QStringLiteral("职务"), QStringLiteral("Edit2"), QStringLiteral("zw")).edit();
    Edit3 = field(Kind::Text, QStringLiteral("部门"), QStringLiteral("Edit3"), QStringLiteral("bm")).edit();
    Edit4 = field(Kind::Text, QStringLiteral("电话"), QStringLiteral("Edit4"), QStringLiteral("dh")).edit();
    Edit5 = field(Kind::Text, QStringLiteral("住址"), QStringLiteral("Edit5"), QStringLiteral("dz")).edit();
    // Money kind for the basic salary, so it is entered and stored as an amount.
    Edit6 = field(Kind::Money, QStringLiteral("基本工资"), QStringLiteral("Edit6"), QStringLiteral("jbgz")).edit();
    // Digits kind: the ID number is taken as a string of digits, not as a quantity.
    Edit7 = field(Kind::Digits, QStringLiteral("身份证号"), QStringLiteral("Edit7"), QStringLiteral("sfz")).edit();
    Edit8 = field(Kind::Text, QStringLiteral("备注说明"), QStringLiteral("Edit8"), QStringLiteral("bz")).edit();
    unique({Edit1}, QStringLiteral("员工不可重复！"), Edit1);
    loadCurrentRow();
}
