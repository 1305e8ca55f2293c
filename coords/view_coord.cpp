#include "coords/view_coord.h"

#include "core/start_globals.h"

#include <cmath>
#include <limits>

int ViewCoordLimit() {
    return PrintMagnification == 1 ? 100000 : 800000;
}

int ScaleByResolution(Extended v) {
    const Extended r = Round(PrintMagnification * v);
    if (std::isnan(r)) return 0;
    constexpr Extended lo = std::numeric_limits<int>::min();
    constexpr Extended hi = std::numeric_limits<int>::max();
    if (r <= lo) return std::numeric_limits<int>::min();
    if (r >= hi) return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

Extended ClampViewCoord(Extended v) {
    const Extended limit = ViewCoordLimit();
    if (std::isnan(v)) return limit;
    if (v > limit) return limit;
    if (v < -limit) return -limit;
    return v;
}

int RoundClampViewCoord(Extended v) {
    // Clamped, the value fits an int. lrint rounds halves to even in the default rounding mode,
    // which nothing changes, at a fraction of the cost of Round: every drawer maps thousands of
    // samples per redraw through here.
    return static_cast<int>(std::lrint(ClampViewCoord(v)));
}
