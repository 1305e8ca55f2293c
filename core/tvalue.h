// The number of the formula language: real, complex number or plane point, or undefined.
#pragma once

#include "core/numeric.h"

#include <cstdint>

struct TValue {
    // 1 real, 2 complex number or plane point, 0 incompatible combination, 255 only in SZERO.
    std::uint8_t dimension = 1;
    Extended value = 0;
    Extended Ivalue = 0;
    bool effective = false;
};
