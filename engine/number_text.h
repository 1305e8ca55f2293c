// Number texts of formulas and number fields, read with the locale's decimal separator.
#pragma once

#include "core/numeric.h"

#include <QString>

// Reads blanks, a sign, digits with at most one DecimalSep and an optional exponent; false
// (X unchanged) for anything else, and for values too large to hold.
bool TextToExtended(const QString& S, Extended& X);
