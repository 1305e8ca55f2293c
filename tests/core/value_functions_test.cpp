/*
 * Tests the scalar routines of the value library against tables of expected TValues: trigonometry,
 * exponentials and logarithms, powers, integer functions, Gamma and Beta, constants and selection.
 * Each row runs under every combination of the global ComplexMode and the angle unit KakuMode that
 * its Modes allow. ForModes sets those globals before each run, so a row's expectation must hold
 * in every combination it names. SameValue compares dimension, definedness and both parts of the
 * value. Some tests also set LogMode, AreaMode or the random seed directly.
 */
#include "core/value_functions.h"
#include "core/value_random.h"
#include "tests/core/value_modes_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <vector>

namespace {

TValue R(Extended x) {
    return RealValue(x);
}
TValue C(Extended re, Extended im) {
    return ComplexValue(re, im);
}
TValue U(std::uint8_t d) {
    return EmptyValue(d);
}

const Extended Pi = 3.14159265358979323846264338327950288L;

// Printing 21 significant digits lets differences in the last places of an extended value show in
// the failure text.
std::string Show(const TValue& v) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "(dim %d, %.21Lg, %.21Lg, %s)", v.dimension, v.value, v.Ivalue,
                  v.effective ? "defined" : "undefined");
    return buf;
}

::testing::AssertionResult SameValue(const TValue& got, const TValue& want, Extended tol) {
    bool ok = got.dimension == want.dimension && got.effective == want.effective;
    if (ok && want.effective) {
        // Undefined values match on dimension alone, while defined ones need both parts close. The
        // bound is relative above magnitude 1 and absolute below it. For want 24 and tol 1E-15 the
        // allowed error is 2.4E-14, and for want 0.5 it is 1E-15. A tol of 0 demands exact
        // equality.
        auto close = [tol](Extended g, Extended w) {
            return std::fabs(g - w) <= tol * std::max<Extended>(1, std::fabs(w));
        };
        ok = close(got.value, want.value) && close(got.Ivalue, want.Ivalue);
    }
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Show(got) << ", want " << Show(want);
}

class ValueFunctions : public DefaultValueModes {};

// Which settings a case runs under: -1 means both.
struct Modes {
    // complex fixes ComplexMode off (0) or on (1), and degrees fixes radians (0) or degrees (1).
    int complex = -1;
    int degrees = -1;
};
// Any runs all four combinations, Off and On fix only the complex mode, and Rad and Deg fix only
// the angle unit.
constexpr Modes Any{};
constexpr Modes Off{0, -1};
constexpr Modes On{1, -1};
constexpr Modes Rad{-1, 0};
constexpr Modes Deg{-1, 1};

template <typename Run> void ForModes(Modes m, Run run) {
    for (int complex : {0, 1})
        for (int degrees : {0, 1}) {
            if ((m.complex >= 0 && m.complex != complex) ||
                (m.degrees >= 0 && m.degrees != degrees))
                continue;
            // Degrees map to KakuMode 2 and radians to 1. After the loop the globals keep the last
            // combination that ran.
            ComplexMode = complex;
            KakuMode = degrees ? 2 : 1;
            run(std::string(complex ? " [complex on" : " [complex off") +
                (degrees ? ", degrees]" : ", radians]"));
        }
}

using Unary = void (*)(TValue, TValue&);
using Binary = void (*)(TValue, TValue, TValue&);

struct UnaryCase {
    const char* what;
    Unary fn;
    TValue a;
    Modes modes;
    TValue want;
    // This default is a relative tolerance, and rows that need an exact result pass 0.
    Extended tol = 1E-18L;
};

struct BinaryCase {
    const char* what;
    Binary fn;
    TValue a, b;
    Modes modes;
    TValue want;
    Extended tol = 1E-18L;
};

void RunUnary(std::initializer_list<UnaryCase> cases) {
    for (const auto& c : cases)
        ForModes(c.modes, [&](const std::string& mode) {
            TValue r;
            c.fn(c.a, r);
            // The mode label names the combination that failed.
            EXPECT_TRUE(SameValue(r, c.want, c.tol)) << c.what << mode;
        });
}

void RunBinary(std::initializer_list<BinaryCase> cases) {
    for (const auto& c : cases)
        ForModes(c.modes, [&](const std::string& mode) {
            TValue r;
            c.fn(c.a, c.b, r);
            EXPECT_TRUE(SameValue(r, c.want, c.tol)) << c.what << mode;
        });
}

