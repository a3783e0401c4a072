/*
 * Moves a line edit out of its form row into a margin-free horizontal box beside a new tool
 * button, and puts that box back into the same row. The new button is returned for the caller to
 * connect.
 */
#pragma once
// A button placed right of a dialog field in its form row (the pickers behind a field).
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

inline QToolButton *addFieldButton(QFormLayout *form, QLineEdit *field, const QString &objectName,
                                   const QString &text, const QString &hint)
{
    int row = -1;
    QFormLayout::ItemRole role;
    form->getWidgetPosition(field, &row, &role);
    auto *box = new QWidget(field->parentWidget());
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    // The row number read above is kept, so the box goes back into the field's own row once the
    // field has left the form.
    form->removeWidget(field);
    h->addWidget(field, 1);
    auto *button = new QToolButton(box);
    button->setObjectName(objectName);
    button->setText(text);
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->setFocusPolicy(Qt::NoFocus);
    h->addWidget(button);
    form->setWidget(row, QFormLayout::FieldRole, box);
    return button;
}
