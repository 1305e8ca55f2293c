// The arithmetic the column evaluator meets most, as per-column kernels: two defined reals are
// computed in place, under the same rules as the value routine they stand for; every other
// operand pair goes to that routine. The column loops inline these, where a call per column
// through the routine table would cost more than the arithmetic.
#pragma once

#include "core/tvalue_arith.h"
#include "core/value_fast_paths.h"
#include "core/value_functions.h"
#include "core/value_modes.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace column_kernels {

// A one-operand routine with its defined-real fast path inline (F::Record, F one of the Paths of
// core/value_fast_paths.h): the routine itself only for what the fast path leaves.
template <typename F> struct WithFastPath {
    void (*routine)(TValue, TValue&);
    void operator()(const TValue& a, TValue& r) const {
        if (!F::Record(a, r)) routine(a, r);
    }
};

inline bool DefinedReals(const TValue& a, const TValue& b) {
    return a.dimension == 1 && b.dimension == 1 && a.effective && b.effective;
}

// Most values lie well inside the range, which double constants (cheap to load) show.
inline bool WellInRange(Extended v) {
    const Extended av = std::fabs(v);
    return av < 1E300 && (av > 1E-300 || v == 0);
}

// SetRanged(r, 1, v, From.Ivalue), with the x87 unit doing only the arithmetic: the imaginary
// part is copied as bytes instead of through the unit. Cleaned: Clean on r as well, done to the
// value before it is stored, since reading an 80-bit store straight back stalls.
inline void StoreReal(TValue& r, Extended v, const TValue& From, bool Cleaned = false) {
    bool ok = true;
    const Extended av = std::fabs(v);
    // Between the noise bound and 1, the common case, neither the range rules nor cleaning
    // change a value.
    if (!(av < 1 && av >= 1.0000001E-17)) {
        if (!WellInRange(v)) {
            if (av <= ValueRangeLow) v = 0;
            ok = av < ValueRangeHigh;
        }
        if (Cleaned && ok && !(std::fabs(v) >= 1E17)) v = SnapFraction(v);
    }
    r.value = v;
    std::memcpy(&r.Ivalue, &From.Ivalue, sizeof r.Ivalue);
    r.dimension = 1;
    r.effective = ok;
}

// Real(a, b, v, From) of each kernel: true for the operand pairs the kernel computes in place,
// with the result v before StoreReal(r, v, *From); false for the pairs it hands to the routine.
// RealAfter(x, XFrom, b, v, From) of Add, Sub, Mul and Div: the same for a left operand that is
// a defined real x with the imaginary bytes of *XFrom (a result not yet stored).

// Add, Sub and Mul compute a left operand that Left accepts with any defined real in place (Of),
// the result keeping the imaginary bytes of the left operand (KeepsLeft) or of the right one.
template <typename K, void (*Routine)(TValue, TValue, TValue&)> struct InPlace {
    static bool RealAfter(Extended x, const TValue* XFrom, const TValue& b, Extended& v,
                          const TValue*& From) {
        if (b.dimension != 1 || !b.effective) return false;
        v = K::Of(x, b.value);
        From = K::KeepsLeft ? XFrom : &b;
        return true;
    }
    static bool Real(const TValue& a, const TValue& b, Extended& v, const TValue*& From) {
        return K::Left(a) && RealAfter(a.value, &a, b, v, From);
    }
    void operator()(const TValue& a, const TValue& b, TValue& r) const {
        Extended v;
        const TValue* from;
        if (Real(a, b, v, from))
            StoreReal(r, v, *from);
        else
            Routine(a, b, r);
    }
};

// The compiler writes a leading sign as SZERO - x: SZERO takes the other operand's kind.
inline bool RealOrSigned(const TValue& a) {
    return (a.dimension == 1 || a.dimension == 255) && a.effective;
}

struct Add : InPlace<Add, ValueAdd> {
    static bool Left(const TValue& a) { return RealOrSigned(a); }
    static constexpr bool KeepsLeft = true;
    static Extended Of(Extended a, Extended b) { return a + b; }
};