TEST_F(ValueFunctions, Trigonometry) {
    // sinh 1 is the imaginary part of sin i, since sin(iy) = i sinh y.
    const Extended sinh1 = 1.17520119364380145688238185059560082L;
    // In degrees, sin 180 and cos 90 must be exactly 0, while tan 90 is undefined, as is tan pi/2
    // in radians. A point argument is undefined with the complex mode off, and an undefined
    // argument stays undefined in every mode. ValueRoll of an undefined value is two-dimensional.
    // ValueDegree leaves 30 unchanged in degree mode and gives 30 * pi / 180 in radians.
    RunUnary({
        {"sin 30", ValueSin, R(30), Deg, R(0.5L), 1E-18L},
        {"sin pi/6", ValueSin, R(Pi / 6), Rad, R(0.5L), 1E-18L},
        {"sin 180 is exactly 0", ValueSin, R(180), Deg, R(0), 0},
        {"sin -1E20 degrees", ValueSin, R(-1E20L), Deg, R(0.98480775301220805936674302458952301L)},
        {"cos 90 is exactly 0", ValueCos, R(90), Deg, R(0), 0},
        {"cos 1E6", ValueCos, R(1E6L), Rad, R(0.93675212753314478699L)},
        {"tan 45", ValueTan, R(45), Deg, R(1), 1E-18L},
        {"tan 90", ValueTan, R(90), Deg, U(1)},
        {"tan pi/2", ValueTan, R(Pi / 2), Rad, U(1)},
        {"sin of a point", ValueSin, C(1, 2), Off, U(1)},
        {"sin undefined", ValueSin, U(1), Any, U(1)},
        // The angle unit does not apply to complex arguments.
        {"sin i", ValueSin, C(0, 1), On, C(0, sinh1)},
        {"cos(1+i)", ValueCos, C(1, 1), On,
         C(0.83373002513114904888388539433509447L, -0.98889770576286509638212954089268618L)},
        {"tan(i)", ValueTan, C(0, 1), On, C(0, 0.76159415595576488811945828260479359L)},
        {"arcsin 0.5", ValueArcSin, R(0.5L), Deg, R(30), 1E-18L},
        {"arcsin 0.5", ValueArcSin, R(0.5L), Rad, R(Pi / 6)},
        {"arcsin 1.5", ValueArcSin, R(1.5L), Any, U(1)},
        {"arcsin of a near-real", ValueArcSin, C(1, 1E-18L), Modes{1, 1}, R(90), 1E-18L},
        {"arccos -1", ValueArcCos, R(-1), Rad, R(Pi)},
        {"arccos 0", ValueArcCos, R(0), Deg, R(90), 1E-18L},
        {"arctan 1", ValueArcTan, R(1), Deg, R(45), 1E-18L},
        {"arctan -inf side", ValueArcTan, R(-1E300L), Rad, R(-Pi / 2)},
        {"roll 90", ValueRoll, R(90), Deg, C(0, 1), 0},
        {"roll pi", ValueRoll, R(Pi), Rad, C(-1, 0), 1E-18L},
        {"roll of undefined", ValueRoll, U(1), Any, U(2)},
        {"30 degrees sign", ValueDegree, R(30), Deg, R(30), 0},
        {"30 degrees sign", ValueDegree, R(30), Rad, R(0.52359877559829887307710723054658381L)},
    });
}

