/*
 * Evaluates the plane-geometry keywords on TValue arguments, where a point is a value whose real
 * and imaginary parts are its x and y. Each public routine first sets r to an undefined number or
 * point. It then checks the argument kinds with Kinds, requires every argument to be defined, and
 * turns them into TpointE with Arg and Pt. The work goes to the plane_geometry routines or to
 * local helpers, and r is set only when they succeed. The triangle keywords share ThreePoints,
 * Circumcentre and WeightedCentre, and ValueProj and ValueProjz share ValueProjection.
 */
#include "core/value_geometry.h"

#include "core/plane_geometry.h"
#include "core/tvalue_arith.h"
#include "core/value_functions.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace {

constexpr Extended Pi = std::numbers::pi_v<Extended>;

// The argument kinds as written, 1 a number and 2 a point.
bool Kinds(TValueArgs args, std::initializer_list<int> kinds) {
    return ArgKindsMatch(args, std::span<const int>(kinds.begin(), kinds.size()));
}

// The i-th argument as written in the formula.
const TValue& Arg(TValueArgs args, std::size_t i) {
    // args holds the arguments reversed, so with three arguments Arg(args, 0) is args[2] and
    // Arg(args, 2) is args[0]; i must be below args.size().
    return args[args.size() - 1 - i];
}

TpointE Pt(const TValue& v) {
    // A point's x is the value's real part and its y the imaginary part.
    return {v.value, v.Ivalue};
}

bool AllDefined(TValueArgs args) {
    // An empty list counts as all defined, so a caller that needs at least one argument must test
    // for emptiness itself, as ValueGcentr does.
    for (const TValue& a : args)
        if (!a.effective) return false;
    return true;
}

// The constructors leave a value with a part that is not finite undefined.
void SetPoint(TValue& r, const TpointE& p) {
    r = ComplexValue(p.x, p.y);
}

void SetReal(TValue& r, Extended x) {
    r = RealValue(x);
}

