// Evaluations per second of short compiled formulas by the scalar evaluator.
#include "engine/evaluator.h"
#include "core/document_tables.h"
#include "engine/gauss_tables.h"
#include "engine/token_codes.h"

#include <benchmark/benchmark.h>

#include <initializer_list>

namespace {

// Builds a runnable formula from tokens in reverse Polish order, with the operands before their
// operator. Constant slots -1 through 22 each hold their own index as a real value, and a closing
// Blank token ends the sequence.
TTarvikfunction Formula(std::initializer_list<char16_t> tokens) {
    TTarvikfunction F;
    for (int s = -1; s <= 22; ++s) F.constvalueList[s] = RealValue(s);
    F.Lastconst = 22;
    F.ExecType.assign(tokens);
    F.ExecType.push_back(tk::Blank);
    return F;
}

// Sets the parameters and numeric tables before the timed loop, then evaluates the same formula at
// x = 0.25 on every iteration. For the quadratic this gives 2*0.0625 - 3*0.25 + 0.5 = -0.125.
void Run(benchmark::State& state, const TTarvikfunction& F) {
    Parameters[1].value = 2;
    Parameters[2].value = -3;
    Parameters[3].value = 0.5L;
    Iinterval.SliceNo = 10;
    InitNumericTables();
    TValue r;
    Extended x = 0.25L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(EvaluateAtX(F, RealValue(x), false, 0, r));
        benchmark::DoNotOptimize(r);
    }
    // Each iteration is one evaluation, so items per second equals evaluations per second.
    state.SetItemsProcessed(state.iterations());
}

// a*x^2+b*x+c
void BM_Quadratic(benchmark::State& state) {
    Run(state, Formula({tk::a, tk::x, tk::SlotCode(2), tk::Caret, tk::Dot, tk::a + 1, tk::x,
                        tk::Dot, tk::Plus, tk::a + 2, tk::Plus}));
}
// a*x*x+b*x+c
void BM_QuadraticByProducts(benchmark::State& state) {
    Run(state, Formula({tk::a, tk::x, tk::Dot, tk::x, tk::Dot, tk::a + 1, tk::x, tk::Dot, tk::Plus,
                        tk::a + 2, tk::Plus}));
}
// Sum(k,1,10,k*x)
void BM_Sum(benchmark::State& state) {
    Run(state, Formula({tk::SlotCode(1), tk::SlotCode(10), tk::SlotCode(14), tk::Sum, tk::k, tk::x,
                        tk::Dot, tk::Send}));
}

} // namespace

BENCHMARK(BM_Quadratic);
BENCHMARK(BM_QuadraticByProducts);
BENCHMARK(BM_Sum);
