#include "core/polynomial_roots.h"

#include "core/plane_geometry.h"
#include "core/tvalue_arith.h"
#include "core/value_functions.h"

#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <numbers>

namespace {

using Complex = std::complex<Extended>;

constexpr Extended Pi = std::numbers::pi_v<Extended>;

bool Finite(Extended x) {
    return std::isfinite(x);
}

bool Finite(const Complex& z) {
    return std::isfinite(z.real()) && std::isfinite(z.imag());
}

void SetReal(TValue& r, Extended x) {
    r = RealValue(x); // undefined when x is not finite
}

void SetComplex(TValue& r, Extended re, Extended im) {
    r = Finite(re) && Finite(im) ? ComplexValue(re, im) : EmptyValue(1);
}

// The principal square root of z for every n except 1, its negative for n = 1. The half-angle
// formula is taken in the form that does not cancel for either sign of the real part.
Complex ComplexSqrt(const Complex& z, int n) {
    const Extended a = z.real() / 2;
    const Extended b = z.imag() / 2;
    Extended x, y;
    if (b != 0) {
        const Extended m = std::hypot(a, b);
        if (a >= 0) {
            x = std::sqrt(m + a);
            y = b / x;
        } else {
            const Extended t = std::sqrt(m - a);
            x = std::fabs(b) / t;
            y = std::copysign(t, b);
        }
    } else if (a < 0) {
        x = 0;
        y = std::sqrt(-2 * a);
    } else {
        x = std::sqrt(2 * a);
        y = 0;
    }
    return n == 1 ? Complex(-x, -y) : Complex(x, y);
}

// Root beta - sqrt(D) (n = 1) or beta + sqrt(D) (otherwise) of y^2 + B*y + C = 0, with
// beta = -B/2 and D = beta^2 - C. The root that would cancel comes from the product C.
Complex ComplexQuadraticRoot(const Complex& B, const Complex& C, int n) {
    const Complex beta = -B / Extended(2);
    const Complex sq = ComplexSqrt(beta * beta - C, 2);
    // A conjugate pair (sq at right angles to beta) does not cancel; keep it exactly conjugate.
    const Extended align = (std::conj(beta) * sq).real();
    if (align == 0) return n == 1 ? beta - sq : beta + sq;
    const bool plusIsBig = align > 0;
    const Complex big = plusIsBig ? beta + sq : beta - sq;
    if (!Finite(big)) return {std::numeric_limits<Extended>::quiet_NaN(), 0};
    const Complex small = big == Complex(0) ? Complex(0) : C / big;
    const bool wantPlus = n != 1;
    return wantPlus == plusIsBig ? big : small;
}

// The value and the derivative at x of the polynomial with coefficients a, highest first.
template <int N>
void Horner(const Extended (&a)[N], const Complex& x, Complex& value, Complex& slope) {
    value = a[0];
    slope = 0;
    for (int i = 1; i < N; ++i) {
        slope = slope * x + value;
        value = value * x + a[i];
    }
}

// Newton steps on the original polynomial. The closed forms lose digits when the shift to the
// depressed form is large against a root (a small leading coefficient) or a resolvent root is
// near 0; a step is kept only when it lowers |p(x)|, so multiple roots, where the slope vanishes,
// stay as the closed form gives them. A real start stays real, and conjugate starts stay
// conjugate.
template <int N> Complex Polish(const Extended (&a)[N], Complex x) {
    Complex value, slope;
    Horner(a, x, value, slope);
    for (int step = 0; step < 3; ++step) {
        if (!Finite(value) || !Finite(slope) || value == Complex(0) || slope == Complex(0)) break;
        const Complex next = x - value / slope;
        Complex nextValue, nextSlope;
        Horner(a, next, nextValue, nextSlope);
        if (!Finite(next) || !(std::abs(nextValue) < std::abs(value))) break;
        x = next;
        value = nextValue;
        slope = nextSlope;
    }
    return x;
}

// Candidate a sorts before b: defined before undefined, then by real part, then imaginary part.
bool SortsBefore(const TValue& a, const TValue& b) {
    if (a.effective != b.effective) return a.effective;
    if (!a.effective) return false;
    return a.value < b.value || (a.value == b.value && a.Ivalue < b.Ivalue);
}

} // namespace

