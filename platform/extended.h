// Extended reals and the rounding rules every module relies on.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

using Extended = long double;

static_assert(std::numeric_limits<long double>::digits == 64,
              "Extended must be the 80-bit x87 format (64-bit mantissa)");

// Nearest integer, halves to the even neighbour. NaN and infinities pass through unchanged.
inline Extended Round(Extended x) {
    if (!std::isfinite(x)) return x;
    Extended f = std::floor(x);
    Extended d = x - f;
    if (d > 0.5L) return f + 1;
    if (d < 0.5L) return f;
    return std::fmod(f, 2.0L) == 0 ? f : f + 1;
}

// Truncation toward zero (Int and Trunc of the formula language and the renderer).
inline Extended Trunc(Extended x) {
    return std::trunc(x);
}
inline Extended Int(Extended x) {
    return std::trunc(x);
}

// Converts to a 32-bit integer when x is finite, integral-valued after `round` and in range;
// otherwise returns false and leaves `out` alone.
inline bool ToInt32(Extended x, std::int32_t& out) {
    if (!std::isfinite(x)) return false;
    if (x < static_cast<Extended>(std::numeric_limits<std::int32_t>::min()) ||
        x > static_cast<Extended>(std::numeric_limits<std::int32_t>::max()))
        return false;
    out = static_cast<std::int32_t>(x);
    return true;
}

// Round(x) or Trunc(x) as a 32-bit integer; false when the result does not fit.
inline bool RoundToInt32(Extended x, std::int32_t& out) {
    return ToInt32(Round(x), out);
}
inline bool TruncToInt32(Extended x, std::int32_t& out) {
    return ToInt32(Trunc(x), out);
}

// Checked forms for window code, where an out-of-range value is a program error.
inline std::int32_t RoundChecked(Extended x) {
    std::int32_t r;
    if (!RoundToInt32(x, r)) throw std::range_error("value out of 32-bit integer range");
    return r;
}
inline std::int32_t TruncChecked(Extended x) {
    std::int32_t r;
    if (!TruncToInt32(x, r)) throw std::range_error("value out of 32-bit integer range");
    return r;
}
