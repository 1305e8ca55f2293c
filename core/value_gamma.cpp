#include "core/value_common.h"
#include "core/value_functions.h"
#include "core/x87_math.h"

#include <limits>

using namespace valuelib;

namespace {

constexpr Extended SqrtTwoPi13 = 2.506628274631L; // sqrt(2 pi) to 13 digits

// Below this the absolute value of Gamma is far under the value range: it counts as 0.
constexpr Extended GammaNegativeLimit = -1760;

constexpr Extended SqrtTwoPi = 2.50662827463100050241576528481104525L;

// Beta for large arguments from Stirling's series, arranged so that no large logarithms cancel
// and nothing loops over the size of the arguments. a >= b >= 17 here.
Extended BetaBothLarge(Extended a, Extended b) {
    const Extended s = a + b;
    const Extended f = std::pow(b / s, b - 0.5L);
    const Extended g = ExpX87(-(a - 0.5L) * Ln1pX87(b / a) + StirlingSeries(a) + StirlingSeries(b) -
                              StirlingSeries(s));
    return SqrtTwoPi * f * g / SqrtX87(s);
}

// a >= 2000 > 17 > b: Gamma(a) / Gamma(a + b) as (a + b)^-b times a factor near 1.
Extended BetaOneLarge(Extended a, Extended b) {
    const Extended s = a + b;
    return GammaReal(b) * std::pow(s, -b) *
           ExpX87(b - (a - 0.5L) * Ln1pX87(b / a) + StirlingSeries(a) - StirlingSeries(s));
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
        if (x == TruncX87(x)) return std::numeric_limits<Extended>::quiet_NaN();
        if (x < GammaNegativeLimit) return 0;
        const Extended k = RoundX87(x);
        Extended s = SinX87(Pi * (x - k));
        if (IntegralToInt64(k) & 1) s = -s;
        return Pi / (s * GammaReal(1 - x));
    }
    if (x > 1760) return std::numeric_limits<Extended>::infinity();
    // Below 16 Gamma(x) = Gamma(x + n) / (x (x + 1) ... (x + n - 1)).
    Extended q = 1;
    while (x < 16) {
        q *= x;
        x += 1;
    }
    // Stirling's series: e^((x - 1/2) ln x - x + series), with the exponent in two parts, since
    // each unit of its last place is one of the result.
    const Extended h = x - 0.5L; // exact
    Extended lh, ll, ph, pl, s, se;
    // The logarithm reads its argument's bits from memory: a copy made once, so that the loop
    // above keeps x in a register.
    Extended xs = x;
    asm("" : "+m"(xs));
    LnExtendedX87(xs, lh, ll);
    x87detail::TwoProd(h, lh, ph, pl);
    x87detail::TwoSum(ph, -x, s, se);
    const Extended lo = se + ((pl + h * ll) + StirlingSeries(x));
    const Extended hi = s + lo;
    const Extended g = SqrtTwoPi13 * ExpExtendedX87(hi, lo - (hi - s));
    return q == 1 ? g : g / q;
}

void ValueGamma(TValue a, TValue& r) {
    r = EmptyValue(1);
    if (!RealArg(a)) return;
    const Extended x = a.value;
    if (!(x <= 1750) || (x <= 0 && x == TruncX87(x))) return;
    SetReal(r, GammaReal(x));
}

void ValueBeta(TValue a, TValue b, TValue& r) {
    r = EmptyValue(1);
    if (NotRealArgs(a, b) || !(a.value > 0) || !(b.value > 0)) return;
    Extended x = a.value, y = b.value;
    const Extended lo = std::min(x, y), hi = std::max(x, y);
    // Stepping the larger argument down to 17 would take as many steps as its size.
    if (lo >= 17 && hi >= 100) {
        SetReal(r, BetaBothLarge(hi, lo));
        return;
    }
    if (hi >= 2000) {
        SetReal(r, BetaOneLarge(hi, lo));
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
