/*
 * Tests the plane geometry routines and the AngleOf helper: lengths, determinants, division
 * points, intersections, perpendiculars, tangents, triangle centres, angles, rotations and
 * projections. Arguments are written in formula order and reversed by Args from value_test_args.h.
 * Results are compared part by part with an absolute tolerance. Tables with no angles run under
 * both angle units and both angle ranges, so they must give the same answers in all four. Tables
 * with angles hold radian expectations, which CheckAngles scales to degrees and picks by angle
 * range.
 */
#include "core/plane_geometry.h"
#include "core/value_geometry.h"
#include "value_test_args.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace valuetest;

namespace {

constexpr Extended Pi = std::numbers::pi_v<Extended>;
const Extended S3 = std::sqrt(3.0L);

using Routine = void (*)(TValueArgs, TValue&);

struct Case {
    std::string what;
    Routine fn;
    std::vector<TValue> args; // in reverse order, as built by Args
    TValue want;              // an undefined value checks the dimension only
};

// Asserting definedness first stops the coordinate checks when one side is undefined. ASSERT
// returns only from Check, so the remaining cases still run.
void Check(const Case& c, Extended tol = 1E-15L) {
    TValue r;
    c.fn(c.args, r);
    SCOPED_TRACE(c.what);
    ASSERT_EQ(r.effective, c.want.effective);
    EXPECT_EQ(r.dimension, c.want.dimension);
    if (!c.want.effective) return;
    EXPECT_NEAR(static_cast<double>(r.value), static_cast<double>(c.want.value), tol);
    EXPECT_NEAR(static_cast<double>(r.Ivalue), static_cast<double>(c.want.Ivalue), tol);
}

// Runs the mode-independent table under every angle unit and angle range.
void CheckInEveryMode(const std::vector<Case>& cases) {
    for (std::uint8_t kaku : {1, 2})
        for (std::uint8_t area : {0, 1}) {
            // Each pass builds a Modes with the complex mode off, the angle unit kaku and the
            // angle range area, and runs the whole table under it with a tolerance of 1E-14.
            Modes m(false, kaku, area);
            SCOPED_TRACE("KakuMode " + std::to_string(kaku) + " AreaMode " + std::to_string(area));
            for (const Case& c : cases) Check(c, 1E-14L);
        }
}

TEST(ValueGeometry, LengthsDeterminantsAndDivisionPoints) {
    // len(P, Q) from (1, 1) to (4, 5) has legs 3 and 4, so the length is 5. det(A, B) = 1 * 4 - 2
    // * 3 = -2. mid(A, B, m, n) gives (n A + m B) / (m + n): 2, 1 gives 2 (3, 6) / 3 = (2, 4), and
    // 3, -1 gives 3 (3, 6) / 2 = (4.5, 9). m + n = 0 is undefined.
    CheckInEveryMode({
        {"len(3, 4)", ValueLen, Args({R(3), R(4)}), R(5)},
        {"len(P)", ValueLen, Args({P(3, 4)}), R(5)},
        {"len(P, Q)", ValueLen, Args({P(1, 1), P(4, 5)}), R(5)},
        {"len(x1, y1, x2, y2)", ValueLen, Args({R(1), R(1), R(4), R(5)}), R(5)},
        {"len of undefined point", ValueLen, Args({U2()}), U1()},
        {"len with three numbers", ValueLen, Args({R(1), R(2), R(3)}), U1()},
        {"len(P, number)", ValueLen, Args({P(1, 2), R(3)}), U1()},
        {"len(undefined x, y)", ValueLen, Args({U1(), R(3)}), U1()},
        {"det(A, B)", ValueDet, Args({P(1, 2), P(3, 4)}), R(-2)},
        {"det(x1, y1, x2, y2)", ValueDet, Args({R(1), R(2), R(3), R(4)}), R(-2)},
        {"det(A)", ValueDet, Args({P(1, 2)}), U1()},
        {"det with undefined", ValueDet, Args({P(1, 2), U2()}), U1()},
        {"mid(A, B)", ValueMid, Args({P(0, 0), P(2, 4)}), P(1, 2)},
        {"mid(A, B, 2, 1) two thirds", ValueMid, Args({P(0, 0), P(3, 6), R(2), R(1)}), P(2, 4)},
        {"mid external", ValueMid, Args({P(0, 0), P(3, 6), R(3), R(-1)}), P(4.5L, 9)},
        {"mid(A, B, 1, -1)", ValueMid, Args({P(0, 0), P(3, 6), R(1), R(-1)}), U2()},
        {"mid with undefined ratio", ValueMid, Args({P(0, 0), P(3, 6), U1(), R(1)}), U2()},
        {"mid(x, y)", ValueMid, Args({R(1), R(2)}), U2()},
    });
}

TEST(ValueGeometry, IntersectionsOfLinesAndCircles) {
    // h = sqrt 3 / 2 is the height at which unit circles centred at (0, 0) and (1, 0) cross.
    const Extended h = S3 / 2;
    // For a line and a circle, a positive radius picks the crossing further along the line, so
    // reversing the line or negating r moves the answer from (2, 0) to (-2, 0). The line y = 1
    // meets the radius-2 circle at x = sqrt 3. A tangent line is undefined, yet touching circles
    // give their contact point. For two circles, equal radius signs give the upper crossing and
    // mixed signs the lower one. A radius-0 circle lying on the other circle gives its centre.
    CheckInEveryMode({
        {"crossing lines", ValueIntr, Args({P(0, 0), P(2, 2), P(0, 2), P(2, 0)}), P(1, 1)},
        {"parallel lines", ValueIntr, Args({P(0, 0), P(1, 1), P(0, 1), P(1, 2)}), U2()},
        {"identical lines", ValueIntr, Args({P(0, 0), P(1, 1), P(2, 2), P(3, 3)}), U2()},
        {"repeated point", ValueIntr, Args({P(0, 0), P(0, 0), P(0, 1), P(1, 2)}), U2()},
        {"line, circle r>0", ValueIntr, Args({P(-5, 0), P(5, 0), P(0, 0), R(2)}), P(2, 0)},
        {"line, circle r<0", ValueIntr, Args({P(-5, 0), P(5, 0), P(0, 0), R(-2)}), P(-2, 0)},
        {"circle, line", ValueIntr, Args({P(0, 0), R(2), P(-5, 0), P(5, 0)}), P(2, 0)},
        {"reversed line", ValueIntr, Args({P(5, 0), P(-5, 0), P(0, 0), R(2)}), P(-2, 0)},
        {"secant off centre", ValueIntr, Args({P(0, 1), P(1, 1), P(0, 0), R(2)}), P(S3, 1)},
        {"tangent line", ValueIntr, Args({P(-5, 1), P(5, 1), P(0, 0), R(1)}), U2()},
        {"line missing", ValueIntr, Args({P(-5, 3), P(5, 3), P(0, 0), R(1)}), U2()},
        {"line of one point", ValueIntr, Args({P(1, 0), P(1, 0), P(0, 0), R(2)}), U2()},
        {"circles, same signs", ValueIntr, Args({P(0, 0), R(1), P(1, 0), R(1)}), P(0.5L, h)},
        {"circles, mixed signs", ValueIntr, Args({P(0, 0), R(1), P(1, 0), R(-1)}), P(0.5L, -h)},
        {"circles, both negative", ValueIntr, Args({P(0, 0), R(-1), P(1, 0), R(-1)}), P(0.5L, h)},
        {"touching circles", ValueIntr, Args({P(0, 0), R(1), P(2, 0), R(1)}), P(1, 0)},
        {"circle inside touching", ValueIntr, Args({P(0, 0), R(2), P(1, 0), R(1)}), P(2, 0)},
        {"concentric circles", ValueIntr, Args({P(0, 0), R(1), P(0, 0), R(2)}), U2()},
        {"equal concentric", ValueIntr, Args({P(0, 0), R(1), P(0, 0), R(1)}), U2()},
        {"distant circles", ValueIntr, Args({P(0, 0), R(1), P(3, 0), R(1)}), U2()},
        {"nested circles", ValueIntr, Args({P(0, 0), R(3), P(1, 0), R(1)}), U2()},
        {"point circle on circle", ValueIntr, Args({P(0, 0), R(0), P(1, 0), R(1)}), P(0, 0)},
        {"undefined radius", ValueIntr, Args({P(0, 0), U1(), P(1, 0), R(1)}), U2()},
        {"four numbers", ValueIntr, Args({R(0), R(1), R(2), R(3)}), U2()},
        {"three points", ValueIntr, Args({P(0, 0), P(1, 0), P(2, 2)}), U2()},
    });
}

TEST(ValueGeometry, PerpendicularsAndTangents) {
    // From the origin, the tangent to the unit circle at (2, 0) has length sqrt 3 and touches it
    // at (1.5, ±h).
    const Extended h = S3 / 2;
    // perp drops the first point onto the line through the others, extended past the segment, so
    // (5, 2) onto y = x lands at (3.5, 3.5). With two arguments the point is the origin, and x + y
    // = 1 gives (0.5, 0.5) at distance sqrt 0.5. Base points 1E-12 apart already count as one
    // point. For Ptan a positive radius gives the counter-clockwise tangent point. A point on the
    // circle is returned itself, and one inside is undefined. Radius 0 gives the centre unless the
    // point is the centre.
    CheckInEveryMode({
        {"perp(A, B, C)", ValuePerp, Args({P(1, 1), P(0, 0), P(2, 0)}), P(1, 0)},
        {"perp foot beyond the segment", ValuePerp, Args({P(5, 2), P(0, 0), P(1, 1)}),
         P(3.5L, 3.5L)},
        {"perp(B, C) from origin", ValuePerp, Args({P(0, 1), P(1, 0)}), P(0.5L, 0.5L)},
        {"perp to one point", ValuePerp, Args({P(1, 1), P(2, 2), P(2, 2)}), U2()},
        {"perp nearly one point", ValuePerp, Args({P(1, 1), P(2, 2), P(2 + 1E-12L, 2)}), U2()},
        {"perp of numbers", ValuePerp, Args({R(1), R(1), R(2)}), U2()},
        {"perpL(A, B, C)", ValuePerpL, Args({P(1, 3), P(0, 0), P(2, 0)}), R(3)},
        {"perpL(B, C)", ValuePerpL, Args({P(0, 1), P(1, 0)}), R(std::sqrt(0.5L))},
        {"perpL point on line", ValuePerpL, Args({P(1, 0), P(0, 0), P(2, 0)}), R(0)},
        {"perpL to one point", ValuePerpL, Args({P(1, 1), P(2, 2), P(2, 2)}), U1()},
        {"Ptan counter-clockwise", ValuePtan, Args({P(0, 0), P(2, 0), R(1)}), P(1.5L, h)},
        {"Ptan clockwise", ValuePtan, Args({P(0, 0), P(2, 0), R(-1)}), P(1.5L, -h)},
        {"Ptan(C, r) from origin", ValuePtan, Args({P(2, 0), R(1)}), P(1.5L, h)},
        {"Ptan on the circle", ValuePtan, Args({P(1, 0), P(0, 0), R(1)}), P(1, 0)},
        {"Ptan inside", ValuePtan, Args({P(0.5L, 0), P(0, 0), R(1)}), U2()},
        {"Ptan(C, C, 0)", ValuePtan, Args({P(3, 4), P(3, 4), R(0)}), U2()},
        {"Ptan(O, 0) at the origin", ValuePtan, Args({P(0, 0), R(0)}), U2()},
        {"Ptan radius 0", ValuePtan, Args({P(0, 0), P(3, 4), R(0)}), P(3, 4)},
        {"Ptan undefined centre", ValuePtan, Args({P(0, 0), U2(), R(1)}), U2()},
    });
}

// In the right triangle the circumcentre is (2, 1.5), the midpoint of the hypotenuse BC, with
// radius 2.5. The inradius is (b + c - a) / 2 = 1, so the incentre is (1, 1). Ecentr takes the
// first argument as the opposite vertex: with area 6 and s = 6, the excircle radii are 6 / (s - a)
// = 6 at (6, 6) and 6 / (s - b) = 2 at (-2, 2).
TEST(ValueGeometry, TriangleCentres) {
    // Right triangle: a = |BC| = 5, b = |CA| = 3, c = |AB| = 4.
    const TValue A = P(0, 0), B = P(4, 0), C = P(0, 3);
    // Collinear points with integer coordinates.
    const TValue L1 = P(0, 0), L2 = P(1, 1), L3 = P(2, 2);
    // For the collinear L1, L2, L3 with side lengths sqrt 2, 2 sqrt 2 and sqrt 2, the
    // side-weighted average (sqrt 2 L1 + 2 sqrt 2 L2 + sqrt 2 L3) / 4 sqrt 2 gives the incentre
    // (1, 1) with radius 0. Their circumcentre and orthocentre are undefined. In the acute
    // triangle the altitudes x = 1 and y = x meet at (1, 1).
    CheckInEveryMode({
        {"Ccentr", ValueCcentr, Args({A, B, C}), P(2, 1.5L)},
        {"Crad", ValueCrad, Args({A, B, C}), R(2.5L)},
        {"Icentr", ValueIcentr, Args({A, B, C}), P(1, 1)},
        {"Irad", ValueIrad, Args({A, B, C}), R(1)},
        {"Ecentr opposite A", ValueEcentr, Args({A, B, C}), P(6, 6)},
        {"Ecentr opposite B", ValueEcentr, Args({B, C, A}), P(-2, 2)},
        {"Hcentr at the right angle", ValueHcentr, Args({A, B, C}), P(0, 0)},
        {"Hcentr acute", ValueHcentr, Args({P(0, 0), P(4, 0), P(1, 3)}), P(1, 1)},
        {"Gcentr of three", ValueGcentr, Args({A, B, C}), P(4.0L / 3, 1)},
        {"Gcentr(P)", ValueGcentr, Args({P(2, 5)}), P(2, 5)},
        {"Gcentr of four", ValueGcentr, Args({A, B, C, P(4, 3)}), P(2, 1.5L)},
        {"Gcentr with a number", ValueGcentr, Args({A, R(1), C}), U2()},
        {"Gcentr with undefined", ValueGcentr, Args({A, U2()}), U2()},
        {"Gcentr()", ValueGcentr, Args({}), U2()},
        {"Ccentr collinear", ValueCcentr, Args({L1, L2, L3}), U2()},
        {"Crad collinear", ValueCrad, Args({L1, L2, L3}), U1()},
        {"Icentr collinear", ValueIcentr, Args({L1, L2, L3}), P(1, 1)},
        {"Irad collinear", ValueIrad, Args({L1, L2, L3}), R(0)},
        {"Hcentr collinear", ValueHcentr, Args({L1, L2, L3}), U2()},
        {"Ccentr coincident", ValueCcentr, Args({A, A, C}), U2()},
        {"Icentr all one point", ValueIcentr, Args({A, A, A}), U2()},
        {"Irad coincident B, C", ValueIrad, Args({A, C, C}), U1()},
        {"Ecentr A between B, C", ValueEcentr, Args({P(1, 0), P(0, 0), P(2, 0)}), U2()},
        {"Ccentr two points", ValueCcentr, Args({A, B}), U2()},
        {"Icentr undefined", ValueIcentr, Args({A, B, U2()}), U2()},
    });
}

TEST(ValueGeometry, AngleOfRange) {
    // principal is the expected angle under AreaMode 0, in (-pi, pi], and fullTurn the one under
    // AreaMode 1, in [0, 2 pi).
    struct AngleCase {
        Extended x, y, principal, fullTurn;
    };
    const AngleCase cases[] = {
        {1, 0, 0, 0},
        {0, 1, Pi / 2, Pi / 2},
        {-1, 0, Pi, Pi},
        {-1, -0.0L, Pi, Pi}, // the half-open range excludes -pi
        {0, -1, -Pi / 2, 3 * Pi / 2},
        {-1, -1, -3 * Pi / 4, 5 * Pi / 4},
        {1, -0.0L, 0, 0},
    };
    for (std::uint8_t area : {0, 1}) {
        Modes m(false, 1, area);
        for (const auto& c : cases) {
            // KakuMode 1 keeps the result in radians.
            const Extended t = AngleOf(c.x, c.y);
            EXPECT_NEAR(static_cast<double>(t),
                        static_cast<double>(area == 1 ? c.fullTurn : c.principal), 1E-18)
                << c.x << "," << c.y << " area " << int(area);
            // A zero angle must be +0, including for y = -0.0, where std::atan2 returns -0.
            if (t == 0) {
                EXPECT_FALSE(std::signbit(t)) << "negative zero";
            }
        }
    }
}

// Cases whose arguments or results are angles: `rad` holds the radian form; in degree mode the
// angle arguments and results are converted.
struct AngleFnCase {
    std::string what;
    Routine fn;
    std::vector<TValue> args; // formula order; angle arguments marked by angleArgs
    std::vector<int> angleArgs;
    TValue principal; // result with AreaMode 0
    TValue fullTurn;  // result with AreaMode 1
    // angleResult marks rows whose result is an angle and so is scaled in degree mode.
    bool angleResult;
};

void CheckAngles(const std::vector<AngleFnCase>& cases, bool complexMode) {
    for (std::uint8_t kaku : {1, 2})
        for (std::uint8_t area : {0, 1}) {
            Modes m(complexMode, kaku, area);
            // In degree mode each marked argument and an angle result are multiplied by 180 / pi,
            // so pi/2 becomes 90.
            const Extended unit = kaku == 2 ? 180 / Pi : 1;
            for (const AngleFnCase& c : cases) {
                std::vector<TValue> written = c.args;
                for (int i : c.angleArgs) written[i].value *= unit;
                TValue want = area == 1 ? c.fullTurn : c.principal;
                if (c.angleResult) want.value *= unit;
                Check({c.what + " KakuMode " + std::to_string(kaku) + " AreaMode " +
                           std::to_string(area),
                       c.fn, std::vector<TValue>(written.rbegin(), written.rend()), want},
                      1E-13L);
            }
        }
}

TEST(ValueGeometry, AnglesInBothUnitsAndRanges) {
    // arg of one point is its direction. arg(A, B) is the turn from direction A to direction B, so
    // (2, 2) to (0, 3) gives pi/4. arg(A, B, C) is the angle at B from BA to BC: (2, 1), (1, 1),
    // (1, 2) gives pi/2, and the reverse order gives -pi/2, or 3 pi/2 in the full-turn range. rot
    // turns a point by a right angle, or by t, about the origin or about A, so (2, 1) about (1, 1)
    // goes to (1, 2). In the proj rows the marked indices are the two view angles.
    CheckAngles(
        {
            {"arg(P) upper", ValueArg, {P(1, 1)}, {}, R(Pi / 4), R(Pi / 4), true},
            {"arg(P) lower", ValueArg, {P(0, -1)}, {}, R(-Pi / 2), R(3 * Pi / 2), true},
            {"arg(P) negative axis", ValueArg, {P(-1, 0)}, {}, R(Pi), R(Pi), true},
            {"arg(x, y)", ValueArg, {R(-1), R(-1)}, {}, R(-3 * Pi / 4), R(5 * Pi / 4), true},
            {"arg of zero vector", ValueArg, {P(0, 0)}, {}, U1(), U1(), true},
            {"arg(A, B) left turn", ValueArg, {P(1, 0), P(0, 1)}, {}, R(Pi / 2), R(Pi / 2), true},
            {"arg(A, B) right turn",
             ValueArg,
             {P(1, 0), P(0, -1)},
             {},
             R(-Pi / 2),
             R(3 * Pi / 2),
             true},
            {"arg(A, B) scaled", ValueArg, {P(2, 2), P(0, 3)}, {}, R(Pi / 4), R(Pi / 4), true},
            {"arg(A, zero)", ValueArg, {P(1, 0), P(0, 0)}, {}, U1(), U1(), true},
            {"arg(A, B, C) at B",
             ValueArg,
             {P(2, 1), P(1, 1), P(1, 2)},
             {},
             R(Pi / 2),
             R(Pi / 2),
             true},
            {"arg(A, B, C) clockwise",
             ValueArg,
             {P(1, 2), P(1, 1), P(2, 1)},
             {},
             R(-Pi / 2),
             R(3 * Pi / 2),
             true},
            {"arg(A, B, B)", ValueArg, {P(1, 2), P(1, 1), P(1, 1)}, {}, U1(), U1(), true},
            {"arg(1, 0, 0, 1)", ValueArg, {R(1), R(0), R(0), R(1)}, {}, U1(), U1(), true},
            {"arg(-2) without ComplexMode", ValueArg, {R(-2)}, {}, U1(), U1(), true},
            {"rot(P) right angle", ValueRot, {P(1, 0)}, {}, P(0, 1), P(0, 1), false},
            {"rot(P, A)", ValueRot, {P(2, 1), P(1, 1)}, {}, P(1, 2), P(1, 2), false},
            {"rot(P, t)", ValueRot, {P(1, 0), R(Pi)}, {1}, P(-1, 0), P(-1, 0), false},
            {"rot(P, A, t)",
             ValueRot,
             {P(2, 1), P(1, 1), R(-Pi / 2)},
             {2},
             P(1, 0),
             P(1, 0),
             false},
            {"rot(t)", ValueRot, {R(Pi / 3)}, {0}, P(0.5L, S3 / 2), P(0.5L, S3 / 2), false},
            {"rot(x, y)", ValueRot, {R(1), R(2)}, {}, U2(), U2(), false},
            {"rot(P, undefined)", ValueRot, {P(1, 0), U1()}, {}, U2(), U2(), false},
            {"proj turned view",
             ValueProj,
             {P(1, 0), R(0), R(Pi / 2), R(0)},
             {2, 3},
             P(-1, 0),
             P(-1, 0),
             false},
            {"proj raised view",
             ValueProj,
             {R(1), R(0), R(0), R(0), R(Pi / 2)},
             {3, 4},
             P(0, -1),
             P(0, -1),
             false},
            {"projz raised view",
             ValueProjz,
             {R(0), R(0), R(2), R(0), R(Pi / 2)},
             {3, 4},
             R(2),
             R(2),
             false},
        },
        false);
}

TEST(ValueGeometry, ArgOfRealNumberNeedsComplexMode) {
    // With the complex mode on, a real number counts as a point on the x axis, so arg(-2) is pi,
    // arg(3) is 0 and arg(0) is undefined.
    CheckAngles(
        {
            {"arg(-2)", ValueArg, {R(-2)}, {}, R(Pi), R(Pi), true},
            {"arg(3)", ValueArg, {R(3)}, {}, R(0), R(0), true},
            {"arg(0)", ValueArg, {R(0)}, {}, U1(), U1(), true},
            {"arg(complex)", ValueArg, {P(0, -2)}, {}, R(-Pi / 2), R(3 * Pi / 2), true},
        },
        true);
}

TEST(ValueGeometry, Projection) {
    // With both view angles 0, proj(1, 2, 3) gives (2, 3) and projz gives 1. With d = 2, x = 1
    // doubles this to (4, 6). x = 2, at the viewer, and x = 3, behind it, are undefined, as is a
    // negative d. d = 1E-9 gives the parallel result.
    CheckInEveryMode({
        {"proj parallel", ValueProj, Args({R(1), R(2), R(3), R(0), R(0)}), P(2, 3)},
        {"projz parallel", ValueProjz, Args({R(1), R(2), R(3), R(0), R(0)}), R(1)},
        {"proj(P, z, h, v)", ValueProj, Args({P(1, 2), R(3), R(0), R(0)}), P(2, 3)},
        {"proj perspective", ValueProj, Args({R(1), R(2), R(3), R(0), R(0), R(2)}), P(4, 6)},
        {"proj(P, z, h, v, d)", ValueProj, Args({P(1, 2), R(3), R(0), R(0), R(2)}), P(4, 6)},
        {"proj tiny d is parallel", ValueProj, Args({R(1), R(2), R(3), R(0), R(0), R(1E-9L)}),
         P(2, 3)},
        {"proj behind viewer", ValueProj, Args({R(3), R(2), R(3), R(0), R(0), R(2)}), U2()},
        {"proj at the viewer", ValueProj, Args({R(2), R(2), R(3), R(0), R(0), R(2)}), U2()},
        {"projz behind viewer", ValueProjz, Args({R(3), R(0), R(0), R(0), R(0), R(2)}), U2()},
        {"proj negative d", ValueProj, Args({R(1), R(2), R(3), R(0), R(0), R(-1)}), U2()},
        {"proj undefined z", ValueProj, Args({R(1), R(2), U1(), R(0), R(0)}), U2()},
        {"projz too few", ValueProjz, Args({R(1), R(2), R(3), R(0)}), U1()},
        {"proj(P, Q, ...)", ValueProj, Args({P(1, 2), P(3, 0), R(0), R(0)}), U2()},
    });
}

TEST(ValueGeometry, SignOfRadiusSelectsTheOtherPoint) {
    // The modes are fixed to complex off, radians and the principal range.
    Modes m(false, 1, 0);
    // A general configuration: both line-circle forms agree, the sign flips the point, and both
    // points lie on the line and the circle.
    const TValue Pp = P(-3, -1), Q = P(4, 2.5L), Cc = P(0.5L, 0.25L);
    const Extended rad = 2.75L;
    TValue plus, minus, swapped;
    ValueIntr(Args({Pp, Q, Cc, R(rad)}), plus);
    // The circle-first form with -rad must give the same point as the line-first form with -rad.
    ValueIntr(Args({Cc, R(-rad), Pp, Q}), swapped);
    ValueIntr(Args({Pp, Q, Cc, R(-rad)}), minus);
    ASSERT_TRUE(plus.effective && minus.effective && swapped.effective);
    EXPECT_NEAR(double(swapped.value), double(minus.value), 1E-15);
    EXPECT_NEAR(double(swapped.Ivalue), double(minus.Ivalue), 1E-15);
    // Each point must lie on the circle, at distance rad from Cc, and on the line, where the cross
    // product of Q - Pp and the point minus Pp is zero.
    for (const TValue& x : {plus, minus}) {
        EXPECT_NEAR(double(std::hypot(x.value - Cc.value, x.Ivalue - Cc.Ivalue)), double(rad),
                    1E-15);
        const Extended cross = (Q.value - Pp.value) * (x.Ivalue - Pp.Ivalue) -
                               (Q.Ivalue - Pp.Ivalue) * (x.value - Pp.value);
        EXPECT_NEAR(double(cross), 0, 1E-14);
    }
    // The positive radius gives the point further along P -> Q.
    EXPECT_GT(plus.value, minus.value);
}

} // namespace
