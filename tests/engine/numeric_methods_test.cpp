/*
 * Tests of the numerical routines called directly, with plain lambdas wrapped in Formula. The
 * routines covered are the derivative tables and DerivativeOf, the TLgrComp Lagrange fit
 * (sampling, its check, evaluation and integration), IntegralFunctionOf, PathValue,
 * PolynomialCoefficientsOf and SolveFromSamples. Formula counts its calls so tests can check how
 * often a routine samples, and that an undefined input causes no sampling at all. The fixture
 * fills the derivative tables before each test.
 */
#include "coords/scale_sub.h"
#include "engine/lagrange.h"
#include "engine/numeric_methods.h"
#include "engine/numeric_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using Fn = std::function<Extended(Extended)>;

// A real formula that is undefined where Fn gives NaN.
struct Formula {
    Fn f;
    // The number of times the formula was sampled. Tests read it to check the Lagrange sample
    // count and that an empty x never reaches the formula.
    int calls = 0;
    TValue operator()(Extended x) {
        ++calls;
        return RealValue(f(x));
    }
};

// An axis whose world range low..high covers pixels 0..pixels. The world width divided by the
// pixel count is one pixel in world units.
ScaleSubT AxisOf(Extended low, Extended high, int pixels) {
    ScaleSubT a;
    a.Low = low;
    a.High = high;
    a.VLow = 0;
    a.VHigh = pixels;
    return a;
}

// Mode 1 asks for the first derivative and mode 2 for the second. The fallback step defaults to
// 1/64, which FallbackDerivativeStep also returns for an unsized axis.
TValue Derivative(int mode, const Fn& f, Extended x, Extended fallback = 1.0L / 64) {
    Formula g{f};
    TValue r;
    DerivativeOf(mode, g, RealValue(x), fallback, r);
    return r;
}

TValue IntegralFunction(const Fn& f, Extended x) {
    Formula g{f};
    TValue r;
    IntegralFunctionOf(g, RealValue(x), r);
    return r;
}

TValue Pt(Extended x, Extended y) {
    return ComplexValue(x, y);
}

class NumericMethods : public ::testing::Test {
protected:
    void SetUp() override { InitDerivativeTable(); }
};

// The offsets are multiples of the step h. The first-derivative weights applied to f(x) = x give
// 2/90 - 4/9 + 64/45 = 1, which is exactly one h. The second-derivative weights add up to (2 - 160
// + 2048 - 1890) / 45 = 0, so a constant has a zero second derivative.
TEST_F(NumericMethods, DerivativeTableMatchesTheRichardsonWeights) {
    const Extended offsets[7] = {-1, -0.5L, -0.25L, 0, 0.25L, 0.5L, 1};
    const Extended w1[7] = {-1.0L / 90,  4.0L / 9,  -128.0L / 45, 0,
                            128.0L / 45, -4.0L / 9, 1.0L / 90};
    const Extended w2[7] = {1.0L / 45,    -16.0L / 9, 1024.0L / 45, -42,
                            1024.0L / 45, -16.0L / 9, 1.0L / 45};
    for (int i = 0; i <= 6; ++i) {
        EXPECT_EQ(DerivOffsets()[i], offsets[i]) << i;
        EXPECT_NEAR(Deriv1Weights()[i], w1[i], 1E-17L) << i;
        EXPECT_NEAR(Deriv2Weights()[i], w2[i], 1E-16L) << i;
    }
    EXPECT_EQ(Deriv2Weights()[3], -42);
    Extended sum = 0;
    // The Newton-Cotes weights add up exactly to their divisor, so a constant function integrates
    // exactly.
    for (const Extended w : NewtonCotes9) sum += w;
    EXPECT_EQ(sum, NewtonCotes9Div);
}