void QuadraticRoot(Extended a, Extended b, Extended c, int n, TValue& r) {
    r = EmptyValue(1);
    if (!Finite(a) || !Finite(b) || !Finite(c)) return;
    if (a == 0) {
        if (b != 0) SetReal(r, -c / b);
        return;
    }
    const Extended h = -b / (2 * a);
    Extended D = h * h - c / a;
    if (!Finite(D)) return;
    if (std::fabs(D) < 1E-17L) D = 0;
    if (D > 0) {
        // The root of larger magnitude directly, the other from the product of the roots.
        const Extended big = h + std::copysign(std::sqrt(D), h);
        const Extended small = c / a / big;
        SetReal(r, n == 2 ? std::fmax(big, small) : std::fmin(big, small));
    } else if (D == 0) {
        SetReal(r, h);
    } else if (ComplexMode) {
        const Extended im = std::sqrt(-D);
        SetComplex(r, h, n == 2 ? im : -im);
    }
}

void CubicRoot(Extended a, Extended b, Extended c, Extended d, int n, TValue& r) {
    r = EmptyValue(1);
    if (!Finite(a) || !Finite(b) || !Finite(c) || !Finite(d)) return;
    if (a == 0) {
        QuadraticRoot(b, c, d, n, r);
        return;
    }
    // x = t + p turns the cubic into t^3 - 3k*t + 2h = 0.
    const Extended p = -b / (3 * a);
    const Extended k = p * p - c / (3 * a);
    const Extended h = (-2 * p * p * p + p * c / a + d / a) / 2;
    Extended delta = h * h - k * k * k;
    if (!Finite(delta)) return;
    if (delta > 1E-17L) {
        // Cardano. u*v = k, so the cube root that would cancel comes from the product.
        const Extended big = CbrtReal(h + std::copysign(std::sqrt(delta), h));
        const Extended small = k / big;
        const Extended u = std::fmin(big, small);
        const Extended v = std::fmax(big, small);
        const Extended coef[4] = {a, b, c, d};
        const Extended x1 = Polish(coef, p - (u + v)).real();
        if (!ComplexMode) {
            if (n == 2 || n == 3) return;
            SetReal(r, x1);
            return;
        }
        const Extended re = p + (u + v) / 2;
        const Extended im = std::sqrt(3.0L) * (u - v) / 2; // not positive: c- first
        const bool realFirst = (u + v) / 2 >= -(u + v);
        const int pairIndex = realFirst ? n - 1 : n; // 1 for c-, 2 for c+
        if (n >= 1 && n <= 3 && (pairIndex == 1 || pairIndex == 2)) {
            const Complex z = Polish(coef, Complex(re, pairIndex == 1 ? im : -im));
            SetComplex(r, z.real(), z.imag());
        } else
            SetReal(r, x1);
        return;
    }
    if (delta > -1E-17L) delta = 0;
    const Extended s = std::sqrt(-delta);
    const Extended rho = std::cbrt(std::hypot(h, s)); // (h^2 + s^2)^(1/6) = sqrt(k)
    const Extended theta = AngleOf(h, s) / 3;         // in [0, pi/3]
    const int j = n == 3 ? 1 : (n == 2 ? 2 : 0);
    const Extended coef[4] = {a, b, c, d};
    SetReal(r, Polish(coef, p - 2 * rho * std::cos(theta + 2 * j * Pi / 3)).real());
}

