// Helpers for value-library tests: argument lists written in formula order, mode guards.
#pragma once

#include "core/tvalue_arith.h"

#include <initializer_list>
#include <vector>

namespace valuetest {

inline TValue R(Extended x) {
    return RealValue(x);
}
inline TValue P(Extended x, Extended y) {
    return ComplexValue(x, y);
}
inline TValue U1() {
    return EmptyValue(1);
}
inline TValue U2() {
    return EmptyValue(2);
}

// The library takes its arguments in reverse order of the formula.
inline std::vector<TValue> Args(std::initializer_list<TValue> written) {
    return std::vector<TValue>(std::rbegin(written), std::rend(written));
}

// Sets the value modes for one test and restores them afterwards.
class Modes {
public:
    Modes(bool complexMode, std::uint8_t kaku, std::uint8_t area)
        : complex_(ComplexMode), kaku_(KakuMode), area_(AreaMode) {
        ComplexMode = complexMode;
        KakuMode = kaku;
        AreaMode = area;
    }
    ~Modes() {
        ComplexMode = complex_;
        KakuMode = kaku_;
        AreaMode = area_;
    }
    Modes(const Modes&) = delete;
    Modes& operator=(const Modes&) = delete;

private:
    bool complex_;
    std::uint8_t kaku_, area_;
};

} // namespace valuetest
