// A parameter or variable of the document: x (-1), y (0) and the parameters 1..14.
#pragma once

#include "core/bounded_array.h"
#include "core/formula_records.h"
#include "core/numeric.h"

struct Tparam {
    Extended value = 0;
    Extended Delta = 0; // step of the step buttons
    bool Dsum = false;  // the step is added; otherwise the value is multiplied by it
    bool variable = false;
    bool Defmode = false;   // the value is defined by Defprm
    TTarvikfunction Defprm; // defining formula
};

// Slot i is named ParamLetters[i].
using TParameter = BoundedArray<Tparam, -1, 14>;