void QuarticRoot(Extended a4, Extended a3, Extended a2, Extended a1, Extended a0, int n,
                 TValue& r) {
    r = EmptyValue(1);
    if (!Finite(a4) || !Finite(a3) || !Finite(a2) || !Finite(a1) || !Finite(a0)) return;
    if (a4 == 0) {
        CubicRoot(a3, a2, a1, a0, n, r);
        return;
    }
    // x^4 + 4p*x^3 + 6q*x^2 + 4s*x + t, depressed by y = x + p to y^4 + A*y^2 + B*y + C.
    const Extended p = a3 / (4 * a4);
    const Extended q = a2 / (6 * a4);
    const Extended s = a1 / (4 * a4);
    const Extended t = a0 / a4;
    const Extended A = 6 * (q - p * p);
    Extended B = 4 * (2 * p * p * p - 3 * p * q + s);
    const Extended C = -3 * p * p * p * p + 6 * p * p * q - 4 * p * s + t;
    if (!Finite(A) || !Finite(B) || !Finite(C)) return;
    if (std::fabs(B) < 1E-9L) B = 0;

    Complex y[4];
    if (B == 0) {
        const Complex z1 = ComplexQuadraticRoot(A, C, 1);
        const Complex z2 = ComplexQuadraticRoot(A, C, 2);
        y[0] = ComplexSqrt(z1, 1);
        y[1] = ComplexSqrt(z1, 2);
        y[2] = ComplexSqrt(z2, 1);
        y[3] = ComplexSqrt(z2, 2);
    } else {
        // Ferrari: the resolvent root z = -w^2 splits the quartic into two real quadratics.
        TValue resolvent;
        CubicRoot(1, -2 * A, A * A - 4 * C, B * B, 0, resolvent);
        if (!resolvent.effective || resolvent.dimension != 1) return;
        Extended z = resolvent.value;
        if (z > 0 && z < 1E-9L) z = 0;
        // z is negative in exact arithmetic; rounding that leaves it at 0 or above gives no
        // factorisation (it would divide by zero or take the root of a negative number).
        if (!(z < 0)) return;
        const Extended m = (A - z) / 2;
        const Extended g = B / (2 * z);
        const Extended w = std::sqrt(-z);
        y[0] = ComplexQuadraticRoot(-w, m - w * g, 1);
        y[1] = ComplexQuadraticRoot(-w, m - w * g, 2);
        y[2] = ComplexQuadraticRoot(w, m + w * g, 1);
        y[3] = ComplexQuadraticRoot(w, m + w * g, 2);
    }

    const Extended coef[5] = {a4, a3, a2, a1, a0};
    TValue cand[4];
    int lowest = -1;
    for (int i = 0; i < 4; ++i) {
        const Complex x = Finite(y[i]) ? Polish(coef, y[i] - p) : y[i];
        Extended im = x.imag();
        if (std::fabs(im) < 1E-9L) im = 0;
        if (!Finite(x))
            cand[i] = EmptyValue(1);
        else if (im == 0)
            cand[i] = RealValue(x.real());
        else
            cand[i] = ComplexMode ? ComplexValue(x.real(), im) : EmptyValue(1);
        if (cand[i].effective && cand[i].dimension == 1 &&
            (lowest < 0 || cand[i].value < cand[lowest].value))
            lowest = i;
    }
    const TValue fallback = lowest >= 0 ? cand[lowest] : EmptyValue(1);

    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (SortsBefore(cand[j], cand[i])) std::swap(cand[i], cand[j]);

    if (n >= 1 && n <= 4)
        r = cand[n - 1];
    else if (ComplexMode && lowest < 0)
        r = cand[0];
    else
        r = fallback;
}

void ValueSolut4(std::span<const TValue> args, TValue& r) {
    r = EmptyValue(1);
    static constexpr int six[] = {1, 1, 1, 1, 1, 1};
    const bool withNumber = ArgKindsMatch(args, six);
    if (!withNumber && !ArgKindsMatch(args, std::span<const int>(six, 5))) return;
    for (const TValue& a : args)
        if (!a.effective) return;
    std::int32_t n = 1;
    // A root number beyond the integer range is outside 1..4 like 0: the smallest real root.
    if (withNumber && !RoundToInt32(args[0].value, n)) n = 0;
    const std::size_t last = args.size() - 1;
    QuarticRoot(args[last].value, args[last - 1].value, args[last - 2].value, args[last - 3].value,
                args[last - 4].value, n, r);
}
