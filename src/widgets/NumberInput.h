#pragma once
// The money and quantity input rule on a line edit. Qt hands every change of the text to the
// validator, a key, a paste, a drop or an input method's commit string alike, so one check
// covers them all: full-width forms become ASCII as they come in, and a change that leaves
// anything else in the field is refused whole (the field keeps what it had). Texts a screen
// sets itself are not filtered: a stored value that is not a number is shown as it is and
// refused when saved.
#include "data/NumberText.h"

#include <QValidator>

class QLineEdit;

class NumberValidator : public QValidator {
    Q_OBJECT
public:
    NumberValidator(NumberText::Rule rule, QObject *parent);
    NumberText::Rule rule() const { return rule_; }
    State validate(QString &input, int &pos) const override;
    // The last text that was refused (what the field would have held).
    const QString &lastRefused() const { return refused_; }

private:
    NumberText::Rule rule_;
    mutable QString refused_;
};

namespace NumberInput {

// Puts the rule on the field. A refused key is swallowed quietly, as the key filters of the
// program always did; a refused paste or input-method text (more than one character at once) is
// also told: "<caption>必须是有效的数字！", the caption being the field's accessible name.
void install(QLineEdit *field, NumberText::Rule rule);
// The rule installed on the field, if any.
const NumberValidator *validatorOf(const QLineEdit *field);

// Reads the field as a number. When its text is not one, shows "<caption>必须是有效的数字！",
// puts the focus on the field with its text selected, and gives nothing.
std::optional<Decimal> readOrRefuse(QLineEdit *field, const QString &caption, QWidget *parent);

}  // namespace NumberInput
