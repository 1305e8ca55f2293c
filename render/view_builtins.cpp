/*
 * Answers the area and areasize built-ins from MainScale's world range and pixel size, by picking
 * one entry of a small array with SelectByIndex. Without MainScale the array is empty, so every
 * real k gives an undefined result.
 */
#include "render/view_builtins.h"

#include "coords/scale.h"

#include <array>
#include <span>

namespace {

// The entry of values that k selects by Int(k + 0.5); undefined past the end.
TValue SelectByIndex(const TValue& k, std::span<const Extended> values) {
    if (k.dimension != 1) return EmptyValue(0);
    if (!k.effective) return EmptyValue(1);
    // For example, k = 2.4 gives 2 (x.High for area), and k = -0.4 gives 0.
    const Extended n = Int(k.value + 0.5L);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (n == static_cast<Extended>(i)) return RealValue(values[i]);
    return EmptyValue(1);
}

} // namespace

TValue CalcArea(const TValue& k) {
    if (!MainScale) return SelectByIndex(k, {});
    const ScaleT& s = *MainScale;
    const std::array<Extended, 4> values{s.x.Low, s.y.Low, s.x.High, s.y.High};
    return SelectByIndex(k, values);
}

TValue CalcAreaSize(const TValue& k) {
    if (!MainScale) return SelectByIndex(k, {});
    const ScaleT& s = *MainScale;
    const std::array<Extended, 2> values{Extended(s.x.VHigh), Extended(s.y.VHigh)};
    return SelectByIndex(k, values);
}
