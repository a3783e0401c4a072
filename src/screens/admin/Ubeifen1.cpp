/*
 * Builds a modal dialog that writes a database backup to a path the operator types or browses to.
 * The path starts as the default backup file for today, and a label shows when the newest backup
 * was written. Browsing goes through a replaceable chooser or else the save-file dialog. Backing
 * up reads the field, runs the backup under a wait cursor and reports the outcome before closing.
 */
#include "screens/admin/Ubeifen1.h"

#include "logic/admin/database_backup.h"
#include "data/Clock.h"
#include "data/DataModule.h"
#include "data/Messages.h"
#include "data/Paths.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
Fbeifen1::FileChooser &chooser()
{
    // Starts empty and is shared by every Fbeifen1. While it stays empty, browse() opens
    // QFileDialog instead.
    static Fbeifen1::FileChooser c;
    return c;
}
}  // namespace

// browse() reads the chooser on every call, so the replacement also applies to dialogs that are
// already open. An empty function brings the file dialog back.
void Fbeifen1::setFileChooser(FileChooser c) { chooser() = std::move(c); }

Fbeifen1::Fbeifen1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fbeifen1"));
    setWindowTitle(QStringLiteral("数据备份（请先关闭其他窗口）"));
    setModal(true);

    auto *label = new QLabel(QStringLiteral("保存数据备份文件"), this);
    Edit1 = new QLineEdit(DatabaseBackup::defaultBackupFile(Clock::today()), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("保存数据备份文件"));
    Edit1->setMinimumWidth(420);
    label->setBuddy(Edit1);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("…"));
    SpeedButton1->setToolTip(QStringLiteral("浏览"));
    SpeedButton1->setAccessibleName(QStringLiteral("浏览"));
    BitBtn1 = new QPushButton(QStringLiteral("备份"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAccessibleName(QStringLiteral("备份"));
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAccessibleName(QStringLiteral("取消"));
    BitBtn2->setAutoDefault(false);

    const QDateTime last = DatabaseBackup::lastBackupTime();
    // An invalid time shows 无 instead of a date.
    STlast = new QLabel(last.isValid()
                            ? QStringLiteral("最近一次备份：")
                                  + last.toString(QStringLiteral("yyyy-MM-dd  HH:mm:ss"))
                            : QStringLiteral("最近一次备份：无"),
                        this);
    STlast->setObjectName(QStringLiteral("STlast"));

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
    layout->addWidget(STlast);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setContentsMargins(18, 14, 18, 12);

    connect(SpeedButton1, &QToolButton::clicked, this, &Fbeifen1::browse);
    connect(BitBtn1, &QPushButton::clicked, this, &Fbeifen1::doBackup);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Enter on a blank path opens the browser instead of backing up. With text, it backs up just
    // as 备份 does.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] {
        if (Edit1->text().trimmed().isEmpty())
            browse();
        else
            doBackup();
    });
}

void Fbeifen1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Edit1->setFocus();
}

void Fbeifen1::browse()
{
    const QString dir = Paths::backupDir();
    // The suggested name is YKT followed by today's date as eight digits, yyyyMMdd.
    const QString name = QStringLiteral("YKT") + Clock::today().toString(QStringLiteral("yyyyMMdd"));
    QString chosen;
    if (chooser()) {
        chosen = chooser()(this, dir, name);
    } else {
        chosen = QFileDialog::getSaveFileName(this, QStringLiteral("保存数据备份文件"),
                                              dir + QLatin1Char('/') + name,
                                              QStringLiteral("数据备份文件（*.bak） (*.bak)"));
    }
    // An empty result means the choice was cancelled, and the field keeps its old text. Otherwise
    // the path is passed through withBakExtension before it is shown.
    if (!chosen.isEmpty())
        Edit1->setText(DatabaseBackup::withBakExtension(chosen));
}

void Fbeifen1::doBackup()
{
    const QString target = Edit1->text().trimmed();
    // A blank path is refused with a message, and then the browser opens so a file can be picked
    // without leaving the dialog.
    if (target.isEmpty()) {
        Messages::info(QStringLiteral("数据库备份文件不可为空！"), this);
        browse();
        return;
    }
    QString why;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = DatabaseBackup::backup(DM1(), target, &why);
    QApplication::restoreOverrideCursor();
    // On failure the reason is added on its own line, but only when backup filled in why.
    if (written)
        Messages::info(QStringLiteral("数据库备份成功！"), this);
    else
        Messages::info(QStringLiteral("数据库备份失败！") + (why.isEmpty() ? QString() : QLatin1Char('\n') + why),
                       this);
    // The dialog closes after a failed backup as well as a successful one.
    accept();
}
