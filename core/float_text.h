// Number text in the general format: the shorter of fixed and exponent notation with at most
// Precision significant digits, trailing zeros removed ("0.1", "1500", "1E20", "1.5E-7").
#pragma once

#include "core/numeric.h"

#include <QChar>
#include <QString>

// Fixed notation while the number has at most Precision integer digits and its decimal exponent
// is at least LowestFixedExponent (1E-4 by default); otherwise the exponent form. Precision is
// taken within 1..18.
QString FormatGeneral(Extended x, int Precision = 15, QChar DecimalPoint = u'.',
                      int LowestFixedExponent = -4);
// Fixed notation with exactly Digits decimals, the number first rounded to at most Precision
// significant digits and at most Digits decimals ("2.500000000000" for 2.5 with 14 and 12). A
// number whose integer part needs more than Precision digits is written in the general format
// (exponent form). Precision is taken within 1..18, Digits within 0..18.
QString FormatFixed(Extended x, int Precision, int Digits, QChar DecimalPoint = u'.');
