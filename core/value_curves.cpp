/*
 * Evaluates Bézier curves with Bernstein weights, either at one parameter or sampled over a whole
 * curve, and walks or measures closed polygons. Formula arguments arrive in reverse order, so
 * points are read from the end of args. A point must be a defined pair; the polygon functions also
 * accept a real as (x, 0) in ComplexMode. Invalid input leaves the result undefined.
 */
#include "core/value_curves.h"

#include "core/tvalue_arith.h"
#include "core/value_modes.h"

#include <cmath>
#include <cstdint>

namespace {

void SetPoint(TValue& r, Extended x, Extended y) {
    SetRanged(r, 2, x, y);
}

// A vertex of a polygon: a defined point, or a defined number as (x, 0) in ComplexMode.
bool PolygonVertex(const TValue& v, TpointE& p) {
    if (!v.effective) return false;
    if (v.dimension == 2) {
        p = {v.value, v.Ivalue};
        return true;
    }
    if (v.dimension == 1 && ComplexMode) {
        p = {v.value, 0};
        return true;
    }
    return false;
}

} // namespace

bool BezierCoordinate(std::span<const TpointE> P, Extended t, TpointE& out) {
    if (P.empty() || P.size() > static_cast<std::size_t>(MaxBezierPoints)) return false;
    const int n = static_cast<int>(P.size()) - 1;
    // t = 1 is handled apart because the ratio t / (1 - t) below would divide by zero.
    if (t == 1) {
        out = P[n];
        return true;
    }
    const Extended ratio = t / (1 - t);
    Extended w = std::pow(1 - t, static_cast<Extended>(n));
    Extended x = w * P[0].x;
    Extended y = w * P[0].y;
    for (int i = 1; i <= n; ++i) {
        // Turns each weight into the next Bernstein weight. For n = 2 and t = 0.5 the weights run
        // 0.25, 0.5, 0.25.
        w = w * (n - i + 1) / i * ratio;
        x += w * P[i].x;
        y += w * P[i].y;
    }
    out = {x, y};
    return true;
}

void ValueBezier(std::span<const TValue> args, TValue& r) {
    r = EmptyValue(2);
    // args[High] is t; the control points follow in reverse order.
    if (args.size() < 2 || args.size() > static_cast<std::size_t>(MaxBezierPoints) + 1) return;
    const TValue& t = args.back();
    if (!t.effective) return;
    TpointE P[MaxBezierPoints];
    const std::size_t n = args.size() - 1;
    // P[0] is the argument just before t. Unlike the polygon functions, this never accepts a real
    // as a point.
    for (std::size_t i = 0; i < n; ++i) {
        const TValue& v = args[n - 1 - i];
        if (v.dimension != 2 || !v.effective) return;
        P[i] = {v.value, v.Ivalue};
    }
    TpointE out;
    if (BezierCoordinate(std::span<const TpointE>(P, n), t.value, out)) SetPoint(r, out.x, out.y);
}

bool FillBezierCurve(std::span<TValue> curve, std::span<const TpointE> P) {
    if (P.empty() || P.size() > static_cast<std::size_t>(MaxFillBezierPoints)) {
        for (TValue& v : curve) v = EmptyValue(2);
        return false;
    }
    if (curve.empty()) return true;
    const int n = static_cast<int>(P.size()) - 1;
    Extended c[MaxFillBezierPoints];
    c[0] = 1;
    // Binomial coefficients, for example 1, 3, 3, 1 for n = 3.
    for (int j = 1; j <= n; ++j) c[j] = c[j - 1] * (n - j + 1) / j;
    const std::size_t M = curve.size() - 1;
    // With a single element M is 0, the loop is skipped, and that element gets Pn.
    for (std::size_t i = 0; i < M; ++i) {
        const Extended t = static_cast<Extended>(i) / M;
        const Extended ratio = t / (1 - t);
        Extended f = std::pow(1 - t, static_cast<Extended>(n));
        Extended x = 0, y = 0;
        for (int j = 0; j <= n; ++j) {
            x += c[j] * f * P[j].x;
            y += c[j] * f * P[j].y;
            f *= ratio;
        }
        SetPoint(curve[i], x, y);
    }
    SetPoint(curve[M], P[n].x, P[n].y);
    return true;
}

void ValuePolygon(TValue t, std::span<const TValue> args, TValue& r) {
    r = EmptyValue(2);
    if (NotRealArg(t) || args.empty()) return;
    if (std::fabs(t.value) > 2147483646) return;
    const std::size_t n = args.size();
    // The 1E-9 nudge counts a t just below a whole number as that number, so f may come out
    // slightly negative.
    const auto k = static_cast<std::int64_t>(std::floor(t.value + 1E-9L));
    const Extended f = t.value - k;
    // t wraps around the polygon in either direction.
    const auto nn = static_cast<std::int64_t>(n);
    // Wraps k into 0..n-1. With four vertices, t = 5.25 gives edge 1 at f = 0.25. t = -0.5 gives
    // edge 3, from the last vertex back to the first, at f = 0.5.
    const auto edge = static_cast<std::size_t>(((k % nn) + nn) % nn);
    for (const TValue& v : args) {
        TpointE p;
        if (!PolygonVertex(v, p)) return;
    }
    // args holds P1 at its end: vertex i (0-based) is args[n - 1 - i].
    TpointE a, b;
    PolygonVertex(args[n - 1 - edge], a);
    PolygonVertex(args[n - 1 - (edge + 1) % n], b);
    SetPoint(r, (1 - f) * a.x + f * b.x, (1 - f) * a.y + f * b.y);
}

void ValueAreaS(std::span<const TValue> args, TValue& r) {
    r = EmptyValue(1);
    const std::size_t n = args.size();
    Extended sum = 0;
    TpointE first{}, prev{};
    for (std::size_t i = 0; i < n; ++i) {
        TpointE p;
        if (!PolygonVertex(args[n - 1 - i], p)) return;
        if (i == 0)
            first = p;
        else
            sum += prev.x * p.y - p.x * prev.y;
        prev = p;
    }
    // Every vertex was checked first, so fewer than three defined vertices give area 0, while an
    // undefined one gives an undefined result.
    if (n < 3) {
        r = RealValue(0);
        return;
    }
    // Closing term of the shoelace sum. The unit square (0,0), (1,0), (1,1), (0,1) sums to 2,
    // giving area 1.
    sum += prev.x * first.y - first.x * prev.y;
    SetRanged(r, 1, sum / 2, 0);
}
