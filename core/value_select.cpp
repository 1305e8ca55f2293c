/*
 * Selects among formula arguments: the largest or smallest real, the argument picked by a trailing
 * selector, and how far from the end the last defined argument lies. The selecting functions
 * report the chosen index in idx, which is -1 when nothing is chosen.
 */
#include "core/value_common.h"
#include "core/value_functions.h"

namespace {

// Largest (or smallest) defined argument; among equal ones the last written (lowest index) wins.
template <typename Better>
void SelectExtreme(std::span<const TValue> args, int& idx, TValue& r, Better better) {
    idx = -1;
    r = EmptyValue(1);
    for (const TValue& a : args)
        if (a.dimension != 1) return;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const TValue& a = args[i];
        // The strict comparison keeps the lowest index among equal values, and undefined arguments
        // are skipped.
        if (a.effective && (!r.effective || better(a.value, r.value))) {
            r = a;
            idx = static_cast<int>(i);
        }
    }
}

} // namespace

void ValueMax(std::span<const TValue> args, int& idx, TValue& r) {
    SelectExtreme(args, idx, r, [](Extended a, Extended b) { return a > b; });
}

void ValueMin(std::span<const TValue> args, int& idx, TValue& r) {
    SelectExtreme(args, idx, r, [](Extended a, Extended b) { return a < b; });
}

void ValueCaseno(std::span<const TValue> args, int& idx, TValue& r) {
    r = EmptyValue(1);
    idx = -1;
    if (args.empty()) return;
    const std::size_t high = args.size() - 1;
    const TValue& selector = args[high];
    if (selector.dimension != 1 || !selector.effective) return;
    const Extended n = Round(selector.value);
    if (!(n >= 1 && n <= static_cast<Extended>(high))) return;
    // The selector counts back from the argument just before it: with four arguments and selector
    // 1, index 2 is taken.
    const std::size_t i = high - static_cast<std::size_t>(n);
    r = args[i];
    // An undefined chosen argument is still returned, but idx stays -1.
    idx = r.effective ? static_cast<int>(i) : -1;
}

void ValueExecno(std::span<const TValue> args, TValue& r) {
    const std::size_t n = args.size();
    for (std::size_t pos = 1; pos <= n; ++pos)
        if (args[n - pos].effective) {
            // pos counts from the end, so 1 means the last argument is defined; when none is
            // defined the result is n + 1.
            r = RealValue(static_cast<Extended>(pos));
            return;
        }
    r = RealValue(static_cast<Extended>(n + 1));
}
