// ns per arithmetic operation and comparison of TValue, real and complex.
#include "core/tvalue_arith.h"

#include <benchmark/benchmark.h>

namespace {

using BinaryOp = void (*)(TValue, TValue, TValue&);

// Run sets the global ComplexMode for its whole loop and resets it to false afterwards, so the
// mode of one benchmark does not carry into the next. DoNotOptimize on a and b before each call
// keeps the compiler from folding Op over constant operands, and DoNotOptimize on r after it keeps
// the result from being dropped as unused.
template <BinaryOp Op> void Run(benchmark::State& state, TValue a, TValue b, bool complexMode) {
    ComplexMode = complexMode;
    TValue r;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(b);
        Op(a, b, r);
        benchmark::DoNotOptimize(r);
    }
    ComplexMode = false;
}

template <BinaryOp Op> void BM_Real(benchmark::State& state) {
    Run<Op>(state, RealValue(1.25L), RealValue(3.5L), false);
}

template <BinaryOp Op> void BM_Complex(benchmark::State& state) {
    Run<Op>(state, ComplexValue(1.25L, -2), ComplexValue(3.5L, 0.75L), true);
}

} // namespace

BENCHMARK(BM_Real<ValueAdd>)->Name("ValueAdd/real");
BENCHMARK(BM_Complex<ValueAdd>)->Name("ValueAdd/complex");
BENCHMARK(BM_Real<ValueMul>)->Name("ValueMul/real");
BENCHMARK(BM_Complex<ValueMul>)->Name("ValueMul/complex");
BENCHMARK(BM_Real<ValueDiv>)->Name("ValueDiv/real");
BENCHMARK(BM_Complex<ValueDiv>)->Name("ValueDiv/complex");
// ValueLess is registered for real operands only.
BENCHMARK(BM_Real<ValueLess>)->Name("ValueLess/real");
BENCHMARK(BM_Real<ValueEqual>)->Name("ValueEqual/real");
BENCHMARK(BM_Complex<ValueEqual>)->Name("ValueEqual/complex");
