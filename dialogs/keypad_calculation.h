// The keypad as a calculator: "計算" on the formula being edited.
#pragma once

#include "core/formula_records.h"
#include "core/tvalue.h"

// The values of x, y, z and w a calculation uses; undefined unless an entry point sets them.
struct KeypadSources {
    TValue x = EmptyValue(1);
    TValue y = EmptyValue(1);
    TValue z = EmptyValue(1);
    TValue w = EmptyValue(1);
};

// Compiles F as a plain expression (a refusal shows the compiler's message and returns False),
// evaluates it with the sources and shows the value in the result box and picture. An undefined
// value is typeset as the error token and leaves the result box empty, so that nothing is copied
// or sent in its place. A stopped evaluation shows nothing and empties the result box.
bool CalculateKeypadFormula(TTarvikfunction& F, const KeypadSources& S);
