// The number of the formula language: real, complex number or plane point, or undefined.
#pragma once

#include "core/numeric.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>

struct TValue {
    // The two numbers first: with the flags behind them a value takes 48 bytes instead of 64,
    // which the column arrays (one value per pixel column) feel in every pass.
    Extended value = 0;
    Extended Ivalue = 0;
    // 1 real, 2 complex number or plane point, 0 incompatible combination, 255 only in SZERO.
    std::uint8_t dimension = 1;
    bool effective = false;

    constexpr TValue() = default;
    constexpr TValue(std::uint8_t Dimension, Extended Value, Extended IValue, bool Effective)
        : value(Value), Ivalue(IValue), dimension(Dimension), effective(Effective) {}
};

// Magnitudes at or beyond this are overflow; at or below its reciprocal they are 0.
inline constexpr Extended ValueRangeHigh = 1E2415L;
inline constexpr Extended ValueRangeLow = 1E-2415L;

// A NaN or infinite part makes the value undefined: no such number is ever defined.
inline TValue RealValue(Extended x) {
    if (!std::isfinite(x)) return TValue{1, 0, 0, false};
    return TValue{1, x, 0, true};
}
inline TValue ComplexValue(Extended re, Extended im) {
    if (!std::isfinite(re) || !std::isfinite(im)) return TValue{2, 0, 0, false};
    return TValue{2, re, im, true};
}
inline constexpr TValue EmptyValue(std::uint8_t d) {
    return TValue{d, 0, 0, false};
}
// r = EmptyValue(d) written as bytes (both zeros are all-zero bits): assigned as a value, the
// zeros would go through two 80-bit stores of the x87 unit.
inline void SetEmpty(TValue& r, std::uint8_t d) {
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    r.dimension = d;
}
inline TValue BoolValue(bool b) {
    return b ? TValue{1, 1, 0, true} : EmptyValue(0);
}

// The value the compiler puts before a leading sign: 0 that adopts the other operand's kind.
inline constexpr TValue SZERO{255, 0, 0, true};

// Flattened argument lists of the value library: a fixed-capacity buffer of at most 20 values,
// so building one never allocates.
class TarrayValue {
public:
    static constexpr std::size_t Capacity = 20;

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    void clear() { count = 0; }
    // False (and nothing stored) when the buffer is full.
    bool push_back(const TValue& v) {
        if (count == Capacity) return false;
        items[count++] = v;
        return true;
    }
    TValue& operator[](std::size_t i) { return items[Checked(i)]; }
    const TValue& operator[](std::size_t i) const { return items[Checked(i)]; }
    const TValue* begin() const { return items.data(); }
    const TValue* end() const { return items.data() + count; }
    std::span<const TValue> span() const { return {items.data(), count}; }
    operator std::span<const TValue>() const { return span(); }

private:
    std::size_t Checked(std::size_t i) const {
        if (i >= count) throw std::out_of_range("TarrayValue index out of range");
        return i;
    }

    std::array<TValue, Capacity> items{};
    std::size_t count = 0;
};
