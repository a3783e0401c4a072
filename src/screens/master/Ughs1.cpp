/*
 * Supplier list screen over AQghs1. ListScreen supplies the grid and its commands; the overrides
 * open Ftjghs1 in add or modify mode, Fcxghs1 for queries and the Udr1 import for table "ghs".
 */
#include "screens/master/Ughs1.h"

#include "data/DataModule.h"
#include "widgets/Udr1.h"
#include "screens/master/Ucxghs1.h"
#include "screens/master/Utjghs1.h"

Fghs1::Fghs1(QWidget *parent) : ListScreen(DM1().AQghs1, QStringLiteral("厂商资料"), parent)
{
    setObjectName(QStringLiteral("Fghs1"));
    useTableColumns();
    setCountCaption(QStringLiteral("厂商数："));
    // 导入 is registered before the standard record commands that addRecordCommands adds.
    addCommand(Command::Extra, QStringLiteral("导入"), [this] { importRecords(); });
    addRecordCommands();
    setDeleteQuestion(QStringLiteral("确定要删除此厂商么？"));
    setReport(QStringLiteral("Fdyghs1"));
}

void Fghs1::addRecord()
{
    Ftjghs1 dialog(EditDialog::Mode::Add, this);
    dialog.exec();
}

void Fghs1::modifyRecord()
{
    Ftjghs1 dialog(EditDialog::Mode::Modify, this);
    dialog.exec();
}

void Fghs1::queryRecords()
{
    Fcxghs1 dialog(*this, this);
    dialog.exec();
}

void Fghs1::importRecords() { Udr1::showImport(*this, QStringLiteral("ghs")); }
