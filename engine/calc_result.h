// The formula keypad's result display.
#pragma once

#include "core/tvalue.h"

// Writes V into the keypad's result box (the general format with 15 digits; a pair as
// "(re, im)") and typesets it into the result picture, exponents written as powers of 10.
// An undefined V shows the token Error.
void ShowCalcResult(const TValue& V);