TEST_F(ValueFunctions, ExponentialsAndLogarithms) {
    const Extended e = 2.71828182845904523536028747135266250L;
    // exp is defined at 1033.62 and undefined at 1033.63, but exp -6000 gives an exact 0. An
    // undefined ln 0 is one-dimensional with the complex mode off and two-dimensional with it on.
    // ln 1E-2400 = -2400 ln 10 takes an argument far below the double range. sqrt -1E-18 gives an
    // exact 0, while sqrt -4 needs the complex mode to give 2i.
    RunUnary({
        {"exp 1", ValueExp, R(1), Any, R(e)},
        {"exp 1033.62", ValueExp, R(1033.62L), Any, R(std::exp(1033.62L)), 1E-17L},
        {"exp 1033.63", ValueExp, R(1033.63L), Any, U(1)},
        {"exp -6000 is below the range", ValueExp, R(-6000), Any, R(0), 0},
        {"exp(i pi)", ValueExp, C(0, Pi), On, C(-1, 0), 1E-18L},
        {"exp of a point", ValueExp, C(0, 1), Off, U(1)},
        {"ln e", ValueLn, R(e), Any, R(1)},
        {"ln 0", ValueLn, R(0), Off, U(1)},
        {"ln 0", ValueLn, R(0), On, U(2)},
        {"ln -1", ValueLn, R(-1), Off, U(1)},
        {"ln -1", ValueLn, R(-1), On, C(0, Pi)},
        {"ln 1E-2400", ValueLn, R(1E-2400L), Any, R(-5526.20422318570964164317949124247L), 1E-18L},
        {"ln i", ValueLn, C(0, 1), On, C(0, Pi / 2)},
        {"sqrt -1E-18", ValueSqrt, R(-1E-18L), Any, R(0), 0},
        {"sqrt 2", ValueSqrt, R(2), Any, R(1.41421356237309504880168872420969808L)},
        {"sqrt -4", ValueSqrt, R(-4), Off, U(1)},
        {"sqrt -4", ValueSqrt, R(-4), On, C(0, 2), 0},
        {"sqrt of a complex number", ValueSqrt, C(3, 4), On, U(1)},
        {"cbrt -8", ValueCbrt, R(-8), Any, R(-2), 0},
        {"cosh 0", ValueCosh, R(0), Any, R(1), 0},
        {"sinh 1E-10 keeps its digits", ValueSinh, R(1E-10L), Any,
         R(1.00000000000000000000166666666666666667E-10L), 1E-18L},
        {"sinh -1", ValueSinh, R(-1), Any, R(-1.17520119364380145688238185059560082L)},
        {"tanh 0.5", ValueTanh, R(0.5L), Any, R(0.462117157260009758502318483643672548L)},
        {"tanh -20", ValueTanh, R(-20), Any, R(-0.999999999999999991504069942237297236L)},
        // The real hyperbolic functions accept the same magnitude on both sides.
        {"cosh 1100", ValueCosh, R(1100), Any, U(1)},
        {"cosh -1100", ValueCosh, R(-1100), Any, U(1)},
        {"sinh(i pi/2)", ValueSinh, C(0, Pi / 2), On, C(0, 1), 1E-18L},
    });
    // LogMode chooses the base of ValueLog, 10 under 1 and e under 2, as the two expectations
    // show.
    LogMode = 1;
    RunUnary({{"log 1000, base 10", ValueLog, R(1000), Any, R(3), 1E-18L}});
    LogMode = 2;
    RunUnary(
        {{"log 1000, natural", ValueLog, R(1000), Any, R(6.90775527898213705205397436405309262L)}});
    // ValueLogBase takes the base first, and a base of 1 is undefined.
    RunBinary({
        {"log base 2 of 8", ValueLogBase, R(2), R(8), Any, R(3), 1E-18L},
        {"log base 1", ValueLogBase, R(1), R(8), Any, U(1)},
        {"log of undefined", ValueLogBase, R(2), U(1), Any, U(1)},
    });
    // ln -1 lies on the boundary of both angle ranges.
    ComplexMode = true;
    // AreaMode 0 reports angles in (-pi, pi], so ln(1 - i) has the angle -pi/4 beside its real
    // part ln sqrt 2.
    AreaMode = 0;
    TValue r;
    ValueLn(R(-1), r);
    EXPECT_TRUE(SameValue(r, C(0, Pi), 1E-18L));
    ValueLn(C(1, -1), r);
    EXPECT_TRUE(SameValue(r, C(0.346573590279972654708616060729088284L, -Pi / 4), 1E-18L));
    // AreaMode 1 moves the same angle up a full turn to 7 pi/4 and leaves the real part unchanged.
    AreaMode = 1;
    ValueLn(C(1, -1), r);
    EXPECT_TRUE(SameValue(r, C(0.346573590279972654708616060729088284L, 7 * Pi / 4), 1E-18L));
}