Extended Distance(const TpointE& a, const TpointE& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

TpointE Mid(const TpointE& a, const TpointE& b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

Extended AngleUnit(Extended radians) {
    // In KakuMode 2 the angle is given in degrees, so pi/2 radians comes back as 90; any other
    // mode keeps radians.
    return KakuMode == 2 ? radians * 180 / Pi : radians;
}

// The points of three point arguments A, B, C as written; false unless all are defined points.
bool ThreePoints(TValueArgs args, TpointE& A, TpointE& B, TpointE& C) {
    if (!Kinds(args, {2, 2, 2}) || !AllDefined(args)) return false;
    A = Pt(Arg(args, 0));
    B = Pt(Arg(args, 1));
    C = Pt(Arg(args, 2));
    return true;
}

bool Circumcentre(const TpointE& A, const TpointE& B, const TpointE& C, TpointE& r) {
    // The circumcentre is where the perpendicular bisectors of BC and AB meet. Each bisector runs
    // from a side's midpoint along that side turned a quarter turn, e.g. (C.y - B.y, B.x - C.x)
    // for BC. The routine succeeds exactly when IntersectLines does.
    const TpointE m1 = Mid(B, C);
    const TpointE m2 = Mid(A, B);
    return IntersectLines(m1, {m1.x + C.y - B.y, m1.y + B.x - C.x}, m2,
                          {m2.x + A.y - B.y, m2.y + B.x - A.x}, r);
}

// (wa*A + wb*B + wc*C)/(wa + wb + wc) with the side lengths a = |BC|, b = |CA|, c = |AB| and the
// sign of the weight of A given by sa (+1 incentre, -1 excentre opposite A).
bool WeightedCentre(const TpointE& A, const TpointE& B, const TpointE& C, Extended sa, TpointE& r) {
    const Extended a = sa * Distance(B, C);
    const Extended b = Distance(C, A);
    const Extended c = Distance(A, B);
    const Extended s = a + b + c;
    // With sa = +1 and a 3-4-5 triangle, s is the perimeter, 12. With sa = -1 it is b + c - a,
    // which is zero when the side opposite A is as long as the other two together, so such a
    // figure has no centre.
    if (s == 0) return false;
    r = {(a * A.x + b * B.x + c * C.x) / s, (a * A.y + b * B.y + c * C.y) / s};
    return true;
}

bool PerpArgs(TValueArgs args, TpointE& A, TpointE& foot) {
    if (!(Kinds(args, {2, 2, 2}) || Kinds(args, {2, 2})) || !AllDefined(args)) return false;
    // With two points the perpendicular starts at the origin; with three, A is the first point and
    // B and C are the two after it.
    const bool fromOrigin = args.size() == 2;
    A = fromOrigin ? TpointE{} : Pt(Arg(args, 0));
    const TpointE B = Pt(Arg(args, fromOrigin ? 0 : 1));
    const TpointE C = Pt(Arg(args, fromOrigin ? 1 : 2));
    return PerpendicularFoot(A, B, C, foot);
}

void ValueProjection(TValueArgs args, bool depthWanted, TValue& r) {
    // The undefined default is a number when the depth is wanted and a point when the projected
    // point is.
    r = EmptyValue(depthWanted ? 1 : 2);
    if (!(Kinds(args, {2, 1, 1, 1, 1}) || Kinds(args, {1, 1, 1, 1, 1, 1}) ||
          Kinds(args, {2, 1, 1, 1}) || Kinds(args, {1, 1, 1, 1, 1})))
        return;
    TarrayValue reals;
    if (!ArgsToReals(args, reals)) return;
    const TValueArgs x = reals.span();
    if (!AllDefined(x)) return;
    // The accepted forms come to five or six reals once points are split into coordinates; a sixth
    // real is passed as d, otherwise d is 0.
    const Extended d = x.size() == 6 ? Arg(x, 5).value : 0;
    Extended depth = 0;
    TValue p;
    ProjectPoint(Arg(x, 0).value, Arg(x, 1).value, Arg(x, 2).value, Arg(x, 3).value,
                 Arg(x, 4).value, d, depth, p);
    // The depth is returned only when ProjectPoint yields a defined point; otherwise the undefined
    // p is passed on.
    if (!depthWanted)
        r = p;
    else if (p.effective)
        SetReal(r, depth);
    else
        r = p;
}

} // namespace

void ValueLen(TValueArgs args, TValue& r) {
    r = EmptyValue(1);
    if (!(Kinds(args, {2}) || Kinds(args, {1, 1}) || Kinds(args, {2, 2}) ||
          Kinds(args, {1, 1, 1, 1})))
        return;
    TarrayValue pts;
    if (!ArgsToPoints(args, pts)) return;
    const TValueArgs p = pts.span();
    if (p.empty() || !AllDefined(p)) return;
    // One point gives its distance from the origin; two give the distance between them, the second
    // being Arg(p, 1).
    const TpointE from = p.size() == 2 ? Pt(Arg(p, 0)) : TpointE{};
    SetReal(r, Distance(from, Pt(Arg(p, p.size() - 1))));
}

void ValueArg(TValueArgs args, TValue& r) {
    r = EmptyValue(1);
    TValue single;
    // In ComplexMode a single number becomes, through AsComplex, a one-element list whose angle is
    // then taken like that of a point.
    if (ComplexMode && Kinds(args, {1})) {
        single = AsComplex(args[0]);
        args = TValueArgs(&single, 1);
    } else if (!(Kinds(args, {2}) || Kinds(args, {1, 1}) || Kinds(args, {2, 2}) ||
                 Kinds(args, {2, 2, 2}))) {
        return;
    }
    TarrayValue pts;
    if (!ArgsToPoints(args, pts)) return;
    const TValueArgs p = pts.span();
    if (p.empty() || !AllDefined(p)) return;
    Extended angle = 0;
    if (p.size() == 1) {
        const TpointE P = Pt(p[0]);
        // The origin has no direction, so its angle is undefined.
        if (P.x == 0 && P.y == 0) return;
        angle = AngleOf(P.x, P.y);
    } else {
        TpointE u = Pt(Arg(p, 0));
        TpointE v = Pt(Arg(p, 1));
        if (p.size() == 3) { // the angle at the middle point
            const TpointE C = Pt(Arg(p, 2));
            // The rays from the middle point to the first and third points replace the points
            // themselves.
            u = {u.x - v.x, u.y - v.y};
            v = {C.x - v.x, C.y - v.y};
        }
        if ((u.x == 0 && u.y == 0) || (v.x == 0 && v.y == 0)) return;
        // AngleOf receives the dot product and the cross product of u and v, so the angle is
        // measured from u towards v. For u = (1, 0) and v = (0, 1) these are 0 and 1.
        angle = AngleOf(u.x * v.x + u.y * v.y, u.x * v.y - v.x * u.y);
    }
    SetReal(r, AngleUnit(angle));
}

void ValueDet(TValueArgs args, TValue& r) {
    r = EmptyValue(1);
    if (!(Kinds(args, {2, 2}) || Kinds(args, {1, 1, 1, 1}))) return;
    TarrayValue pts;
    if (!ArgsToPoints(args, pts)) return;
    const TValueArgs p = pts.span();
    if (p.size() != 2 || !AllDefined(p)) return;
    const TpointE a = Pt(Arg(p, 0));
    const TpointE b = Pt(Arg(p, 1));
    // The cross product of the two points taken as vectors: (1, 0) and (0, 1) give 1, and the same
    // pair swapped gives -1.
    SetReal(r, a.x * b.y - b.x * a.y);
}

void ValueMid(TValueArgs args, TValue& r) {
    r = EmptyValue(2);
    if (!(Kinds(args, {2, 2}) || Kinds(args, {2, 2, 1, 1})) || !AllDefined(args)) return;
    const TpointE A = Pt(Arg(args, 0));
    const TpointE B = Pt(Arg(args, 1));
    // Without weights m = n = 1, which gives the midpoint. Otherwise the point divides AB in the
    // ratio m : n: A = (0, 0), B = (3, 0), m = 1, n = 2 give (1, 0). Weights with m + n = 0 give
    // an undefined result.
    const Extended m = args.size() == 4 ? Arg(args, 2).value : 1;
    const Extended n = args.size() == 4 ? Arg(args, 3).value : 1;
    const Extended s = m + n;
    if (s == 0) return;
    SetPoint(r, {(n * A.x + m * B.x) / s, (n * A.y + m * B.y) / s});
}

void ValueIntr(TValueArgs args, TValue& r) {
    r = EmptyValue(2);
    // The forms by kinds: two lines of two points each, a line then a circle given as centre and
    // radius, a circle then a line, or two circles.
    enum { Lines, LineCircle, CircleLine, Circles } form;
    if (Kinds(args, {2, 2, 2, 2}))
        form = Lines;
    else if (Kinds(args, {2, 2, 2, 1}))
        form = LineCircle;
    else if (Kinds(args, {2, 1, 2, 2}))
        form = CircleLine;
    else if (Kinds(args, {2, 1, 2, 1}))
        form = Circles;
    else
        return;
    if (!AllDefined(args)) return;
    const TValue &a0 = Arg(args, 0), &a1 = Arg(args, 1), &a2 = Arg(args, 2), &a3 = Arg(args, 3);
    TpointE p;
    bool ok = false;
    switch (form) {
    case Lines: ok = IntersectLines(Pt(a0), Pt(a1), Pt(a2), Pt(a3), p); break;
    case LineCircle: ok = IntersectLineCircle(Pt(a0), Pt(a1), Pt(a2), a3.value, p); break;
    // A circle written first is swapped into the line-then-circle order that IntersectLineCircle
    // takes.
    case CircleLine: ok = IntersectLineCircle(Pt(a2), Pt(a3), Pt(a0), a1.value, p); break;
    case Circles: ok = IntersectCircles(Pt(a0), a1.value, Pt(a2), a3.value, p); break;
    }
    if (ok) SetPoint(r, p);
}

void ValuePerp(TValueArgs args, TValue& r) {
    r = EmptyValue(2);
    TpointE A, foot;
    if (PerpArgs(args, A, foot)) SetPoint(r, foot);
}

void ValuePerpL(TValueArgs args, TValue& r) {
    r = EmptyValue(1);
    TpointE A, foot;
    if (PerpArgs(args, A, foot)) SetReal(r, Distance(A, foot));
}

void ValueRot(TValueArgs args, TValue& r) {
    r = EmptyValue(2);
    // A lone number is not a point, so it goes to ValueRoll instead.
    if (Kinds(args, {1})) {
        ValueRoll(args[0], r);
        return;
    }
    if (!(Kinds(args, {2}) || Kinds(args, {2, 1}) || Kinds(args, {2, 2}) ||
          Kinds(args, {2, 2, 1})) ||
        !AllDefined(args))
        return;
    // args[0] is the last argument as written. When it is a number it is the angle, in degrees
    // under KakuMode 2; otherwise the turn is a quarter turn, pi/2.
    const TValue& last = args[0];
    Extended t = Pi / 2;
    if (last.dimension == 1) t = KakuMode == 2 ? last.value * Pi / 180 : last.value;
    // A second argument that is a point is the centre of rotation; without one, the turn is about
    // the origin.
    const TpointE A =
        args.size() >= 2 && Arg(args, 1).dimension == 2 ? Pt(Arg(args, 1)) : TpointE{};
    SetPoint(r, RotatePoint(Pt(Arg(args, 0)), A, t));
}

void ValueCcentr(TValueArgs args, TValue& r) {
    r = EmptyValue(2);
    TpointE A, B, C, O;
    if (ThreePoints(args, A, B, C) && Circumcentre(A, B, C, O)) SetPoint(r, O);
}

void ValueIcentr(TValueArgs args, TValue& r) {
    r = EmptyValue(2);
    TpointE A, B, C, I;
    if (ThreePoints(args, A, B, C) && WeightedCentre(A, B, C, 1, I)) SetPoint(r, I);
}

void ValueEcentr(TValueArgs args, TValue& r) {
    r = EmptyValue(2);
    TpointE A, B, C, E;
    if (ThreePoints(args, A, B, C) && WeightedCentre(A, B, C, -1, E)) SetPoint(r, E);
}

void ValueHcentr(TValueArgs args, TValue& r) {
    r = EmptyValue(2);
    TpointE A, B, C, H;
    // The orthocentre, found as the meeting point of the altitude from A (perpendicular to BC) and
    // the altitude from C (perpendicular to AB).
    if (ThreePoints(args, A, B, C) && IntersectLines(A, {A.x + C.y - B.y, A.y + B.x - C.x}, C,
                                                     {C.x + A.y - B.y, C.y + B.x - A.x}, H))
        SetPoint(r, H);
}

void ValueGcentr(TValueArgs args, TValue& r) {
    r = EmptyValue(2);
    if (args.empty() || !AllDefined(args)) return;
    TpointE sum;
    for (const TValue& a : args) {
        // A single argument that is not a point makes the whole centroid undefined, even after
        // earlier points were summed.
        if (a.dimension != 2) return;
        sum.x += a.value;
        sum.y += a.Ivalue;
    }
    const Extended n = static_cast<Extended>(args.size());
    SetPoint(r, {sum.x / n, sum.y / n});
}

void ValueCrad(TValueArgs args, TValue& r) {
    r = EmptyValue(1);
    TpointE A, B, C, O;
    // The circumradius, taken as the distance from the circumcentre to C; any vertex would give
    // the same.
    if (ThreePoints(args, A, B, C) && Circumcentre(A, B, C, O)) SetReal(r, Distance(O, C));
}

void ValueIrad(TValueArgs args, TValue& r) {
    r = EmptyValue(1);
    TpointE A, B, C, I, foot;
    // The inradius, taken as the distance from the incentre to its foot on BC.
    if (ThreePoints(args, A, B, C) && WeightedCentre(A, B, C, 1, I) &&
        PerpendicularFoot(I, B, C, foot))
        SetReal(r, Distance(I, foot));
}

void ValuePtan(TValueArgs args, TValue& r) {
    r = EmptyValue(2);
    if (!(Kinds(args, {2, 2, 1}) || Kinds(args, {2, 1})) || !AllDefined(args)) return;
    // With two arguments the tangent is drawn from the origin. In both forms the last argument,
    // args[0], is the radius of the circle centred at C.
    const bool fromOrigin = args.size() == 2;
    const TpointE P = fromOrigin ? TpointE{} : Pt(Arg(args, 0));
    const TpointE C = Pt(Arg(args, fromOrigin ? 0 : 1));
    TpointE T;
    if (TangentPoint(P, C, args[0].value, T)) SetPoint(r, T);
}

void ValueProj(TValueArgs args, TValue& r) {
    ValueProjection(args, false, r);
}

void ValueProjz(TValueArgs args, TValue& r) {
    ValueProjection(args, true, r);
}
