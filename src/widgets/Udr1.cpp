/*
 * Builds a modal dialog that turns a mark into an import target, shows that target's template path
 * and lets the user pick a source workbook, then runs the import and reports how it went. The
 * constructor lays out the widgets and wires them: Enter in Edit2 browses while it is empty and
 * imports otherwise. BitBtn1Click passes the source to MasterImport::importWorkbook with a
 * callback that updates a progress dialog and pumps events, then turns the returned status into a
 * message; only a successful import accepts the dialog. showImport refuses to run while the list's
 * dataset is inactive, and after the dialog closes it always requeries the list.
 */
#include "widgets/Udr1.h"

#include "widgets/WindowLayout.h"
#include "data/DataModule.h"
#include "data/Desktop.h"
#include "widgets/ListScreen.h"
#include "logic/import/MasterImport.h"
#include "data/Messages.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A function-local static that stays empty until setFileChooser fills it; while it is empty,
// SpeedButton2Click falls back to QFileDialog.
Fdr1::FileChooser &chooser()
{
    static Fdr1::FileChooser c;
    return c;
}

// The hint is both the tooltip and the accessible name. parent must not be null, because the icon
// comes from its style.
QToolButton *speedButton(const QString &name, const QString &hint, QStyle::StandardPixmap icon,
                         QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setAutoRaise(true);
    return b;
}

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    // Enter belongs to Edit2 (import or browse), never to a default button.
    b->setAutoDefault(false);
    return b;
}

// Keeps the busy cursor up while the workbook is read and written.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void Fdr1::setFileChooser(FileChooser c) { chooser() = std::move(c); }

