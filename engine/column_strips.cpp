#include "engine/column_evaluation.h"
#include "engine/column_pool.h"

#include <algorithm>

namespace {

// 512 values of 48 bytes (24 KB): the few arrays a formula works on at once stay in the
// processor's near caches, and the fixed cost of each pass and strip is spread over enough
// columns that it does not count.
constexpr int StripColumns = 512;

bool StripsRunning = false;
bool StripsRefused = false;

class StripsScope {
public:
    StripsScope() {
        StripsRunning = true;
        StripsRefused = false;
    }
    ~StripsScope() { StripsRunning = false; }
    StripsScope(const StripsScope&) = delete;
    StripsScope& operator=(const StripsScope&) = delete;
};

} // namespace

const TAValue& Narrowed(const ColumnSpan& Outer, const ColumnSpan& Inner, const TAValue& A,
                        TAValue& Holder) {
    if (!A.constance || Outer.lo == Inner.lo) return A;
    SetConstant(Inner, A.D[Outer.lo], Holder);
    return Holder;
}

WholeSpanEvaluation::WholeSpanEvaluation() : running_(StripsRunning) {
    StripsRunning = false;
}

WholeSpanEvaluation::~WholeSpanEvaluation() {
    StripsRunning = running_;
}

bool RefuseStrips() {
    if (StripsRunning) StripsRefused = true;
    return StripsRunning;
}

void EvaluateColumnsInStrips(const TFormulaView& F, const ColumnInputs& in, const TAValue& X,
                             const TAValue& Y, const TAValue& Z, const TAValue& W, int Depth,
                             TAValue& R) {
    const int lo = in.cols.lo;
    const int hi = in.cols.hi;
    // Stored samples replaced strip by strip would take the values of a strip's edge column.
    if (StripsRunning || in.UseCached || hi - lo + 1 <= 2 * StripColumns) {
        EvaluateColumnSpan(F, in, X, Y, Z, W, Depth, R);
        return;
    }
    bool constant = true;
    bool aborted = false;
    {
        const StripsScope scope;
        PooledColumns part, x, y, z, w, x2;
        ColumnInputs strip = in;
        for (int s = lo; s <= hi && !StripsRefused; s += StripColumns) {
            const int e = std::min(s + StripColumns - 1, hi);
            strip.cols = {std::max(s - 1, lo), std::min(e + 1, hi)};
            if (in.X2 != nullptr) strip.X2 = &Narrowed(in.cols, strip.cols, *in.X2, *x2);
            EvaluateColumnSpan(F, strip, Narrowed(in.cols, strip.cols, X, *x),
                               Narrowed(in.cols, strip.cols, Y, *y),
                               Narrowed(in.cols, strip.cols, Z, *z),
                               Narrowed(in.cols, strip.cols, W, *w), Depth, *part);
            // Each strip starts by clearing the abort of a shallow evaluation; one strip that
            // passed the depth limit leaves it set, as the whole span would.
            aborted = aborted || EvalAborted;
            const ColumnReader r(strip.cols, *part);
            constant = constant && part->constance;
            for (int c = s; c <= e; ++c) R.D[c] = r[c - strip.cols.lo];
        }
    }
    if (StripsRefused) {
        EvaluateColumnSpan(F, in, X, Y, Z, W, Depth, R);
        return;
    }
    for (int c = lo + 1; c <= hi && constant; ++c) constant = SameSample(R.D[c], R.D[lo]);
    R.constance = constant;
    EvalAborted = EvalAborted || aborted;
}