TEST_F(ValueFunctions, Powers) {
    // With the complex mode off, a negative base works with an integer exponent: (-2)^3 and
    // (-2)^-3 are exact, and (-8)^(1/3) is undefined. An exponent of 2.00000000000001 still gives
    // 4 within 1E-13. 0^0 is 1 and 0^-1 is undefined. The point (3, 4) squared gives 25 = 3^2 +
    // 4^2, and its cube is undefined. With the complex mode on, (-1)^0.5 is i and 0^0.5 is a
    // two-dimensional undefined value.
    RunBinary({
        {"(-8)^(1/3)", ValuePower, R(-8), R(1.0L / 3), Off, U(1)},
        {"(-2)^3", ValuePower, R(-2), R(3), Off, R(-8), 0},
        {"(-2)^-3", ValuePower, R(-2), R(-3), Off, R(-0.125L), 0},
        {"(-2)^2.00000000000001", ValuePower, R(-2), R(2.00000000000001L), Off, R(4), 1E-13L},
        {"0^0", ValuePower, R(0), R(0), Off, R(1), 0},
        {"0^-1", ValuePower, R(0), R(-1), Off, U(1)},
        {"0^2.5", ValuePower, R(0), R(2.5L), Off, R(0), 0},
        {"2^0.5", ValuePower, R(2), R(0.5L), Any, R(1.41421356237309504880168872420969808L)},
        {"2^64 stays exact", ValuePower, R(2), R(64), Off, R(18446744073709551616.0L), 0},
        {"2^-2", ValuePower, R(2), R(-2), Off, R(0.25L), 0},
        {"10^500 is beyond exp's limit", ValuePower, R(10), R(500), Any, U(1)},
        {"10^-3000 is 0", ValuePower, R(10), R(-3000), Off, R(0), 0},
        {"(3,4)^2", ValuePower, C(3, 4), R(2), Off, R(25), 0},
        {"(3,4)^3", ValuePower, C(3, 4), R(3), Off, U(1)},
        {"undefined exponent", ValuePower, R(2), U(1), Any, U(1)},
        {"(-1)^0.5", ValuePower, R(-1), R(0.5L), On, C(0, 1), 1E-18L},
        {"i^2", ValuePower, C(0, 1), R(2), On, C(-1, 0), 0},
        {"2^3 as a complex number", ValuePower, R(2), R(3), On, C(8, 0), 0},
        {"2^50 beyond the repeated products", ValuePower, R(2), R(50), On, R(1125899906842624.0L),
         1E-18L},
        {"(1+i)^(1+i)", ValuePower, C(1, 1), C(1, 1), On,
         C(std::pow(std::complex<Extended>(1, 1), std::complex<Extended>(1, 1)).real(),
           std::pow(std::complex<Extended>(1, 1), std::complex<Extended>(1, 1)).imag()),
         1E-17L},
        {"0^0.5 has no logarithm", ValuePower, R(0), R(0.5L), On, U(2)},
    });
}

TEST_F(ValueFunctions, MagnitudeSignConjugate) {
    // abs of a point is its length, 5 for (3, 4). sign of a point is the unit vector (0.6, 0.8),
    // and the zero point maps to itself. An undefined pair gives a one-dimensional undefined abs
    // but a two-dimensional undefined sign.
    RunUnary({
        {"abs -3", ValueAbs, R(-3), Any, R(3), 0},
        {"abs (3,4)", ValueAbs, C(3, 4), Any, R(5), 0},
        {"abs undefined", ValueAbs, U(2), Any, U(1)},
        {"sign -2", ValueSign, R(-2), Any, R(-1), 0},
        {"sign 0", ValueSign, R(0), Any, R(0), 0},
        {"sign (3,4)", ValueSign, C(3, 4), Any, C(0.6L, 0.8L), 1E-18L},
        {"sign (0,0)", ValueSign, C(0, 0), Any, C(0, 0), 0},
        {"sign undefined pair", ValueSign, U(2), Any, U(2)},
        {"conj (1,2)", ValueConj, C(1, 2), Any, C(1, -2), 0},
        {"conj 5", ValueConj, R(5), Any, R(5), 0},
    });
}

