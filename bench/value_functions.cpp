// ns per call of the value library's elementary and special functions, each beside the
// double-precision C library call for the same argument, so the ratio shows.
#include "core/value_functions.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Unary wraps x as a real TValue once, outside the loop, so only Fn is timed. The DoNotOptimize
// calls hide the input from the compiler and keep each result live, so no call is folded away.
template <void (*Fn)(TValue, TValue&)> void Unary(benchmark::State& state, Extended x) {
    TValue a = RealValue(x), r;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        Fn(a, r);
        benchmark::DoNotOptimize(r);
    }
}

// The same pattern as Unary for functions of two TValue arguments, with both operands hidden from
// the compiler on every iteration.
template <void (*Fn)(TValue, TValue, TValue&)>
void Binary(benchmark::State& state, Extended x, Extended y) {
    TValue a = RealValue(x), b = RealValue(y), r;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        Fn(a, b, r);
        benchmark::DoNotOptimize(r);
    }
}

// Libm times the double-precision counterpart. Each call site wraps the std function in a lambda,
// which picks the double overload; taking the address of an overloaded name such as std::sin
// directly would be ambiguous.
template <typename F> void Libm(benchmark::State& state, F fn, double x) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        double r = fn(x);
        benchmark::DoNotOptimize(r);
    }
}

// Libm2 is the two-argument form of Libm, used for std::pow.
template <typename F> void Libm2(benchmark::State& state, F fn, double x, double y) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        double r = fn(x, y);
        benchmark::DoNotOptimize(r);
    }
}

using benchmark::RegisterBenchmark;
using benchmark::State;

