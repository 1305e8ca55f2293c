/*
 * Turns the pointer's pixel position during a drag into the position the dragged point takes.
 * Snapping is tried in order: first onto the relation the point is bound to; then, with Alt held
 * or S.curveon set, onto a nearby relation, function, curve, circle or line; then, with Ctrl held
 * or S.ScaleOn set, onto the mesh of Cartesian axes or onto the circles and rays of polar axes.
 * ReviseDragPos moves x and y to the snapped pixel and returns the world position in a
 * TDragPosition, with near-zero coordinates made exactly zero. The global DragPointNo is set only
 * while a bound relation is evaluated.
 */
#include "graphwindow/drag_snap.h"

#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/number_utils.h"
#include "core/object_lookup.h"
#include "core/point_records.h"
#include "core/ui_scale.h"
#include "engine/evaluator.h"
#include "render/coordinate_text.h"
#include "render/curve_hit.h"
#include "render/function_hit.h"
#include "render/locus_hit.h"
#include "render/point_hit.h"
#include "render/point_drag.h"
#include "render/point_values.h"
#include "render/region_search.h"

#include <cmath>
#include <cstdlib>

namespace {

// The relation 1..9 the point Sno is bound to, when it is visible; 0 otherwise.
int BoundRelation(int Sno) {
    // Only points 1..22 have letters a relation can bind, and the relation's index must also lie
    // within MaxCfn.
    if (Sno < 1 || Sno > 22) return 0;
    const int k = CfnIndexOfLocusChar(QString(PointLetters[Sno]));
    return k >= 1 && k <= MaxCfn && CfnFunctions[k].visible ? k : 0;
}

// Keeps the pointer at world (wx, wy) on relation k; false when no place was found.
bool KeepOnRelation(ScaleT& S, int k, int Sno, Extended px, Extended py, Extended& wx,
                    Extended& wy) {
    const TEquationFunction& cfunc = CfnFunctions[k];
    TValue r;
    // DragPointNo names the dragged point while the relation is evaluated at the pointer, and goes
    // back to -1 after.
    DragPointNo = Sno;
    const EvalOutcome outcome = EvaluateFunction(cfunc.equation, RealValue(wx), RealValue(wy),
                                                 EmptyValue(1), EmptyValue(1), false, 0, r);
    DragPointNo = -1;
    if (outcome == EvalOutcome::Stopped) return false;
    // If the pointer already satisfies the relation, the position stays as it is. Otherwise a
    // region relation searches for a nearby place, and any other relation looks for the nearest
    // place on its curve from the pixel (px, py).
    if (r.effective) return true;
    if (IsRegionRelation(cfunc.equation.ExecType)) {
        const TValue p = searchPos(S, k, Sno, cfunc.equation, wx, wy);
        if (!p.effective) return false;
        wx = p.value;
        wy = p.Ivalue;
        return true;
    }
    return OnCfnNo3(S, cfunc, px, py, wx, wy);
}

} // namespace

// Only real parts are zeroed, and only where the value is effective.
void SnapNearZero(TDragPosition& P) {
    for (TValue* v : {&P.RevicePosX, &P.REviceposY})
        if (v->effective && NearlyEqual(double(v->value), 0)) v->value = 0;
}