struct Sub : InPlace<Sub, ValueSub> {
    static bool Left(const TValue& a) { return RealOrSigned(a); }
    static constexpr bool KeepsLeft = true;
    static Extended Of(Extended a, Extended b) { return a - b; }
};

struct Mul : InPlace<Mul, ValueMul> {
    static bool Left(const TValue& a) { return a.dimension == 1 && a.effective; }
    static constexpr bool KeepsLeft = false;
    static Extended Of(Extended a, Extended b) { return a * b; }
};

struct Div {
    static bool Left(const TValue& a) { return a.dimension == 1 && a.effective; }
    // A divisor this small counts as zero, as in the value routine.
    static bool RealAfter(Extended x, const TValue* XFrom, const TValue& b, Extended& v,
                          const TValue*& From) {
        if (b.dimension != 1 || !b.effective) return false;
        if (DivisorCountsAsZero(b.value)) return false;
        v = x / b.value;
        From = XFrom;
        return true;
    }
    static bool Real(const TValue& a, const TValue& b, Extended& v, const TValue*& From) {
        return Left(a) && RealAfter(a.value, &a, b, v, From);
    }
    void operator()(const TValue& a, const TValue& b, TValue& r) const {
        Extended v;
        const TValue* from;
        if (Real(a, b, v, from))
            StoreReal(r, v, *from);
        else if (DefinedReals(a, b))
            r = EmptyValue(1);
        else if (b.dimension == 1 && !a.effective)
            r = EmptyValue(a.dimension); // as the value routine answers, without the call
        else
            ValueDiv(a, b, r);
    }
};

// Powers of a real with a small positive whole exponent (x^2, x^3): repeated multiplication of
// the magnitude as the value routine does it, the sign put back for odd exponents.
struct Power {
    // The square in place; large squares take the general power's range rules.
    static bool Real(const TValue& a, const TValue& b, Extended& v, const TValue*& From) {
        if (ComplexMode || !DefinedReals(a, b) || b.value != 2 || a.value == 0) return false;
        v = a.value * a.value;
        From = &Zero;
        return v <= 1E17;
    }
    void operator()(const TValue& a, const TValue& b, TValue& r) const {
        Extended v;
        const TValue* from;
        if (Real(a, b, v, from)) {
            StoreReal(r, v, *from);
            return;
        }
        const Extended x = a.value;
        const Extended e = b.value;
        if (!ComplexMode && DefinedReals(a, b) && e != 2 && e >= 1 && e <= 64 && e == TruncX87(e) &&
            x != 0) {
            const auto n = static_cast<std::int32_t>(e);
            RealIntPower(std::fabs(x), n, r);
            if (r.effective) {
                if (x < 0 && (n & 1) != 0) r.value = -r.value;
                return;
            }
            // r may be a or b, which RealIntPower has overwritten: the general power gets the
            // two reals as they were.
            ValuePower(RealValue(x), RealValue(e), r);
            return;
        }
        ValuePower(a, b, r);
    }

private:
    static constexpr TValue Zero = EmptyValue(1);
};

