/*
 * Provides trigonometric, inverse trigonometric and hyperbolic functions of values in the angle
 * unit that KakuMode selects. For reals, sine and cosine first try SinOfReal and CosOfReal and
 * then the x87 kernels; ReduceAngle reduces degree arguments in whole quarter turns. Complex
 * arguments are built from e^(iz) or e^z and their reciprocals. Inverse functions convert their
 * radian results through AngleResult, and the real hyperbolic functions use e^x - 1 forms near
 * zero.
 */
#include "core/value_common.h"
#include "core/value_fast_paths.h"
#include "core/value_functions.h"
#include "core/x87_math.h"

using namespace valuelib;

namespace {

// x in the current angle unit reduced to radians in [-pi/4, pi/4] and the quarter turn q, or,
// in radians beyond that interval, x itself with q = -1. Degrees are reduced exactly, so
// multiples of 90 degrees give exact zeros.
Extended ReduceAngle(Extended x, long long& q) {
    if (KakuMode != 2) {
        q = -1;
        return x;
    }
    // Beyond 2^62, the exact fmod by 360 brings x back so that the quarter count fits
    // IntegralToInt64.
    if (!(std::fabs(x) < 0x1p62L)) x = std::fmod(x, 360.0L);
    const Extended quarter = RoundX87(x / 90);
    // Only the quarter turn modulo 4 matters: x = 100 gives quarter 1, q = 1 and t = 10 degrees in
    // radians, so sin 100 = cos 10; -90 gives q = 3.
    q = IntegralToInt64(quarter) & 3;
    return (x - 90 * quarter) * PiOver180;
}

Extended SinAngle(Extended x) {
    long long q;
    const Extended t = ReduceAngle(x, q);
    switch (q) {
    case 0: return SinX87(t);
    case 1: return CosX87(t);
    case 2: return -SinX87(t);
    case 3: return -CosX87(t);
    // q = -1 means radians, which go to the kernel unreduced.
    default: return SinX87(t);
    }
}

Extended CosAngle(Extended x) {
    long long q;
    const Extended t = ReduceAngle(x, q);
    switch (q) {
    case 0: return CosX87(t);
    case 1: return -SinX87(t);
    case 2: return -CosX87(t);
    case 3: return SinX87(t);
    default: return CosX87(t);
    }
}

void SinCosAngle(Extended x, Extended& s, Extended& c) {
    long long q;
    const Extended t = ReduceAngle(x, q);
    Extended sr, cr;
    SinCosX87(t, sr, cr);
    switch (q) {
    case 1: s = cr, c = -sr; break;
    case 2: s = -sr, c = -cr; break;
    case 3: s = -cr, c = sr; break;
    default: s = sr, c = cr; break;
    }
}

// Converts an inverse function's radian result to degrees in degree mode.
Extended AngleResult(Extended radians) {
    return KakuMode == 2 ? radians * DegPerRad : radians;
}

TValue ExpOf(TValue a) {
    TValue r;
    ValueExp(a, r);
    return r;
}
TValue RecipOf(TValue a) {
    TValue r;
    ValueRecip(a, r);
    return r;
}

// e^(iz) for a complex z.
TValue ExpIZ(TValue z) {
    // iz = -Im z + i Re z, so (-Ivalue, value) is the exponent.
    return ExpOf(TValue{2, -z.Ivalue, z.value, true});
}

// Real hyperbolic functions need |x| within the range that exp accepts, on both sides.
bool HyperbolicRealArg(const TValue& a) {
    return std::fabs(a.value) <= ExpLimit;
}

} // namespace

void ValueSin(TValue a, TValue& r) {
    if (SinOfReal(a, r)) return;
    if (DefinedReal(a)) {
        SetRealAtMostOne(r, SinAngle(a.value));
        return;
    }
    if (!CheckUnaryArg(a, r)) return;
    const TValue e = ExpIZ(a);
    // sin z = (e^(iz) - e^(-iz)) / 2i.
    r = DivValues(SubValues(e, RecipOf(e)), ComplexValue(0, 2));
}

void ValueCos(TValue a, TValue& r) {
    if (CosOfReal(a, r)) return;
    if (DefinedReal(a)) {
        SetRealAtMostOne(r, CosAngle(a.value));
        return;
    }
    if (!CheckUnaryArg(a, r)) return;
    const TValue e = ExpIZ(a);
    // cos z = (e^(iz) + e^(-iz)) / 2.
    r = DivValueByReal(AddValues(e, RecipOf(e)), 2);
}

void ValueTan(TValue a, TValue& r) {
    if (DefinedReal(a)) {
        Extended s, c;
        // In radians, a small argument takes the tan series directly, without dividing sine by
        // cosine.
        if (KakuMode != 2 && x87detail::TanSmallOfBits(a.value, s)) {
            StoreReal(r, s);
            return;
        }
        // Degrees, or radians outside the bit kernel's domain, fall back to the quarter-turn
        // reduction.
        if (KakuMode == 2 || !x87detail::SinCosOfBits(a.value, s, c)) SinCosAngle(a.value, s, c);
        // As sin / cos: a cosine that counts as zero makes it undefined.
        const Extended ac = std::fabs(c);
        // In degrees, 90 reduces to a cosine of exactly 0, so tan 90 stays empty.
        if (ac >= 1.0000001E-17 || ac >= 1E-17L)
            SetReal(r, s / c);
        else
            r = EmptyValue(1);
        return;
    }
    if (!CheckUnaryArg(a, r)) return;
    TValue s, c;
    ValueSin(a, s);
    ValueCos(a, c);
    // The complex tangent is sine over cosine, both taken from the exponential forms.
    r = DivValues(s, c);
}

