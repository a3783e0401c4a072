/*
 * Sets up the employee list over AQyg1 with table columns, a count caption and five commands. Add
 * and modify each open a modal Ftjyg1 in the matching mode.
 */
#include "screens/master/Uyg1.h"

#include "data/DataModule.h"
#include "screens/master/Utjyg1.h"

Fyg1::Fyg1(QWidget *parent) : ListScreen(DM1().AQyg1, QStringLiteral("员工资料"), parent)
{
    setObjectName(QStringLiteral("Fyg1"));
    useTableColumns();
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
    // Modify mode reads AQyg1's current row, which is the row selected in this list.
    Ftjyg1 dialog(EditDialog::Mode::Modify, this);
    dialog.exec();
}