// Each of ours is followed by the double-precision call for the same argument.
const bool registered = [] {
    // Each pair gives the same number once as a long double literal and once as a double literal,
    // so the two arguments agree only to double precision. Names ending in /double mark the C
    // library side of a pair.
    RegisterBenchmark("sin", [](State& s) { Unary<ValueSin>(s, 1.2345L); });
    RegisterBenchmark("sin/double", [](State& s) {
        Libm(
            s, [](double x) { return std::sin(x); }, 1.2345);
    });
    // A large argument beside the 1.2345 case, so the cost of reducing sin's argument to a small
    // range shows in the difference between the two pairs.
    RegisterBenchmark("sin_12345", [](State& s) { Unary<ValueSin>(s, 12345.678L); });
    RegisterBenchmark("sin_12345/double", [](State& s) {
        Libm(
            s, [](double x) { return std::sin(x); }, 12345.678);
    });
    RegisterBenchmark("cos", [](State& s) { Unary<ValueCos>(s, 1.2345L); });
    RegisterBenchmark("cos/double", [](State& s) {
        Libm(
            s, [](double x) { return std::cos(x); }, 1.2345);
    });
    RegisterBenchmark("tan", [](State& s) { Unary<ValueTan>(s, 1.2345L); });
    RegisterBenchmark("tan/double", [](State& s) {
        Libm(
            s, [](double x) { return std::tan(x); }, 1.2345);
    });
    RegisterBenchmark("arctan", [](State& s) { Unary<ValueArcTan>(s, 0.7L); });
    RegisterBenchmark("arctan/double", [](State& s) {
        Libm(
            s, [](double x) { return std::atan(x); }, 0.7);
    });
    RegisterBenchmark("arcsin", [](State& s) { Unary<ValueArcSin>(s, 0.7L); });
    RegisterBenchmark("arcsin/double", [](State& s) {
        Libm(
            s, [](double x) { return std::asin(x); }, 0.7);
    });
    RegisterBenchmark("arccos", [](State& s) { Unary<ValueArcCos>(s, 0.7L); });
    RegisterBenchmark("arccos/double", [](State& s) {
        Libm(
            s, [](double x) { return std::acos(x); }, 0.7);
    });
    RegisterBenchmark("sinh", [](State& s) { Unary<ValueSinh>(s, 1.7L); });
    RegisterBenchmark("sinh/double", [](State& s) {
        Libm(
            s, [](double x) { return std::sinh(x); }, 1.7);
    });
    RegisterBenchmark("cosh", [](State& s) { Unary<ValueCosh>(s, 1.7L); });
    RegisterBenchmark("cosh/double", [](State& s) {
        Libm(
            s, [](double x) { return std::cosh(x); }, 1.7);
    });
    RegisterBenchmark("tanh", [](State& s) { Unary<ValueTanh>(s, 0.7L); });
    RegisterBenchmark("tanh/double", [](State& s) {
        Libm(
            s, [](double x) { return std::tanh(x); }, 0.7);
    });
    RegisterBenchmark("exp", [](State& s) { Unary<ValueExp>(s, 3.21L); });
    RegisterBenchmark("exp/double", [](State& s) {
        Libm(
            s, [](double x) { return std::exp(x); }, 3.21);
    });
    RegisterBenchmark("ln", [](State& s) { Unary<ValueLn>(s, 123.456L); });
    RegisterBenchmark("ln/double", [](State& s) {
        Libm(
            s, [](double x) { return std::log(x); }, 123.456);
    });
    RegisterBenchmark("log10", [](State& s) { Unary<ValueLog>(s, 123.456L); });
    RegisterBenchmark("log10/double", [](State& s) {
        Libm(
            s, [](double x) { return std::log10(x); }, 123.456);
    });
    RegisterBenchmark("cbrt", [](State& s) { Unary<ValueCbrt>(s, 123.456L); });
    RegisterBenchmark("cbrt/double", [](State& s) {
        Libm(
            s, [](double x) { return std::cbrt(x); }, 123.456);
    });
    RegisterBenchmark("sqrt", [](State& s) { Unary<ValueSqrt>(s, 123.456L); });
    RegisterBenchmark("sqrt/double", [](State& s) {
        Libm(
            s, [](double x) { return std::sqrt(x); }, 123.456);
    });
    // The two power cases differ only in whether the exponent is a whole number, 7 here and 2.5 in
    // power_real.
    RegisterBenchmark("power_int", [](State& s) { Binary<ValuePower>(s, 1.2345L, 7); });
    RegisterBenchmark("power_int/double", [](State& s) {
        Libm2(
            s, [](double x, double y) { return std::pow(x, y); }, 1.2345, 7);
    });
    RegisterBenchmark("power_real", [](State& s) { Binary<ValuePower>(s, 1.2345L, 2.5L); });
    RegisterBenchmark("power_real/double", [](State& s) {
        Libm2(
            s, [](double x, double y) { return std::pow(x, y); }, 1.2345, 2.5);
    });
    RegisterBenchmark("gamma", [](State& s) { Unary<ValueGamma>(s, 7.3L); });
    RegisterBenchmark("gamma/double", [](State& s) {
        Libm(
            s, [](double x) { return std::tgamma(x); }, 7.3);
    });
    // Gamma at 150.5 is still within double range, so both sides of this pair compute a finite
    // result.
    RegisterBenchmark("gamma_150", [](State& s) { Unary<ValueGamma>(s, 150.5L); });
    RegisterBenchmark("gamma_150/double", [](State& s) {
        Libm(
            s, [](double x) { return std::tgamma(x); }, 150.5);
    });
    // The results of 1750! and 900! exceed the range of a double, whose largest factorial is 170!,
    // so these two have no double counterpart. factorial_170/double calls tgamma(171), which
    // equals 170!, as the nearest call the C library offers.
    RegisterBenchmark("factorial_1750", [](State& s) { Unary<ValueFactorial>(s, 1750); });
    RegisterBenchmark("factorial_900", [](State& s) { Unary<ValueFactorial>(s, 900); });
    RegisterBenchmark("factorial_170/double", [](State& s) {
        Libm(
            s, [](double x) { return std::tgamma(x); }, 171);
    });
    // The value itself is never read; initialising it runs the registrations along with the file's
    // other statics, before main hands control to the benchmark runner.
    return true;
}();

} // namespace
