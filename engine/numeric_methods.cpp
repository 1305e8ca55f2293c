/*
 * Numerical procedures over a formula given as a RealSampler of x. Derivatives come from seven
 * samples weighted by DerivTable. The integral function and path use TLgrComp. Polynomial
 * coefficients come from samples at the integers -3..3, and quartic roots from five samples handed
 * to QuarticRoot. The polynomial test in PassesPolynomialTest guards the coefficient and root
 * procedures, so a formula that fails it gives an undefined result or zero coefficients.
 */
#include "engine/numeric_methods.h"

#include "core/polynomial_roots.h"
#include "core/tvalue_arith.h"
#include "engine/lagrange.h"
#include "engine/numeric_tables.h"

#include <cmath>
#include <vector>

namespace {

// Seven samples around X at step h; false at the first undefined one.
bool SampleAround(RealSampler F, Extended X, Extended h, std::array<TValue, 7>& s) {
    for (int i = 0; i <= 6; ++i) {
        // The offsets are -1, -0.5, -0.25, 0, 0.25, 0.5 and 1 in units of h.
        s[i] = F(X + DerivOffsets()[i] * h);
        if (!s[i].effective) return false;
    }
    return true;
}

// Sets magnitudes below 1E-9 to 0: rounding noise of a coefficient that is 0.
Extended Snapped(Extended a) {
    return std::fabs(a) < 1E-9L ? 0 : a;
}

// Integer matrices of the interpolating polynomial through the samples at -3..3: rows x^0..x^6,
// columns k = -3..3.
using CoefMatrix = std::array<std::array<int, 7>, 7>;
// Row i gives 24 times the x^i coefficient. Example, f(x) = x: row 1 gives 2(-2) - 16(-1) + 16(1)
// - 2(2) = 24, and 24 / 24 = 1.
constexpr CoefMatrix Degree4Matrix{{{0, 0, 0, 24, 0, 0, 0},
                                    {0, 2, -16, 0, 16, -2, 0},
                                    {0, -1, 16, -30, 16, -1, 0},
                                    {0, -2, 4, 0, -4, 2, 0},
                                    {0, 1, -4, 6, -4, 1, 0},
                                    {0, 0, 0, 0, 0, 0, 0},
                                    {0, 0, 0, 0, 0, 0, 0}}};
// Row i gives 720 times the x^i coefficient and uses all seven samples.
constexpr CoefMatrix Degree6Matrix{{{0, 0, 0, 720, 0, 0, 0},
                                    {-12, 108, -540, 0, 540, -108, 12},
                                    {4, -54, 540, -980, 540, -54, 4},
                                    {15, -120, 195, 0, -195, 120, -15},
                                    {-5, 60, -195, 280, -195, 60, -5},
                                    {-3, 12, -15, 0, 15, -12, 3},
                                    {1, -6, 15, -20, 15, -6, 1}}};

bool PassesPolynomialTest(RealSampler F, int Degree, Extended UpX, Extended LowX) {
    TLgrComp lgr;
    lgr.LgrDim = Degree;
    lgr.SetConfficient(F, UpX, LowX);
    return lgr.effective;
}

} // namespace

void DerivativeOf(int Mode, RealSampler F, const TValue& X, Extended FallbackStep, TValue& R) {
    R = EmptyValue(1);
    if (!X.effective || (Mode != 1 && Mode != 2)) return;
    Extended h = DerivativeStep;
    std::array<TValue, 7> s;
    if (!SampleAround(F, X.value, h, s)) {
        h = FallbackStep;
        if (!SampleAround(F, X.value, h, s)) return;
    }
    // The weights of a row sum to 0, so the side samples enter as differences to the centre
    // sample: the same sum, without cancelling the function's level, and exactly 0 for a
    // constant.
    const auto& w = Mode == 1 ? Deriv1Weights() : Deriv2Weights();
    Extended re = 0;
    Extended im = 0;
    for (int i = 0; i <= 6; ++i) {
        if (i == 3) continue;
        re += w[i] * (s[i].value - s[3].value);
        im += w[i] * (s[i].Ivalue - s[3].Ivalue);
    }
    // The imaginary part is kept only when the centre sample is complex.
    R = ComplexValue(re / h, s[3].dimension == 2 ? im / h : 0);
    if (!R.effective) return;
    R.dimension = s[3].dimension;
    // Dividing the second derivative by h once more completes the division by h squared.
    if (Mode == 2) R = DivValueByReal(R, h);
}

