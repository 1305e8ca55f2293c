/*
 * Finds where the zero set of a formula passes near a pixel. OnfxNosub samples F on a 3 x 3 grid
 * and takes one linear step to a foot point. OnfxNoSub2 repeats that with halved spacing to
 * confirm the hit, and OnfxNo keeps the nearest confirmed curve of a list. OnCfnNo3 widens the
 * spacing, then probes circles around the view's centre, and Setcfnpos starts it from the
 * relation's bound point. DragPointNo is set only while F is sampled.
 */
#include "render/curve_hit.h"

#include "core/object_lookup.h"
#include "core/ui_scale.h"
#include "engine/evaluator.h"
#include "engine/relation_compiler.h"
#include "engine/token_codes.h"
#include "engine/token_table.h"
#include "render/draw_cancel.h"

#include <cmath>

namespace {

// Distance meaning "no sign change"; any real hit compares below it.
constexpr Extended NoCurve = 1E17L;

// The point slot a curve is bound to, for the evaluators; -1 when none.
int BoundPointOf(const TEquationFunction& E) {
    const int p = PointIndexOfLetter(QString(E.LocusPointchar));
    return p >= 1 && p <= 22 ? p : -1;
}

// F at the world position of pixel (px, py); false when it is undefined there.
bool SampleAt(ScaleT& S, const TTarvikfunction& F, Extended px, Extended py, Extended& g) {
    TValue r;
    // A sample whose evaluation stops drawing counts as undefined.
    if (StopsDrawing(EvaluateFunction(F, RealValue(S.x.VtoWE(px)), RealValue(S.y.VtoWE(py)),
                                      EmptyValue(1), EmptyValue(1), false, 0, r)))
        return false;
    if (!r.effective || !std::isfinite(r.value)) return false;
    g = r.value;
    return true;
}

int Sign(Extended v) {
    return (v > 0) - (v < 0);
}

// Position of the last token of t before `end` that is not a blank; -1 when none.
std::ptrdiff_t LastToken(const std::u16string& t, std::ptrdiff_t end) {
    while (--end >= 0)
        if (t[static_cast<std::size_t>(end)] != tk::Blank) return end;
    return -1;
}

} // namespace

bool CurveOfRelation(const TEquationFunction& cfunc, const TTarvikfunction& code,
                     TEquationFunction& curve) {
    std::u16string t = code.ExecType;
    while (!t.empty() && t.back() == tk::Blank) t.pop_back();
    if (t.empty()) return false;
    // "... L R - 0 rel 1 -" loses "rel 1"; blanks between the tokens do not count.
    const std::ptrdiff_t minus = LastToken(t, static_cast<std::ptrdiff_t>(t.size()));
    const std::ptrdiff_t one = LastToken(t, minus);
    const std::ptrdiff_t rel = LastToken(t, one);
    if (rel >= 0 && t[static_cast<std::size_t>(minus)] == tk::Minus &&
        t[static_cast<std::size_t>(one)] == tk::SlotCode(1) &&
        LogicRelationTokens[t[static_cast<std::size_t>(rel)]])
        t.erase(static_cast<std::size_t>(rel), static_cast<std::size_t>(minus - rel));
    curve = cfunc;
    curve.equation = code;
    curve.equation.ExecType = std::move(t);
    return true;
}

Extended OnfxNosub(ScaleT& S, const TEquationFunction& Efnc, Extended px, Extended py,
                   Extended& pxe, Extended& pye, Extended& rx, Extended& ry, Extended nearL) {
    if (nearL <= 0) nearL = PickRadius;
    Extended best = NoCurve;
    pxe = px;
    pye = py;
    rx = S.x.VtoWE(px);
    ry = S.y.VtoWE(py);
    // The evaluators see the bound slot only during sampling; it is reset to -1 after.
    DragPointNo = BoundPointOf(Efnc);
    Extended g[3][3] = {};
    int n = 0;
    int s = 0;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) {
            Extended v;
            if (!SampleAt(S, Efnc.equation, px + i * nearL, py + j * nearL, v)) continue;
            // An undefined sample stays 0 in g and enters the differences as 0.
            g[i + 1][j + 1] = v;
            ++n;
            s += Sign(v);
        }
    DragPointNo = -1;
    // Needs two defined samples that are not all strictly of one sign; zeros count as a crossing.
    if (n > 1 && std::abs(s) < n) {
        const Extended gx = g[2][1] - g[0][1];
        const Extended gy = g[1][2] - g[1][0];
        const Extended c = 2 * g[1][1];
        const Extended q = gx * gx + gy * gy;
        // A flat sample with F != 0 at its centre gives no direction to step in.
        const Extended t = q == 0 ? 0 : -(c / q) * nearL;
        // When q = 0 and c = 0 the centre itself is the hit, at distance 0.
        if (std::isfinite(t) && (q != 0 || c == 0)) {
            pxe = px + gx * t;
            pye = py + gy * t;
            rx = S.x.VtoWE(pxe);
            ry = S.y.VtoWE(pye);
            best = t * t * q;
        }
    }
    return best;
}

