// The number text that dialogs, drags and the axes write into formulas. A formula reads "E" as
// the point E, so the text never has an exponent: magnitudes from 1E20 on are written as a power
// of ten ("1.5*10^(25)"), smaller ones in fixed notation with the locale's decimal separator.
// Magnitudes below 1E-17, and values that are not finite, are written as 0.
#pragma once

#include "core/numeric.h"

#include <QString>

// Decimals < 0: up to 15 significant digits, trailing zeros dropped ("0.333333333333333",
// "0.00000000000000015", "120000000000000000"). Decimals >= 0: exactly that many decimals, fewer
// where the text would pass 20 characters.
QString FormulaNumberText(Extended X, int Decimals = -1);
