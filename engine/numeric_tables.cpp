#include "engine/numeric_tables.h"

#include "coords/scale_sub.h"

#include <cmath>

BoundedArray<BoundedArray<Extended, 0, 6>, 0, 2> DerivTable;

void InitDerivativeTable() {
    // Steps c of the central differences, in units of h; entries 4, 5, 6 take +c, 2, 1, 0 -c.
    const Extended steps[3] = {1, 0.5L, 0.25L};
    for (int k = 0; k < 3; ++k) {
        const Extended c = steps[k];
        const Extended a = steps[(k + 1) % 3];
        const Extended b = steps[(k + 2) % 3];
        // Richardson weight of the difference with step c when extrapolating to step 0.
        const Extended l = a * a * b * b / ((c * c - a * a) * (c * c - b * b));
        DerivTable[0][6 - k] = c;
        DerivTable[0][k] = -c;
        DerivTable[1][6 - k] = l / (2 * c);
        DerivTable[1][k] = -l / (2 * c);
        DerivTable[2][6 - k] = l / (c * c);
        DerivTable[2][k] = l / (c * c);
    }
    DerivTable[0][3] = 0;
    DerivTable[1][3] = 0;
    // -2 * (sum of the side weights) = -2 * (1 + 4 + 16) for these steps, stored exactly so a
    // constant has second derivative 0.
    DerivTable[2][3] =
        -2 * (1 / (steps[0] * steps[0]) + 1 / (steps[1] * steps[1]) + 1 / (steps[2] * steps[2]));
}

Extended FallbackDerivativeStep(const ScaleSubT& X) {
    if (X.VHigh < 1) return DerivativeStep;
    const Extended h = (X.High - X.Low) / X.VHigh / 10;
    if (!std::isfinite(h) || h <= 0) return DerivativeStep;
    return h;
}
