#include "core/value_common.h"
#include "core/value_fast_paths.h"
#include "core/value_functions.h"
#include "core/x87_math.h"

using namespace valuelib;

namespace {

// Round(x) as an integer when x lies within 1E-11 of it and inside the 32-bit range.
inline bool NearInteger(Extended x, std::int32_t& n) {
    if (!(std::fabs(x) < IntLimit)) return false;
    const Extended k = RoundX87(x);
    if (!NearZero(x - k)) return false;
    n = static_cast<std::int32_t>(IntegralToInt64(k));
    return true;
}

// m^b for m = (1 + f 2^-63) 2^e when |b ln m| < 1, where the roundings of the 64-bit logarithm
// and of the product show in the result as at most about two units of its last place; false
// (r untouched) otherwise.
inline bool SmallPowerOfBits(std::uint64_t f, int e, const Extended& b, TValue& r) {
    const Extended z = b * LnOfBits(f, e);
    if (!(std::fabs(z) < 1)) return false;
    const double zh = static_cast<double>(z);
    StoreReal(r, x87detail::ExpOfDoubles(zh, static_cast<double>(z - zh)));
    return true;
}

// m^b for m > 0 with the domain of e^(b ln m): undefined when b ln m exceeds the limit of exp.
// b ln m is carried in two parts, since every unit of its last place would be one of the result.
void PositivePower(const Extended& m, Extended b, TValue& r) {
    using namespace x87detail;
    std::uint64_t f;
    int e;
    if (Decompose(m, f, e) && SmallPowerOfBits(f, e, b, r)) return;
    double lh, ll;
    if (!LnDoubleDouble(m, lh, ll)) {
        // A subnormal m: rare enough for the C library.
        if (b * LnSpecial(m) <= ExpLimit)
            SetReal(r, std::pow(m, b));
        else
            r = EmptyValue(1);
        return;
    }
    const Extended z = b * Extended(lh);
    if (!(z < 1033.0 || z <= ExpLimit)) {
        r = EmptyValue(1);
        return;
    }
    if (lh == 0) {
        r = RealValue(1);
        return;
    }
    // Here |b| < 2^78 unless the result is 0, so the exact product cannot overflow.
    if (!(std::fabs(z) < 11000)) {
        SetReal(r, ExpX87(z));
        return;
    }
    const double bh = static_cast<double>(b), bl = static_cast<double>(b - Extended(bh));
    double ph, pl, zh, zl;
    TwoProd(bh, lh, ph, pl);
    FastTwoSum(ph, pl + (bh * ll + bl * lh), zh, zl);
    SetReal(r, ExpDoubleDouble(zh, zl));
}

// RealPower with b's integer test already made.
void RealPowerOf(const Extended& m, Extended b, bool integral, std::int32_t n, TValue& r) {
    if (integral) {
        if (n >= 1) {
            RealIntPower(m, n, r);
        } else if (n == 0) {
            r = RealValue(1);
            return;
        } else {
            TValue inv;
            ValueRecip(RealValue(m), inv);
            if (inv.effective)
                RealIntPower(inv.value, -n, r);
            else
                r = EmptyValue(1);
        }
        if (r.effective) return;
    }
    if (m > 0)
        PositivePower(m, b, r);
    else
        r = EmptyValue(1);
}

// The power of two defined reals outside the complex mode.
void RealValuePower(const Extended& x, Extended b, TValue& r) {
    std::int32_t n = 0;
    const bool integral = NearInteger(b, n);
    // An exponent just above a whole number in magnitude is that number (only a whole-number
    // exponent can be; the test is left out for the others).
    if (integral && NearZero(b - TruncX87(b))) b = RoundX87(b);
    if (x == 0) {
        if (b > 0)
            r = RealValue(0);
        else if (NearZero(b))
            r = RealValue(1);
        else
            r = EmptyValue(1);
        return;
    }
    // A positive base is read in place: its bits are loaded without a store of the magnitude.
    if (x > 0)
        RealPowerOf(x, b, integral, n, r);
    else
        RealPowerOf(std::fabs(x), b, integral, n, r);
    if (x > 0 || !r.effective) return;
    if (!NearZero(b - TruncX87(b))) {
        r = EmptyValue(1);
        return;
    }
    if (!NearZero(b / 2 - TruncX87(b / 2))) r.value = -r.value;
}

TValue LnOf(TValue a) {
    TValue r;
    ValueLn(a, r);
    return r;
}

} // namespace

