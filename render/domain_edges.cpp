/*
 * Sharpens where a sampled curve becomes defined or undefined between two neighbouring pixel
 * columns. It bisects on x and overwrites the nearer column's sample with the value found at the
 * edge.
 */
#include "render/domain_edges.h"

#include "engine/evaluator.h"
#include "coords/scale.h"
#include "render/draw_cancel.h"

void YfxHosei(const ScaleT& Scale, const TTarvikfunction& func, TAValue& LineDAta) {
    // Capped two below the last sample column, so that c + 2 stays inside the array.
    const int high = std::min(Scale.x.VHigh, LastSampleColumn - 2);
    // Columns -1..high + 1 lie inside the array: read without index checks.
    const TValue* const row = &LineDAta.D[0];
    auto defined = [row](int c) { return row[c].effective; };
    int c = 0;
    while (c < high) {
        const bool starts = c > 0 && !defined(c - 1) && !defined(c) && defined(c + 1);
        const bool ends = c + 1 < high && defined(c) && !defined(c + 1) && !defined(c + 2);
        if (!starts && !ends) {
            ++c;
            continue;
        }
        const Extended a = Scale.Xvalue.D[c].value;
        const Extended b = Scale.Xvalue.D[c + 1].value;
        // good starts at the defined end and bad at the undefined one, and bisection keeps it so.
        Extended good = defined(c) ? a : b;
        Extended bad = defined(c) ? b : a;
        TValue v;
        for (int i = 0; i < 50; ++i) {
            const Extended m = (good + bad) / 2;
            StopsDrawing(EvaluateAtX(func, RealValue(m), false, 0, v));
            if (v.effective)
                good = m;
            else
                bad = m;
        }
        // Example: with a = 0, b = 1 and the edge at 0.7, 0.3 < 0.7, so column c + 1 takes the
        // edge value.
        const int target = (b - good) < (good - a) ? c + 1 : c;
        if (good != Scale.Xvalue.D[target].value) {
            StopsDrawing(EvaluateAtX(func, RealValue(good), false, 0, v));
            LineDAta.D[target] = v;
        }
        c = target + 1;
    }
    LineDAta.constance = false;
}