TEST_F(NumericMethods, DerivativesOfPolynomialsTrigAndExp) {
    struct Case {
        const char* name;
        Fn f;
        Fn d1;
        Fn d2;
        Extended x;
    };
    const Fn cube = [](Extended x) { return x * x * x; };
    const Fn sine = [](Extended x) { return std::sin(x); };
    const Fn expo = [](Extended x) { return std::exp(x); };
    const std::vector<Case> cases = {
        {"x^3 at 2", cube, [](Extended x) { return 3 * x * x; }, [](Extended x) { return 6 * x; },
         2},
        {"x^3 at -1e-3", cube, [](Extended x) { return 3 * x * x; },
         [](Extended x) { return 6 * x; }, -1E-3L},
        {"x^6 at 0.3", [](Extended x) { return std::pow(x, 6); },
         [](Extended x) { return 6 * std::pow(x, 5); },
         [](Extended x) { return 30 * std::pow(x, 4); }, 0.3L},
        {"sin at 1", sine, [](Extended x) { return std::cos(x); },
         [](Extended x) { return -std::sin(x); }, 1},
        {"sin at pi/2", sine, [](Extended x) { return std::cos(x); },
         [](Extended x) { return -std::sin(x); }, std::acos(-1.0L) / 2},
        {"sin at 1000", sine, [](Extended x) { return std::cos(x); },
         [](Extended x) { return -std::sin(x); }, 1000},
        {"exp at 0", expo, expo, expo, 0},
        {"exp at 10", expo, expo, expo, 10},
        {"exp at -20", expo, expo, expo, -20},
    };
    for (const Case& c : cases) {
        const TValue d1 = Derivative(1, c.f, c.x);
        const TValue d2 = Derivative(2, c.f, c.x);
        ASSERT_TRUE(d1.effective && d2.effective) << c.name;
        // The tolerance grows with the size of f. For exp at 10, f is about 22026, so the
        // tolerance is about 2.2E-6.
        const Extended scale = std::fmax(1, std::fabs(c.f(c.x)));
        EXPECT_NEAR(d1.value, c.d1(c.x), 1E-10L * scale) << c.name;
        EXPECT_NEAR(d2.value, c.d2(c.x), 1E-10L * scale) << c.name;
    }
    // For a constant, the second derivative is exactly 0 because the second-derivative weights add
    // up to zero.
    EXPECT_EQ(Derivative(
                  2, [](Extended) { return 7.5L; }, 3)
                  .value,
              0);
}

// A callable that returns a pair is differentiated part by part: d/dx of x^2 at 0.5 is 1, and of
// sin is cos(0.5).
TEST_F(NumericMethods, DerivativeOfAPairDifferentiatesBothParts) {
    auto pair = [](Extended x) { return ComplexValue(x * x, std::sin(x)); };
    TValue r;
    DerivativeOf(1, pair, RealValue(0.5L), 1.0L / 64, r);
    ASSERT_TRUE(r.effective);
    EXPECT_EQ(r.dimension, 2);
    EXPECT_NEAR(r.value, 1, 1E-12L);
    EXPECT_NEAR(r.Ivalue, std::cos(0.5L), 1E-12L);
}

TEST_F(NumericMethods, DerivativeFallsBackToATenthOfAPixelNearTheEdgeOfTheDomain) {
    const Fn root = [](Extended x) { return std::sqrt(x); };
    const Extended h = FallbackDerivativeStep(AxisOf(-5, 5, 500));
    // Ten world units over 500 pixels is 0.02 per pixel, and a tenth of that is 0.002.
    EXPECT_EQ(h, 10.0L / 500 / 10);
    const TValue near0 = Derivative(1, root, 0.01L, h);
    ASSERT_TRUE(near0.effective);
    EXPECT_NEAR(near0.value, 0.5L / std::sqrt(0.01L), 1E-3L);
    EXPECT_FALSE(Derivative(1, root, 0, h).effective);
    // A fallback step 100 times larger (0.2) reaches past the domain edge at 0 from 0.01, so the
    // derivative is undefined.
    EXPECT_FALSE(Derivative(1, root, 0.01L, h * 100).effective);
    TValue r;
    Formula g{root};
    DerivativeOf(1, g, EmptyValue(1), h, r);
    EXPECT_FALSE(r.effective);
    // An empty x gives an undefined result without sampling the formula even once.
    EXPECT_EQ(g.calls, 0);
}

