/*
 * Writes a picked value into the opener's child control of that object name, trying a QLineEdit
 * first and then a QLabel.
 */
#include "widgets/PickTarget.h"

#include <QLabel>
#include <QLineEdit>

bool PickTarget::writeChild(QObject *owner, const QString &field, const QString &text)
{
    if (!owner || field.isEmpty())
        return false;
    if (auto *edit = owner->findChild<QLineEdit *>(field)) {
        edit->setText(text);
        return true;
    }
    if (auto *label = owner->findChild<QLabel *>(field)) {
        label->setText(text);
        return true;
    }
    return false;
}
