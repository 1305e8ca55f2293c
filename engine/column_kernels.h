// The arithmetic the column evaluator meets most, as per-column kernels: two defined reals are
// computed in place, under the same rules as the value routine they stand for; every other
// operand pair goes to that routine. The column loops inline these, where a call per column
// through the routine table would cost more than the arithmetic.
#pragma once

#include "core/tvalue_arith.h"
#include "core/value_functions.h"
#include "core/value_modes.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace column_kernels {

inline bool DefinedReals(const TValue& a, const TValue& b) {
    return a.dimension == 1 && b.dimension == 1 && a.effective && b.effective;
}

// SetRanged(r, 1, v, From.Ivalue), with the x87 unit doing only the arithmetic: most values lie
// well inside the range, which double constants (cheap to load) show, and the imaginary part
// is copied as bytes instead of through the unit.
inline void StoreReal(TValue& r, Extended v, const TValue& From) {
    const Extended av = std::fabs(v);
    bool ok = true;
    if (!(av < 1E300 && (av > 1E-300 || v == 0))) {
        if (av <= ValueRangeLow) v = 0;
        ok = av < ValueRangeHigh;
    }
    r.value = v;
    std::memcpy(&r.Ivalue, &From.Ivalue, sizeof r.Ivalue);
    r.dimension = 1;
    r.effective = ok;
}

// The compiler writes a leading sign as SZERO - x: SZERO takes the other operand's kind.
inline bool DefinedRealsOrSigned(const TValue& a, const TValue& b) {
    return (a.dimension == 1 || a.dimension == 255) && b.dimension == 1 && a.effective &&
           b.effective;
}

struct Add {
    void operator()(const TValue& a, const TValue& b, TValue& r) const {
        if (DefinedRealsOrSigned(a, b))
            StoreReal(r, a.value + b.value, a);
        else
            ValueAdd(a, b, r);
    }
};

struct Sub {
    void operator()(const TValue& a, const TValue& b, TValue& r) const {
        if (DefinedRealsOrSigned(a, b))
            StoreReal(r, a.value - b.value, a);
        else
            ValueSub(a, b, r);
    }
};

struct Mul {
    void operator()(const TValue& a, const TValue& b, TValue& r) const {
        if (DefinedReals(a, b))
            StoreReal(r, a.value * b.value, b);
        else
            ValueMul(a, b, r);
    }
};

struct Div {
    void operator()(const TValue& a, const TValue& b, TValue& r) const {
        if (!DefinedReals(a, b)) {
            ValueDiv(a, b, r);
            return;
        }
        // A divisor this small counts as zero, as in the value routine.
        if (std::fabs(b.value) < 1E-17L)
            r = EmptyValue(1);
        else
            StoreReal(r, a.value / b.value, a);
    }
};

// Powers of a real with a small positive whole exponent (x^2, x^3): repeated multiplication of
// the magnitude as the value routine does it, the sign put back for odd exponents.
struct Power {
    void operator()(const TValue& a, const TValue& b, TValue& r) const {
        if (ComplexMode || !DefinedReals(a, b)) {
            ValuePower(a, b, r);
            return;
        }
        const Extended x = a.value;
        if (b.value == 2 && x != 0) {
            // Large squares take the general power's range rules.
            const Extended p = x * x;
            if (p <= 1E17) {
                StoreReal(r, p, Zero);
                return;
            }
        } else if (b.value >= 1 && b.value <= 64 && b.value == TruncX87(b.value) && x != 0) {
            const auto n = static_cast<std::int32_t>(b.value);
            RealIntPower(std::fabs(x), n, r);
            if (r.effective) {
                if (x < 0 && (n & 1) != 0) r.value = -r.value;
                return;
            }
        }
        ValuePower(a, b, r);
    }

private:
    static constexpr TValue Zero = EmptyValue(1);
};

// CleanValue(a, r) (r may be a): the record is copied as bytes and a part stored again only when
// cleaning changed it, which is seldom; an 80-bit store costs more than the test.
struct Clean {
    void operator()(const TValue& a, TValue& r) const {
        if (&r != &a) std::memcpy(static_cast<void*>(&r), &a, sizeof r);
        if (!a.effective) return;
        if (std::fabs(a.value) >= 1E17 && (a.dimension != 2 || std::fabs(a.Ivalue) >= 1E17)) return;
        // Cleaning changes a part's value whenever it changes its bits: a zero keeps its sign.
        const Extended v = SnapFraction(a.value);
        if (v != a.value) r.value = v;
        if (a.dimension != 2) return;
        const Extended iv = SnapFraction(a.Ivalue);
        if (iv != a.Ivalue) r.Ivalue = iv;
    }
};

} // namespace column_kernels