TEST_F(NumericMethods, FallbackStepNeedsASizedAxis) {
    // Before the first sizing the axis has no pixels: the step stays 1/64 instead of dividing
    // by 0, and the derivative near the domain edge is simply undefined.
    EXPECT_EQ(FallbackDerivativeStep(AxisOf(-5, 5, 0)), 1.0L / 64);
    EXPECT_EQ(FallbackDerivativeStep(AxisOf(-5, 5, -3)), 1.0L / 64);
    // A zero-width range also counts as unsized, not only zero or negative pixel counts.
    EXPECT_EQ(FallbackDerivativeStep(AxisOf(5, 5, 400)), 1.0L / 64);
    const TValue r = Derivative(
        1, [](Extended x) { return std::sqrt(x); }, 0.01L,
        FallbackDerivativeStep(AxisOf(-5, 5, 0)));
    EXPECT_FALSE(r.effective);
    EXPECT_EQ(r.value, 0);
}

TEST_F(NumericMethods, LagrangeSamplesTestsAndIntegrates) {
    Formula p{[](Extended x) { return std::pow(x, 8) - 3 * x + 1; }};
    TLgrComp lgr;
    // A fit of degree 8 uses 9 nodes, and the formula is called 9 + 9 = 18 times in all, which the
    // next lines check.
    lgr.LgrDim = 8;
    lgr.SetConfficient(p, 2, -1);
    ASSERT_TRUE(lgr.effective);
    EXPECT_EQ(p.calls, 9 + 9);
    EXPECT_EQ(lgr.Kx[0], 2);
    // The nodes run from the first bound to the second, so Kx[0] is 2 and Kx[8] is -1.
    EXPECT_EQ(lgr.Kx[8], -1);
    EXPECT_NEAR(lgr.value(0.7L).value, std::pow(0.7L, 8) - 2.1L + 1, 1E-12L);
    // exact for degree 8: x^9/9 - 1.5x^2 + x at 1.5
    EXPECT_NEAR(lgr.Integrate(RealValue(1.5L)).value, std::pow(1.5L, 9) / 9 - 1.5L * 2.25L + 1.5L,
                1E-12L);
    EXPECT_FALSE(lgr.Integrate(EmptyValue(1)).effective);

    TLgrComp low;
    low.LgrDim = 4;
    // A degree-4 fit cannot follow x^8, so the fit fails its own check and all its values are
    // undefined.
    low.SetConfficient(p, 2, -1);
    EXPECT_FALSE(low.effective);
    EXPECT_FALSE(low.value(0).effective);

    TLgrComp gap;
    gap.LgrDim = 4;
    // The degree-4 nodes from 2 to -1 are 0.75 apart and include 0.5, where the formula is
    // undefined, so the fit fails.
    gap.SetConfficient(Formula{[](Extended x) { return x == 0.5L ? NAN : x; }}, 2, -1);
    EXPECT_FALSE(gap.effective);

    TLgrComp point;
    point.LgrDim = 6;
    // Equal bounds still give a fit that counts as effective, and it returns 0 at 1.
    point.SetConfficient(p, 3, 3);
    EXPECT_TRUE(point.effective);
    EXPECT_EQ(point.value(1).value, 0);
}

TEST_F(NumericMethods, LagrangeColumnsFollowTheDefinedSamples) {
    const TValue xs[] = {RealValue(0), RealValue(1), RealValue(2)};
    const TValue ys[] = {RealValue(1), RealValue(2), RealValue(5)};
    TLgrComp lgr;
    // Three defined points give degree LgrDim = 2. Through (0,1), (1,2), (2,5) the fit is x^2 + 1.
    lgr.SetConfficientFree(xs, ys);
    ASSERT_TRUE(lgr.effective);
    EXPECT_EQ(lgr.LgrDim, 2);
    TAValue cols;
    cols.constance = true;
    for (int c = 0; c <= 3; ++c) cols.D[c] = RealValue(c);
    cols.D[2] = EmptyValue(1);
    // Each column holds its own x value. Column 3 gives 9 + 1 = 10, and the empty column stays
    // undefined in the result.
    const TAValue r = lgr.Avalue(cols, AxisOf(0, 3, 3));
    EXPECT_EQ(r.D[3].value, 10);
    EXPECT_FALSE(r.D[2].effective);
    EXPECT_EQ(r.D[1].value, 2);
    // The result is not marked constant even though the input columns were.
    EXPECT_FALSE(r.constance);
}

