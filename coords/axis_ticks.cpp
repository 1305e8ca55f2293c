#include "coords/renderer_hooks.h"
#include "coords/scale_sub.h"
#include "core/number_utils.h"
#include "core/value_functions.h"

#include <algorithm>
#include <limits>
#include <numbers>

namespace {

// The step families: decimal, π or 180, π/2 or 90. Each has a growth factor M, a cycle of
// ratios N/D that walks the step down, and the major-tick count B after each ratio.
struct StepFamily {
    Extended M;
    int L;
    int N[7];
    int D[7];
    int B[7];
};

constexpr StepFamily Families[3] = {
    {10, 3, {1, 2, 1}, {2, 5, 2}, {4, 5, 5}},
    {2, 7, {1, 2, 3, 2, 1, 1, 1}, {2, 3, 4, 3, 2, 3, 5}, {2, 3, 2, 3, 3, 3, 5}},
    {2, 5, {1, 2, 1, 1, 1}, {2, 3, 2, 3, 5}, {2, 3, 2, 3, 5}},
};

// The step of an axis that shows no ticks: far wider than the range.
Extended NoTickStep(Extended range) {
    if (!std::isfinite(range) || range <= 0) return 1E6L;
    return std::min(range * 1E6L, std::numeric_limits<Extended>::max());
}

} // namespace

bool ScaleSubT::base_Pi() const {
    const double b = static_cast<double>(Base);
    return NearlyEqual(b, std::numbers::pi) || NearlyEqual(b, 2 * std::numbers::pi);
}

bool ScaleSubT::base_Pi_2() const {
    const double b = static_cast<double>(Base);
    return NearlyEqual(b, std::numbers::pi / 2) || NearlyEqual(b, std::numbers::pi / 4);
}

Extended ScaleSubT::Width() {
    const Extended range = High - Low;
    // A base or range that is not positive would walk the step forever; such an axis has no
    // ticks.
    const bool usable =
        std::isfinite(range) && range > 0 && std::isfinite(Base) && Base > 0 && NUmberR >= 1;
    if (!usable) {
        widthboldcount = 10;
        stepDigit = 1;
        return NoTickStep(range);
    }
    int family = 0;
    if (base_Pi_2() || Base == 90)
        family = 2;
    else if (base_Pi() || Base == 180)
        family = 1;
    if (family != 0 && !(Base / 5 <= range && range <= 10 * Base)) family = 0;
    const StepFamily& f = Families[family];

    const Extended target = range / NUmberR;
    Extended step = Base;
    while (step < target) step = step * f.M;
    int i = f.L - 1;
    while (step > target) {
        i = (i + 1) % f.L;
        step = step * f.N[i] / f.D[i];
    }
    widthboldcount = f.B[i];
    if (NUmberR < VHigh / 800.0L * 10) widthboldcount = 1;
    // The decimal cycle walks 5, 2, 1 times a power of ten of the base.
    constexpr int DecimalDigits[3] = {5, 2, 1};
    stepDigit = family == 0 ? DecimalDigits[i] : 0;
    return step;
}

void ScaleSubT::NumRevise(Extended& Num) {
    if (Num < 1) Num = 1;
    if (Num > 40) Num = 40;
}

namespace {

// Moves NUmberR by delta until the tick step differs from `from`; false when it never does
// within the bound (a range without ticks) or when it reaches the floor.
bool StepUntilWidthChanges(ScaleSubT& axis, Extended delta, Extended from, Extended floor) {
    for (int n = 0; n < 100000; ++n) {
        if (delta < 0 && axis.NUmberR <= floor) return false;
        axis.NUmberR += delta;
        if (axis.Width() != from) return true;
    }
    return false;
}

} // namespace

void ScaleSubT::Narrow() {
    const Extended start = NUmberR;
    if (NUmberR < 40) {
        // Ends in the middle of the band of NUmberR values that give the next denser step.
        bool found = StepUntilWidthChanges(*this, 0.01L, Width(), 0);
        const Extended first = NUmberR;
        found = found && StepUntilWidthChanges(*this, 0.01L, Width(), 0);
        NUmberR = found ? (first + NUmberR - 0.01L) / 2 : start;
    }
    RenderHooks.ScaleChanged();
}

void ScaleSubT::Wide() {
    if (NUmberR > 1) {
        StepUntilWidthChanges(*this, -0.01L, Width(), 1);
        const Extended first = NUmberR;
        StepUntilWidthChanges(*this, -0.01L, Width(), 1);
        NUmberR = (first + NUmberR + 0.01L) / 2;
    }
    RenderHooks.ScaleChanged();
}

Extended ScaleSubT::MeshPosition(int Z) {
    const Extended w = Width();
    return RoundHalfAway(VtoW(Z) / w) * w;
}

namespace {

// 1, 2, 5, 10, 20, 50, ...: the one after n.
long long NextRound(long long n) {
    long long decade = 1;
    while (n >= 10 * decade) decade *= 10;
    return n < 2 * decade ? 2 * decade : (n < 5 * decade ? 5 * decade : 10 * decade);
}

} // namespace

int ScaleSubT::NextLetterInterval(int n) const {
    if (n >= MaxLetterInterval) return MaxLetterInterval;
    if (stepDigit > 0) {
        // Labels on round values: n steps, each the digit times a power of ten of the base,
        // make 1, 2 or 5 times a power of ten.
        long long value = 1;
        while (value <= static_cast<long long>(n) * stepDigit || value % stepDigit != 0)
            value = NextRound(value);
        return static_cast<int>(std::min<long long>(value / stepDigit, MaxLetterInterval));
    }
    // On an angle axis the divisors of the major count, then 1, 2, 5, 10, ... major ticks.
    const int wb = std::max(widthboldcount, 1);
    for (int d = n + 1; d < wb; ++d)
        if (wb % d == 0) return d;
    long long majors = 1;
    while (majors * wb <= n) majors = NextRound(majors);
    return static_cast<int>(std::min<long long>(majors * wb, MaxLetterInterval));
}

int ScaleSubT::LetterInterval() {
    const Extended q = SCwidth / widthboldcount;
    Lposition = q >= 0.5L ? 1 : 0;
    // Label widths are a few tick steps at most; the bound only keeps the conversion safe.
    const Extended c = q + 1.2L;
    const Extended n = c >= 0 ? Trunc(std::min(c, 1E6L)) : 1;
    return static_cast<int>(n) * widthboldcount;
}

int ScaleSubT::RoundLetterInterval() {
    // The widest label with a fifth of a tick to spare.
    int n = 1;
    while (!(n > SCwidth + 0.2L) && n < MaxLetterInterval) n = NextLetterInterval(n);
    Lposition = SCwidth / n >= 0.5L ? 1 : 0;
    return n;
}