TDragPosition ReviseDragPos(ScaleT& S, const TDragContext& C, int& x, int& y) {
    const Extended wx = S.x.VtoWE(x);
    const Extended wy = S.y.VtoWE(y);
    TDragPosition P{ComplexValue(wx, wy), RealValue(wy), false};
    // This is the snap radius in pixels: a PickDistance of 8 gives R 6 and R2 36.
    const int R = PickDistance * 3 / 4;
    const Extended R2 = Extended(R) * R;
    // take moves the pixel and both values to the snapped world position and marks it snapped,
    // both in P and in the global DragSnapped.
    auto take = [&](Extended rx, Extended ry) {
        x = S.x.WtoV(rx);
        y = S.y.WtoV(ry);
        P.RevicePosX = ComplexValue(rx, ry);
        P.REviceposY = RealValue(ry);
        P.Snapped = true;
        DragSnapped = true;
    };

    const bool alt = C.Shift.testFlag(Qt::AltModifier) || S.curveon;
    const bool grid = C.Shift.testFlag(Qt::ControlModifier) || S.ScaleOn;
    // A bound relation wins over every other snapping, whatever keys are held.
    if (const int k = BoundRelation(C.Sno)) {
        Extended rx = wx, ry = wy;
        if (KeepOnRelation(S, k, C.Sno, x, y, rx, ry)) take(rx, ry);
    } else if ((Dragable(3, C.Sno) || C.Placing) && alt) {
        const int ox = x, oy = y;
        Extended rx, ry;
        // A relation is taken whenever one is found, even with a nearer function.
        if (OnCfnNo(S, ox, oy, rx, ry, 7 * R) != 0) {
            take(rx, ry);
        } else {
            // The other candidates in order; of equal distances the earlier.
            Extended best = 50 * R2;
            auto consider = [&](Extended d) {
                if (d < best) {
                    best = d;
                    take(rx, ry);
                }
            };
            auto dx2 = [&] {
                const Extended d = S.x.WtoVE(rx) - ox;
                return d * d;
            };
            auto dy2 = [&] {
                const Extended d = S.y.WtoVE(ry) - oy;
                return d * d;
            };
            if (OnYfxNo(S, ox, oy, rx, ry, 7 * R) != 0) consider(dx2() + dy2());
            if (OnCrvNo(S, ox, oy, rx, ry, 7 * R) != 0) consider(dx2() + dy2());
            if (const int k = OnCircleNo(S, ox, oy, rx, ry, C.Sno, 7 * R)) {
                switch (PntFunctions[k].kind) {
                case pkCircle: consider(dx2() + dy2()); break;
                // For lines only the distance across the line counts. Other kinds count at four
                // times the squared distance, which is twice the distance.
                case pkHorizontalLines: consider(dy2()); break;
                case pkVerticalLines: consider(dx2()); break;
                default: consider(4 * (dx2() + dy2())); break;
                }
            }
        }
    } else if (AxisType == 0) {
        // Dragable 1 and 2 allow the x and y coordinates of Sno to move, and 5 the radius of
        // SCclNo. Each axis snaps on its own to its nearest mesh line within 2 R pixels.
        const bool radius = Dragable(5, C.SCclNo);
        if (grid && (Dragable(1, C.Sno) || radius || C.Placing)) {
            const Extended mx = S.x.MeshPosition(x);
            const int px = S.x.WtoV(mx);
            if (std::abs(x - px) < 2 * R) {
                x = px;
                P.RevicePosX = RealValue(mx);
            }
        }
        if (grid && (Dragable(2, C.Sno) || radius || C.Placing)) {
            const Extended my = S.y.MeshPosition(y);
            const int py = S.y.WtoV(my);
            if (std::abs(y - py) < 2 * R) {
                y = py;
                P.REviceposY = RealValue(my);
            }
        }
    } else if (grid && (Dragable(1, C.Sno) || Dragable(2, C.Sno) || Dragable(5, C.SCclNo) ||
                        C.Placing)) {
        Extended mx, my, r1, t1, r0, t0;
        S.MeshPositionPolor(x, y, mx, my, r1, t1, r0, t0);
        // The pointer's radius r0 snaps to the mesh radius r1 when they are within 2 R pixels. Its
        // angle t0 snaps to the ray t1 when the arc between them at radius r0 is within 2 R
        // pixels. The pixel always moves to the recomputed place, but the value counts only when
        // one of the two snapped.
        const bool onCircle = S.x.WtoVR(std::fabs(r0 - r1)) < 2 * R;
        if (onCircle) r0 = r1;
        const bool onRay = S.x.WtoVR(std::fabs((t0 - t1) * r0)) < 2 * R;
        if (onRay) t0 = t1;
        Extended qx = r0 * std::cos(t0), qy = r0 * std::sin(t0);
        if (NearlyEqual(double(qx), 0)) qx = 0;
        if (NearlyEqual(double(qy), 0)) qy = 0;
        P.RevicePosX = ComplexValue(qx, qy);
        P.RevicePosX.effective = onCircle || onRay;
        x = S.x.WtoV(qx);
        y = S.y.WtoV(qy);
    }
    SnapNearZero(P);
    return P;
}
