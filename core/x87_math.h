// 80-bit elementary functions on the x87 unit, with argument reductions that keep them accurate to
// a few units in the last place. The long double routines of the C library reach the same accuracy
// at several times the cost, and these run once per pixel column.
#pragma once

#include "core/numeric.h"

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
