#pragma once
// The one rule for money and quantities as the operator enters them, whatever the field: what may
// stand in the field while it is typed, pasted or committed by an input method, how full-width
// forms are taken, how the text is read as a value and how extra decimals are rounded.
//
// A Chinese input method in full-width mode types "９９", "１２．５" and "－５": those are the
// same numbers and become their ASCII forms as they come in. Anything else that is not a digit,
// the one decimal point or the one minus sign (where the field allows it) is refused, whether it
// comes one key at a time or as a whole pasted text. A text that still does not read as a number
// is never taken as 0: reading it gives nothing, and the screen refuses it with a message.
#include "data/Decimal.h"

#include <QString>
#include <optional>

namespace NumberText {

enum class Minus {
    None,      // no sign: prices, stock, rates in the master dialogs
    Leading,   // one "-" before the digits
    Anywhere,  // one "-" wherever the cursor stood (the checkout and line-edit fields take it so)
};

struct Rule {
    Minus minus = Minus::None;
    // Decimals kept when the value is taken: 2 ("0.00"), 1 ("0.0"); -1 keeps what was typed.
    int places = 2;
};

// Full-width digits, "．", "。" and "－" in their ASCII forms; everything else as it is.
QString normalized(const QString &text);

// Whether text (already normalized) may stand in a field under the rule while it is being
// entered: digits, at most one ".", and a "-" only where the rule allows it. An empty text, a
// lone "." and a lone "-" may stand (they are on the way to a number) but do not read as one.
bool fits(const QString &text, Rule rule);

// The value of a field's text: normalized, then read as a decimal. Nothing for a text that is not
// a number ("", "-", ".", "1e9", "1,000", "0-1.5"): the caller refuses it, it is never 0.
std::optional<Decimal> read(const QString &text);

// The text with more decimals than places rewritten as its value rounded to that many places,
// halves away from zero ("12.345" -> "12.35" for 2, "12.34567" -> "12.3" for 1); a text with as
// many decimals or fewer, or one that is not a number, comes back as it is.
QString rounded(const QString &text, int places);

// The message that refuses a field whose text is not a number.
QString notANumberMessage(const QString &caption);

}  // namespace NumberText
