// The value library against MPFR at 128 bits, over each function's whole real domain.
#include "core/value_functions.h"
#include "tests/core/value_modes_fixture.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <functional>
#include <random>

namespace {

// An MPFR number of the reference precision, freed with its scope.
class Big {
public:
    explicit Big(mpfr_prec_t bits = 128) { mpfr_init2(v, bits); }
    ~Big() { mpfr_clear(v); }
    Big(const Big&) = delete;
    Big& operator=(const Big&) = delete;
    mpfr_ptr get() { return v; }
    operator mpfr_ptr() { return v; }

private:
    mpfr_t v;
};

using Reference = std::function<void(mpfr_ptr y, mpfr_ptr x)>;
using Reference2 = std::function<void(mpfr_ptr y, mpfr_ptr a, mpfr_ptr b)>;

// |got - ref| in units of the last place of an 80-bit number of ref's magnitude.
double UlpError(Extended got, mpfr_ptr ref) {
    Big d(256);
    mpfr_set_ld(d, got, MPFR_RNDN);
    mpfr_sub(d, d, ref, MPFR_RNDN);
    mpfr_mul_2si(d, d, 64 - mpfr_get_exp(ref), MPFR_RNDN);
    return std::fabs(mpfr_get_d(d, MPFR_RNDN));
}

double RelativeError(Extended got, mpfr_ptr ref) {
    Big d(256);
    mpfr_set_ld(d, got, MPFR_RNDN);
    mpfr_sub(d, d, ref, MPFR_RNDN);
    mpfr_div(d, d, ref, MPFR_RNDN);
    return std::fabs(mpfr_get_d(d, MPFR_RNDN));
}

// Sample points: log-uniform magnitudes in [lo, hi] with both signs, or uniform in [lo, hi].
struct Range {
    Extended lo, hi;
    bool logScale;
    bool bothSigns;
};

Extended Sample(std::mt19937_64& rng, const Range& r) {
    std::uniform_real_distribution<double> u(0, 1);
    Extended x;
    if (r.logScale) {
        x = std::exp(std::log(r.lo) + Extended(u(rng)) * (std::log(r.hi) - std::log(r.lo)));
        // Full 64-bit mantissas, not just the double's 53 bits.
        x *= 1 + Extended(u(rng)) * 0x1p-52L;
    } else {
        x = r.lo + Extended(u(rng)) * (r.hi - r.lo);
    }
    if (r.bothSigns && u(rng) < 0.5) x = -x;
    return x;
}

constexpr int Samples = 4000;

class ValueAccuracy : public DefaultValueModes {
protected:
    // Worst error of fn over the range; the reference is rounded into the value range first
    // (magnitudes at or below 1E-2415 count as 0, which must then be returned exactly).
    void CheckUnary(const char* what, void (*fn)(TValue, TValue&), const Reference& ref,
                    const Range& range, double maxError, bool relative = false) {
        std::mt19937_64 rng(12345);
        Big x, y;
        double worst = 0;
        Extended worstAt = 0;
        for (int i = 0; i < Samples; ++i) {
            const Extended a = Sample(rng, range);
            TValue r;
            fn(RealValue(a), r);
            mpfr_set_ld(x, a, MPFR_RNDN);
            ref(y, x);
            if (!(mpfr_cmpabs(y, Limit()) < 0)) {
                EXPECT_FALSE(r.effective) << what << " defined at " << double(a);
                continue;
            }
            ASSERT_TRUE(r.effective) << what << " undefined at " << double(a);
            if (mpfr_zero_p(y) || mpfr_cmpabs_ui(y, 0) == 0 ||
                mpfr_get_exp(y) < -8020) { // below 1E-2415
                EXPECT_EQ(r.value, 0) << what << " at " << double(a);
                continue;
            }
            const double e = relative ? RelativeError(r.value, y) : UlpError(r.value, y);
            if (e > worst) worst = e, worstAt = a;
        }
        EXPECT_LE(worst, maxError) << what << ", worst at " << static_cast<double>(worstAt);
    }

