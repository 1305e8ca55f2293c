#include "engine/column_evaluation.h"
#include "engine/column_pool.h"

#include <algorithm>

namespace {

// 128 values of 48 bytes: the few arrays a formula works on at once fit the first-level cache.
constexpr int StripColumns = 128;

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

bool SameValue(const TValue& a, const TValue& b) {
    return a.effective == b.effective && a.dimension == b.dimension && a.value == b.value &&
           a.Ivalue == b.Ivalue;
}

} // namespace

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
    {
        const StripsScope scope;
        PooledColumns part;
        ColumnInputs strip = in;
        for (int s = lo; s <= hi && !StripsRefused; s += StripColumns) {
            const int e = std::min(s + StripColumns - 1, hi);
            strip.cols = {std::max(s - 1, lo), std::min(e + 1, hi)};
            EvaluateColumnSpan(F, strip, X, Y, Z, W, Depth, *part);
            const ColumnReader r(strip.cols, *part);
            constant = constant && part->constance;
            for (int c = s; c <= e; ++c) R.D[c] = r[c - strip.cols.lo];
        }
    }
    if (StripsRefused) {
        EvaluateColumnSpan(F, in, X, Y, Z, W, Depth, R);
        return;
    }
    for (int c = lo + 1; c <= hi && constant; ++c) constant = SameValue(R.D[c], R.D[lo]);
    R.constance = constant;
}
