/*
 * Runs one operator dialog in three modes, all working on the shared operator dataset AQyhsz1 over
 * table yhsz. The mode sets the captions, decides whether the name can be edited, and chooses the
 * save path that save() dispatches to. A DbError from any path is caught in save() and shown. Add
 * mode stays open for the next entry. Modify writes to the row that is current in AQyhsz1 when it
 * is called. ChangeMine first reloads AQyhsz1 down to the operator named in Edit1.
 */
#include "screens/admin/Utjyh1.h"

#include "data/DataModule.h"
#include "data/Messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Used for both the window title and the hidden ST1. The final empty return is reached only by a
// value outside the three enumerators.
QString Ftjyh1::modeText(Mode mode)
{
    switch (mode) {
    case Mode::Add: return QStringLiteral("新增操作员");
    case Mode::Modify: return QStringLiteral("修改操作员");
    case Mode::ChangeMine: return QStringLiteral("更改我的密码");
    }
    return {};
}

Ftjyh1::Ftjyh1(Mode mode, QWidget *parent) : QDialog(parent), mode_(mode)
{
    setObjectName(QStringLiteral("Ftjyh1"));
    setWindowTitle(modeText(mode));
    setModal(true);

    ST1 = new QLabel(modeText(mode), this);
    ST1->setObjectName(QStringLiteral("ST1"));
    ST1->hide();
    // Outside Add the name is fixed, so it stays read-only and the two password fields become old
    // and new password.
    const bool adding = mode == Mode::Add;
    auto *nameLabel = new QLabel(QStringLiteral("用户名称"), this);
    ST3 = new QLabel(adding ? QStringLiteral("用户密码") : QStringLiteral("原设密码"), this);
    ST3->setObjectName(QStringLiteral("ST3"));
    ST4 = new QLabel(adding ? QStringLiteral("密码确认") : QStringLiteral("新设密码"), this);
    ST4->setObjectName(QStringLiteral("ST4"));

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setAccessibleName(QStringLiteral("用户名称"));
    Edit1->setReadOnly(!adding);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setEchoMode(QLineEdit::Password);
    // The accessible names copy the label texts, so they follow the mode chosen just above.
    Edit2->setAccessibleName(ST3->text());
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setEchoMode(QLineEdit::Password);
    Edit3->setAccessibleName(ST4->text());
    nameLabel->setBuddy(Edit1);
    ST3->setBuddy(Edit2);
    ST4->setBuddy(Edit3);

    BitBtn1 = new QPushButton(QStringLiteral("保存"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAccessibleName(QStringLiteral("保存"));
    // With auto-default off, Enter in a field does not press a button. Enter follows the
    // returnPressed chain set up below instead.
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("关闭"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAccessibleName(QStringLiteral("关闭"));
    BitBtn2->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(ST3, 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(ST4, 2, 0);
    grid->addWidget(Edit3, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setContentsMargins(20, 16, 20, 12);
    setMinimumWidth(340);

    connect(BitBtn1, &QPushButton::clicked, this, &Ftjyh1::save);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Enter moves from name to first password to second password, and on the last field it saves.
    connect(Edit1, &QLineEdit::returnPressed, Edit2, qOverload<>(&QWidget::setFocus));
    connect(Edit2, &QLineEdit::returnPressed, Edit3, qOverload<>(&QWidget::setFocus));
    connect(Edit3, &QLineEdit::returnPressed, this, &Ftjyh1::save);
}

void Ftjyh1::showEvent(QShowEvent *event)
{
    // Focus is set after the base show. Add starts on the name; the other modes start on Edit2,
    // because the name is fixed there.
    QDialog::showEvent(event);
    (mode_ == Mode::Add ? Edit1 : Edit2)->setFocus();
}

void Ftjyh1::save()
{
    try {
        switch (mode_) {
        case Mode::Add: saveNew(); break;
        case Mode::Modify: saveModified(); break;
        case Mode::ChangeMine: saveMine(); break;
        }
    } catch (const DbError &e) {
        Messages::error(e.message(), this);
    }
}

// The checks run in order: empty name, mismatched passwords, name already taken. Only after all
// three pass is a row appended.
void Ftjyh1::saveNew()
{
    const QString name = Edit1->text().trimmed();
    if (name.isEmpty()) {
        Messages::info(QStringLiteral("用户名称不可为空！"), this);
        Edit1->setFocus();
        return;
    }
    // Both sides are trimmed, so "abc " and "abc" count as equal, and the trimmed text is what
    // gets stored.
    if (Edit2->text().trimmed() != Edit3->text().trimmed()) {
        Messages::info(QStringLiteral("密码前后不一致！"), this);
        Edit3->setFocus();
        return;
    }
    Dataset &ds = DM1().AQyhsz1;
    // A valid scalar means a yhsz row with this name already exists.
    if (DM1().ADOC1.scalar(Sql(QStringLiteral("select yhmc from yhsz where yhmc=?"), {name}))
            .isValid()) {
        Messages::warning(QStringLiteral("用户名称不可重复！"), this);
        Edit1->setFocus();
        return;
    }
    // The dataset is opened on the whole table only when it is closed, so append always has an
    // open set to add to.
    if (!ds.isActive())
        ds.rebuild(Sql(QStringLiteral("SELECT * FROM yhsz")));
    ds.append();
    ds.setValue(QStringLiteral("yhmc"), name);
    ds.setValue(QStringLiteral("yhmm"), Edit2->text().trimmed());
    try {
        // If post fails, cancel drops the appended row and the error is rethrown, so save() shows
        // it.
        ds.post();
    } catch (...) {
        ds.cancel();
        throw;
    }
    // After a successful add the dialog stays open, with empty fields for the next operator.
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit1->setFocus();
}

// Works on whatever row AQyhsz1 is on; a closed set or a position past the end returns without a
// message. The old password must match exactly, untrimmed. The new one in Edit3 is stored as
// typed, with no second entry to confirm it.
void Ftjyh1::saveModified()
{
    Dataset &ds = DM1().AQyhsz1;
    if (!ds.isActive() || ds.eof())
        return;
    if (Edit2->text() != ds.text(QStringLiteral("yhmm"))) {
        Messages::info(QStringLiteral("原密码录入错误！"), this);
        return;
    }
    ds.edit();
    ds.setValue(QStringLiteral("yhmm"), Edit3->text());
    try {
        ds.post();
    } catch (...) {
        ds.cancel();
        throw;
    }
    Messages::info(QStringLiteral("修改成功！"), this);
    accept();
}

void Ftjyh1::saveMine()
{
    Dataset &ds = DM1().AQyhsz1;
    // This replaces the shared dataset's contents. Afterwards AQyhsz1 holds only the row of the
    // operator named in Edit1.
    ds.rebuild(Sql(QStringLiteral("SELECT * FROM yhsz")).add(QStringLiteral("where yhmc=?"),
                                                             {Edit1->text()}));
    // An unknown name returns without any message.
    if (ds.isEmpty())
        return;
    // Exact comparison; the new password is stored as typed, even empty.
    if (Edit2->text() != ds.text(QStringLiteral("yhmm"))) {
        Messages::info(QStringLiteral("原密码录入错误！"), this);
        return;
    }
    ds.edit();
    ds.setValue(QStringLiteral("yhmm"), Edit3->text());
    try {
        ds.post();
    } catch (...) {
        ds.cancel();
        throw;
    }
    Messages::info(QStringLiteral("密码更改成功！"), this);
    accept();
}
