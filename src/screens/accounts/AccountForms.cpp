/*
 * Helpers for account dialogs built on QFormLayout: a pick button beside a form field, a read-only
 * display field, and showing a refused posting with focus on the field it names.
 */
#include "screens/accounts/AccountForms.h"

#include "data/Posting.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace AccountForms {

QToolButton *addPickButton(QFormLayout *form, QLineEdit *field, const QString &hint,
                           std::function<void()> open, QWidget *beside)
{
    int row = -1;
    QFormLayout::ItemRole role;
    form->getWidgetPosition(field, &row, &role);
    // The field leaves the form and goes into a box with the button, and the box takes the field's
    // row in the field column.
    form->removeWidget(field);
    auto *box = new QWidget(form->parentWidget());
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addWidget(field, 1);
    auto *button = new QToolButton(box);
    button->setText(QStringLiteral("…"));
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    // NoFocus keeps the button out of the tab order, and the field's height for both sides makes
    // it square.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(field->sizeHint().height(), field->sizeHint().height());
    // The box is the connection's context, so the connection ends when the box is destroyed.
    QObject::connect(button, &QToolButton::clicked, box, [open = std::move(open)] { open(); });
    h->addWidget(button);
    if (beside)
        h->addWidget(beside, 1);
    form->setWidget(row, QFormLayout::FieldRole, box);
    field->setToolTip(hint);
    return button;
}

QLineEdit *readOnlyText(QWidget *parent, const QString &objectName, const QString &accessibleName)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setAccessibleName(accessibleName);
    e->setToolTip(accessibleName);
    return e;
}

void showRefusal(const PostResult &result, QWidget *dialog,
                 const std::function<QWidget *(const QString &field)> &controlOf)
{
    Posting::show(result, dialog);
    // Focus moves only when the result names a field and controlOf returns a control for it.
    if (QWidget *w = result.field.isEmpty() ? nullptr : controlOf(result.field))
        w->setFocus();
}

}  // namespace AccountForms
