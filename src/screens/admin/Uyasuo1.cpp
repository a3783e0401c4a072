/*
 * Asks for confirmation, then compacts the database through DatabaseMaintenance::compact on the
 * data module and reports the outcome. Turning down the question closes the dialog as rejected.
 * Once compaction has run, the dialog closes as accepted, whether it succeeded or failed.
 */
#include "screens/admin/Uyasuo1.h"

#include "data/DataModule.h"
#include "data/Messages.h"
#include "logic/admin/database_maintenance.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Fyasuo1::Fyasuo1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fyasuo1"));
    setWindowTitle(QStringLiteral("压缩数据（请先关闭其他窗口）"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("1、压缩数据能有效减少数据文件大小，提高软件运行速度"), this));
    layout->addWidget(new QLabel(QStringLiteral("2、软件使用一段时间后，数据会越来越多，文件越来越大"), this));
    BitBtn1 = new QPushButton(QStringLiteral("压缩"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAccessibleName(QStringLiteral("压缩"));
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAccessibleName(QStringLiteral("取消"));
    BitBtn2->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setContentsMargins(20, 16, 20, 12);
    connect(BitBtn1, &QPushButton::clicked, this, &Fyasuo1::doCompact);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void Fyasuo1::doCompact()
{
    // Declining closes the whole dialog rather than going back to it.
    if (!Messages::ask(QStringLiteral("确定要压缩当前数据库吗？"), Messages::Buttons::OkCancel, this)) {
        reject();
        return;
    }
    // The wait cursor covers only the compaction and is restored before any message box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const DatabaseMaintenance::Outcome done = DatabaseMaintenance::compact(DM1());
    QApplication::restoreOverrideCursor();
    if (done.ok)
        Messages::info(QStringLiteral("数据库压缩成功！"), this);
    else
        Messages::info(QStringLiteral("数据库压缩失败！\n") + done.reason, this);
    // Accepted even after a failure, so the caller's exec result only says that compaction was
    // confirmed.
    accept();
}