void IntegralFunctionOf(RealSampler F, const TValue& X, TValue& R) {
    R = EmptyValue(1);
    if (!X.effective) return;
    TLgrComp lgr;
    lgr.LgrDim = 8;
    // For |X| <= 1 the nodes span X to 5 instead of X to 0, an interval at least 4 long.
    const Extended farEnd = std::fabs(X.value) <= 1 ? 5 : 0;
    lgr.SetConfficient(F, X.value, farEnd);
    if (lgr.effective) R = lgr.Integrate(X);
}

void PathValue(const TValue& T, std::span<const TValue> Points, TValue& R) {
    R = EmptyValue(1);
    if (!T.effective || T.dimension != 1) return;
    for (const TValue& p : Points)
        if (!p.effective || p.dimension != 2) return;
    if (Points.size() < 2) return;
    std::vector<TValue> xs;
    std::vector<TValue> ys;
    for (const TValue& p : Points) {
        xs.push_back(RealValue(p.value));
        ys.push_back(RealValue(p.Ivalue));
    }
    TLgrComp lgr;
    lgr.SetConfficientFree(xs, ys);
    R = lgr.value(T.value);
}

bool PolynomialCoefficientsOf(RealSampler AtZero, RealSampler AtX, std::array<Extended, 7>& Coef) {
    Coef.fill(0);
    // The test samples with y held at 0 over nodes 3..-3, separately from the AtX samples.
    bool ok = PassesPolynomialTest(AtZero, 6, 3, -3);
    std::array<Extended, 7> y{};
    for (int k = -3; k <= 3; ++k) {
        const TValue v = AtX(k);
        ok = ok && v.effective;
        y[k + 3] = v.value;
    }
    if (!ok) return false;
    // A quartic is read with the smaller matrix, whose outer columns are 0.
    const bool quartic = PassesPolynomialTest(AtZero, 4, 3, -3);
    const CoefMatrix& m = quartic ? Degree4Matrix : Degree6Matrix;
    const Extended d = quartic ? 24 : 720;
    for (int i = 0; i <= 6; ++i) {
        Extended sum = 0;
        for (int k = 0; k <= 6; ++k) sum += y[k] * m[i][k];
        Coef[i] = sum / d;
        if (std::fabs(Coef[i]) < 1E-10L) Coef[i] = 0;
    }
    return true;
}

void SolveFromSamples(RealSampler F, int N, TValue& R) {
    R = EmptyValue(1);
    if (!PassesPolynomialTest(F, 4, 2, -1)) return;
    std::array<Extended, 5> y{}; // y[k + 2] = F(k), k = -2..2
    for (int k = -2; k <= 2; ++k) {
        const TValue v = F(k);
        if (!v.effective) return;
        y[k + 2] = v.value;
    }
    const Extended a0 = y[2];
    for (Extended& v : y) v -= a0;
    // With a0 subtracted, s1 = a2 + a4, s2 = a2 + 4a4, t1 = a1 + a3 and t2 = a1 + 4a3, so each
    // difference divided by 3 gives a4 or a3. Example, x^2 - 1: the samples 3, 0, -1, 0, 3 give a0
    // = -1 and s1 = s2 = 1, hence a4 = 0, a2 = 1 and a1 = a3 = 0.
    const Extended s1 = (y[3] + y[1]) / 2;
    const Extended s2 = (y[4] + y[0]) / 8;
    const Extended a4 = Snapped((s2 - s1) / 3);
    Extended a2 = s1 - a4;
    const Extended t1 = (y[3] - y[1]) / 2;
    const Extended t2 = (y[4] - y[0]) / 4;
    Extended a3 = (t2 - t1) / 3;
    // A coefficient is snapped only when every higher one is 0, so rounding noise cannot become a
    // false leading term.
    if (a4 == 0) a3 = Snapped(a3);
    const Extended a1 = t1 - a3;
    if (a4 == 0 && a3 == 0) a2 = Snapped(a2);
    QuarticRoot(a4, a3, a2, a1, a0, N, R);
}
