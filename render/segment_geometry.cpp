/*
 * Turns a segment's vertex list into view coordinates for drawing. GetEndPointPos checks that each
 * vertex names something shown and that no neighbours mix an x-like with a y-like vertex, then
 * clips each consecutive pair into two view points, adding a closing pair for polygons. Angle and
 * right-angle marks then pull their arms to a fixed pixel radius around the middle vertex. The
 * Bézier routines read the vertex positions and sample them piece by piece into a view polyline.
 */
#include "coords/scale.h"
#include "coords/view_coord.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/line_widths.h"
#include "core/object_lookup.h"
#include "core/value_curves.h"
#include "render/segment_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// Types whose every vertex must be a point, a circle's centre or a curve's current point.
bool NeedsPointVertices(int segType) {
    return segType == stPolyline || segType == stPolygon || segType == stAngle;
}

// Types drawn from three vertices A, B, C.
bool NeedsThreeVertices(int segType) {
    return segType == stAngle || segType == stArc || segType == stRightAngle;
}

bool IsPointLikeKind(std::uint8_t kind) {
    return kind == pkPoint || kind == pkCircle || kind == pkPolarCurve ||
           kind == pkParametricCurve || kind == pkPointSequence;
}

// P moved to r pixels from B along B->P; left where it is when it coincides with B.
TpointE TowardsAt(const TpointE& B, const TpointE& P, Extended r) {
    const Extended dx = P.x - B.x, dy = P.y - B.y;
    const Extended d = std::hypot(dx, dy);
    // The negated test also catches a NaN distance.
    if (!(d > 0) || !std::isfinite(d)) return P;
    return {B.x + r * dx / d, B.y + r * dy / d};
}

} // namespace

