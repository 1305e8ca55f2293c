/*
 * Computes plane-geometry results on extended reals: vector angles, line equations, intersections
 * of lines and circles, rotations, tangent points and the projection of space points. The kernels
 * build on each other: PerpendicularFoot is a line intersection, IntersectLineCircle starts from
 * that foot, and IntersectCircles rotates a point on the centre line. A degenerate or non-finite
 * result shows as a false return, or an empty value from ProjectPoint; AngleOf and ProjectPoint
 * read the globals AreaMode and KakuMode.
 */
#include "core/plane_geometry.h"

#include "core/number_utils.h"
#include "core/tvalue_arith.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr Extended Pi = std::numbers::pi_v<Extended>;

bool Finite(const TpointE& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

Extended Distance(const TpointE& a, const TpointE& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

Extended Sign(Extended x) {
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}

} // namespace

Extended AngleOf(Extended x, Extended y) {
    Extended t = std::atan2(y, x);
    // atan2 gives -pi for a negative x with y = -0; the half-open range excludes it.
    if (t == -Pi) t = Pi;
    // In AreaMode 1 negative angles move up by 2pi, so -pi/2 becomes 3pi/2 and the range is [0,
    // 2pi).
    if (AreaMode == 1 && t < 0) t += 2 * Pi;
    return t + 0.0L; // no negative zero
}

bool LineCoefficientsE(const TpointE& A, const TpointE& B, Extended& a, Extended& b, Extended& c) {
    a = B.y - A.y;
    b = A.x - B.x;
    // This c puts both A and B on a*x + b*y = c; A = (0,0), B = (1,1) gives a = 1, b = -1, c = 0,
    // the line x = y.
    c = A.x * B.y - A.y * B.x;
    if (IsNearZero(a) && IsNearZero(b)) return false;
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c);
}

bool LineCoefficients(const TValue& A, const TValue& B, Extended& a, Extended& b, Extended& c) {
    if (A.dimension != 2 || B.dimension != 2 || !A.effective || !B.effective) return false;
    return LineCoefficientsE({A.value, A.Ivalue}, {B.value, B.Ivalue}, a, b, c);
}

bool IntersectLines(const TpointE& A, const TpointE& B, const TpointE& C, const TpointE& D,
                    TpointE& r) {
    Extended a1, b1, c1, a2, b2, c2;
    if (!LineCoefficientsE(D, C, a1, b1, c1) || !LineCoefficientsE(B, A, a2, b2, c2)) return false;
    Extended det = a1 * b2 - a2 * b1;
    if (!(std::fabs(det) >= 1E-17L)) return false; // parallel or identical lines
    // Cramer's rule on a1*x + b1*y = c1 and a2*x + b2*y = c2.
    r = {(b2 * c1 - b1 * c2) / det, (a1 * c2 - a2 * c1) / det};
    return Finite(r);
}

bool PerpendicularFoot(const TpointE& A, const TpointE& B, const TpointE& C, TpointE& r) {
    // N is BC turned a quarter turn, so the line from A towards A + N is perpendicular to BC and
    // meets it at the foot.
    const TpointE N{B.y - C.y, C.x - B.x};
    return IntersectLines(B, C, A, {A.x + N.x, A.y + N.y}, r);
}

bool IntersectLineCircle(const TpointE& P, const TpointE& Q, const TpointE& C, Extended rad,
                         TpointE& r) {
    const Extended L = Distance(P, Q);
    TpointE H;
    if (!(L > 0) || !PerpendicularFoot(C, P, Q, H)) return false;
    const Extended d = Distance(C, H);
    const Extended a = std::fabs(rad);
    if (!(d < a)) return false; // a tangent line or a line missing the circle
    // s is half the chord, signed by rad, laid off from H along the unit direction P to Q; rad =
    // 5, d = 3 gives s = 4.
    const Extended s = Sign(rad) * std::sqrt((a - d) * (a + d));
    r = {H.x + s / L * (Q.x - P.x), H.y + s / L * (Q.y - P.y)};
    return Finite(r);
}

bool IntersectCircles(const TpointE& C1, Extended r1, const TpointE& C2, Extended r2, TpointE& r) {
    const Extended D = Distance(C1, C2);
    const Extended a = std::fabs(r1);
    const Extended b = std::fabs(r2);
    // Rejects circles that lie apart, one inside the other, or concentric.
    if (!std::isfinite(D) || D > a + b || D < std::fabs(a - b) || D <= 0) return false;
    // Here the checks force D = b, so C1 itself lies on the second circle.
    if (a == 0) {
        r = C1;
        return Finite(r);
    }
    // The law of cosines gives the angle at C1; a = b = 5, D = 6 gives k = 0.6. The clamp absorbs
    // rounding past ±1.
    const Extended k = std::clamp((a * a + D * D - b * b) / (2 * a * D), -1.0L, 1.0L);
    const Extended theta = std::acos(k) * Sign(r1) * Sign(r2);
    const TpointE toward{C1.x + a / D * (C2.x - C1.x), C1.y + a / D * (C2.y - C1.y)};
    r = RotatePoint(toward, C1, theta);
    return Finite(r);
}

TpointE RotatePoint(const TpointE& P, const TpointE& A, Extended t) {
    const Extended c = std::cos(t);
    const Extended s = std::sin(t);
    const Extended dx = P.x - A.x;
    const Extended dy = P.y - A.y;
    return {A.x + dx * c - dy * s, A.y + dx * s + dy * c};
}

bool TangentPoint(const TpointE& P, const TpointE& C, Extended rad, TpointE& r) {
    const TpointE v{C.x - P.x, C.y - P.y};
    const Extended d = std::hypot(v.x, v.y);
    // d = 0 can only pass with rad = 0: P is the centre of a point circle and has no tangent.
    if (!(d >= std::fabs(rad)) || d == 0) return false;
    // The tangent makes angle phi with PC at P; the touching point is v turned by phi and scaled
    // by cos phi, so d = 5, rad = 3 gives length 4.
    const Extended phi = std::asin(std::clamp(rad / d, -1.0L, 1.0L));
    const Extended c = std::cos(phi);
    const Extended s = std::sin(phi);
    r = {P.x + v.x * c * c - v.y * s * c, P.y + v.x * s * c + v.y * c * c};
    return Finite(r);
}

void ProjectPoint(Extended x, Extended y, Extended z, Extended h, Extended v, Extended d,
                  Extended& depth, TValue& r) {
    r = EmptyValue(2);
    if (KakuMode == 2) {
        h = h * Pi / 180;
        v = v * Pi / 180;
    }
    const Extended ch = std::cos(h), sh = std::sin(h);
    const Extended cv = std::cos(v), sv = std::sin(v);
    const Extended u = ch * x + sh * y;
    depth = cv * u + sv * z;
    const Extended X = -sh * x + ch * y;
    const Extended Y = -sv * u + cv * z;
    // A negative or NaN distance leaves r undefined.
    if (!(d >= 0)) return;
    Extended k = 1;
    // Distances up to 1E-8 give a parallel view with k = 1; otherwise nearer points grow, d = 10,
    // depth = 5 giving k = 2.
    if (d > 1E-8L) {
        if (!(depth < d - 1E-9L)) return; // at or behind the viewer
        k = d / (d - depth);
    }
    const TpointE p{k * X, k * Y};
    if (std::isfinite(depth) && Finite(p)) r = ComplexValue(p.x, p.y);
}
