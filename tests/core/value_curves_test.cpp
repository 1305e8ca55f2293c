/*
 * Tests the curve routines on points held as two-dimensional TValues, with x in value and y in
 * Ivalue. ValueBezier evaluates a Bezier curve at a parameter, and FillBezierCurve samples one
 * into a buffer that is compared with BezierCoordinate. ValuePolygon walks a closed polygon, and
 * ValueAreaS gives a signed area. Arguments are written in formula order and reversed by Args
 * before each call. One test switches the global ComplexMode, under which plain numbers count as
 * points on the x axis, and sets it back to false before it ends.
 */
#include "core/value_curves.h"
#include "core/value_modes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<TValue> Args(std::vector<TValue> written) {
    return {written.rbegin(), written.rend()};
}

TValue Pt(Extended x, Extended y) {
    return ComplexValue(x, y);
}

// Shared points: A to B runs 4 along the x axis, and B to C runs 2 upward.
const TValue A = Pt(0, 0), B = Pt(4, 0), C = Pt(4, 2);

struct PointCase {
    const char* what;
    std::vector<TValue> written;
    bool defined;
    Extended x, y;
};

// Dimension 2 is required on every outcome, and the coordinates are compared within 1e-9 only when
// both the case and the result are defined.
void ExpectPoint(const TValue& r, const PointCase& c) {
    EXPECT_EQ(r.dimension, 2) << c.what;
    EXPECT_EQ(r.effective, c.defined) << c.what;
    if (!c.defined || !r.effective) return;
    EXPECT_NEAR(static_cast<double>(r.value), static_cast<double>(c.x), 1e-9) << c.what;
    EXPECT_NEAR(static_cast<double>(r.Ivalue), static_cast<double>(c.y), 1e-9) << c.what;
}

TEST(ValueCurves, Bezier) {
    std::vector<TValue> fifteen{RealValue(0.5L)}, sixteen{RealValue(0.5L)};
    for (int i = 0; i < 15; ++i) fifteen.push_back(Pt(i, 1));
    for (int i = 0; i < 16; ++i) sixteen.push_back(Pt(i, 1));
    // At t = 0.5 the quadratic weights are 0.25, 0.5 and 0.25, so 0.5 * (4, 0) + 0.25 * (4, 2) =
    // (3, 0.5). With x = i and every y = 1, fifteen points give x = 14 * 0.5 = 7, while sixteen
    // are refused. A t of 2 is not clamped: it extends the line A to C to (8, 4).
    const PointCase cases[] = {
        {"start", {RealValue(0), A, B, C}, true, 0, 0},
        {"end", {RealValue(1), A, B, C}, true, 4, 2},
        {"midpoint of a segment", {RealValue(0.5L), A, C}, true, 2, 1},
        {"quadratic middle", {RealValue(0.5L), A, B, C}, true, 3, 0.5L},
        {"extended beyond 1", {RealValue(2), A, C}, true, 8, 4},
        {"one control point", {RealValue(0.3L), B}, true, 4, 0},
        {"fifteen control points", fifteen, true, 7, 1},
        {"sixteen control points", sixteen, false, 0, 0},
        {"no control point", {RealValue(0.5L)}, false, 0, 0},
        {"nothing", {}, false, 0, 0},
        {"a number as control point", {RealValue(0.5L), A, RealValue(3)}, false, 0, 0},
        {"undefined t", {EmptyValue(1), A, B}, false, 0, 0},
        {"undefined control point", {RealValue(0.5L), A, EmptyValue(2)}, false, 0, 0},
    };
    for (const auto& c : cases) {
        // A defined one-dimensional start value lets the dimension check show that the result is
        // rewritten even when it comes out undefined.
        TValue r = RealValue(9);
        ValueBezier(Args(c.written), r);
        ExpectPoint(r, c);
    }
    // t = 1 is the last control point exactly.
    TValue r;
    // 1/3 and 2/7 have no exact binary form, so exact equality requires the end point to equal the
    // last control point bit for bit.
    ValueBezier(Args({RealValue(1), Pt(0.1L, 0.2L), Pt(0.3L, 0.7L), Pt(1.0L / 3, 2.0L / 7)}), r);
    EXPECT_EQ(r.value, 1.0L / 3);
    EXPECT_EQ(r.Ivalue, 2.0L / 7);
}

TEST(ValueCurves, FillBezierCurveRunsFromFirstToLastControlPoint) {
    const TpointE P[] = {{0.1L, 0.3L}, {1, 2}, {3, -1}, {1.0L / 3, 2.0L / 7}};
    // With sixty samples, sample i is compared at t = i / 59, so the last sample lies at t = 1.
    std::vector<TValue> curve(60);
    ASSERT_TRUE(FillBezierCurve(curve, P));
    EXPECT_EQ(curve[0].value, 0.1L);
    EXPECT_EQ(curve[0].Ivalue, 0.3L);
    EXPECT_EQ(curve[59].value, 1.0L / 3);
    EXPECT_EQ(curve[59].Ivalue, 2.0L / 7);
    for (std::size_t i = 0; i < curve.size(); ++i) {
        TpointE expected;
        ASSERT_TRUE(BezierCoordinate(P, static_cast<Extended>(i) / 59, expected));
        EXPECT_TRUE(curve[i].effective);
        EXPECT_EQ(curve[i].dimension, 2);
        EXPECT_NEAR(static_cast<double>(curve[i].value), static_cast<double>(expected.x), 1e-15);
        EXPECT_NEAR(static_cast<double>(curve[i].Ivalue), static_cast<double>(expected.y), 1e-15);
    }
}