namespace {

// arcsin (Cos false) and arccos: the table kernels from the argument's bits, and atan2 of the
// root for what they leave (tiny arguments, reduced near-real values, the domain's outside).
template <bool Cos> void InverseSine(TValue a, TValue& r) {
    if (!RealArgOr(a, r)) return;
    Extended v;
    if (Cos ? x87detail::AcosOfBits(a.value, v) : x87detail::AsinOfBits(a.value, v)) {
        StoreReal(r, AngleResult(v));
        return;
    }
    // The bit kernels decline tiny arguments and arguments they cannot split; of what is left,
    // only |x| > 1 or NaN is empty.
    if (!(std::fabs(a.value) <= 1)) {
        r = EmptyValue(1);
        return;
    }
    const Extended x = a.value;
    // (1-x)(1+x) keeps accuracy near |x| = 1; then asin x = atan2(x, root) and acos x =
    // atan2(root, x).
    const Extended root = SqrtX87((1 - x) * (1 + x));
    SetReal(r, AngleResult(Cos ? ArcTan2X87(root, x) : ArcTan2X87(x, root)));
}

} // namespace

void ValueArcSin(TValue a, TValue& r) {
    InverseSine<false>(a, r);
}

void ValueArcCos(TValue a, TValue& r) {
    InverseSine<true>(a, r);
}

void ValueArcTan(TValue a, TValue& r) {
    if (!RealArgOr(a, r)) return;
    // atan x is taken as atan2(x, 1), which lies in (-pi/2, pi/2).
    SetReal(r, AngleResult(ArcTan2X87(a.value, 1)));
}

void ValueRoll(TValue a, TValue& r) {
    r = EmptyValue(2);
    if (!RealArg(a)) return;
    Extended s, c;
    SinCosAngle(a.value, s, c);
    // This is the unit point (cos a, sin a): 90 degrees gives a cosine of exactly zero and a sine
    // of 1.
    SetComplex(r, c, s);
}

void ValueDegree(TValue a, TValue& r) {
    if (!RealArgOr(a, r)) return;
    // With KakuMode 1 the degree value is converted to radians; otherwise it is returned
    // unchanged.
    SetReal(r, KakuMode == 1 ? a.value * PiOver180 : a.value);
}

void ValueCosh(TValue a, TValue& r) {
    double hi, lo;
    // The fast path needs x split exactly into two doubles with |hi| < 680, the range of
    // ExpOfDoubles; since cosh is even, a negative argument uses e^|x|.
    if (DefinedReal(a) && x87detail::SplitToDoubles(a.value, hi, lo) && std::fabs(hi) < 680) {
        const Extended e =
            hi < 0 ? x87detail::ExpOfDoubles(-hi, -lo) : x87detail::ExpOfDoubles(hi, lo);
        StoreReal(r, (e + 1 / e) / 2);
        return;
    }
    if (!CheckUnaryArg(a, r)) return;
    if (a.dimension == 1) {
        if (!HyperbolicRealArg(a)) return;
        // cosh is even, so using |x| keeps e at least 1.
        const Extended e = ExpX87(std::fabs(a.value));
        SetReal(r, (e + 1 / e) / 2);
        return;
    }
    const TValue e = ExpOf(a);
    r = DivValueByReal(AddValues(e, RecipOf(e)), 2);
}

void ValueSinh(TValue a, TValue& r) {
    if (!CheckUnaryArg(a, r)) return;
    if (a.dimension == 1) {
        if (!HyperbolicRealArg(a)) return;
        const Extended x = std::fabs(a.value);
        Extended s;
        if (x < 1) {
            // e^x - e^-x cancels near 0; built from e^x - 1 it keeps every digit.
            const Extended em1 = ExpM1X87(x);
            // e^-x = 1/(em1+1), so e^x - e^-x = em1 + em1/(em1+1): for x = 0.5, em1 ≈ 0.6487 and s
            // ≈ (0.6487 + 0.3935)/2 ≈ 0.5211.
            s = (em1 + em1 / (em1 + 1)) / 2;
        } else {
            const Extended e = ExpX87(x);
            s = (e - 1 / e) / 2;
        }
        // sinh is odd, so the argument's sign is put back.
        SetReal(r, a.value < 0 ? -s : s);
        return;
    }
    const TValue e = ExpOf(a);
    r = DivValueByReal(SubValues(e, RecipOf(e)), 2);
}

void ValueTanh(TValue a, TValue& r) {
    if (!CheckUnaryArg(a, r)) return;
    if (a.dimension == 1) {
        if (!HyperbolicRealArg(a)) return;
        const Extended x = std::fabs(a.value);
        Extended t;
        if (x < 1) {
            const Extended em1 = ExpM1X87(2 * x);
            // tanh x = (e^2x - 1)/(e^2x + 1) = em1/(em1 + 2), with no cancellation near 0.
            t = em1 / (em1 + 2);
        } else {
            // 1 - 2/(e^2x + 1) is the same ratio, written so that it tends to 1 for large x.
            t = 1 - 2 / (ExpX87(2 * x) + 1);
        }
        SetReal(r, a.value < 0 ? -t : t);
        return;
    }
    TValue s, c;
    ValueSinh(a, s);
    ValueCosh(a, c);
    // The complex tanh is sinh over cosh.
    r = DivValues(s, c);
}
