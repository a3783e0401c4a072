#pragma once
// An amount of money in the Chinese financial capital numerals written on receipts and
// documents (壹佰贰拾叁圆肆角伍分).
#include "data/Decimal.h"

#include <QString>

// The capitals of an amount rounded to two decimals: "零" for exactly 0, "整" for an amount
// that rounds to 0.00 (0.001). The amount is taken without its sign: callers write their own
// mark for a negative amount ("负", "(退)").
QString AmountToCapitals(Decimal amount);
