// Limits of output pixel coordinates and sizes at the current print magnification.
#pragma once

#include "core/numeric.h"
#include "core/start_globals.h"

#include <concepts>
#include <cstdint>
#include <limits>

// The largest pixel coordinate any mapping returns: 100000 on screen, 800000 when magnified.
int ViewCoordLimit();

// A size or offset in output pixels: Round(PrintMagnification * v), saturated to the int range
// (0 for NaN) so that no caller ever converts an out-of-range value.
int ScaleByResolution(Extended v);

// The same for a whole number of pixels, where the product is exact: no rounding needed.
template <std::same_as<int> Int>
int ScaleByResolution(Int v) {
    const std::int64_t r = std::int64_t(PrintMagnification) * v;
    if (r <= std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (r >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

// v limited to -ViewCoordLimit..+ViewCoordLimit; NaN gives +ViewCoordLimit.
Extended ClampViewCoord(Extended v);

// Round(ClampViewCoord(v)).
int RoundClampViewCoord(Extended v);
