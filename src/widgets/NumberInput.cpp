#include "widgets/NumberInput.h"

#include "data/Messages.h"

#include <QLineEdit>

NumberValidator::NumberValidator(NumberText::Rule rule, QObject *parent)
    : QValidator(parent), rule_(rule)
{
}

QValidator::State NumberValidator::validate(QString &input, int &) const
{
    // Full-width forms keep their length, so the cursor stays where it was.
    input = NumberText::normalized(input);
    if (NumberText::fits(input, rule_))
        return Acceptable;
    refused_ = input;
    return Invalid;
}

namespace NumberInput {

void install(QLineEdit *field, NumberText::Rule rule)
{
    auto *validator = new NumberValidator(rule, field);
    field->setValidator(validator);
    QObject::connect(field, &QLineEdit::inputRejected, field, [field, validator] {
        // What came in at once: the refused text's length beyond what stayed of the field.
        const qsizetype kept = field->text().size() - field->selectedText().size();
        if (validator->lastRefused().size() - kept <= 1)
            return;
        // Told once the input method or the paste has finished with the field.
        QMetaObject::invokeMethod(
            field,
            [field] {
                Messages::info(NumberText::notANumberMessage(field->accessibleName()),
                               field->window());
                field->setFocus();
            },
            Qt::QueuedConnection);
    });
    // An input method composes in its own window and commits into the field; it must not be
    // turned off for the field, or a full-width keyboard could not type here at all.
    field->setAttribute(Qt::WA_InputMethodEnabled, true);
}

const NumberValidator *validatorOf(const QLineEdit *field)
{
    return qobject_cast<const NumberValidator *>(field->validator());
}

std::optional<Decimal> readOrRefuse(QLineEdit *field, const QString &caption, QWidget *parent)
{
    const std::optional<Decimal> value = NumberText::read(field->text());
    if (!value) {
        Messages::info(NumberText::notANumberMessage(caption), parent);
        field->setFocus();
        field->selectAll();
    }
    return value;
}

}  // namespace NumberInput
