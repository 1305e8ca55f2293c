#include "core/value_common.h"
#include "core/value_functions.h"
#include "core/x87_math.h"

#include <limits>

using namespace valuelib;

namespace {

constexpr Extended SqrtTwoPi13 = 2.506628274631L; // sqrt(2 pi) to 13 digits

// Below this the absolute value of Gamma is far under the value range: it counts as 0.
constexpr Extended GammaNegativeLimit = -1760;

// ln Gamma(x) by Stirling's series, for x >= 16.
Extended LnGammaLarge(Extended x) {
    return (x - 0.5L) * LnX87(x) - x + StirlingSeries(x) + LnSqrtTwoPi;
}

Extended LnGammaPositive(Extended x) {
    return x < 1000 ? LnX87(GammaReal(x)) : LnGammaLarge(x);
}

// Beta for large a (a >= b): ln Gamma(a) - ln Gamma(a + b) formed from Stirling's series
// without the large terms that cancel, so the loop over a is never run.
Extended BetaLarge(Extended a, Extended b) {
    const Extended s = a + b;
    const Extended lnDiff =
        -(a - 0.5L) * Ln1pX87(b / a) - b * LnX87(s) + b + StirlingSeries(a) - StirlingSeries(s);
    const Extended lnBeta = LnGammaPositive(b) + lnDiff;
    return lnBeta < -5570 ? 0 : ExpX87(lnBeta);
}

} // namespace

Extended StirlingSeries(Extended x) {
    const Extended t = 1 / x;
    const Extended t2 = t * t;
    return t *
           (1.0L / 12 + t2 * (-1.0L / 360 + t2 * (1.0L / 1260 + t2 * (-1.0L / 1680 + t2 / 1188))));
}

Extended GammaReal(Extended x) {
    if (x < 0.5L) {
        // Reflection: Gamma(x) = pi / (sin(pi x) Gamma(1 - x)), with sin(pi x) taken from the
        // exact distance to the nearest integer.
        if (x == Int(x)) return std::numeric_limits<Extended>::quiet_NaN();
        if (x < GammaNegativeLimit) return 0;
        const Extended k = std::nearbyint(x);
        Extended s = SinX87(Pi * (x - k));
        if (std::fmod(k, 2.0L) != 0) s = -s;
        return Pi / (s * GammaReal(1 - x));
    }
    if (x > 1760) return std::numeric_limits<Extended>::infinity();
    Extended p = 1;
    while (x >= 17) {
        x -= 1;
        p *= x;
    }
    while (x < 16) {
        p /= x;
        x += 1;
    }
    return SqrtTwoPi13 * p * ExpX87((x - 0.5L) * LnX87(x) - x + StirlingSeries(x));
}

void ValueGamma(TValue a, TValue& r) {
    r = EmptyValue(1);
    if (!RealArg(a)) return;
    const Extended x = a.value;
    if (!(x <= 1750) || (x <= 0 && x == Int(x))) return;
    SetReal(r, GammaReal(x));
}

void ValueBeta(TValue a, TValue b, TValue& r) {
    r = EmptyValue(1);
    if (NotRealArgs(a, b) || !(a.value > 0) || !(b.value > 0)) return;
    Extended x = a.value, y = b.value;
    if (std::max(x, y) >= 2000) {
        SetReal(r, x >= y ? BetaLarge(x, y) : BetaLarge(y, x));
        return;
    }
    Extended s = x + y, q = 1;
    while (x >= 17) {
        x -= 1;
        s -= 1;
        q = x * q / s;
    }
    while (y >= 17) {
        y -= 1;
        s -= 1;
        q = y * q / s;
    }
    SetReal(r, q * GammaReal(x) * GammaReal(y) / GammaReal(s));
}