void ValueExp(TValue a, TValue& r) {
    if (ExpOfReal(a, r)) return;
    // e^-5500 is still far above the lower bound of the value range.
    if (DefinedReal(a) && a.value < 1033 && a.value > -5500) {
        StoreReal(r, ExpInRangeX87(a.value));
        return;
    }
    if (!CheckUnaryArg(a, r) || !(a.value <= ExpLimit)) return;
    if (a.dimension == 1) {
        SetReal(r, ExpX87(a.value));
        return;
    }
    // The imaginary part is an angle in radians whatever the angle unit.
    const Extended m = ExpX87(a.value);
    Extended s, c;
    SinCosX87(a.Ivalue, s, c);
    SetComplex(r, m * c, m * s);
}

void ValueLn(TValue a, TValue& r) {
    if (!ComplexMode && DefinedReal(a)) {
        // The logarithm reads the bits; its check of them also settles the sign.
        std::uint64_t f;
        int e;
        if (x87detail::Decompose(a.value, f, e))
            StoreReal(r, LnOfBits(f, e)); // |ln x| < 11357, and 0 only at 1
        else if (a.value > 0)
            SetReal(r, LnSpecial(a.value));
        else
            r = EmptyValue(1);
        return;
    }
    r = EmptyValue(1);
    if (!a.effective) return;
    if (!ComplexMode) {
        if (a.dimension == 1 && a.value > 0) SetReal(r, LnX87(a.value));
        return;
    }
    if (a.dimension != 1 && a.dimension != 2) return;
    const TValue z = AsComplex(a);
    const Extended m = ValueModulus(z, 1);
    if (m == 0) {
        r = EmptyValue(2);
        return;
    }
    Extended theta = ArcTan2X87(z.Ivalue, z.value);
    if (AreaMode == 1 && theta < 0) theta += 2 * Pi;
    const Extended lnm = z.Ivalue == 0 ? LnX87(std::fabs(z.value)) : LnX87(m);
    if (NearZero(theta))
        SetReal(r, lnm);
    else
        SetComplex(r, lnm, theta);
}

void ValueLog(TValue a, TValue& r) {
    if (LogMode == 2) {
        ValueLn(a, r);
        return;
    }
    std::uint64_t f;
    int e;
    if (!ComplexMode && DefinedReal(a) && x87detail::Decompose(a.value, f, e)) {
        // ln x / ln 10 as the general quotient gives it, without its checks.
        static const Extended ln10 = LnX87(10.0L);
        StoreReal(r, LnOfBits(f, e) / ln10);
        return;
    }
    ValueLogBase(RealValue(10), a, r);
}

void ValueLogBase(TValue b, TValue x, TValue& r) {
    r = EmptyValue(1);
    if (!b.effective || !x.effective) return;
    r = DivValues(LnOf(x), LnOf(b));
}

void ValueSqrt(TValue a, TValue& r) {
    if (SqrtOfReal(a, r)) return;
    r = EmptyValue(1);
    if (!RealArg(a)) return;
    const Extended x = a.value;
    if (x >= -1E-17L)
        SetReal(r, SqrtX87(x > 0 ? x : 0));
    else if (ComplexMode && AllowSqrtN)
        SetComplex(r, 0, SqrtX87(-x));
}