    void CheckBinary(const char* what, void (*fn)(TValue, TValue, TValue&), const Reference2& ref,
                     const Range& ra, const Range& rb, double maxRelative) {
        std::mt19937_64 rng(777);
        Big x, z, y;
        double worst = 0;
        Extended wa = 0, wb = 0;
        for (int i = 0; i < Samples; ++i) {
            const Extended a = Sample(rng, ra), b = Sample(rng, rb);
            TValue r;
            fn(RealValue(a), RealValue(b), r);
            mpfr_set_ld(x, a, MPFR_RNDN);
            mpfr_set_ld(z, b, MPFR_RNDN);
            ref(y, x, z);
            const bool inRange = mpfr_number_p(y) && mpfr_cmpabs(y, Limit()) < 0;
            if (!inRange) continue;
            ASSERT_TRUE(r.effective) << what << " undefined at " << double(a) << ", " << double(b);
            if (mpfr_zero_p(y) || mpfr_get_exp(y) < -8020) {
                EXPECT_EQ(r.value, 0) << what << " at " << double(a) << ", " << double(b);
                continue;
            }
            const double e = RelativeError(r.value, y);
            if (e > worst) worst = e, wa = a, wb = b;
        }
        EXPECT_LE(worst, maxRelative) << what << ", worst at " << double(wa) << ", " << double(wb);
    }

    static mpfr_ptr Limit() {
        static Big limit;
        static bool set = false;
        if (!set) mpfr_set_str(limit, "1e2415", 10, MPFR_RNDN), set = true;
        return limit;
    }
};

// x in degrees, as radians at the reference precision (reduced modulo 360 first, exactly).
void DegreesToRadians(mpfr_ptr t, mpfr_ptr x) {
    Big pi, full;
    mpfr_const_pi(pi, MPFR_RNDN);
    mpfr_fmod_ui(full, x, 360, MPFR_RNDN);
    mpfr_mul(t, full, pi, MPFR_RNDN);
    mpfr_div_ui(t, t, 180, MPFR_RNDN);
}

void RadiansToDegrees(mpfr_ptr y) {
    Big pi;
    mpfr_const_pi(pi, MPFR_RNDN);
    mpfr_mul_ui(y, y, 180, MPFR_RNDN);
    mpfr_div(y, y, pi, MPFR_RNDN);
}

Reference Plain(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)) {
    return [f](mpfr_ptr y, mpfr_ptr x) { f(y, x, MPFR_RNDN); };
}

// At whole multiples of 90 degrees the exact value is 0 or a pole; the reference's rounded pi
// leaves a residue there, which is put right.
Reference InDegrees(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)) {
    return [f](mpfr_ptr y, mpfr_ptr x) {
        Big t;
        DegreesToRadians(t, x);
        f(y, t, MPFR_RNDN);
        Big quarter;
        mpfr_fmod_ui(quarter, x, 90, MPFR_RNDN);
        if (!mpfr_zero_p(quarter)) return;
        if (mpfr_zero_p(y) || mpfr_get_exp(y) < -50)
            mpfr_set_zero(y, 1);
        else if (mpfr_get_exp(y) > 50)
            mpfr_set_inf(y, 1);
    };
}

Reference ToDegrees(int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)) {
    return [f](mpfr_ptr y, mpfr_ptr x) {
        f(y, x, MPFR_RNDN);
        RadiansToDegrees(y);
    };
}

const Range Small{-10, 10, false, false};
const Range Wide{1E-30L, 1E30L, true, true};
const Range Huge{1E30L, 1E2400L, true, true};
const Range Unit{-1, 1, false, false};

TEST_F(ValueAccuracy, TrigonometricFunctionsInRadians) {
    for (const Range& r : {Small, Wide, Huge}) {
        CheckUnary("sin", ValueSin, Plain(mpfr_sin), r, 3);
        CheckUnary("cos", ValueCos, Plain(mpfr_cos), r, 3);
        CheckUnary("tan", ValueTan, Plain(mpfr_tan), r, 4);
    }
    CheckUnary("arcsin", ValueArcSin, Plain(mpfr_asin), Unit, 3);
    CheckUnary("arccos", ValueArcCos, Plain(mpfr_acos), Unit, 3);
    // Small magnitudes on a log scale: the first interval of the arcsine's table.
    const Range UnitLog{1E-30L, 1, true, true};
    CheckUnary("arcsin", ValueArcSin, Plain(mpfr_asin), UnitLog, 3);
    CheckUnary("arccos", ValueArcCos, Plain(mpfr_acos), UnitLog, 3);
    CheckUnary("arctan", ValueArcTan, Plain(mpfr_atan), Wide, 3);
}

