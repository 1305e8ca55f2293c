// The integration interval of the document.
#pragma once

#include "core/formula_records.h"
#include "core/tvalue.h"

#include <cstdint>

struct Tinterval {
    TTarvikfunction Sfunc, Efunc; // start and end formulas
    TValue Svalue, Evalue;        // their last computed values
    std::int32_t SliceNo = 0;     // number of slices
    std::int32_t DFuncno = 0;     // numbers of the functions involved
    std::int32_t SFuncno = 0;
    bool AreaQ = false; // area mode
};