TEST_F(NumericMethods, IntegralFunctionAgainstClosedForms) {
    const Fn cube = [](Extended x) { return x * x * x; };
    for (const Extended x : {2.0L, 0.0L, -0.5L, 1.0L, -3.0L})
        EXPECT_NEAR(IntegralFunction(cube, x).value, x * x * x * x / 4, 1E-12L) << x;
    EXPECT_TRUE(IntegralFunction(cube, 0).effective);
    const Fn sine = [](Extended x) { return std::sin(x); };
    const TValue at15 = IntegralFunction(sine, 1.5L);
    ASSERT_TRUE(at15.effective);
    EXPECT_NEAR(at15.value, 1 - std::cos(1.5L), 1E-8L);
    EXPECT_FALSE(IntegralFunction(sine, 2).effective);    // degree-8 fit on [0, 2] too loose
    EXPECT_FALSE(IntegralFunction(sine, 0.5L).effective); // test interval [0.5, 5]
    // 1/x has no value at 0, so the integral from 0 is undefined.
    EXPECT_FALSE(IntegralFunction([](Extended x) { return 1 / x; }, 2).effective);
    TValue r;
    IntegralFunctionOf(Formula{cube}, EmptyValue(1), r);
    EXPECT_FALSE(r.effective);
}

TEST_F(NumericMethods, PathThroughPoints) {
    TValue r;
    const TValue three[] = {Pt(3, 9), Pt(1, 1), Pt(0, 0)};
    // The points can be given in any order; these three lie on x^2, so the value at 2 is 4.
    PathValue(RealValue(2), three, r);
    EXPECT_NEAR(r.value, 4, 1E-15L);
    const TValue sameX[] = {Pt(1, 0), Pt(1, 2), Pt(0, 0)};
    PathValue(RealValue(2), sameX, r);
    EXPECT_FALSE(r.effective);
    const TValue one[] = {Pt(1, 1)};
    PathValue(RealValue(2), one, r);
    EXPECT_FALSE(r.effective);
    // x must be real, and every point must be a defined pair; a complex x, a real number among the
    // points, or an empty point makes the result undefined.
    PathValue(ComplexValue(2, 0), three, r);
    EXPECT_FALSE(r.effective);
    const TValue realPoint[] = {Pt(3, 9), RealValue(1), Pt(0, 0)};
    PathValue(RealValue(2), realPoint, r);
    EXPECT_FALSE(r.effective);
    const TValue undefinedPoint[] = {Pt(3, 9), EmptyValue(2), Pt(0, 0)};
    PathValue(RealValue(2), undefinedPoint, r);
    EXPECT_FALSE(r.effective);
}

TEST_F(NumericMethods, PathUsesAllTwentyOnePoints) {
    // The cubic through 21 points, only reproducible when none of them is dropped.
    const auto cubic = [](Extended x) { return x * x * x - 2 * x + 1; };
    std::vector<TValue> points;
    // The points are added with x decreasing from 2.5 to -2.5, so the routine does not rely on
    // input order.
    for (int i = 20; i >= 0; --i) points.push_back(Pt(i * 0.25L - 2.5L, cubic(i * 0.25L - 2.5L)));
    TValue r;
    for (const Extended t : {-2.4L, 0.1L, 2.3L}) {
        PathValue(RealValue(t), points, r);
        ASSERT_TRUE(r.effective);
        EXPECT_NEAR(r.value, cubic(t), 1E-9L) << t;
    }
    // Changing the last point moves the value at 0.1, which shows that this point takes part in
    // the fit.
    points[20] = Pt(2.5L, 0); // a 21st point off the cubic changes the curve
    PathValue(RealValue(0.1L), points, r);
    EXPECT_GT(std::fabs(r.value - cubic(0.1L)), 1E-6L);
}

