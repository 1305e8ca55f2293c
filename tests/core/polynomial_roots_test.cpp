/*
 * Checks the polynomial root finder through the argument-list entry point ValueSolut4 and through
 * direct QuarticRoot, CubicRoot and QuadraticRoot calls. Each test runs under a Modes object built
 * with ComplexMode off or on. Table cases fix exact roots and their numbering, argument cases fix
 * what the list may hold, and a randomized check compares residuals and root order over thousands
 * of generated polynomials. With ComplexMode on, the tables number roots by ascending real part
 * and then imaginary part. With it off, only real roots are numbered, in ascending order, and a
 * number within the degree but past the real roots gives the undefined result.
 */
#include "core/polynomial_roots.h"
#include "value_test_args.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace valuetest;

namespace {

// Imaginary part of the two non-real cube roots of unity, used by the x^3 - 1 rows.
const Extended H3 = std::sqrt(3.0L) / 2;
// Both parts of every root of x^4 + 1 have this magnitude, sqrt(1/2).
const Extended R2 = std::sqrt(0.5L);

struct RootCase {
    std::string what;
    std::vector<Extended> coef; // a, b, c, d, e as written
    // The root number, passed as the sixth written argument.
    int n;
    TValue off; // ComplexMode off
    TValue on;  // ComplexMode on
};

// Compares effective first and stops when the expected result is undefined, so the dimension and
// parts of an undefined value are never compared; the parts must agree within 1E-15 after
// conversion to double.
void CheckRoot(const TValue& got, const TValue& want, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_EQ(got.effective, want.effective);
    if (!want.effective) return;
    EXPECT_EQ(got.dimension, want.dimension);
    EXPECT_NEAR(double(got.value), double(want.value), 1E-15);
    EXPECT_NEAR(double(got.Ivalue), double(want.Ivalue), 1E-15);
}

TEST(PolynomialRoots, Solut4CasesInBothModes) {
    const std::vector<RootCase> cases = {
        {"quartic root 1", {1, 0, -5, 0, 4}, 1, R(-2), R(-2)},
        {"quartic root 2", {1, 0, -5, 0, 4}, 2, R(-1), R(-1)},
        {"quartic root 3", {1, 0, -5, 0, 4}, 3, R(1), R(1)},
        {"quartic root 4", {1, 0, -5, 0, 4}, 4, R(2), R(2)},
        {"quartic root 0", {1, 0, -5, 0, 4}, 0, R(-2), R(-2)},
        {"quartic root 7", {1, 0, -5, 0, 4}, 7, R(-2), R(-2)},
        {"Ferrari four real", {2, -4, -22, 24, 0}, 2, R(0), R(0)}, // 2x(x+3)(x-1)(x-4)
        {"Ferrari four real last", {2, -4, -22, 24, 0}, 4, R(4), R(4)},
        {"quadratic root 1", {0, 0, 1, -3, 2}, 1, R(1), R(1)},
        {"quadratic root 2", {0, 0, 1, -3, 2}, 2, R(2), R(2)},
        {"quadratic root 9", {0, 0, 1, -3, 2}, 9, R(1), R(1)},
        {"double root 1", {0, 0, 1, -2, 1}, 1, R(1), R(1)},
        {"double root 2", {0, 0, 1, -2, 1}, 2, R(1), R(1)},
        {"complex quadratic 1", {0, 0, 1, 2, 5}, 1, U1(), P(-1, -2)},
        {"complex quadratic 2", {0, 0, 1, 2, 5}, 2, U1(), P(-1, 2)},
        {"linear n=1", {0, 0, 0, 2, -4}, 1, R(2), R(2)},
        {"linear n=3", {0, 0, 0, 2, -4}, 3, R(2), R(2)},
        {"constant", {0, 0, 0, 0, 5}, 1, U1(), U1()},
        {"zero polynomial", {0, 0, 0, 0, 0}, 1, U1(), U1()},
        {"x^3-1 root 1", {0, 1, 0, 0, -1}, 1, R(1), P(-0.5L, -H3)},
        {"x^3-1 root 2", {0, 1, 0, 0, -1}, 2, U1(), P(-0.5L, H3)},
        {"x^3-1 root 3", {0, 1, 0, 0, -1}, 3, U1(), R(1)},
        {"x^3-1 root 0", {0, 1, 0, 0, -1}, 0, R(1), R(1)},
        // (x + 1)(x^2 - 2x + 5): the complex pair lies right of the real root.
        {"pair right root 1", {0, 1, -1, 3, 5}, 1, R(-1), R(-1)},
        {"pair right root 2", {0, 1, -1, 3, 5}, 2, U1(), P(1, -2)},
        {"pair right root 3", {0, 1, -1, 3, 5}, 3, U1(), P(1, 2)},
        {"trigonometric root 1", {0, 1, -6, 11, -6}, 1, R(1), R(1)},
        {"trigonometric root 2", {0, 1, -6, 11, -6}, 2, R(2), R(2)},
        {"trigonometric root 3", {0, 1, -6, 11, -6}, 3, R(3), R(3)},
        {"trigonometric root 5", {0, 1, -6, 11, -6}, 5, R(1), R(1)},
        {"triple root", {0, 1, -6, 12, -8}, 2, R(2), R(2)},
        {"x^4+1 root 1", {1, 0, 0, 0, 1}, 1, U1(), P(-R2, -R2)},
        {"x^4+1 root 2", {1, 0, 0, 0, 1}, 2, U1(), P(-R2, R2)},
        {"x^4+1 root 3", {1, 0, 0, 0, 1}, 3, U1(), P(R2, -R2)},
        {"x^4+1 root 4", {1, 0, 0, 0, 1}, 4, U1(), P(R2, R2)},
        {"x^4+1 root 0", {1, 0, 0, 0, 1}, 0, U1(), P(-R2, -R2)},
        // (x^2 + 1)(x - 2)(x + 3): two real roots, one pair.
        {"mixed root 1", {1, 1, -5, 1, -6}, 1, R(-3), R(-3)},
        {"mixed root 2", {1, 1, -5, 1, -6}, 2, R(2), P(0, -1)},
        {"mixed root 3", {1, 1, -5, 1, -6}, 3, U1(), P(0, 1)},
        {"mixed root 4", {1, 1, -5, 1, -6}, 4, U1(), R(2)},
        {"mixed root 0", {1, 1, -5, 1, -6}, 0, R(-3), R(-3)},
        {"quartic double roots", {1, 2, -3, -4, 4}, 2, R(-2), R(-2)}, // (x-1)^2 (x+2)^2
        {"quartic double roots 3", {1, 2, -3, -4, 4}, 3, R(1), R(1)},
        {"quartic triple root", {1, 0, -6, 8, -3}, 1, R(-3), R(-3)}, // (x-1)^3 (x+3)
        {"quartic triple root 4", {1, 0, -6, 8, -3}, 4, R(1), R(1)},
        {"quadruple root", {1, -4, 6, -4, 1}, 3, R(1), R(1)},
    };
    // Every table row runs in both modes, and the Modes object lives for one pass of the outer
    // loop.
    for (bool complexMode : {false, true}) {
        Modes m(complexMode, 1, 0);
        for (const RootCase& c : cases) {
            std::vector<TValue> written;
            for (Extended x : c.coef) written.push_back(R(x));
            // The root number is appended as a real value after the five coefficients.
            written.push_back(R(c.n));
            TValue r;
            // The list reaches ValueSolut4 reversed, last written argument first; the argument
            // test below passes it the same way.
            ValueSolut4(std::vector<TValue>(written.rbegin(), written.rend()), r);
            CheckRoot(r, complexMode ? c.on : c.off,
                      c.what + (complexMode ? " (ComplexMode on)" : " (ComplexMode off)"));
        }
    }
}

TEST(PolynomialRoots, Solut4Arguments) {
    Modes m(false, 1, 0);
    struct ArgCase {
        std::string what;
        std::vector<TValue> written;
        TValue want;
    };
    // Without a sixth argument root 1 is taken. A value of 2.5 selects root 2 (value -1) and 3.5
    // selects root 4 (value 2), so a half goes to the even number. 1E30 gives root 1, as 7 does in
    // the first table. An undefined or point argument, or a list of other than five or six values,
    // gives the undefined result.
    const std::vector<ArgCase> cases = {
        {"five arguments take root 1", {R(1), R(0), R(-5), R(0), R(4)}, R(-2)},
        {"2.5 takes root 2", {R(1), R(0), R(-5), R(0), R(4), R(2.5L)}, R(-1)},
        {"3.5 takes root 4", {R(1), R(0), R(-5), R(0), R(4), R(3.5L)}, R(2)},
        {"huge root number", {R(1), R(0), R(-5), R(0), R(4), R(1E30L)}, R(-2)},
        {"undefined coefficient", {R(1), U1(), R(-5), R(0), R(4)}, U1()},
        {"undefined root number", {R(1), R(0), R(-5), R(0), R(4), U1()}, U1()},
        {"point argument", {R(1), R(0), P(-5, 0), R(0), R(4)}, U1()},
        {"four arguments", {R(1), R(0), R(-5), R(0)}, U1()},
        {"seven arguments", {R(1), R(0), R(-5), R(0), R(4), R(1), R(1)}, U1()},
    };
    for (const ArgCase& c : cases) {
        TValue r;
        ValueSolut4(std::vector<TValue>(c.written.rbegin(), c.written.rend()), r);
        CheckRoot(r, c.want, c.what);
    }
}

TEST(PolynomialRoots, NonFiniteIntermediatesGiveUndefined) {
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    const Extended inf = std::numeric_limits<Extended>::infinity();
    for (bool complexMode : {false, true}) {
        Modes m(complexMode, 1, 0);
        for (int n = 0; n <= 4; ++n) {
            TValue r;
            // The shift -b/(4a) squared overflows.
            QuarticRoot(1E-4000L, 1, 0, 0, 0, n, r);
            EXPECT_FALSE(r.effective) << "quartic n " << n;
            // Each of these calls must give an undefined result for every root number from 0 to 4
            // in both modes, not a root.
            CubicRoot(1E-3000L, 1, 1, 1, n, r);
            EXPECT_FALSE(r.effective) << "cubic n " << n;
            QuadraticRoot(1E-4000L, 1, 1, n, r);
            EXPECT_FALSE(r.effective) << "quadratic n " << n;
            // A NaN or infinite coefficient must also give an undefined result.
            QuarticRoot(1, nan, 0, 0, -1, n, r);
            EXPECT_FALSE(r.effective) << "NaN n " << n;
            QuarticRoot(1, 0, inf, 0, -1, n, r);
            EXPECT_FALSE(r.effective) << "infinity n " << n;
        }
    }
}

using Complex = std::complex<Extended>;

// |p(x)| relative to the sum of the magnitudes of its terms.
Extended RelativeResidual(const Extended (&a)[5], Complex x) {
    Complex sum = 0;
    Extended scale = 0;
    Complex power = 1;
    // Runs from the constant a[4] up to the leading a[0], multiplying power by x each step, so
    // a[i] meets x^(4 - i); scale sums the magnitudes of the terms. For a = {0, 0, 1, -3, 2} and x
    // = 1 the terms are 2, -3 and 1: sum 0, scale 6, residual 0.
    for (int i = 4; i >= 0; --i) {
        sum += a[i] * power;
        scale += std::fabs(a[i]) * std::abs(power);
        power *= x;
    }
    return std::abs(sum) / scale;
}

// Coefficients a[4]..a[0] stored as a[0] = leading.
void CheckRandomPolynomials(int degree, unsigned seed) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> coef(-1, 1);
    std::uniform_int_distribution<int> expo(-3, 3);
    for (int trial = 0; trial < 4000; ++trial) {
        Extended a[5] = {0, 0, 0, 0, 0};
        // Only the last degree + 1 coefficients are filled, so a[4 - degree] is the leading one;
        // the fixed seed repeats the same 4000 polynomials on every run.
        for (int i = 4 - degree; i < 5; ++i) a[i] = coef(gen) * 1;
        std::vector<TValue> roots;
        {
            // The braces end this ComplexMode-on object before the ComplexMode-off one below is
            // made.
            Modes m(true, 1, 0);
            for (int n = 1; n <= degree; ++n) {
                TValue r;
                // Every root number up to the degree must exist in ComplexMode, solve the
                // polynomial to a relative residual under 1E-12, and come in non-decreasing real
                // part.
                QuarticRoot(a[0], a[1], a[2], a[3], a[4], n, r);
                // An ASSERT here returns only from this helper, so the remaining degrees in the
                // test still run.
                ASSERT_TRUE(r.effective) << "trial " << trial << " root " << n;
                // Only a value of dimension 2 carries an imaginary part; any other is taken as
                // real.
                const Complex x(r.value, r.dimension == 2 ? r.Ivalue : 0);
                EXPECT_LT(double(RelativeResidual(a, x)), 1E-12)
                    << "degree " << degree << " trial " << trial << " root " << n;
                if (!roots.empty()) {
                    EXPECT_LE(roots.back().value, r.value);
                }
                roots.push_back(r);
            }
        }
        // Without ComplexMode the real roots come first, in the same order.
        Modes m(false, 1, 0);
        std::size_t k = 0;
        for (int n = 1; n <= degree; ++n) {
            TValue r;
            QuarticRoot(a[0], a[1], a[2], a[3], a[4], n, r);
            // A root number past the real roots is undefined in this mode and is skipped.
            if (!r.effective) continue;
            while (k < roots.size() && roots[k].dimension != 1) ++k;
            ASSERT_LT(k, roots.size());
            EXPECT_EQ(r.value, roots[k].value);
            ++k;
        }
    }
}

TEST(PolynomialRoots, RandomPolynomialsSatisfiedByTheirRoots) {
    CheckRandomPolynomials(4, 11);
    CheckRandomPolynomials(3, 12);
    CheckRandomPolynomials(2, 13);
}

} // namespace