TEST(ValueCurves, FillBezierCurveRefusesControlPointCountsOutsideItsTable) {
    // FillBezierCurve takes up to sixteen points, one more than ValueBezier above. Seventeen are
    // refused and leave every entry of the curve undefined, and an empty span is refused as well.
    std::vector<TpointE> many(17, TpointE{1, 1});
    std::vector<TValue> curve(5, RealValue(1));
    EXPECT_FALSE(FillBezierCurve(curve, many));
    for (const TValue& v : curve) EXPECT_FALSE(v.effective);
    EXPECT_FALSE(FillBezierCurve(curve, std::span<const TpointE>()));
    many.resize(16);
    EXPECT_TRUE(FillBezierCurve(curve, many));
    // Every control point is (1, 1), so every sample is 1.
    EXPECT_EQ(curve[2].value, 1);
}

TEST(ValueCurves, Polygon) {
    // The parameter moves one edge per unit along A, B, C and back to A, so it repeats every 3.
    // For example, 1.5 is halfway along BC at (4, 1), and -0.5 wraps to 2.5, halfway along CA at
    // (2, 1). 2147483646 is a multiple of 3 and lands on A. -2147483645.5 reduces to 0.5, halfway
    // along AB at (2, 0). 2147483647 is refused.
    const struct {
        const char* what;
        Extended t;
        std::vector<TValue> points;
        bool defined;
        Extended x, y;
    } cases[] = {
        {"start", 0, {A, B, C}, true, 0, 0},
        {"middle of BC", 1.5L, {A, B, C}, true, 4, 1},
        {"middle of CA", 2.5L, {A, B, C}, true, 2, 1},
        {"negative t wraps", -0.5L, {A, B, C}, true, 2, 1},
        {"just below an integer is at B", 0.9999999999L, {A, B, C}, true, 4, 0},
        {"one point", 5.3L, {B}, true, 4, 0},
        {"far along wraps by modulo", 2147483646, {A, B, C}, true, 0, 0},
        {"far back wraps by modulo", -2147483645.5L, {A, B, C}, true, 2, 0},
        {"t too large", 2147483647, {A, B, C}, false, 0, 0},
        {"no point", 1, {}, false, 0, 0},
        {"a number with ComplexMode off", 0.5L, {A, RealValue(4)}, false, 0, 0},
        {"undefined vertex", 0.5L, {A, B, EmptyValue(2)}, false, 0, 0},
    };
    for (const auto& c : cases) {
        TValue r;
        ValuePolygon(RealValue(c.t), Args(c.points), r);
        // The row is wrapped in a PointCase with no arguments so that ExpectPoint can be reused.
        ExpectPoint(r, {c.what, {}, c.defined, c.x, c.y});
    }
    // With ComplexMode off, an undefined parameter or one with an imaginary part is refused.
    TValue r;
    ValuePolygon(EmptyValue(1), Args({A, B}), r);
    EXPECT_FALSE(r.effective);
    ValuePolygon(Pt(0.5L, 1), Args({A, B}), r);
    EXPECT_FALSE(r.effective);
}

TEST(ValueCurves, ComplexModeTakesNumbersAsPointsOnTheXAxis) {
    // ComplexMode is a global, so it is reset to false at the end and later tests see it off.
    ComplexMode = true;
    TValue r;
    // A parameter with an imaginary part of 1e-18 is accepted here. 4 counts as the point (4, 0),
    // so halfway from A gives (2, 0).
    ValuePolygon(ComplexValue(0.5L, 1e-18L), Args({A, RealValue(4)}), r);
    EXPECT_TRUE(r.effective);
    EXPECT_EQ(r.value, 2);
    EXPECT_EQ(r.Ivalue, 0);
    // The numbers 0 and 2 become (0, 0) and (2, 0), and with (0, 2) they form a triangle of area
    // 2.
    ValueAreaS(Args({RealValue(0), RealValue(2), Pt(0, 2)}), r);
    EXPECT_EQ(r.value, 2);
    ComplexMode = false;
    ValueAreaS(Args({RealValue(0), RealValue(2), Pt(0, 2)}), r);
    EXPECT_FALSE(r.effective);
}

TEST(ValueCurves, AreaS) {
    // The area is signed: positive for counter-clockwise order and negative for clockwise. The 4
    // by 2 rectangle gives 8, and fewer than three points give a defined 0.
    const struct {
        const char* what;
        std::vector<TValue> points;
        bool defined;
        Extended area;
    } cases[] = {
        {"counter-clockwise", {Pt(0, 0), Pt(1, 0), Pt(0, 1)}, true, 0.5L},
        {"clockwise", {Pt(0, 1), Pt(1, 0), Pt(0, 0)}, true, -0.5L},
        {"rectangle", {A, B, C, Pt(0, 2)}, true, 8},
        {"two points", {A, B}, true, 0},
        {"nothing", {}, true, 0},
        {"undefined point", {A, B, EmptyValue(2)}, false, 0},
        {"undefined among two", {A, EmptyValue(2)}, false, 0},
    };
    for (const auto& c : cases) {
        TValue r;
        ValueAreaS(Args(c.points), r);
        EXPECT_EQ(r.dimension, 1) << c.what;
        EXPECT_EQ(r.effective, c.defined) << c.what;
        if (c.defined) {
            EXPECT_EQ(r.value, c.area) << c.what;
        }
    }
}

} // namespace