bool TSegments::GetEndPointPos(ScaleT& S, int ItemNo, int& DrawPointCount, TDrawPoints& PntPos,
                               TDrawPointsE& pntposE, Extended& rr) const {
    if (ItemNo < 1 || ItemNo > PItem->lastno) return false;
    const Tsegment& seg = PItem->Data[ItemNo];
    int n = VertexCount(seg.vertex);
    // An angle, arc or right angle given only two vertices is rejected.
    if (n < 2 || (NeedsThreeVertices(seg.SegType) && n < 3)) return false;

    std::array<int, 24> v{}; // the working vertex list, 1-based
    for (int k = 1; k <= n; ++k) {
        v[k] = seg.vertex[k];
        const int p = v[k];
        // A number from a file that names no vertex, or a zero inside the list.
        if (!IsVertexNumber(p)) return false;
        if (p == XAxisVertex) {
            // With SegmentShowSync on, a hidden axis or point hides the whole segment.
            if (SegmentShowSync && !S.x.AxesVisible) return false;
        } else if (p == YAxisVertex) {
            if (SegmentShowSync && !S.y.AxesVisible) return false;
        } else {
            if (SPvalue[p].kind == pkEmpty) return false;
            if (SegmentShowSync && !PntFunctions[p].visible) return false;
        }
        // Vertex numbers above 22 never qualify here, whatever their kind.
        if (NeedsPointVertices(seg.SegType) &&
            (p > 22 || !IsPointLikeKind(PntFunctions[p].kind)))
            return false;
    }
    for (int k = 1; k < n; ++k) {
        const bool x1 = IsXLikeVertex(v[k]), y1 = IsYLikeVertex(v[k]);
        const bool x2 = IsXLikeVertex(v[k + 1]), y2 = IsYLikeVertex(v[k + 1]);
        // Neighbours that are one x-like and one y-like never form a segment; two of the same sort
        // are allowed only in a rectangle.
        if ((x1 && y2) || (y1 && x2)) return false;
        if (((x1 && x2) || (y1 && y2)) && seg.SegType != stRectangle) return false;
    }
    // Repeating the first vertex closes the polygon: a triangle gets n = 4, so 3 pairs.
    if (seg.SegType == stPolygon) v[++n] = v[1];

    // The clipped ends of one pair, the unclipped positions of its vertices and its world length.
    auto SegmentEnds = [&](int va, int vb, TpointE& q1, TpointE& q2, TpointE& e1, TpointE& e2,
                           Extended& len) {
        Extended x1, y1, x2, y2;
        getPos(va, x1, y1);
        getPos(vb, x2, y2);
        e1 = {S.x.WtoVE(x1), S.y.WtoVE(y1)};
        e2 = {S.x.WtoVE(x2), S.y.WtoVE(y2)};
        const Extended len2 = (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
        // Squared lengths below 1E-17 count as zero.
        len = len2 < 1E-17L ? 0 : std::sqrt(len2);
        // Feet of the perpendiculars on lines and axes.
        if (IsXLikeVertex(va)) x1 = x2;
        if (IsYLikeVertex(va)) y1 = y2;
        if (IsXLikeVertex(vb)) x2 = x1;
        if (IsYLikeVertex(vb)) y2 = y1;
        if (seg.SegType == stRectangle) {
            // A rectangle on a line reaches a fifth of the view beyond each edge.
            if (IsXLikeVertex(va) || IsXLikeVertex(vb)) {
                const Extended w = (S.x.High - S.x.Low) / 5;
                x1 = S.x.Low - w;
                x2 = S.x.High + w;
            }
            if (IsYLikeVertex(va) || IsYLikeVertex(vb)) {
                const Extended w = (S.y.High - S.y.Low) / 5;
                y1 = S.y.Low - w;
                y2 = S.y.High + w;
            }
        }
        return S.GetWtoVSegE(seg.SegType, q1, q2, x1, y1, x2, y2);
    };

    std::array<TpointE, 44> q;
    for (int i = 1; i < n; ++i) {
        TpointE e1, e2;
        Extended len = 0;
        // One rejected pair fails the whole segment; pair i writes its clipped ends to q[2(i-1)]
        // and q[2(i-1)+1].
        if (!SegmentEnds(v[i], v[i + 1], q[2 * (i - 1)], q[2 * (i - 1) + 1], e1, e2, len))
            return false;
        // rr is the world length of the first pair only.
        if (i == 1) rr = len;
        pntposE[i - 1] = e1;
        // pntposE receives the unclipped position of every vertex, n entries for n - 1 pairs.
        if (i == n - 1) pntposE[n - 1] = e2;
    }
    DrawPointCount = 2 * (n - 1);

    if (seg.SegType == stAngle) {
        const Extended r = ScaleByResolution(ScaledMarkSizeLarge());
        // q[1] and q[2] both lie on B, so the arms now end r pixels from B along BA and BC.
        q[0] = TowardsAt(q[1], q[0], r);
        q[3] = TowardsAt(q[1], q[3], r);
    } else if (seg.SegType == stRightAngle) {
        const Extended r = ScaleByResolution(ScaledMarkSizeSmall());
        const TpointE B = q[1];
        q[0] = TowardsAt(B, q[0], r);
        // If C coincides with B, the corner stays at B and only the first arm is shortened.
        if (q[3].x != B.x || q[3].y != B.y) {
            const TpointE end = TowardsAt(B, q[3], r);
            q[3] = end;
            // The far corner completes the parallelogram: A' + C' - B.
            q[1] = {q[0].x + end.x - B.x, q[0].y + end.y - B.y};
        }
        // Both middle points take that corner, so the polyline runs A', corner, corner, C'.
        q[2] = q[1];
    }
    for (int k = 0; k < DrawPointCount; ++k)
        PntPos[k] = TPoint{RoundClampViewCoord(q[k].x), RoundClampViewCoord(q[k].y)};
    return true;
}

void TSegments::getBezieCurvepos(ScaleT& S, std::span<const TpointE> Allpoints,
                                 Tpolyline& Bzpoints) {
    Bzpoints.clear();
    const int n = static_cast<int>(Allpoints.size());
    // Fewer than two points leave Bzpoints empty.
    if (n < 2) return;
    std::array<TValue, BezierPieceSamples> curve;
    for (int start = 0; start < n - 1;) {
        // Neighbouring pieces share their joining point because start advances by m - 1; with a
        // piece size of 4 and 7 points, the pieces cover points 0..3 and 3..6.
        const int m = std::min(BezierPieceSize, n - start);
        FillBezierCurve(curve, Allpoints.subspan(std::size_t(start), std::size_t(m)));
        for (const TValue& p : curve) Bzpoints.push_back(S.WtoV(p.value, p.Ivalue));
        start += m - 1;
    }
}

void TSegments::getBezieCurveposSeg(ScaleT& S, Tpolyline& Bzpoints, int ItemNo) const {
    if (ItemNo < 1 || ItemNo > PItem->lastno) return;
    const Tsegment& seg = PItem->Data[ItemNo];
    if (seg.SegType != stBezier) return;
    const int n = VertexCount(seg.vertex);
    // A negative count gives an empty list, and getBezieCurvepos then leaves Bzpoints empty.
    std::vector<TpointE> world(std::size_t(std::max(n, 0)));
    for (int k = 1; k <= n; ++k) getPos(seg.vertex[k], world[std::size_t(k - 1)].x,
                                        world[std::size_t(k - 1)].y);
    getBezieCurvepos(S, world, Bzpoints);
}
