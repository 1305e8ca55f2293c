/*
 * Provides the out-of-line slow paths of the x87 kernels: sin, cos and exp of large arguments
 * through the C library, and logarithms and atan2 through the unit's fyl2x, fyl2xp1 and fpatan
 * instructions.
 */
#include "core/x87_math.h"

namespace {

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

} // namespace

// The C library reduces arguments of any size with enough bits of pi.
Extended SinLarge(Extended x) {
    return std::sin(x);
}

Extended CosLarge(Extended x) {
    return std::cos(x);
}

Extended ExpLarge(Extended x) {
    return std::exp(x);
}

Extended LnSpecial(Extended x) {
    // ln x = ln2 · log2 x, since fyl2x computes y log2 x, here with y = ln2.
    return RawYl2x(RawLn2(), x);
}

Extended ArcTan2Special(Extended y, Extended x) {
    Extended r;
    asm("fpatan" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}

Extended Ln1pX87(Extended x) {
    // fyl2xp1 is specified only for |x| below 1 - sqrt(2)/2, the bound tested here; larger x go
    // through LnX87(1 + x).
    if (std::fabs(x) < 0.29289321881345247560L) return RawYl2xp1(RawLn2(), x);
    return LnX87(1 + x);
}
