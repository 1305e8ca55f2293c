// Number texts of formulas and number fields, read with the locale's decimal separator.
#pragma once

#include "core/numeric.h"

#include <QString>

class QComboBox;
class QLineEdit;

// Reads blanks, a sign, digits with at most one DecimalSep and an optional exponent; false
// (X unchanged) for anything else, and for values too large to hold.
bool TextToExtended(const QString& S, Extended& X);

// The value of a number field, which may hold a formula. S without one leading "=" that reads
// as a number gives V and stays as typed. Otherwise it is compiled as an explicit function and
// evaluated without x: a defined result becomes V; an undefined one leaves V, shows
// "数値の形式が不正です" when ShowError and gives false. Then S := V in the general format
// with 12 digits. An evaluation stopped by Esc or F1 leaves S and V and gives false without a
// message. Never throws.
bool EvaluateNumberText(QString& S, Extended& V, bool ShowError);
// The same on the control's text, which receives the rewritten text.
bool EvaluateEditText(QLineEdit& Edit, Extended& V, bool ShowError);
bool EvaluateComboText(QComboBox& Combo, Extended& V, bool ShowError);
