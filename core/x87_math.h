// 80-bit elementary functions on the x87 unit, accurate to a few units in the last place. They run
// once per pixel column, so the hot ones are inline kernels built from plain additions and
// multiplications: the unit's transcendental instructions (fsin, f2xm1, fyl2x, fscale) and its
// 80-bit loads and stores are microcoded and cost many times more, and a long double argument
// passed to an out-of-line function goes through memory. Constants are doubles or pairs of doubles
// (core/x87_tables.h) for the same reason.
#pragma once

#include "core/numeric.h"
#include "core/x87_tables.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Rounding without switching the x87 control word, which costs more than the rounding itself.
// Nearest integer with halves to even (the unit's default mode); NaN and infinities pass through.
inline Extended RoundX87(Extended x) {
    asm("frndint" : "+t"(x));
    return x;
}

// Truncation toward zero.
inline Extended TruncX87(Extended x) {
    if (!(x > -0x1p62L && x < 0x1p62L)) return x; // already integral, or not finite
    long long i;
    asm("fisttpll %0" : "=m"(i) : "t"(x) : "st");
    return static_cast<Extended>(i);
}

// An integral value below 2^63 in magnitude as an integer.
inline long long IntegralToInt64(Extended x) {
    long long i;
    asm("fistpll %0" : "=m"(i) : "t"(x) : "st");
    return i;
}

inline Extended SqrtX87(Extended x) {
    asm("fsqrt" : "+t"(x));
    return x;
}

// The slow paths: arguments beyond the kernels' reductions, and the functions no hot loop needs.
Extended SinLarge(Extended x);
Extended CosLarge(Extended x);
Extended ExpLarge(Extended x);
Extended LnSpecial(Extended x); // zero, subnormal, negative or not finite
// atan2(y, x) where y or x is zero or not finite.
Extended ArcTan2Special(Extended y, Extended x);
// ln(1 + x) for x > -1, without cancellation near 0.
Extended Ln1pX87(Extended x);

