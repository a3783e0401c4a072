#include "screens/master/Uyg1.h"

#include "data/DataModule.h"
#include "screens/master/Utjyg1.h"

Fyg1::Fyg1(QWidget *parent) : ListScreen(DM1().AQyg1, QStringLiteral("员工资料"), parent)
{
    setObjectName(QStringLiteral("Fyg1"));
    setColumns({
        {QStringLiteral("姓名"), QStringLiteral("xm"), GridColumn::Format::Text, 72},
        {QStringLiteral("性别"), QStringLiteral("xb"), GridColumn::Format::Text, 40},
        {QStringLiteral("职务"), QStringLiteral("zw"), GridColumn::Format::Text, 72},
        {QStringLiteral("部门"), QStringLiteral("bm"), GridColumn::Format::Text, 72},
        {QStringLiteral("电话"), QStringLiteral("dh"), GridColumn::Format::Text, 100},
        {QStringLiteral("住址"), QStringLiteral("dz"), GridColumn::Format::Text, 140},
        {QStringLiteral("基本工资"), QStringLiteral("jbgz"), GridColumn::Format::Money2, 76},
        {QStringLiteral("身份证号"), QStringLiteral("sfz"), GridColumn::Format::Text, 150},
        {QStringLiteral("备注"), QStringLiteral("bz"), GridColumn::Format::Text, 110},
    });
    setCountCaption(QStringLiteral("员工数："));
    addCommand(Command::Add);
    addCommand(Command::Modify);
    addCommand(Command::Delete);
    addCommand(Command::Export);
    addCommand(Command::Close);
    setDeleteQuestion(QStringLiteral("确定要删除此员工么？"));
}

void Fyg1::addRecord()
{
    Ftjyg1 dialog(EditDialog::Mode::Add, this);
    dialog.exec();
}

void Fyg1::modifyRecord()
{
    Ftjyg1 dialog(EditDialog::Mode::Modify, this);
    dialog.exec();
}