void OnfxNoSub2(ScaleT& S, int& id, const TEquationFunction& Efnc, Extended pxB, Extended pyB,
                Extended& pxe, Extended& pye, Extended& rx, Extended& ry, Extended nearL) {
    if (nearL <= 0) nearL = PickRadius;
    Extended h = nearL;
    // Compared against the first step only, not against the previous one.
    const Extended d0 = (pxB - pxe) * (pxB - pxe) + (pyB - pye) * (pyB - pye);
    // A first step within a tenth of a pixel (the pointer on the curve) is a hit as it stands.
    if (d0 < 0.01L) return;
    Extended d1;
    do {
        pxB = pxe;
        pyB = pye;
        h /= 2;
        Extended rx1, ry1;
        if (OnfxNosub(S, Efnc, pxB, pyB, pxe, pye, rx1, ry1, h) < NoCurve) {
            rx = rx1;
            ry = ry1;
            d1 = (pxB - pxe) * (pxB - pxe) + (pyB - pye) * (pyB - pye);
        } else {
            // A failed resample counts as no gain, which ends the loop and clears id.
            d1 = d0;
        }
    } while (h > 1 && d1 < d0 && d1 >= 0.01L);
    if (!(d1 < d0)) id = 0;
}

int OnfxNo(ScaleT& S, std::span<const TEquationFunction> Efnclist, Extended px, Extended py,
           Extended& rx, Extended& ry, Extended nearL) {
    if (nearL <= 0) nearL = PickRadius;
    const Extended rx0 = S.x.VtoWE(px);
    const Extended ry0 = S.y.VtoWE(py);
    int id = 0;
    Extended best = NoCurve;
    Extended bestX = px, bestY = py;
    for (std::size_t k = 0; k < Efnclist.size(); ++k) {
        Extended pxe, pye, rx1, ry1;
        const Extended d = OnfxNosub(S, Efnclist[k], px, py, pxe, pye, rx1, ry1, nearL);
        if (d < best) {
            best = d;
            id = static_cast<int>(k) + 1;
            bestX = pxe;
            bestY = pye;
            rx = rx1;
            ry = ry1;
        }
    }
    // Spacings of 0.5 or less are taken unrefined.
    if (id != 0 && nearL > 0.5L)
        OnfxNoSub2(S, id, Efnclist[static_cast<std::size_t>(id) - 1], px, py, bestX, bestY, rx,
                   ry, nearL);
    // A hit cleared by the refinement also falls back to the pointer's position.
    if (id == 0) {
        rx = rx0;
        ry = ry0;
    }
    return id;
}

bool OnCfnNo3(ScaleT& S, const TEquationFunction& cfunc, Extended px, Extended py, Extended& rx,
              Extended& ry) {
    TEquationFunction curve;
    if (!CurveOfRelation(cfunc, cfunc.equation, curve)) {
        rx = S.x.VtoWE(px);
        ry = S.y.VtoWE(py);
        return false;
    }
    const std::span<const TEquationFunction> list(&curve, 1);
    // Spacings 0.5, 1, 2, … up to the view's width in pixels.
    for (Extended k = 0.5L; k <= S.x.VHigh; k *= 2)
        if (OnfxNo(S, list, px, py, rx, ry, k) != 0) return true;
    // Nothing near the start: probe five circles around the centre of the view.
    const Extended cx = S.x.VHigh / 2;
    const Extended cy = S.y.VHigh / 2;
    // Circles of radius a tenth of the view width up to half of it; the angle step 1/i gives the
    // outer circles more probes, 32 on the fifth.
    const Extended R0 = cx / 5;
    rx = S.x.VtoWE(px);
    ry = S.y.VtoWE(py);
    if (!(R0 > 0)) return false;
    for (int i = 1; i <= 5; ++i) {
        const Extended r = i * R0;
        for (Extended t = 0; t < 6.28L; t += 1.0L / i)
            for (Extended k = std::min<Extended>(2, R0); k <= R0; k *= 2)
                if (OnfxNo(S, list, cx + r * std::cos(t), cy + r * std::sin(t), rx, ry, k) != 0)
                    return true;
    }
    return false;
}

bool Setcfnpos(ScaleT& S, const TEquationFunction& cfunc, Extended& rx, Extended& ry) {
    const int p = PointIndexOfLetter(QString(cfunc.LocusPointchar));
    if (p < 1 || p > 22) return false;
    const TPointValue& v = S.Pntvalue[p];
    Extended px = S.x.VHigh / 2.0L;
    Extended py = S.y.VHigh / 2.0L;
    // A defined bound point is converted to pixels as the start; otherwise the centre is used.
    if (v.kind != pkEmpty) {
        px = S.x.WtoVE(v.pxv);
        py = S.y.WtoVE(v.Pyv);
    }
    return OnCfnNo3(S, cfunc, px, py, rx, ry);
}
