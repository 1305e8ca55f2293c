#include "render/locus_hit.h"

#include "coords/scale.h"
#include "core/data_panel_services.h"
#include "core/document_tables.h"
#include "core/input_queries.h"
#include "core/object_lookup.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"

#include <algorithm>
#include <limits>

namespace {

constexpr Extended Unbounded = std::numeric_limits<Extended>::infinity();

bool IsCurveKind(std::uint8_t kind) {
    return kind >= pkPolarCurve && kind <= pkPointSequence;
}

Extended Distance2(TpointE a, TpointE b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The defined sample k of a curve nearest to a pixel, and of its neighbours the nearer defined
// one j (k itself when it has none), in pixels with their squared distances from the pixel and
// from each other. False when no defined sample lies nearer than squared distance bound.
struct NearestSamples {
    int k = 0, j = 0;
    TpointE pk, pj;
    Extended dk = 0, dj = 0, D = 0;
};

bool FindNearestSamples(ScaleT& S, const Tlocus& L, TpointE at, Extended bound,
                        NearestSamples& n) {
    const int last = static_cast<int>(std::min<std::ptrdiff_t>(L.lastPointNo, L.Pdata.High()));
    if (last < 1) return false;
    auto pixel = [&](int m) { return S.WtoVE(L.Pdata[m].pxv, L.Pdata[m].Pyv); };
    // The search runs on every pointer move over thousands of samples: it measures world
    // offsets scaled to pixels, and a sample already too far in x costs one product.
    const Extended kx = S.x.Ratio * PrintMagnification, ky = S.y.Ratio * PrintMagnification;
    const Extended wx = S.x.VtoWE(at.x), wy = S.y.VtoWE(at.y);
    const TLocusPoint* q = L.Pdata.data();
    Extended best = bound;
    for (int m = 1; m <= last; ++m) {
        if (!q[m].effective) continue;
        const Extended dx = (q[m].pxv - wx) * kx;
        if (dx * dx >= best) continue;
        const Extended dy = (q[m].Pyv - wy) * ky;
        const Extended d = dx * dx + dy * dy;
        if (d < best) {
            n.k = m;
            best = d;
        }
    }
    if (n.k == 0) return false;
    n.pk = pixel(n.k);
    n.dk = Distance2(n.pk, at);
    n.j = n.k;
    n.pj = n.pk;
    n.dj = n.dk;
    // A missing or undefined neighbour does not count: the pointer between the first two
    // samples still moves the point between them.
    bool found = false;
    for (const int m : {n.k - 1, n.k + 1}) {
        if (m < 1 || m > last || !L.Pdata[m].effective) continue;
        const TpointE p = pixel(m);
        const Extended d = Distance2(p, at);
        if (!found || d < n.dj) {
            found = true;
            n.j = m;
            n.pj = p;
            n.dj = d;
        }
    }
    n.D = Distance2(n.pk, n.pj);
    return true;
}

} // namespace

int OnCrvNo(ScaleT& S, int sx, int sy, Extended& rx, Extended& ry, int nearL) {
    const Extended L = nearL < 1 ? SnapDistance : nearL;
    const TpointE at{Extended(sx), Extended(sy)};
    Extended best = L * L;
    TpointE bestPos = at;
    int result = 0;
    for (int i = 1; i <= 22; ++i) {
        const TPointFunction& f = PntFunctions[i];
        if (!f.visible || !IsCurveKind(f.kind)) continue;
        NearestSamples n;
        if (!FindNearestSamples(S, S.LocusValue[i], at, best, n)) continue;
        if (n.dk < best) {
            best = n.dk;
            bestPos = n.pk;
            result = i;
        }
    }
    rx = S.x.VtoWE(bestPos.x);
    ry = S.y.VtoWE(bestPos.y);
    return result;
}

Extended SetPostoParam(ScaleT& S, int pno, Extended& NowX, Extended& NowY) {
    if (pno < 1 || pno > 22 || !IsCurveKind(PntFunctions[pno].kind)) return -1;
    const Tlocus& L = S.LocusValue[pno];
    NearestSamples n;
    if (!FindNearestSamples(S, L, {NowX, NowY}, Unbounded, n)) return -1;
    TpointE pos = n.pk;
    Extended value = L.Pdata[n.k].Pvalue;
    if (n.dj <= n.D + n.dk && n.dk != 0 && !CtrlDown() && !S.ScaleOn) {
        // Each sample weighted by the other's distance: the nearer one pulls harder.
        const Extended w = n.dk + n.dj;
        pos.x = (n.pj.x * n.dk + n.pk.x * n.dj) / w;
        pos.y = (n.pj.y * n.dk + n.pk.y * n.dj) / w;
        value = (L.Pdata[n.j].Pvalue * n.dk + value * n.dj) / w;
    }
    NowX = pos.x;
    NowY = pos.y;
    const int prm = ParamIndexOfLetter(QString(PntFunctions[pno].prmChar));
    if (prm >= 1 && prm <= 14) MainConsole().TrySetParam(prm, value);
    return n.dk;
}
