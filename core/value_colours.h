// Colour functions of the formula language: colour numbers laid out as Windows colour values
// (red in the low byte, then green, then blue).
#pragma once

#include "core/tvalue.h"

#include <span>

// rgb(r, g, b): components 0..1, limited into that range.
void ValueRgb(std::span<const TValue> args, TValue& r);
// hsl(h, s, l): h in turns, s and l 0..1.
void ValueHsl(std::span<const TValue> args, TValue& r);
// One 0..255 component of hsl from the two lightness bounds and a hue offset x.
int HslComponent(Extended m1, Extended m2, Extended x);
