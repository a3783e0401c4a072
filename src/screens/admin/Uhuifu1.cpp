/*
 * Builds a modal dialog that restores the database from a backup file the operator types or
 * browses to. Browsing uses a replaceable chooser, or else the open-file dialog in the backup
 * folder. Restoring asks for confirmation, runs under a wait cursor and shows the reason on
 * failure. A failed restore keeps the dialog open for another try, and only success closes it.
 */
#include "screens/admin/Uhuifu1.h"

#include "data/DataModule.h"
#include "data/Messages.h"
#include "data/Paths.h"
#include "logic/admin/database_maintenance.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
Fhuifu1::FileChooser &chooser()
{
    // Starts empty and is shared by every Fhuifu1. While it stays empty, browse() opens
    // QFileDialog.
    static Fhuifu1::FileChooser c;
    return c;
}
}  // namespace

void Fhuifu1::setFileChooser(FileChooser c) { chooser() = std::move(c); }

Fhuifu1::Fhuifu1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fhuifu1"));
    setWindowTitle(QStringLiteral("数据恢复（请先关闭其他窗口）"));
    setModal(true);
    auto *label = new QLabel(QStringLiteral("打开数据备份文件"), this);
    // The path starts empty; no default file is suggested.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("打开数据备份文件"));
    Edit1->setMinimumWidth(420);
    label->setBuddy(Edit1);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("…"));
    SpeedButton1->setToolTip(QStringLiteral("浏览"));
    SpeedButton1->setAccessibleName(QStringLiteral("浏览"));
    BitBtn1 = new QPushButton(QStringLiteral("恢复"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAccessibleName(QStringLiteral("恢复"));
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAccessibleName(QStringLiteral("取消"));
    BitBtn2->setAutoDefault(false);

    auto *file = new QHBoxLayout;
    file->addWidget(Edit1, 1);
    file->addWidget(SpeedButton1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(file);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setContentsMargins(18, 14, 18, 12);

    connect(SpeedButton1, &QToolButton::clicked, this, &Fhuifu1::browse);
    connect(BitBtn1, &QPushButton::clicked, this, &Fhuifu1::doRestore);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Enter on a blank path browses. Otherwise it restores, with the same confirmation as the 恢复
    // button.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] {
        if (Edit1->text().trimmed().isEmpty())
            browse();
        else
            doRestore();
    });
}

void Fhuifu1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Edit1->setFocus();
}

void Fhuifu1::browse()
{
    const QString dir = Paths::backupDir();
    const QString chosen =
        chooser() ? chooser()(this, dir)
                  : QFileDialog::getOpenFileName(this, QStringLiteral("打开数据备份文件"), dir,
                                                 QStringLiteral("数据备份文件（*.bak） (*.bak)"));
    // Cancelling leaves the path as it was. A chosen path is used exactly as returned, with no
    // extension added.
    if (!chosen.isEmpty())
        Edit1->setText(chosen);
}

void Fhuifu1::doRestore()
{
    const QString source = Edit1->text().trimmed();
    // A blank path is refused with a message, and then the browser opens so a file can be chosen
    // in place.
    if (source.isEmpty()) {
        Messages::info(QStringLiteral("数据库备份文件不可为空！"), this);
        browse();
        return;
    }
    // Choosing Cancel here leaves the database untouched and the dialog open.
    if (!Messages::ask(QStringLiteral("真的要恢复数据库吗？"), Messages::Buttons::OkCancel, this))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const DatabaseMaintenance::Outcome done = DatabaseMaintenance::restore(DM1(), source);
    QApplication::restoreOverrideCursor();
    // A failure shows the reason on a new line, and the dialog stays open so another file can be
    // tried.
    if (!done.ok) {
        Messages::info(QStringLiteral("数据库恢复失败！\n") + done.reason, this);
        return;
    }
    Messages::info(QStringLiteral("数据库恢复成功！"), this);
    accept();
}
