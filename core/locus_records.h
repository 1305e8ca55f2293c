// The sampled curve (locus) of one point slot.
#pragma once

#include "core/dyn_array.h"
#include "core/numeric.h"

#include <cstdint>

struct TLocusPoint {
    Extended pxv = 0, Pyv = 0, Pvalue = 0;
    bool effective = false;
};

struct Tlocus {
    DynArray<TLocusPoint> Pdata;
    DynArray<std::int32_t> continue_; // "continue" is a C++ keyword
    std::int32_t prmid = 0;
    std::int32_t lastPointNo = 0;
};
