/*
 * Holds the widget-free arithmetic of parameter steps. NextParamValue works out the result of one
 * step, StepSizeAbove, StepSizeBelow and SwitchedStep derive new step sizes, and TakeStep stores
 * one in the record. ShownRowsByPlace orders the shown rows; apart from reading StepValues, none
 * of these touches globals.
 */
#include "document/param_steps.h"

#include "core/letter_tables.h"

#include <algorithm>
#include <cmath>
#include <vector>

std::optional<Extended> NextParamValue(const Tparam& p, int mode, Extended bairitu, bool ctrl,
                                       bool shift) {
    Extended step = p.Delta * bairitu;
    const bool up = mode == 1;
    if (p.Dsum) {
        if (bairitu == 1) {
            if (ctrl) step /= 10;
            if (shift) step *= 2;
        }
        Extended next = up ? p.value + step : p.value - step;
        if (!std::isfinite(next)) return std::nullopt;
        const Extended whole = std::nearbyint(next);
        // Snapping: from 0.9 with Delta 0.1 up, the sum lands a rounding error away from 1, well
        // within 1E-10, and becomes exactly 1.
        if (std::fabs(next - whole) <= std::fabs(p.Delta) * 1E-9L) next = whole;
        return next;
    }
    // A factor <= 0 (possible in a project file) would divide by zero or flip the sign.
    if (!(step > 0)) return std::nullopt;
    if (bairitu == 1) {
        // The tenth root of the factor: 2 becomes about 1.0718, so ten Ctrl steps equal one plain
        // step.
        if (ctrl) step = std::exp(std::log(step) / 10);
        if (shift) step *= step;
    }
    const Extended next = up ? p.value * step : p.value / step;
    if (!std::isfinite(next)) return std::nullopt;
    return next;
}

std::optional<Extended> StepSizeAbove(Extended delta) {
    // The first entry found above delta in a scan from High down is returned; StepSizeBelow scans
    // from Low up.
    for (int i = StepValues.High(); i >= StepValues.Low(); --i)
        if (StepValues[i] > delta) return StepValues[i];
    return std::nullopt;
}

std::optional<Extended> StepSizeBelow(Extended delta) {
    for (int i = StepValues.Low(); i <= StepValues.High(); ++i)
        if (StepValues[i] < delta) return StepValues[i];
    return std::nullopt;
}

Extended SwitchedStep(bool toAdditive, Extended delta) {
    // Factor 1.5 gives step 0.5, and factor 0.5 gives 0.5 as well.
    if (toAdditive) return std::fabs(delta - 1);
    return delta <= 1 ? delta + 1 : delta;
}

bool TakeStep(Tparam& p, Extended& d) {
    if (d == 0 || !std::isfinite(d)) {
        d = p.Delta;
        return false;
    }
    // A negative factor is taken as positive; an additive step keeps its sign.
    if (!p.Dsum) d = std::fabs(d);
    if (d == p.Delta) return false;
    p.Delta = d;
    return true;
}

std::array<int, 15> ShownRowsByPlace(const std::array<bool, 15>& shown,
                                     const std::array<int, 15>& sorder) {
    std::vector<int> rows;
    for (int i = 1; i <= 14; ++i)
        if (shown[std::size_t(i)]) rows.push_back(i);
    // Rows are pushed in index order, so stable_sort keeps the lower parameter first on equal
    // sorder; place 0 stays 0.
    std::stable_sort(rows.begin(), rows.end(),
                     [&](int a, int b) { return sorder[std::size_t(a)] < sorder[std::size_t(b)]; });
    std::array<int, 15> list{};
    for (std::size_t k = 0; k < rows.size(); ++k) list[k + 1] = rows[k];
    return list;
}
