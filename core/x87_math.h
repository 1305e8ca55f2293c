// 80-bit elementary functions on the x87 unit, with argument reductions that keep them accurate to
// a few units in the last place. The long double routines of the C library reach the same accuracy
// at several times the cost, and these run once per pixel column.
#pragma once

#include "core/numeric.h"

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

// sin and cos of x in radians (both at once in SinCosX87).
void SinCosX87(Extended x, Extended& s, Extended& c);
Extended SinX87(Extended x);
Extended CosX87(Extended x);
// atan2(y, x) in (-pi, pi].
Extended ArcTan2X87(Extended y, Extended x);
// e^x and e^x - 1; the caller keeps x within the range of Extended.
Extended ExpX87(Extended x);
Extended ExpM1X87(Extended x);
// ln x for x > 0, and ln(1 + x) for x > -1.
Extended LnX87(Extended x);
Extended Ln1pX87(Extended x);
Extended SqrtX87(Extended x);
