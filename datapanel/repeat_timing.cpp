/*
 * Computes parameter auto-repeat timing as plain arithmetic. RepeatIntervalFor and
 * SpeedBarInterval both end in ToInterval, which rounds, caps at the int32 maximum and floors at
 * MinRepeatInterval. SpeedBarPosition is the inverse of SpeedBarInterval over the same scale of
 * five times the base. PointerStep reads the kFactors table by an index found from the pointer's
 * height.
 */
#include "datapanel/repeat_timing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Step factors by factor index v = −3..3.
constexpr std::array<Extended, 7> kFactors{10, 5, 2, 1, 0.5L, 0.2L, 0.1L};

int Sign(Extended x) { return (x > 0) - (x < 0); }

std::int32_t ToInterval(Extended x) {
    // x is finite and non-negative here; anything past the 32-bit range is the largest interval.
    const Extended r = Round(x);
    // The negated comparison sends anything not below the int32 maximum to that maximum.
    if (!(r < static_cast<Extended>(std::numeric_limits<std::int32_t>::max())))
        return std::numeric_limits<std::int32_t>::max();
    // For example, 3.4 rounds to 3 and is raised to 10.
    return std::max(static_cast<std::int32_t>(r), MinRepeatInterval);
}

} // namespace

std::int32_t RepeatIntervalFor(Extended d, std::int32_t interval) {
    const Extended a = std::fabs(d);
    // For example, d = 3.5 and interval 400 give x = 1.5 and 400 / 2^1.5 ≈ 141.4, so the result is
    // 141. Any |d| ≤ 2, or a non-finite d, keeps the interval as given.
    const Extended x = std::isfinite(a) && a > 2 ? a - 2 : 0;
    // exp2 of a large x is infinite and the quotient 0, which the floor catches.
    return ToInterval(std::max<Extended>(interval, 0) / std::exp2(x));
}

TPointerStep PointerStep(QPoint p, QSize panel) {
    TPointerStep s;
    // The middle is width / 2 in integer division, so a width of 41 puts the middle at 20.
    s.sx = Sign(Extended(p.x() - panel.width() / 2));
    // A pointer exactly at the middle gives sx 0 and therefore mode 2.
    s.mode = s.sx > 0 ? 1 : 2;
    const int h = panel.height() / 2;
    // A panel under 2 pixels high leaves v at 0 and the factor at 1.
    if (h > 0) {
        const Extended dy = Extended(p.y() - h) / h;
        // For example, h = 10 and p.y = −30 give dy = −4, so v = −1 and the factor is 2.
        const Extended v = Round(std::max<Extended>(std::fabs(dy) - 3, 0) * Sign(dy));
        s.v = static_cast<int>(std::clamp<Extended>(v, -3, 3));
    }
    s.factor = kFactors[static_cast<std::size_t>(s.v + 3)];
    return s;
}

std::int32_t SpeedBarInterval(int pos, std::int32_t base) {
    const int p = std::clamp(pos, 0, SpeedBarMax);
    // For example, pos 10 with base 100 gives 250; pos 20 gives 0, which is raised to 10.
    return ToInterval(Extended(SpeedBarMax - p) / SpeedBarMax * 5 * std::max(base, 0));
}

int SpeedBarPosition(std::int32_t interval, std::int32_t base) {
    // A base of zero or less would divide by zero below.
    if (base <= 0) return SpeedBarMax / 2;
    // For example, interval 250 with base 100 gives 20 − 250·20/500 = 10.
    const Extended pos = SpeedBarMax - Extended(interval) * SpeedBarMax / (5 * Extended(base));
    return static_cast<int>(std::clamp<Extended>(Round(pos), 0, SpeedBarMax));
}

int SpeedBarTouchPosition(qreal x, int width) {
    // A zero width or a non-finite x chooses 0.
    if (width <= 0 || !std::isfinite(x)) return 0;
    const Extended pos = Round(Extended(x) / width * SpeedBarMax);
    return static_cast<int>(std::clamp<Extended>(pos, 0, SpeedBarMax));
}