// target_ is null when MasterImport::target does not know the mark; the dialog still builds, with
// an empty title and template path, and BitBtn1Click then refuses to import.
Fdr1::Fdr1(const QString &mark, QWidget *parent)
    : QDialog(parent), target_(MasterImport::target(mark))
{
    setObjectName(QStringLiteral("Fdr1"));
    WindowLayout::keep(this);
    setWindowTitle(target_ ? target_->caption : QString());
    setModal(true);

    // The mark travels with the dialog in a label that is never shown.
    ST = new QLabel(mark, this);
    ST->setObjectName(QStringLiteral("ST"));
    ST->hide();

    const QString step1 = QStringLiteral("步骤一、参考此文件模版制作导入源文件");
    const QString step2 = QStringLiteral("步骤二、选择正确的源文件进行导入操作");
    auto *label1 = new QLabel(step1, this);
    label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(target_ ? QDir::toNativeSeparators(target_->templatePath()) : QString(),
                          this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(step1);
    Edit1->setReadOnly(true);
    Edit1->setMinimumWidth(460);
    // Puts the cursor at the start, so a long template path shows its beginning rather than its
    // end.
    Edit1->setCursorPosition(0);
    label1->setBuddy(Edit1);
    SpeedButton1 = speedButton(QStringLiteral("SpeedButton1"), QStringLiteral("打开模版"),
                               QStyle::SP_FileDialogContentsView, this);

    auto *label2 = new QLabel(step2, this);
    label2->setObjectName(QStringLiteral("Label2"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setAccessibleName(step2);
    label2->setBuddy(Edit2);
    SpeedButton2 = speedButton(QStringLiteral("SpeedButton2"), QStringLiteral("选择文件"),
                               QStyle::SP_DirOpenIcon, this);

    BitBtn1 = button(QStringLiteral("BitBtn1"), QStringLiteral("导入"), this);
    BitBtn2 = button(QStringLiteral("BitBtn2"), QStringLiteral("取消"), this);

    auto *row1 = new QHBoxLayout;
    row1->addWidget(Edit1, 1);
    row1->addWidget(SpeedButton1);
    auto *row2 = new QHBoxLayout;
    row2->addWidget(Edit2, 1);
    row2->addWidget(SpeedButton2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label1);
    layout->addLayout(row1);
    layout->addSpacing(10);
    layout->addWidget(label2);
    layout->addLayout(row2);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    layout->setContentsMargins(18, 14, 18, 12);

    connect(SpeedButton1, &QToolButton::clicked, this, &Fdr1::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &Fdr1::SpeedButton2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &Fdr1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Edit2, &QLineEdit::returnPressed, this, [this] {
        if (Edit2->text().trimmed().isEmpty())
            SpeedButton2Click();
        else
            BitBtn1Click();
    });
}

// Runs on every show, so a dialog shown again never offers the previous source.
void Fdr1::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Edit2->clear();
    Edit2->setFocus();
}

// Edit1 holds native separators, so they are converted back before the path goes to the desktop. A
// failed open is not reported.
void Fdr1::SpeedButton1Click()
{
    const QString path = Edit1->text().trimmed();
    if (!path.isEmpty())
        Desktop::openFile(QDir::fromNativeSeparators(path));
}

void Fdr1::SpeedButton2Click()
{
    // Start where the last source was, else in the user's home folder.
    const QString current = Edit2->text().trimmed();
    // A relative name typed into Edit2 resolves against the current directory, and its folder
    // becomes the starting point.
    const QString dir = current.isEmpty() ? QDir::homePath() : QFileInfo(current).absolutePath();
    QString chosen;
    if (chooser()) {
        chosen = chooser()(this, dir);
    } else {
        chosen = QFileDialog::getOpenFileName(this, QStringLiteral("选择正确的源文件"), dir,
                                              QStringLiteral("Excel文件(*.xls *.xlsx)"));
    }
    if (!chosen.isEmpty())
        Edit2->setText(QDir::toNativeSeparators(chosen));
}

void Fdr1::BitBtn1Click()
{
    const QString source = Edit2->text().trimmed();
    if (source.isEmpty()) {
        Messages::info(QStringLiteral("导入源文件不可为空！"), this);
        Edit2->setFocus();
        return;
    }
    if (!target_) {
        Messages::warning(QStringLiteral("批量导入失败!"), this);
        return;
    }

    MasterImport::Result result;
    {
        // The cursor and the progress dialog share this block, so both are gone before any result
        // message appears.
        BusyCursor busy;
        // A long workbook shows how far the import has come and can be stopped; a short one is
        // done before the dialog would show.
        QProgressDialog progress(QStringLiteral("正在读取Excel文件……"), QStringLiteral("取消"), 0, 0,
                                 this);
        progress.setObjectName(QStringLiteral("ImportProgress"));
        progress.setWindowTitle(windowTitle());
        progress.setWindowModality(Qt::WindowModal);
        progress.setAutoClose(false);
        progress.setAutoReset(false);
        // The dialog appears only after 800 ms, so a short import never shows it.
        progress.setMinimumDuration(800);
        result = MasterImport::importWorkbook(
            DM1().ADOC1, *target_, QDir::fromNativeSeparators(source), [&](int done, int total) {
                if (total > 0) {
                    if (progress.maximum() != total) {
                        progress.setLabelText(QStringLiteral("正在导入……"));
                        progress.setMaximum(total);
                    }
                    progress.setValue(done);
                }
                // Until the dialog shows, clicks wait: nothing may start a second import.
                QCoreApplication::processEvents(progress.isVisible()
                                                    ? QEventLoop::AllEvents
                                                    : QEventLoop::ExcludeUserInputEvents);
                // After this returns false, the import reports Status::Cancelled, which the switch
                // below handles.
                return !progress.wasCanceled();
            });
    }
    switch (result.status) {
    case MasterImport::Status::Cancelled:
        Messages::info(QStringLiteral("导入已取消，数据没有改动。"), this);
        Edit2->setFocus();
        return;
    case MasterImport::Status::Imported: {
        // The fixed message, and below it what came of the rows.
        QString counts = QStringLiteral("新增%1条").arg(result.inserted);
        // key is the heading of the last column whose field is the key field, and it stays empty
        // if there is none. With 12 inserted and 3 skipped, the text reads "新增12条，跳过3条（…已存在或为空）。".
        if (result.skipped > 0) {
            QString key;
            for (const MasterImport::Column &c : target_->columns)
                if (c.field == target_->keyField)
                    key = c.heading;
            counts += QStringLiteral("，跳过%1条（%2已存在或为空）").arg(result.skipped).arg(key);
        }
        Messages::info(QStringLiteral("批量导入成功!") + QStringLiteral("\n\n") + counts
                           + QStringLiteral("。"),
                       this);
        accept();
        return;
    }
    // The dialog stays open, so the user can try again once the connection works.
    case MasterImport::Status::NoConnection:
        Messages::warning(QStringLiteral("连接ACCESS失败!"), this);
        return;
    // Every other status lands here. A database error gets a prefix in front of its detail; the
    // other statuses show their detail as it is.
    default: {
        // The fixed message, and below it why, so the shop can mend its workbook.
        const QString reason = result.status == MasterImport::Status::DatabaseError
                                   ? QStringLiteral("数据库写入出错：") + result.detail
                                   : result.detail;
        Messages::warning(QStringLiteral("批量导入失败!") + QStringLiteral("\n\n") + reason, this);
        Edit2->setFocus();
        return;
    }
    }
}

namespace Udr1 {

// Needs an open dataset, because the list is requeried afterwards. The dialog is scoped so that it
// is destroyed before the requery runs.
void showImport(ListScreen &list, const QString &mark)
{
    if (!list.dataset().isActive()) {
        Messages::warning(QStringLiteral("数据表未打开，请先查询！"), &list);
        return;
    }
    {
        Fdr1 dialog(mark, &list);
        dialog.exec();
    }
    // Whatever happened, the list shows the whole table again, with its count or totals.
    try {
        // Requerying with a default Where() brings back the whole table. A DbError is reported
        // instead of escaping to the caller.
        list.requery(Where());
    } catch (const DbError &e) {
        Messages::error(e.message(), &list);
    }
}

}  // namespace Udr1
