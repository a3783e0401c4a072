#include "widgets/EditDialog.h"

#include "data/Dataset.h"
#include "data/Db.h"
#include "data/Messages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

EditDialog::EditDialog(Dataset &dataset, Mode mode, const QString &caption, QWidget *parent)
    : FormDialog(parent), ds_(dataset), mode_(mode)
{
    setWindowTitle(caption);
    ST1 = new QLabel(mode == Mode::Add ? QStringLiteral("新增") : QStringLiteral("修改"), this);
    ST1->setObjectName(QStringLiteral("ST1"));
    ST1->hide();
    setButtons(QStringLiteral("保存"), QStringLiteral("关闭"));
}

void EditDialog::bind(QWidget *field, const QString &column, bool keepForNext)
{
    bindings_.append({field, column, keepForNext});
}

void EditDialog::loadCurrentRow()
{
    if (mode_ != Mode::Modify || !ds_.isActive() || ds_.eof())
        return;
    for (const Binding &b : std::as_const(bindings_)) {
        const QString value = ds_.text(b.column);
        if (auto *e = qobject_cast<QLineEdit *>(b.field)) {
            e->setText(numberFields_.contains(e) && value.isEmpty() ? QStringLiteral("0") : value);
        } else if (auto *c = qobject_cast<QComboBox *>(b.field)) {
            if (c->isEditable())
                c->setEditText(value);
            else if (const int i = c->findText(value); i >= 0)
                c->setCurrentIndex(i);
        }
    }
}

void EditDialog::showEvent(QShowEvent *event)
{
    FormDialog::showEvent(event);
    if (!fields().isEmpty())
        fields().first()->setFocus();
}

void EditDialog::clearForNext()
{
    for (const Binding &b : std::as_const(bindings_)) {
        if (b.keep)
            continue;
        if (auto *e = qobject_cast<QLineEdit *>(b.field))
            e->setText(numberFields_.contains(e) ? QStringLiteral("0") : QString());
        else if (auto *c = qobject_cast<QComboBox *>(b.field); c && c->isEditable())
            c->setEditText(QString());
    }
    if (!fields().isEmpty())
        fields().first()->setFocus();
}

void EditDialog::mainAction()
{
    for (QLineEdit *e : std::as_const(numberFields_))
        e->setText(twoDecimals(e->text()));
    if (!validate())
        return;
    try {
        if (mode_ == Mode::Add && !isUnique())
            return;
        if (mode_ == Mode::Add) {
            if (!ds_.isActive())
                ds_.rebuild(Sql(QStringLiteral("SELECT * FROM ") + ds_.table())
                                .add(QStringLiteral("order by id")));
            ds_.append();
        } else {
            if (!ds_.isActive() || ds_.eof())
                return;
            ds_.edit();
        }
        for (const Binding &b : std::as_const(bindings_)) {
            QString text;
            if (auto *e = qobject_cast<QLineEdit *>(b.field))
                text = e->text();
            else if (auto *c = qobject_cast<QComboBox *>(b.field))
                text = c->currentText();
            auto *line = qobject_cast<QLineEdit *>(b.field);
            if (line && numberFields_.contains(line))
                ds_.setValue(b.column, Decimal::parseOrZero(text));
            else
                ds_.setValue(b.column, text.trimmed());
        }
        writeExtra(ds_);
        ds_.post();
    } catch (const DbError &e) {
        ds_.cancel();
        Messages::error(e.message(), this);
        return;
    }
    if (mode_ == Mode::Add)
        clearForNext();
    else
        accept();
}