TEST_F(ValueFunctions, IntegerFunctions) {
    // int rounds down, so -0.5 gives -1, yet 2.9999999999 gives 3. frc -0.5 is -0.5 - (-1) = 0.5.
    // round takes halves away from zero. 3.4! gives 6, the value of 3!, and factorials are defined
    // up to 948 but not at 949. rnd 0.5 gives 0, while rnd 0.4 and rnd 2147483647 are undefined.
    RunUnary({
        {"int 2.9999999999", ValueInt, R(2.9999999999L), Any, R(3), 0},
        {"int -0.5", ValueInt, R(-0.5L), Any, R(-1), 0},
        {"int -3", ValueInt, R(-3), Any, R(-3), 0},
        {"frc -0.5", ValueFrc, R(-0.5L), Any, R(0.5L), 0},
        {"round 2.5", ValueRound, R(2.5L), Any, R(3), 0},
        {"round -2.5", ValueRound, R(-2.5L), Any, R(-3), 0},
        {"round of a point", ValueRound, C(2.5L, 1), Any, U(1)},
        {"0!", ValueFactorial, R(0), Any, R(1), 0},
        {"3.4!", ValueFactorial, R(3.4L), Any, R(6), 0},
        {"20!", ValueFactorial, R(20), Any, R(2432902008176640000.0L), 0},
        {"948!", ValueFactorial, R(948), Any, R(std::tgamma(949.0L)), 1E-16L},
        {"949!", ValueFactorial, R(949), Any, U(1)},
        {"1751!", ValueFactorial, R(1751), Any, U(1)},
        {"(-1)!", ValueFactorial, R(-1), Any, U(1)},
        {"rnd 0.5 is an empty range", ValueRnd, R(0.5L), Any, R(0), 0},
        {"rnd 0.4", ValueRnd, R(0.4L), Any, U(1)},
        {"rnd 2147483647", ValueRnd, R(2147483647.0L), Any, U(1)},
    });
    // mod takes the sign of the divisor: 7 mod -3 is -2 and -7 mod 3 is 2. A divisor of 0, an
    // operand of 2147483647 or a gcd with 0 is undefined. lcm(46341, 46340) = 46341 * 46340 =
    // 2147441940 is accepted, while 65536 * 65537 is refused. 3C5 and 5C-1 are undefined.
    RunBinary({
        {"mod(7,-3)", ValueMod, R(7), R(-3), Any, R(-2), 0},
        {"mod(-7,3)", ValueMod, R(-7), R(3), Any, R(2), 0},
        {"mod(6,3)", ValueMod, R(6), R(-3), Any, R(0), 0},
        {"mod(7.6,3)", ValueMod, R(7.6L), R(3), Any, R(2), 0},
        {"mod(7,0)", ValueMod, R(7), R(0), Any, U(1)},
        {"mod(2147483647,2)", ValueMod, R(2147483647.0L), R(2), Any, U(1)},
        {"gcd(12,18)", ValueGcd, R(12), R(18), Any, R(6), 0},
        {"gcd(-12,18)", ValueGcd, R(-12), R(18), Any, R(6), 0},
        {"gcd(12,0)", ValueGcd, R(12), R(0), Any, U(1)},
        {"lcm(4,6)", ValueLcm, R(4), R(6), Any, R(12), 0},
        {"lcm(46341,46340)", ValueLcm, R(46341), R(46340), Any, R(2147441940.0L), 0},
        {"lcm beyond 32 bits", ValueLcm, R(65536), R(65537), Any, U(1)},
        {"5C2", ValueNCr, R(5), R(2), Any, R(10), 0},
        {"5P2", ValueNPr, R(5), R(2), Any, R(20), 0},
        {"3C5", ValueNCr, R(3), R(5), Any, U(1)},
        {"5C-1", ValueNCr, R(5), R(-1), Any, U(1)},
        {"60C30", ValueNCr, R(60), R(30), Any, R(118264581564861424.0L), 1E-18L},
        {"nCr beyond the range", ValueNCr, R(2E9L), R(1E9L), Any, U(1)},
        {"nPr beyond 2147483647", ValueNPr, R(3E9L), R(1), Any, U(1)},
    });
    // The draws are checked only for range: rnd 1 must fall in [0, 1), and rnd 6 must be a whole
    // number from 0 to 5.
    SeedRandomGenerator(7);
    for (int i = 0; i < 200; ++i) {
        TValue r;
        ValueRnd(R(1), r);
        ASSERT_TRUE(r.effective);
        EXPECT_TRUE(r.value >= 0 && r.value < 1);
        ValueRnd(R(6), r);
        EXPECT_TRUE(r.value >= 0 && r.value <= 5 && r.value == Int(r.value));
    }
}