namespace x87detail {

using namespace x87tables;

// pi/2 in three pieces: the first two have 32 significant bits, so k * piece is exact for
// |k| < 2^32; together 117 bits.
constexpr double PiHalf1 = 0x1.921fb544p+0;
constexpr double PiHalf2 = 0x1.0b4611a6p-34;
constexpr double PiHalf3 = 0x9.8cc51701b839a25p-72;
constexpr double TwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double QuarterPi = 0x1.921fb54442d18p-1; // just below pi/4
// Beyond this the three-piece reduction is not exact.
constexpr double ReduceLimit = 0x1p30;

// The tail of a polynomial in z from its third coefficient on, in double arithmetic: its terms
// are below 2^-13 of the result, so double's rounding stays far under the 80-bit last place.
inline double TailPoly(const double (*c)[2], double z) {
    const double z2 = z * z;
    return (c[2][0] + c[3][0] * z) + (c[4][0] + c[5][0] * z) * z2 + c[6][0] * (z2 * z2);
}

// sin r and cos r for |r| <= 1.01 pi/4 with z = r^2 and t the tail polynomial's value at z in
// double; the leading coefficients in two parts.
inline Extended SinPoly(Extended r, Extended z, double t) {
    const Extended g = SinG[0][0] + (SinG[0][1] + z * (SinG[1][0] + (SinG[1][1] + z * t)));
    return r + (r * z) * g;
}

inline Extended CosPoly(Extended z, double t) {
    const Extended h = CosH[0][0] + (CosH[0][1] + z * (CosH[1][0] + (CosH[1][1] + z * t)));
    // 1 - z/2 rounded, plus what that rounding lost.
    const Extended hz = 0.5 * z, w = 1 - hz;
    return w + (((1 - w) - hz) + z * (z * h));
}

inline Extended SinPoly(Extended r) {
    const Extended z = r * r;
    return SinPoly(r, z, TailPoly(SinG, static_cast<double>(z)));
}

inline Extended CosPoly(Extended r) {
    const Extended z = r * r;
    return CosPoly(z, TailPoly(CosH, static_cast<double>(z)));
}

// x - k pi/2 for the nearest k; false when x is too large for the exact three-piece reduction
// or lies so close to a multiple of pi/2 that the remainder needs more bits of pi.
inline bool ReduceHalfPi(Extended x, Extended& r, unsigned& quadrant) {
    if (!(std::fabs(x) < ReduceLimit)) return false;
    const Extended k = RoundX87(x * TwoOverPi);
    r = ((x - k * PiHalf1) - k * PiHalf2) - k * PiHalf3;
    quadrant = static_cast<unsigned>(IntegralToInt64(k)) & 3;
    return std::fabs(r) > 0x1p-24;
}

// The integer nearest to t (|t| < 2^31), halves to even, in SSE arithmetic: the x87 rounding
// and integer store are microcoded.
inline double NearestInteger(double t, int& k) {
    constexpr double Shifter = 0x1.8p52; // adding it rounds to an integer held in the low bits
    const double ks = t + Shifter;
    std::int64_t bits;
    std::memcpy(&bits, &ks, sizeof bits);
    k = static_cast<int>(bits);
    return ks - Shifter;
}

// 2^m as a double for |m| <= 1022, and as an Extended for -16382 <= m <= 16383.
inline double Pow2Double(int m) {
    const std::uint64_t bits = static_cast<std::uint64_t>(m + 1023) << 52;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

inline Extended Pow2Extended(int m) {
    unsigned char bytes[sizeof(Extended)] = {};
    const std::uint64_t mantissa = std::uint64_t(1) << 63;
    const std::uint16_t exponent = static_cast<std::uint16_t>(m + 16383);
    std::memcpy(bytes, &mantissa, 8);
    std::memcpy(bytes + 8, &exponent, 2);
    Extended x;
    std::memcpy(&x, bytes, sizeof x);
    return x;
}

// e^(x + lo) for |x| < 11400 and |lo| within a few units of x's last place; with
// x = (32 m + j) ln2/32 + r: 2^m 2^(j/32) e^r.
// Unchecked, the caller guarantees |x| < 11400.
template <bool WithLow, bool Checked = true> inline Extended ExpCore(Extended x, Extended lo) {
    if (Checked && !(std::fabs(x) < 11400)) return ExpLarge(x);
    int k;
    const Extended kf = NearestInteger(static_cast<double>(x) * InvLn2By32, k);
    Extended r = (x - kf * Ln2By32Hi) - kf * Ln2By32Lo; // |r| <= 1.01 ln2/64
    if constexpr (WithLow) r += lo;
    const int j = k & 31;
    const int m = k >> 5;
    // e^r - 1 = r + b with b = r^2 (1/2 + r q(r)) below 2^-13, in double arithmetic.
    const double rd = static_cast<double>(r), z = rd * rd;
    const double q =
        (ExpQ[0][0] + ExpQ[1][0] * rd) + (ExpQ[2][0] + ExpQ[3][0] * rd) * z + ExpQ[4][0] * (z * z);
    const double b = z * (0.5 + rd * q);
    // 2^m 2^(j/32) (1 + r + b) with the table value's two parts scaled exactly in double; the low
    // part's product with e^r needs few bits.
    const bool doubleScale = m >= -1000 && m <= 1000; // the low part stays normal
    const double scale = doubleScale ? Pow2Double(m) : 1.0;
    const double th = Exp2Table[j][0] * scale;
    const double tl = Exp2Table[j][1] * scale * (1 + (rd + b));
    const Extended e = th + (tl + th * (r + b));
    if (doubleScale) return e;
    if (m >= -16382 && m <= 16383) return e * Pow2Extended(m);
    return ExpLarge(x);
}

// The significand and the sign and exponent of x as they lie in memory.
struct ExtendedBits {
    std::uint64_t mantissa;
    std::uint16_t signExponent;
};

inline ExtendedBits BitsOf(const Extended& x) {
    ExtendedBits b;
    std::memcpy(&b.mantissa, &x, 8);
    std::memcpy(&b.signExponent, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
    return b;
}

// The bits of a value held on the x87 stack, which keeps it: stored once into a place of its own
// size, so that reading them back takes loads no wider than the store, which it forwards.
inline ExtendedBits BitsOfHeld(Extended x) {
    unsigned char place[10];
    asm("fstpt %0" : "=m"(place) : "t"(x) : "st");
    ExtendedBits b;
    std::memcpy(&b.mantissa, place, 8);
    std::memcpy(&b.signExponent, place + 8, 2);
    return b;
}

// The bits b of a positive normal number: m = 1 + f 2^-63 in [1, 2) and the exponent e; false
// for zero, subnormals, negative numbers and what is not finite.
inline bool DecomposeBits(ExtendedBits b, std::uint64_t& f, int& e) {
    if (static_cast<unsigned>(b.signExponent) - 1 >= 0x7ffe || !(b.mantissa >> 63)) return false;
    f = b.mantissa & ~(std::uint64_t(1) << 63);
    e = static_cast<int>(b.signExponent) - 16383;
    return true;
}

inline bool Decompose(const Extended& x, std::uint64_t& f, int& e) {
    return DecomposeBits(BitsOf(x), f, e);
}

// For m = 1 + f 2^-63: the table entry near m and m invc - 1 = a + b, both parts exact (a has at
// most 40 significant bits, b at most 64, |a + b| <= 2^-8 + 2^-22).
inline const LnEntry& LnReduce(std::uint64_t f, double& a, Extended& b) {
    const LnEntry& t = LnTable[(f + (std::uint64_t(1) << 55)) >> 56];
    const double fh = static_cast<double>(static_cast<std::int64_t>(f >> 40)) * 0x1p-23;
    a = (t.invc - 1) + fh * t.invc; // exact in double
    b = static_cast<Extended>(static_cast<std::int64_t>(f & ((std::uint64_t(1) << 40) - 1))) *
        t.invcScaled;
    return t;
}

// (ln(1 + r) - r + r^2/2) / r^3 = LnQ[0] + r LnQTail(r), in double arithmetic.
inline double LnQTail(double r) {
    const double z = r * r;
    return (LnQ[1][0] + LnQ[2][0] * r) + (LnQ[3][0] + LnQ[4][0] * r) * z +
           (LnQ[5][0] + LnQ[6][0] * r) * (z * z);
}

// Error-free transformations, in Extended or in double: the powers need about 75 bits of their
// logarithm, and SSE doubles run far faster than the x87 unit.
// a + b = s + e exactly.
template <typename T> inline void TwoSum(T a, T b, T& s, T& e) {
    s = a + b;
    const T bb = s - a;
    e = (a - (s - bb)) + (b - bb);
}

// a + b = s + e exactly when |a| >= |b|.
template <typename T> inline void FastTwoSum(T a, T b, T& s, T& e) {
    s = a + b;
    e = b - (s - a);
}

// a = hi + lo with hi holding the upper half of the significand.
template <typename T> inline void Split(T a, T& hi, T& lo) {
    constexpr T Splitter = std::is_same_v<T, double> ? 134217729.0 : 4294967297.0; // 2^27+1, 2^32+1
    const T c = a * Splitter;
    hi = c - (c - a);
    lo = a - hi;
}

// a b = p + e exactly.
template <typename T> inline void TwoProd(T a, T b, T& p, T& e) {
    p = a * b;
    T ah, al, bh, bl;
    Split(a, ah, al);
    Split(b, bh, bl);
    e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

// ln x = hi + lo to about 2^-75 of its value for a positive normal x; false otherwise.
inline bool LnDoubleDouble(const Extended& x, double& hi, double& lo) {
    std::uint64_t f;
    int e;
    if (!Decompose(x, f, e)) return false;
    const LnEntry& t = LnTable[(f + (std::uint64_t(1) << 55)) >> 56];
    // m invc - 1 = a + b1 + b2 exactly, each part an exact double product.
    const double fh = static_cast<double>(static_cast<std::int64_t>(f >> 40)) * 0x1p-23;
    const double a = (t.invc - 1) + fh * t.invc;
    const std::uint64_t fl = f & ((std::uint64_t(1) << 40) - 1);
    const double b1 =
        static_cast<double>(static_cast<std::int64_t>(fl >> 20)) * (t.invcScaled * 0x1p20);
    const double b2 = static_cast<double>(static_cast<std::int64_t>(fl & 0xfffff)) * t.invcScaled;
    double s, se, rh, rl;
    TwoSum(b1, b2, s, se);
    TwoSum(a, s, rh, rl);
    rl += se;
    // ln(1 + rh + rl) = rh - rh^2/2 + rh^3 Q(rh) + rl (1 - rh + rh^2), with rh^2 = sh + sl.
    double sh, sl, v, ve;
    TwoProd(rh, rh, sh, sl);
    FastTwoSum(rh, -0.5 * sh, v, ve);
    // The cubic and higher terms and the sum of the small parts in 64-bit arithmetic.
    const Extended q = LnQ[0][0] + (Extended(LnQ[0][1]) + rh * LnQTail(rh));
    const Extended tail = ((ve + Extended(rl)) - 0.5 * sl) +
                          (Extended(rh) * (sh + Extended(sl)) * q - rl * (rh - sh));
    const double ed = e;
    double h, he;
    TwoSum(ed * Ln2Hi38 + t.lnHi, v, h, he);
    const Extended l = he + ((ed * Ln2Lo38 + t.lnLo) + tail);
    hi = static_cast<double>(h + l);
    lo = static_cast<double>((h - Extended(hi)) + l);
    return true;
}

// x = hi + lo exactly for x with the bits b and the unbiased exponent e, normal, without the
// x87 unit: hi is the upper 53 bits of the significand, put together as a double's bits; lo the
// remaining 11 times 2^(e - 63) with x's sign (an exact product). For -959 <= e < 1000.
inline void SplitNormalBits(ExtendedBits b, int e, double& hi, double& lo) {
    const std::uint64_t sign = static_cast<std::uint64_t>(b.signExponent >> 15) << 63;
    const std::uint64_t hiBits = sign | (static_cast<std::uint64_t>(e + 1023) << 52) |
                                 ((b.mantissa >> 11) & ((std::uint64_t(1) << 52) - 1));
    const std::uint64_t scaleBits = sign | (static_cast<std::uint64_t>(e + 960) << 52);
    double scale;
    std::memcpy(&hi, &hiBits, sizeof hi);
    std::memcpy(&scale, &scaleBits, sizeof scale);
    lo = static_cast<double>(static_cast<std::int64_t>(b.mantissa & 0x7ff)) * scale;
}

// x = hi + lo exactly for x with the bits b, for 2^-959 <= |x| < 2^1000; false otherwise (zero,
// tiny, huge, not finite).
inline bool SplitBitsToDoubles(ExtendedBits b, double& hi, double& lo) {
    const int e = (b.signExponent & 0x7fff) - 16383;
    if (!(b.mantissa >> 63) || e < -959 || e >= 1000) return false;
    SplitNormalBits(b, e, hi, lo);
    return true;
}

inline bool SplitToDoubles(const Extended& x, double& hi, double& lo) {
    return SplitBitsToDoubles(BitsOf(x), hi, lo);
}

// x - k pi/2 = r for x in radians with the bits b, with z = r^2 and zd = r^2 in double for the
// tail polynomials; for 2^-959 <= |x| < 1.5 2^20 and x not within 2^-24 of a multiple of pi/2
// (false otherwise). k and zd come from SSE arithmetic on the two doubles of x, in parallel with
// the x87 unit's exact reduction: k PiHalf1 is an exact double for |k| < 2^20.
inline bool ReduceFromBits(const Extended& x, ExtendedBits b, Extended& r, Extended& z, double& zd,
                           int& k) {
    // The exponent bounds |x| from 2^-959 to 2^20 in one unsigned comparison; from 2^20 on, the
    // significand below 1.5 (a truncated xh is below 1.5 2^20 just when x is). The top
    // significand bit of a normal number is set.
    const unsigned biased = b.signExponent & 0x7fff;
    if (biased - (16383 - 959) >= 959 + 20 &&
        !(biased == 16383 + 20 && b.mantissa < 0xc000000000000000))
        return false;
    if (!(b.mantissa >> 63)) return false;
    double xh, xl;
    SplitNormalBits(b, static_cast<int>(biased) - 16383, xh, xl);
    const double kd = NearestInteger(xh * TwoOverPi, k);
    const double rd = (xh - kd * PiHalf1) + (xl - kd * PiHalf2);
    if (!(std::fabs(rd) > 0x1.000001p-24)) return false;
    zd = rd * rd;
    r = ((x - kd * PiHalf1) - kd * PiHalf2) - kd * PiHalf3;
    z = r * r;
    return true;
}

// sin x for x in radians, with the domain of ReduceFromBits; cos x is sin of the next quadrant.
inline bool SinOfBits(const Extended& x, ExtendedBits bits, Extended& s, int quarterTurns) {
    Extended r, z;
    double zd;
    int k;
    if (!ReduceFromBits(x, bits, r, z, zd, k)) return false;
    k += quarterTurns;
    const Extended v =
        (k & 1) != 0 ? CosPoly(z, TailPoly(CosH, zd)) : SinPoly(r, z, TailPoly(SinG, zd));
    s = (k & 2) != 0 ? -v : v;
    return true;
}

inline bool SinOfBits(const Extended& x, Extended& s, int quarterTurns = 0) {
    return SinOfBits(x, BitsOf(x), s, quarterTurns);
}

// SinOfBits for a value held in a register.
inline bool SinOfHeld(Extended x, Extended& s, int quarterTurns = 0) {
    return SinOfBits(x, BitsOfHeld(x), s, quarterTurns);
}

inline bool SinCosOfBits(const Extended& x, Extended& s, Extended& c) {
    Extended r, z;
    double zd;
    int k;
    if (!ReduceFromBits(x, BitsOf(x), r, z, zd, k)) return false;
    const Extended sr = SinPoly(r, z, TailPoly(SinG, zd)), cr = CosPoly(z, TailPoly(CosH, zd));
    switch (k & 3) {
    case 0: s = sr, c = cr; break;
    case 1: s = cr, c = -sr; break;
    case 2: s = -sr, c = -cr; break;
    default: s = -cr, c = sr; break;
    }
    return true;
}

// tan x for 2^-959 <= |x| < 1/16 read from its bits (false otherwise): the Taylor series with
// its terms from x^5 on in double (below 2^-8 of the result) and 1/3 in two parts.
inline bool TanSmallOfBits(const Extended& x, Extended& t) {
    double xh, xl;
    if (!SplitToDoubles(x, xh, xl) || !(std::fabs(xh) < 0.0625)) return false;
    const double zd = xh * xh, z2 = zd * zd;
    const double q =
        (TanQ[0] + TanQ[1] * zd) + z2 * ((TanQ[2] + TanQ[3] * zd) + z2 * (TanQ[4] + TanQ[5] * zd));
    const Extended xe = Extended(xh) + xl;
    const Extended z = xe * xe;
    const Extended g = TanThird[0] + (TanThird[1] + z * q);
    t = xe + (xe * z) * g;
    return true;
}

// asin(xh + xl) for 0 <= xh <= 0.75 + 1/256, from the table's Taylor polynomial at the nearest
// x0 = k/128: x - x0 = dh + xl (dh = xh - x0 exactly); a1 dh is taken by the x87 unit, the
// terms below 2^-15 of the result in double. With Acos, acos(xh + xl) = b0 - (a1 d + ...).
template <bool Acos = false> inline Extended AsinOfDoubles(double xh, double xl) {
    int k;
    const double kd = NearestInteger(xh * 128, k);
    const AsinEntry& t = AsinTable[k];
    const double dh = xh - kd * (1.0 / 128);
    // The polynomial is taken at dh, so that xl (which may come late) enters only the linear
    // correction xl (a1 + 2 c[0] dh); what that leaves out is below 2^-100 of the result.
    const double z = dh * dh;
    const double* c = t.c;
    const double z2 = z * z;
    const double tail = ((c[0] + c[1] * dh) + (c[2] + c[3] * dh) * z) +
                        z2 * (((c[4] + c[5] * dh) + (c[6] + c[7] * dh) * z) + c[8] * z2);
    const double lin = t.a1[1] * dh + xl * (t.a1[0] + 2 * c[0] * dh);
    if constexpr (Acos) return t.b0[0] + (((t.b0[1] - lin) - z * tail) - Extended(dh) * t.a1[0]);
    return t.a0[0] + (Extended(dh) * t.a1[0] + ((t.a0[1] + lin) + z * tail));
}

// |x| = xh + xl for 2^-959 <= |x| <= 1 read from its bits, and x's sign; false otherwise.
inline bool SplitUnitArg(const Extended& x, double& xh, double& xl, bool& negative) {
    if (!SplitToDoubles(x, xh, xl)) return false;
    negative = xh < 0;
    if (negative) xh = -xh, xl = -xl;
    return xh < 1 || (xh == 1 && xl == 0);
}

// y = y0 + y1 = sqrt((1 - x) / 2) for 1/2 <= x = xh + xl <= 1, with asin x = pi/2 - 2 asin y and
// acos x = 2 asin y. y^2 = th + tl exactly: 1 - xh is exact, and so is the halving; the double
// root y0 takes one correction, (t - y0^2) / (2 y0), with y0^2 exact in two parts.
inline void HalfAngleRoot(double xh, double xl, double& y0, double& y1) {
    const double th = (1 - xh) * 0.5, tl = -0.5 * xl;
    y0 = std::sqrt(th + tl);
    double p, e;
    TwoProd(y0, y0, p, e);
    y1 = y0 > 0 ? (((th - p) - e) + tl) * (0.5 / y0) : 0;
}

// asin x and acos x in radians read from x's bits, for 2^-959 <= |x| <= 1 (false otherwise): the
// table below 0.75 in magnitude, the half-angle form above.
inline bool AsinOfBits(const Extended& x, Extended& v) {
    double xh, xl, y0, y1;
    bool negative;
    if (!SplitUnitArg(x, xh, xl, negative)) return false;
    Extended a;
    if (xh <= 0.75) {
        a = AsinOfDoubles(xh, xl);
    } else {
        HalfAngleRoot(xh, xl, y0, y1);
        a = (PiHalfParts[0] - 2 * AsinOfDoubles(y0, y1)) + PiHalfParts[1];
    }
    v = negative ? -a : a;
    return true;
}

inline bool AcosOfBits(const Extended& x, Extended& v) {
    double xh, xl, y0, y1;
    bool negative;
    if (!SplitUnitArg(x, xh, xl, negative)) return false;
    if (xh <= 0.75) {
        // acos(-|x|) = pi/2 + asin |x|.
        v = negative ? (PiHalfParts[0] + AsinOfDoubles(xh, xl)) + PiHalfParts[1]
                     : AsinOfDoubles<true>(xh, xl);
        return true;
    }
    HalfAngleRoot(xh, xl, y0, y1);
    const Extended a2 = 2 * AsinOfDoubles(y0, y1);
    v = negative ? (PiParts[0] - a2) + PiParts[1] : a2;
    return true;
}

// e^(hi + lo) for |hi| < 680 and |lo| <= 2^-50 |hi|, with hi + lo = (256 m + j) ln2/256 + r:
// 2^m 2^(j/256) e^r. The reduction and the polynomial run in SSE doubles; only th + th r + s,
// whose terms carry the last bits, is summed by the x87 unit.
inline Extended ExpOfDoubles(double hi, double lo) {
    int k;
    const double kd = NearestInteger(hi * InvLn2By256, k);
    // r = rh + rl: hi - k Ln2By256Hi is exact (k times the constant is, and the two lie within
    // a factor 2); rl, below 2^-25, enters only the small terms, as e^rl - 1 = w.
    const double rh = hi - kd * Ln2By256Hi;
    const double rl = lo - kd * Ln2By256Lo;
    const double w = rl + rl * (0.5 * rl);
    // e^rh - 1 - rh = c below 2^-20, so double's rounding of it stays under 2^-72; e^r is
    // (1 + rh + c)(1 + w) = 1 + rh + [w (1 + rh) + c (1 + w)], and the table's low part needs
    // only (1 + rh). What does not wait for c is summed first.
    const double scale = Pow2Double(k >> 8);
    const double th = Exp2Table256[k & 255][0] * scale;
    const double early = th * (w * (1 + rh)) + Exp2Table256[k & 255][1] * scale * (1 + rh);
    const double z = rh * rh;
    const double c =
        z * ((0.5 + rh * (1.0 / 6)) + z * ((1.0 / 24 + rh * (1.0 / 120)) + z * (1.0 / 720)));
    const double s = (th + th * w) * c + early;
    return th + (Extended(th) * rh + s);
}

// e^(hi + lo) for |hi| < 11000 and |lo| <= 2^-50 |hi|.
inline Extended ExpDoubleDouble(double hi, double lo) {
    if (std::fabs(hi) < 680) return ExpOfDoubles(hi, lo);
    int k;
    const double kd = NearestInteger(hi * InvLn2By32, k);
    double rh, rl;
    TwoSum(hi - kd * Ln2By32Hi34, -(kd * Ln2By32Lo34), rh, rl);
    rl += lo;
    const int j = k & 31;
    const int m = k >> 5;
    // e^r - 1 = rh + b with b = c + rl e^rh, c = rh^2 (1/2 + rh q(rh)) = e^rh - 1 - rh.
    const double z = rh * rh;
    const double q =
        (ExpQ[0][0] + ExpQ[1][0] * rh) + (ExpQ[2][0] + ExpQ[3][0] * rh) * z + ExpQ[4][0] * (z * z);
    const double c = z * (0.5 + rh * q);
    const double b = c + rl * (1 + (rh + c));
    const bool doubleScale = m >= -1000 && m <= 1000;
    const double scale = doubleScale ? Pow2Double(m) : 1.0;
    const double th = Exp2Table[j][0] * scale;
    const double tl = Exp2Table[j][1] * scale * (1 + (rh + b));
    const Extended e = th + (tl + th * (rh + Extended(b)));
    if (doubleScale) return e;
    if (m >= -16382 && m <= 16383) return e * Pow2Extended(m);
    return ExpLarge(hi);
}

} // namespace x87detail

// sin and cos of x in radians (both at once in SinCosX87).
inline Extended SinX87(Extended x) {
    using namespace x87detail;
    if (std::fabs(x) <= QuarterPi) return SinPoly(x);
    Extended r;
    unsigned q;
    if (!ReduceHalfPi(x, r, q)) return SinLarge(x);
    switch (q) {
    case 0: return SinPoly(r);
    case 1: return CosPoly(r);
    case 2: return -SinPoly(r);
    default: return -CosPoly(r);
    }
}

inline Extended CosX87(Extended x) {
    using namespace x87detail;
    if (std::fabs(x) <= QuarterPi) return CosPoly(x);
    Extended r;
    unsigned q;
    if (!ReduceHalfPi(x, r, q)) return CosLarge(x);
    switch (q) {
    case 0: return CosPoly(r);
    case 1: return -SinPoly(r);
    case 2: return -CosPoly(r);
    default: return SinPoly(r);
    }
}

inline void SinCosX87(Extended x, Extended& s, Extended& c) {
    using namespace x87detail;
    Extended r = x;
    unsigned q = 0;
    if (!(std::fabs(x) <= QuarterPi) && !ReduceHalfPi(x, r, q)) {
        s = SinLarge(x);
        c = CosLarge(x);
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

// atan2(y, x) in (-pi, pi]. With t = min/max of |y| and |x| in [0, 1] and c = k/64 the table
// point below it, atan t = atan c + atan u for u = (t - c) / (1 + t c) in [0, 1/64), two terms of
// one sign; the quadrant then adds or subtracts them from pi/2 or pi, whose parts sum exactly
// with the table's high part.
inline Extended ArcTan2X87(Extended y, Extended x) {
    using namespace x87detail;
    const Extended ay = std::fabs(y), ax = std::fabs(x);
    if (!(ay > 0 && ax > 0 && ay - ay == 0 && ax - ax == 0)) return ArcTan2Special(y, x);
    const bool swap = ay > ax;
    const Extended num = swap ? ax : ay, den = swap ? ay : ax;
    const int k = static_cast<int>(static_cast<double>(num / den) * 64);
    const double c = k * (1.0 / 64);
    // u = (num - c den) / (den + c num) with c den exact in two parts: num - c denHigh is exact
    // too, since c den lies between num/2 and num, so u is rounded only a few times.
    const Extended sc = den * 4294967297.0; // 2^32 + 1
    const Extended denHigh = sc - (sc - den);
    const Extended u = ((num - c * denHigh) - c * (den - denHigh)) / (den + c * num);
    // atan u - u = u^3 (-1/3 + z/5 - z^2/7 + z^3/9 - z^4/11), below 2^-19, in double arithmetic.
    const double ud = static_cast<double>(u), z = ud * ud;
    const double cubic =
        ud * z * (-1.0 / 3 + z * (1.0 / 5 + z * (-1.0 / 7 + z * (1.0 / 9 - z * (1.0 / 11)))));
    double baseHi = 0, baseLo = 0, s = 1;
    if (swap) {
        baseHi = PiHalfParts[0], baseLo = PiHalfParts[1];
        if (x > 0) s = -1;
    } else if (x < 0) {
        baseHi = PiParts[0], baseLo = PiParts[1], s = -1;
    }
    const Extended a = (baseHi + s * Extended(AtanTable[k][0])) +
                       ((baseLo + s * AtanTable[k][1]) + s * (u + cubic));
    return y < 0 ? -a : a;
}

// e^x; the caller keeps x within the range of Extended.
inline Extended ExpX87(Extended x) {
    return x87detail::ExpCore<false>(x, 0);
}

// e^x for |x| < 11400.
inline Extended ExpInRangeX87(Extended x) {
    return x87detail::ExpCore<false, false>(x, 0);
}

// e^x - 1 without cancellation near 0: below 1/2 in magnitude 2^m 2^(j/32) has m = 0 or -1, and
// 2^m 2^(j/32) - 1 is exact for the table's high part.
inline Extended ExpM1X87(Extended x) {
    using namespace x87detail;
    if (!(std::fabs(x) < 0.5)) return ExpX87(x) - 1;
    const Extended kf = RoundX87(x * InvLn2By32);
    const int k = static_cast<int>(IntegralToInt64(kf));
    const Extended r = (x - kf * Ln2By32Hi) - kf * Ln2By32Lo;
    const double rd = static_cast<double>(r), z = rd * rd;
    const double q =
        (ExpQ[0][0] + ExpQ[1][0] * rd) + (ExpQ[2][0] + ExpQ[3][0] * rd) * z + ExpQ[4][0] * (z * z);
    // The result can be as small as r, so r^2/2 is taken in 64-bit arithmetic here.
    const Extended p = r + (0.5 * (r * r) + rd * z * q);
    const double scale = k < 0 ? 0.5 : 1.0;
    const double th = Exp2Table[k & 31][0] * scale;
    const double tl = Exp2Table[k & 31][1] * scale * (1 + (rd + z * 0.5));
    return (th - 1) + (tl + th * p);
}

// ln x for x = (1 + f 2^-63) 2^e as Decompose gives them.
inline Extended LnOfBits(std::uint64_t f, int e) {
    using namespace x87detail;
    double a;
    Extended b;
    const LnEntry& t = LnReduce(f, a, b);
    const Extended r = a + b;
    // ln x = e ln2 - ln(invc) + ln(1 + r): the first high parts sum exactly in double, the cubic
    // and higher terms of ln(1 + r) (below 2^-24) and the low parts go in double too, with r in
    // double taken from the parts directly rather than from the x87 sum.
    const double rd =
        a + static_cast<double>(static_cast<std::int64_t>(f & ((std::uint64_t(1) << 40) - 1))) *
                t.invcScaled;
    const double ed = e;
    const double high = ed * Ln2Hi38 + t.lnHi;
    // The cubic and higher terms as rd^3 LnQ[0] + rd^4 LnQTail(rd), so that they wait on few
    // products in a row.
    const double z = rd * rd;
    const double low = ((ed * Ln2Lo38 + t.lnLo) + (z * rd) * LnQ[0][0]) + (z * z) * LnQTail(rd);
    return high + (r + (-0.5 * (r * r) + low));
}

// ln x for x > 0.
inline Extended LnX87(const Extended& x) {
    std::uint64_t f;
    int e;
    if (!x87detail::Decompose(x, f, e)) return LnSpecial(x);
    return LnOfBits(f, e);
}

// ln x = hi + lo for x > 0 to about 2^-75 of its value, for powers with large exponents.
inline void LnExtendedX87(const Extended& x, Extended& hi, Extended& lo) {
    using namespace x87detail;
    std::uint64_t f;
    int e;
    if (!Decompose(x, f, e)) {
        hi = LnSpecial(x);
        lo = 0;
        return;
    }
    double a;
    Extended b, r, rl;
    const LnEntry& t = LnReduce(f, a, b);
    TwoSum<Extended>(a, b, r, rl);
    // ln(1 + r + rl) = r - r^2/2 + r^3 Q(r) + rl (1 - r); with r = rh + rt split in halves,
    // r^2 = rh^2 + 2 rh rt up to 2^-64 r^2, both terms exact. The halves are exact doubles.
    const Extended c = r * 4294967297.0; // 2^32 + 1
    const double rh = static_cast<double>(c - (c - r));
    const double rt = static_cast<double>(r - rh);
    const Extended u = -0.5 * (Extended(rh) * rh);
    const Extended v = r + u;
    const Extended ve = (r - v) + u;
    const double rd = static_cast<double>(r);
    const Extended q = LnQ[0][0] + (Extended(LnQ[0][1]) + rd * LnQTail(rd));
    const Extended tail = ((ve + rl) - Extended(rh) * rt) + r * (r * r * q - rl);
    const double ed = e;
    Extended h, he;
    TwoSum<Extended>(ed * Ln2Hi38 + t.lnHi, v, h, he);
    const Extended l = he + ((Extended(ed) * Ln2Lo38 + t.lnLo) + tail);
    hi = h + l;
    lo = l - (hi - h);
}

// e^(hi + lo) for a pair from LnExtendedX87 times an exponent.
inline Extended ExpExtendedX87(Extended hi, Extended lo) {
    return x87detail::ExpCore<true>(hi, lo);
}
