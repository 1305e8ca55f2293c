#include "core/x87_math.h"

#include <cmath>

namespace {

// pi/2 in three pieces: the first two have 32 significant bits, so k * piece is exact for
// |k| < 2^32.
constexpr Extended PiHalf1 = 0xc.90fdaa2p-3L;
constexpr Extended PiHalf2 = 0x8.5a308d3p-37L;
constexpr Extended PiHalf3 = 0x9.8cc51701b839a25p-72L;
constexpr Extended TwoOverPi = 0xa.2f9836e4e44152ap-4L;
// ln 2 in two pieces; the first has 48 bits, so n * piece is exact for |n| < 2^16.
constexpr Extended Ln2Hi = 0xb.17217f7d1cfp-4L;
constexpr Extended Ln2Lo = 0xf.35793c7673007e6p-53L;
constexpr Extended Log2E = 0xb.8aa3b295c17f0bcp-3L;

// Beyond this the three-piece reduction is not exact; the C library reduces such arguments.
constexpr Extended ReduceLimit = 0x1p30L;

// Taylor polynomials of sin and cos on [-pi/4, pi/4], evaluated by Estrin's scheme so that the
// multiplications overlap; below an ulp of truncation error there. Faster than fsin and fsincos.
constexpr Extended S3 = -1.0L / 6, S5 = 1.0L / 120, S7 = -1.0L / 5040, S9 = 1.0L / 362880,
                   S11 = -1.0L / 39916800, S13 = 1.0L / 6227020800.0L,
                   S15 = -1.0L / 1307674368000.0L, S17 = 1.0L / 355687428096000.0L,
                   S19 = -1.0L / 121645100408832000.0L;
constexpr Extended C2 = -0.5L, C4 = 1.0L / 24, C6 = -1.0L / 720, C8 = 1.0L / 40320,
                   C10 = -1.0L / 3628800, C12 = 1.0L / 479001600, C14 = -1.0L / 87178291200.0L,
                   C16 = 1.0L / 20922789888000.0L, C18 = -1.0L / 6402373705728000.0L;

inline Extended SinPoly(Extended r) {
    const Extended z = r * r, z2 = z * z, z4 = z2 * z2, z8 = z4 * z4;
    const Extended p = (S3 + S5 * z) + (S7 + S9 * z) * z2 +
                       ((S11 + S13 * z) + (S15 + S17 * z) * z2) * z4 + S19 * z8;
    return r + r * z * p;
}

inline Extended CosPoly(Extended r) {
    const Extended z = r * r, z2 = z * z, z4 = z2 * z2, z8 = z4 * z4;
    const Extended p = (C2 + C4 * z) + (C6 + C8 * z) * z2 +
                       ((C10 + C12 * z) + (C14 + C16 * z) * z2) * z4 + C18 * z8;
    return 1 + z * p;
}

constexpr Extended QuarterPi = 0.785398163397448309615660845819875721L;

// 2^x - 1 for |x| <= 1.
inline Extended Raw2xm1(Extended x) {
    asm("f2xm1" : "+t"(x));
    return x;
}

inline Extended RawScale(Extended x, Extended n) {
    Extended r;
    asm("fscale" : "=t"(r) : "0"(x), "u"(n));
    return r;
}

inline Extended RawYl2x(Extended y, Extended x) {
    Extended r;
    asm("fyl2x" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}

inline Extended RawYl2xp1(Extended y, Extended x) {
    Extended r;
    asm("fyl2xp1" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}

inline Extended RawLn2() {
    Extended r;
    asm("fldln2" : "=t"(r));
    return r;
}

// x - k*pi/2 for the nearest k; false when x is too large for the exact three-piece reduction
// or lies so close to a multiple of pi/2 that the remainder needs more bits of pi.
inline bool ReduceHalfPi(Extended x, Extended& r, long& quadrant) {
    if (!(std::fabs(x) < ReduceLimit)) return false;
    const Extended k = RoundX87(x * TwoOverPi);
    r = ((x - k * PiHalf1) - k * PiHalf2) - k * PiHalf3;
    quadrant = static_cast<long>(IntegralToInt64(k) & 3);
    return k == 0 || std::fabs(r) > 0x1p-24L;
}

} // namespace

void SinCosX87(Extended x, Extended& s, Extended& c) {
    if (std::fabs(x) <= QuarterPi) {
        s = SinPoly(x);
        c = CosPoly(x);
        return;
    }
    Extended r;
    long q;
    if (!ReduceHalfPi(x, r, q)) {
        s = std::sin(x);
        c = std::cos(x);
        return;
    }
    const Extended sr = SinPoly(r), cr = CosPoly(r);
    switch (q) {
    case 0: s = sr, c = cr; break;
    case 1: s = cr, c = -sr; break;
    case 2: s = -sr, c = -cr; break;
    default: s = -cr, c = sr; break;
    }
}

Extended SinX87(Extended x) {
    if (std::fabs(x) <= QuarterPi) return SinPoly(x);
    Extended r;
    long q;
    if (!ReduceHalfPi(x, r, q)) return std::sin(x);
    switch (q) {
    case 0: return SinPoly(r);
    case 1: return CosPoly(r);
    case 2: return -SinPoly(r);
    default: return -CosPoly(r);
    }
}

Extended CosX87(Extended x) {
    if (std::fabs(x) <= QuarterPi) return CosPoly(x);
    Extended r;
    long q;
    if (!ReduceHalfPi(x, r, q)) return std::cos(x);
    switch (q) {
    case 0: return CosPoly(r);
    case 1: return -SinPoly(r);
    case 2: return -CosPoly(r);
    default: return SinPoly(r);
    }
}

Extended ArcTan2X87(Extended y, Extended x) {
    Extended r;
    asm("fpatan" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}

Extended ExpX87(Extended x) {
    if (!(std::fabs(x) < 11000)) return std::exp(x);
    const Extended n = RoundX87(x * Log2E);
    const Extended r = (x - n * Ln2Hi) - n * Ln2Lo; // |r| <= ln2/2, almost exact
    return RawScale(Raw2xm1(r * Log2E) + 1, n);
}

Extended ExpM1X87(Extended x) {
    if (std::fabs(x) < 0.5L) return Raw2xm1(x * Log2E);
    return ExpX87(x) - 1;
}

Extended LnX87(Extended x) {
    // Near 1 the direct logarithm loses relative accuracy; x - 1 is exact there.
    if (x > 0.70710678118654752440L && x < 1.29289321881345247560L)
        return RawYl2xp1(RawLn2(), x - 1);
    return RawYl2x(RawLn2(), x);
}

Extended Ln1pX87(Extended x) {
    if (std::fabs(x) < 0.29289321881345247560L) return RawYl2xp1(RawLn2(), x);
    return LnX87(1 + x);
}

Extended SqrtX87(Extended x) {
    asm("fsqrt" : "+t"(x));
    return x;
}