Extended CbrtReal(Extended x) {
    const Extended ax = std::fabs(x);
    if (!(ax > 0x1p-1000 && ax < 0x1p1000)) return x >= 0 ? std::cbrt(x) : -std::cbrt(-x);
    // The double root refined by one Newton step, y - (y^3 - x) / (3 y^2): the step is about
    // 2^-53 of y, so its factor 1 / (3 y^2) needs only double precision, while y^3 - x is
    // taken in 64-bit arithmetic.
    const double yd = std::cbrt(static_cast<double>(ax));
    const double inv = 1 / (3 * yd * yd);
    const Extended y = yd;
    const Extended r = y - (y * y * y - ax) * inv;
    return x >= 0 ? r : -r;
}

void ValueCbrt(TValue a, TValue& r) {
    if (!RealArgOr(a, r)) return;
    SetReal(r, CbrtReal(a.value));
}

void ComplexMulRaw(Extended ar, Extended ai, Extended br, Extended bi, Extended& rr, Extended& ri) {
    const Extended re = ar * br - ai * bi;
    ri = ar * bi + ai * br;
    rr = re;
}

void ComplexIntPower(TValue a, std::int32_t n, TValue& r) {
    Extended pr = 1, pi = 0, xr = a.value, xi = a.Ivalue;
    while (n >= 1) {
        if (n & 1) ComplexMulRaw(pr, pi, xr, xi, pr, pi);
        ComplexMulRaw(xr, xi, xr, xi, xr, xi);
        n /= 2;
    }
    // The range rules hold for every arithmetic result, this one too.
    SetComplex(r, pr, pi);
}

void RealIntPower(Extended x, std::int32_t n, TValue& r) {
    Extended p = 1;
    while (n >= 1) {
        if (n & 1) {
            p *= x;
            // Large powers are left to the general power, which keeps their range rules.
            if (!(std::fabs(p) <= 1E17L)) {
                r = EmptyValue(1);
                return;
            }
        }
        x *= x;
        n /= 2;
    }
    SetReal(r, p);
}

void RealPower(TValue m, TValue b, TValue& r) {
    std::int32_t n = 0;
    const bool integral = NearInteger(b.value, n);
    RealPowerOf(m.value, b.value, integral, n, r);
}

void ValuePower(TValue a, TValue b, TValue& r) {
    if (!ComplexMode && DefinedReal(a) && DefinedReal(b)) {
        // The common case inline: a positive normal base and an exponent that is not a whole
        // number, as RealValuePower would take it.
        std::uint64_t f;
        int e;
        std::int32_t n;
        if (x87detail::Decompose(a.value, f, e) && !NearInteger(b.value, n) &&
            SmallPowerOfBits(f, e, b.value, r))
            return;
        RealValuePower(a.value, b.value, r);
        return;
    }
    r = EmptyValue((a.dimension == 1 && b.dimension == 1) || !ComplexMode ? 1 : 2);
    if (!a.effective || !b.effective) return;
    if (std::fabs(b.value) < IntLimit && NearZero(b.value - TruncX87(b.value)))
        b.value = RoundX87(b.value);
    std::int32_t n = 0;
    const bool integral = b.dimension == 1 && NearInteger(b.value, n);

    if (ComplexMode) {
        if ((a.dimension != 1 && a.dimension != 2) || (b.dimension != 1 && b.dimension != 2))
            return;
        if (integral && n >= 1 && n <= 40) {
            ComplexIntPower(AsComplex(a), n, r);
            return;
        }
        if (a.dimension == 1 && b.dimension == 1 && a.value > 0) {
            // e^(b ln a) stays real here; the direct power is the same number, rounded once.
            PositivePower(a.value, b.value, r);
            return;
        }
        TValue t;
        ValueMul(LnOf(AsComplex(a)), b, t);
        ValueExp(t, r);
        return;
    }

    // Outside the complex mode a pair is a point, which has only its squared length as a power;
    // two defined reals took the path at the top.
    if (b.dimension == 1 && a.dimension == 2 && integral && n == 2)
        SetReal(r, a.value * a.value + a.Ivalue * a.Ivalue);
}