TEST_F(ValueAccuracy, TrigonometricFunctionsInDegrees) {
    KakuMode = 2;
    for (const Range& r : {Range{-720, 720, false, false}, Wide, Huge}) {
        CheckUnary("sin", ValueSin, InDegrees(mpfr_sin), r, 3);
        CheckUnary("cos", ValueCos, InDegrees(mpfr_cos), r, 3);
        CheckUnary("tan", ValueTan, InDegrees(mpfr_tan), r, 4);
    }
    CheckUnary("arcsin", ValueArcSin, ToDegrees(mpfr_asin), Unit, 3);
    CheckUnary("arccos", ValueArcCos, ToDegrees(mpfr_acos), Unit, 3);
    CheckUnary("arctan", ValueArcTan, ToDegrees(mpfr_atan), Wide, 3);
}

TEST_F(ValueAccuracy, ExponentialsLogarithmsAndRoots) {
    const Range expRange{-5000, 1033.62L, false, false};
    CheckUnary("exp", ValueExp, Plain(mpfr_exp), expRange, 3);
    CheckUnary("exp", ValueExp, Plain(mpfr_exp), Range{1E-30L, 1, true, true}, 3);
    const Range positive{1E-2400L, 1E2400L, true, false};
    const Range nearOne{0.5L, 2, false, false};
    for (const Range& r : {positive, nearOne}) {
        CheckUnary("ln", ValueLn, Plain(mpfr_log), r, 3);
        CheckUnary("sqrt", ValueSqrt, Plain(mpfr_sqrt), r, 1);
        CheckUnary("cbrt", ValueCbrt, Plain(mpfr_cbrt), r, 3);
    }
    LogMode = 1;
    CheckUnary("log10", ValueLog, Plain(mpfr_log10), positive, 4);
    const Range hyp{1E-30L, 1033.62L, true, true};
    CheckUnary("sinh", ValueSinh, Plain(mpfr_sinh), hyp, 4);
    CheckUnary("cosh", ValueCosh, Plain(mpfr_cosh), hyp, 4);
    CheckUnary("tanh", ValueTanh, Plain(mpfr_tanh), hyp, 4);
}

TEST_F(ValueAccuracy, PowersWithRealExponents) {
    const auto pow = [](mpfr_ptr y, mpfr_ptr a, mpfr_ptr b) { mpfr_pow(y, a, b, MPFR_RNDN); };
    // Results beyond e^1033.62 are undefined by the domain of exp, so the reference skips
    // only what is beyond the value range; keep the samples inside exp's domain.
    CheckBinary("power", ValuePower, pow, Range{1E-3L, 1E3L, true, false},
                Range{-100, 100, false, false}, 1E-18);
    CheckBinary("power", ValuePower, pow, Range{1E-30L, 1E30L, true, false},
                Range{1E-3L, 15, true, true}, 1E-18);
    // Bases near 1 with large exponents: every bit of b ln a shows in the result.
    CheckBinary("power", ValuePower, pow, Range{0.99L, 1.01L, false, false},
                Range{-1E5L, 1E5L, false, false}, 1E-18);
}

TEST_F(ValueAccuracy, GammaAndBeta) {
    const auto gamma = [](mpfr_ptr y, mpfr_ptr x) { mpfr_gamma(y, x, MPFR_RNDN); };
    CheckUnary("Gamma", ValueGamma, gamma, Range{1E-30L, 1750, true, false}, 1E-15, true);
    CheckUnary("Gamma", ValueGamma, gamma, Range{-1760, 0.5L, false, false}, 1E-15, true);
    CheckUnary("Gamma", ValueGamma, gamma, Range{1E-3L, 200, true, true}, 1E-15, true);
    const auto beta = [](mpfr_ptr y, mpfr_ptr a, mpfr_ptr b) { mpfr_beta(y, a, b, MPFR_RNDN); };
    CheckBinary("Beta", ValueBeta, beta, Range{1E-3L, 2000, true, false},
                Range{1E-3L, 2000, true, false}, 1E-15);
    CheckBinary("Beta", ValueBeta, beta, Range{2000, 1E12L, true, false},
                Range{1E-3L, 3000, true, false}, 1E-15);
}

} // namespace