// Power with an exponent that the pass has found to be the real 2 in every column, ComplexMode
// being off: the square as Power computes it, without reading the exponent per column.
struct Square {
    static bool Real(const TValue& a, const TValue&, Extended& v, const TValue*& From) {
        if (a.dimension != 1 || !a.effective || a.value == 0) return false;
        v = a.value * a.value;
        From = &Zero;
        return v <= 1E17;
    }
    void operator()(const TValue& a, const TValue& b, TValue& r) const { Power{}(a, b, r); }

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

// K, then Clean on its result when Cleaned: the last pass of a formula cleans as it goes.
template <typename K> struct Then {
    bool Cleaned;
    void operator()(const TValue& a, const TValue& b, TValue& r) const {
        Extended v;
        const TValue* from;
        if (K::Real(a, b, v, from)) {
            StoreReal(r, v, *from, Cleaned);
            return;
        }
        K{}(a, b, r);
        if (Cleaned) Clean{}(r, r);
    }
};

// A value that a double holds exactly, as that double: an operand that is the same in every
// column is then read as a double, where an 80-bit load would cost more than the arithmetic.
inline bool ExactDouble(Extended v, double& d) {
    d = static_cast<double>(v);
    return d == v;
}

// Then<K> for K one of Add, Sub and Mul, with a left operand a that is the same in every column,
// K accepts as its left one and a double holds: read from that double.
template <typename K> struct ConstantLeft {
    bool Cleaned;
    double held;
    TValue a;
    void operator()(const TValue& b, TValue& r) const {
        Extended v;
        const TValue* from;
        if (K::RealAfter(held, &a, b, v, from)) {
            StoreReal(r, v, *from, Cleaned);
            return;
        }
        Then<K>{Cleaned}(a, b, r);
    }
};

// Two operations in one pass, U(p, T(a, b)): every pass over the column arrays loads and stores
// 80-bit values, which costs more than the arithmetic between, so the value between the two
// stays in a register while both are plain real arithmetic. The results are those of the two
// kernels one after the other, bit for bit.
// T is any kernel with Real, U one of Add, Sub and Mul; Clean follows when Cleaned.
template <typename T, typename U> struct Fused {
    bool Cleaned;
    void operator()(const TValue& p, const TValue& a, const TValue& b, TValue& r) const {
        Extended v;
        const TValue* from;
        // T's result is then a defined real with the imaginary bytes of *from.
        if (T::Real(a, b, v, from) && WellInRange(v) && U::Left(p)) {
            StoreReal(r, U::Of(p.value, v), U::KeepsLeft ? p : *from, Cleaned);
            return;
        }
        TValue m;
        T{}(a, b, m);
        U{}(p, m, r);
        if (Cleaned) Clean{}(r, r);
    }
};

// A one-operand function and two operations in one pass, U(f(q), T(a, b)): f's value (F::Value,
// a plain real) stays in a register instead of passing through a column array. f's record, the
// fast path F::Record and then the routine, answers every other case, and Fused<T, U> takes it.
template <typename F, typename T, typename U> struct AfterOne {
    void (*routine)(TValue, TValue&);
    bool Cleaned;
    void operator()(const TValue& q, const TValue& a, const TValue& b, TValue& r) const {
        Extended p, v;
        const TValue* from;
        if (F::Value(q, p) && T::Real(a, b, v, from) && WellInRange(v)) {
            StoreReal(r, U::Of(p, v), U::KeepsLeft ? PlainReal : *from, Cleaned);
            return;
        }
        TValue m;
        WithFastPath<F>{routine}(q, m);
        Fused<T, U>{Cleaned}(m, a, b, r);
    }

private:
    // What the fast paths store beside a plain real: an imaginary part of zero.
    static constexpr TValue PlainReal = EmptyValue(1);
};

// A one-operand function and an operation in one pass, U(f(q), c), for U one of Add, Sub and
// Mul: f's value (F::Value, a plain real) stays in a register instead of passing through a column
// array. f's record, the fast path F::Record and then the routine, answers every other case, and
// Then<U> takes it.
template <typename F, typename U> struct OneThen {
    void (*routine)(TValue, TValue&);
    bool Cleaned;
    void operator()(const TValue& q, const TValue& c, TValue& r) const {
        Extended p, v;
        const TValue* from;
        if (F::Value(q, p) && U::RealAfter(p, &PlainReal, c, v, from)) {
            StoreReal(r, v, *from, Cleaned);
            return;
        }
        TValue m;
        WithFastPath<F>{routine}(q, m);
        Then<U>{Cleaned}(m, c, r);
    }

private:
    // What the fast paths store beside a plain real: an imaginary part of zero.
    static constexpr TValue PlainReal = EmptyValue(1);
};

// An operation, a one-operand function of its result and an operation taking the function's
// value, in one pass, U(f(T(a, b)), c), for T and U one of Add, Sub and Mul: while T's result and
// f's value are plain reals they stay in registers; otherwise T's result is the record its own
// pass would store, and OneThen takes it.
template <typename T, typename F, typename U> struct ThenOneThen {
    void (*routine)(TValue, TValue&);
    bool Cleaned;
    void operator()(const TValue& a, const TValue& b, const TValue& c, TValue& r) const {
        Extended v, p, w;
        const TValue *from, *wFrom;
        // F's fast paths succeed only for arguments well inside the range, which T's result then
        // is.
        if (T::Real(a, b, v, from) && F::Held(v, p) && U::RealAfter(p, &PlainReal, c, w, wFrom)) {
            StoreReal(r, w, *wFrom, Cleaned);
            return;
        }
        Rest(a, b, c, r);
    }

    // operator() for b and c defined reals with the values bv and cv, tested once for a whole
    // pass.
    void WithReals(const TValue& a, const TValue& b, Extended bv, const TValue& c, Extended cv,
                   TValue& r) const {
        Extended p;
        if (T::Left(a) && F::Held(T::Of(a.value, bv), p)) {
            StoreReal(r, U::Of(p, cv), U::KeepsLeft ? PlainReal : c, Cleaned);
            return;
        }
        Rest(a, b, c, r);
    }

private:
    static constexpr TValue PlainReal = EmptyValue(1);

    [[gnu::noinline]] void Rest(const TValue& a, const TValue& b, const TValue& c,
                                TValue& r) const {
        Extended v;
        const TValue* from;
        TValue q;
        if (T::Real(a, b, v, from) && WellInRange(v)) {
            // What StoreReal stores for a value well inside the range.
            q.value = v;
            std::memcpy(&q.Ivalue, &from->Ivalue, sizeof q.Ivalue);
            q.dimension = 1;
            q.effective = true;
        } else {
            Then<T>{false}(a, b, q);
        }
        OneThen<F, U>{routine, Cleaned}(q, c, r);
    }
};

// Fused<T, U> with a left operand p that is the same in every column, U accepts as its left one
// and a double holds: read from that double.
template <typename T, typename U> struct AfterConstant {
    bool Cleaned;
    double held;
    TValue p;
    void operator()(const TValue& a, const TValue& b, TValue& r) const {
        Extended v;
        const TValue* from;
        if (T::Real(a, b, v, from) && WellInRange(v)) {
            StoreReal(r, U::Of(held, v), U::KeepsLeft ? p : *from, Cleaned);
            return;
        }
        Fused<T, U>{Cleaned}(p, a, b, r);
    }
};

// Three operations in one pass, V(U(p, T(a, b)), c), for V one of Add, Sub, Mul and Div.
template <typename T, typename U, typename V> struct Chained {
    bool Cleaned;
    void operator()(const TValue& p, const TValue& a, const TValue& b, const TValue& c,
                    TValue& r) const {
        Extended v, w, x;
        const TValue *from, *xFrom;
        // U's result is then a defined real w with the imaginary bytes of U's choice.
        if (T::Real(a, b, v, from) && WellInRange(v) && U::Left(p) &&
            WellInRange(w = U::Of(p.value, v)) &&
            V::RealAfter(w, U::KeepsLeft ? &p : from, c, x, xFrom)) {
            StoreReal(r, x, *xFrom, Cleaned);
            return;
        }
        Rest(p, a, b, c, r);
    }

    // operator() for a, b and c the same in every column, where T's result from a and b is a
    // plain real v well inside the range with the imaginary bytes of *from: found once for a
    // whole pass, and only U and V left per column.
    void WithHeld(const TValue& p, const TValue& a, const TValue& b, Extended v,
                  const TValue* from, const TValue& c, TValue& r) const {
        Extended w, x;
        const TValue* xFrom;
        if (U::Left(p) && WellInRange(w = U::Of(p.value, v)) &&
            V::RealAfter(w, U::KeepsLeft ? &p : from, c, x, xFrom)) {
            StoreReal(r, x, *xFrom, Cleaned);
            return;
        }
        Rest(p, a, b, c, r);
    }

private:
    [[gnu::noinline]] void Rest(const TValue& p, const TValue& a, const TValue& b,
                                const TValue& c, TValue& r) const {
        TValue m;
        Fused<T, U>{false}(p, a, b, m);
        V{}(m, c, r);
        if (Cleaned) Clean{}(r, r);
    }
};

} // namespace column_kernels
