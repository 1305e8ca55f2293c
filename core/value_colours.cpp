/*
 * Turns three formula arguments into a packed colour number, either directly from 0..1 components
 * or from hue, saturation and lightness. An argument that is not a defined real leaves the result
 * undefined.
 */
#include "core/value_colours.h"

#include "core/numeric.h"

#include <algorithm>

namespace {

// Three defined reals in source order; false otherwise.
bool ThreeNumbers(std::span<const TValue> args, Extended& a, Extended& b, Extended& c) {
    if (args.size() != 3) return false;
    for (const TValue& v : args)
        if (v.dimension != 1 || !v.effective) return false;
    // The arguments arrive in reverse order, so the last element is the first one written.
    a = args[2].value;
    b = args[1].value;
    c = args[0].value;
    return true;
}

Extended Limited(Extended x) {
    return std::clamp(x, Extended(0), Extended(1));
}

int Component(Extended x) {
    return static_cast<int>(Round(x * 255));
}

// For example, (255, 51, 0) packs to 255 + 256 * 51 = 13311.
Extended ColourNumber(int red, int green, int blue) {
    return red + 256 * static_cast<Extended>(green) + 65536 * static_cast<Extended>(blue);
}

} // namespace

void ValueRgb(std::span<const TValue> args, TValue& r) {
    r = EmptyValue(1);
    Extended red, green, blue;
    if (!ThreeNumbers(args, red, green, blue)) return;
    r = RealValue(
        ColourNumber(Component(Limited(red)), Component(Limited(green)), Component(Limited(blue))));
}

int HslComponent(Extended m1, Extended m2, Extended x) {
    // ValueHsl passes x within [-1/3, 4/3], so one wrap brings it into 0..1.
    if (x < 0) x += 1;
    if (x > 1) x -= 1;
    Extended v;
    if (6 * x < 1)
        v = m1 + (m2 - m1) * 6 * x;
    else if (2 * x < 1)
        v = m2;
    else if (3 * x < 2)
        v = m1 + (m2 - m1) * (2.0L / 3 - x) * 6;
    else
        v = m1;
    return Component(v);
}

void ValueHsl(std::span<const TValue> args, TValue& r) {
    r = EmptyValue(1);
    Extended h, s, l;
    if (!ThreeNumbers(args, h, s, l)) return;
    // Keeps the fractional turn; a negative hue such as -0.25 ends as 0.75.
    h = h - Int(h);
    if (h < 0) h = 1 - (-h - Int(-h));
    h = Limited(h);
    s = Limited(s);
    l = Limited(l);
    const Extended m2 = l <= 0.5L ? l * (1 + s) : l + s - l * s;
    const Extended m1 = 2 * l - m2;
    // Example: hsl(0, 1, 0.5) gives m2 = 1 and m1 = 0, so red (x = 1/3) takes m2, giving 255, and
    // green and blue take m1, giving 0.
    r = RealValue(ColourNumber(HslComponent(m1, m2, h + 1.0L / 3), HslComponent(m1, m2, h),
                               HslComponent(m1, m2, h - 1.0L / 3)));
}