TEST_F(ValueFunctions, GammaAndBeta) {
    // Gamma(0.5) is sqrt pi, Gamma(-0.5) is -2 sqrt pi and Gamma(5) is 4! = 24, while the poles at
    // 0 and -1 are undefined.
    const Extended sqrtPi = 1.77245385090551602729816748334114518L;
    // The series' sqrt(2 pi) has 13 digits, which limits Gamma and Beta to about 2E-16.
    RunUnary({
        {"Gamma 0.5", ValueGamma, R(0.5L), Any, R(sqrtPi), 1E-15L},
        {"Gamma 5", ValueGamma, R(5), Any, R(24), 1E-15L},
        {"Gamma -0.5", ValueGamma, R(-0.5L), Any, R(-2 * sqrtPi), 1E-15L},
        {"Gamma -1", ValueGamma, R(-1), Any, U(1)},
        {"Gamma 0", ValueGamma, R(0), Any, U(1)},
        {"Gamma 1751", ValueGamma, R(1751), Any, U(1)},
        // Far below zero the value is under the range; computed without stepping up to it.
        {"Gamma -1E15-0.5", ValueGamma, R(-1E15L - 0.5L), Any, R(0), 0},
        {"Gamma -1E300", ValueGamma, R(-1E300L), Any, U(1)},
    });
    // Beta(2, 3) = 1! 2! / 4! = 1/12, and Beta(1E9, 1) = 1/1E9. Beta(2, 1E300) = 1/(1E300 (1E300 +
    // 1)), about 1E-600, which lies below the double range yet must be defined. Beta(1E6, 1E6)
    // comes out as an exact 0, and Beta(0, 1) is undefined.
    RunBinary({
        {"Beta(2,3)", ValueBeta, R(2), R(3), Any, R(1.0L / 12), 1E-15L},
        {"Beta(0,1)", ValueBeta, R(0), R(1), Any, U(1)},
        {"Beta(1E9,1)", ValueBeta, R(1E9L), R(1), Any, R(1E-9L), 1E-16L},
        {"Beta(2,1E300)", ValueBeta, R(2), R(1E300L), Any, R(1E-600L), 1E-16L},
        {"Beta(1E6,1E6)", ValueBeta, R(1E6L), R(1E6L), Any, R(0), 0},
    });
}

TEST_F(ValueFunctions, ConstantsAndSelection) {
    // ValuePi and ValueE must return the same extended constants exactly.
    TValue r;
    ValuePi(r);
    EXPECT_EQ(r.value, Pi);
    ValueE(r);
    EXPECT_EQ(r.value, 2.71828182845904523536028747135266250L);
    ValueI(r);
    EXPECT_TRUE(SameValue(r, C(0, 1), 0));

    // Argument lists in formula order; the routines get them reversed.
    auto reversed = [](std::initializer_list<TValue> written) {
        return std::vector<TValue>(std::rbegin(written), std::rend(written));
    };
    // fn reports in idx the position of the chosen argument in the reversed list, or -1 when the
    // result is undefined.
    struct Case {
        const char* what;
        void (*fn)(std::span<const TValue>, int&, TValue&);
        std::vector<TValue> args;
        TValue want;
        int idx;
    };
    // In max(3, 3), index 0 is the last written argument, so a tie goes to the later one. max
    // passes over undefined entries. caseno(2, 10, 20, 30) picks 20, which sits at index 1 of the
    // reversed list. A selector past the end, an undefined selector or an undefined chosen value
    // gives undefined with -1.
    const Case cases[] = {
        {"max(3,3) picks the last written", ValueMax, reversed({R(3), R(3)}), R(3), 0},
        {"max(1,undefined,5)", ValueMax, reversed({R(1), U(1), R(5)}), R(5), 0},
        {"max(7,undefined,5)", ValueMax, reversed({R(7), U(1), R(5)}), R(7), 2},
        {"max with a point", ValueMax, reversed({R(1), C(1, 2)}), U(1), -1},
        {"min(4,2,9)", ValueMin, reversed({R(4), R(2), R(9)}), R(2), 1},
        {"caseno(2,10,20,30)", ValueCaseno, reversed({R(2), R(10), R(20), R(30)}), R(20), 1},
        {"caseno(4,10,20,30)", ValueCaseno, reversed({R(4), R(10), R(20), R(30)}), U(1), -1},
        {"caseno(1,undefined,5)", ValueCaseno, reversed({R(1), U(1), R(5)}), U(1), -1},
        {"caseno(undefined,5)", ValueCaseno, reversed({U(1), R(5)}), U(1), -1},
    };
    for (const auto& c : cases) {
        // 99 is never a valid index here, so each case shows that idx is written.
        int idx = 99;
        c.fn(c.args, idx, r);
        EXPECT_TRUE(SameValue(r, c.want, 0)) << c.what;
        EXPECT_EQ(idx, c.idx) << c.what;
    }
    // ValueExecno gives 2 for (undefined, 5) and 3 for two undefined values.
    ValueExecno(reversed({U(1), R(5)}), r);
    EXPECT_TRUE(SameValue(r, R(2), 0));
    ValueExecno(reversed({U(1), U(2)}), r);
    EXPECT_TRUE(SameValue(r, R(3), 0));
}

} // namespace
