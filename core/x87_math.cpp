#include "core/x87_math.h"

namespace {

// 2^x - 1 for |x| <= 1.
inline Extended Raw2xm1(Extended x) {
    asm("f2xm1" : "+t"(x));
    return x;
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

constexpr Extended Log2E = 0xb.8aa3b295c17f0bcp-3L;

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
    return RawYl2x(RawLn2(), x);
}

Extended ArcTan2Special(Extended y, Extended x) {
    Extended r;
    asm("fpatan" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
    return r;
}

Extended ExpM1X87(Extended x) {
    if (std::fabs(x) < 0.5L) return Raw2xm1(x * Log2E);
    return ExpX87(x) - 1;
}

Extended Ln1pX87(Extended x) {
    if (std::fabs(x) < 0.29289321881345247560L) return RawYl2xp1(RawLn2(), x);
    return LnX87(1 + x);
}