TEST_F(NumericMethods, PolynomialCoefficientsUpToDegreeSix) {
    struct Case {
        Fn f;
        // coef[i] is the coefficient of x^i, for powers up to 6.
        std::array<Extended, 7> coef;
    };
    const std::vector<Case> cases = {
        {[](Extended x) { return x * x + 3 * x - 1; }, {-1, 3, 1, 0, 0, 0, 0}},
        {[](Extended x) { return 2 - x * x * x * x; }, {2, 0, 0, 0, -1, 0, 0}},
        {[](Extended x) { return 0.5L * std::pow(x, 6) - std::pow(x, 5) + 4 * x * x * x - 7; },
         {-7, 0, 0, 4, 0, -1, 0.5L}},
        {[](Extended x) { return 1 + 1E-11L * x; }, {1, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Formula f{c.f};
        std::array<Extended, 7> coef;
        ASSERT_TRUE(PolynomialCoefficientsOf(f, f, coef));
        for (int i = 0; i <= 6; ++i) EXPECT_NEAR(coef[i], c.coef[i], 1E-12L) << i;
    }
    std::array<Extended, 7> coef;
    Formula small{[](Extended x) { return 1 + 1E-11L * x; }};
    ASSERT_TRUE(PolynomialCoefficientsOf(small, small, coef));
    // A coefficient of 1E-11 comes back as exactly 0.
    EXPECT_EQ(coef[1], 0);
    Formula cosine{[](Extended x) { return std::cos(x); }};
    EXPECT_FALSE(PolynomialCoefficientsOf(cosine, cosine, coef));
    Formula seventh{[](Extended x) { return std::pow(x, 7); }};
    // cos and x^7 are not polynomials of degree 6 or less, so both calls fail.
    EXPECT_FALSE(PolynomialCoefficientsOf(seventh, seventh, coef));
    // After the failed x^7 call, every coefficient has been set to 0.
    for (const Extended c : coef) EXPECT_EQ(c, 0);
    // The test runs with y = 0, the coefficients come from the current y.
    Formula atZero{[](Extended x) { return x; }};
    Formula atY{[](Extended x) { return x + 5; }};
    // The first formula is used for the check and the second gives the coefficients, so x + 5
    // gives a constant term of 5.
    ASSERT_TRUE(PolynomialCoefficientsOf(atZero, atY, coef));
    EXPECT_NEAR(coef[0], 5, 1E-15L);
    Formula gap{[](Extended x) { return x == -3 ? NAN : x; }};
    // A gap at -3 in the formula that gives the coefficients makes the call fail even though the
    // checked formula is defined there.
    EXPECT_FALSE(PolynomialCoefficientsOf(atZero, gap, coef));
}

TEST_F(NumericMethods, SolveFindsEachRootByNumber) {
    struct Case {
        Fn f;
        std::vector<Extended> roots;
    };
    const std::vector<Case> cases = {
        {[](Extended x) { return x * x - 4; }, {-2, 2}},
        {[](Extended x) { return x * x * x - x; }, {-1, 0, 1}},
        {[](Extended x) { return (x - 1) * (x - 2) * (x - 3) * (x - 4); }, {1, 2, 3, 4}},
        {[](Extended x) { return 3 * x + 1.5L; }, {-0.5L}},
        {[](Extended x) { return x * x * x * x - 0.0625L; }, {-0.5L, 0.5L}},
    };
    for (const Case& c : cases)
        for (std::size_t n = 0; n < c.roots.size(); ++n) {
            TValue r;
            // Roots are numbered from 1 in ascending order, for example root 2 of x^3 - x is 0.
            SolveFromSamples(Formula{c.f}, static_cast<int>(n) + 1, r);
            ASSERT_TRUE(r.effective) << c.roots[n];
            EXPECT_NEAR(r.value, c.roots[n], 1E-12L) << n;
        }
    TValue r;
    SolveFromSamples(Formula{[](Extended x) { return std::exp(x) - 2; }}, 1, r);
    // No root is reported for exp(x) - 2 or for x^5 - 1, so both results are undefined.
    EXPECT_FALSE(r.effective);
    SolveFromSamples(Formula{[](Extended x) { return std::pow(x, 5) - 1; }}, 1, r);
    EXPECT_FALSE(r.effective);
}

} // namespace
