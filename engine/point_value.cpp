/*
 * Works out one part of a point for the evaluator: Part 0 is the x,y pair, 1 is x, 2 is y and 3 is
 * r. A value comes from one of four places: the cache on MainScale, the candidate x and y when the
 * point is the one being placed, the point's formulas evaluated with X, Y, Z and W passed on when
 * they use that placed point, or otherwise its formulas evaluated with an empty x. Every path
 * first sets R to an empty pair, so early returns give an empty value.
 */
#include "coords/scale.h"
#include "core/document_tables.h"
#include "core/tvalue_arith.h"
#include "engine/dependency_queries.h"
#include "engine/evaluator.h"
#include "engine/token_table.h"

namespace {

// Leaves R as the caller set it when there is no MainScale, the cached entry is empty or Part is
// outside 0..3.
void CachedPointValue(int PointNo, int Part, TValue& R) {
    if (!MainScale) return;
    const TPointValue& p = MainScale->Pntvalue[PointNo];
    if (p.kind == pkEmpty) return;
    switch (Part) {
    case 0: R = ComplexValue(p.pxv, p.Pyv); break;
    case 1: R = RealValue(p.pxv); break;
    case 2: R = RealValue(p.Pyv); break;
    case 3: R = RealValue(p.Prv); break;
    default: break;
    }
}

// True only when a point is being placed, its number is in 1..MaxPoints and F's tokens include
// that point's token.
bool UsesPlacedPoint(const TTarvikfunction& F) {
    return DragPointNo >= 1 && DragPointNo <= MaxPoints &&
           FunctionUsesToken(PointTokenCodes[DragPointNo], F);
}

} // namespace

EvalOutcome GetPointValue(int PointNo, int Part, const TValue& X, const TValue& Y,
                          const TValue& Z, const TValue& W, bool UseCached, int Depth, TValue& R) {
    // Calls at depth 4 or less clear the abort flag; deeper nested calls keep an abort raised
    // earlier in the same evaluation.
    if (Depth <= 4) EvalAborted = false;
    R = EmptyValue(2);
    if (EvalAborted || PointNo < 1 || PointNo > MaxPoints) return CurrentOutcome();
    // Depth is raised before any nested evaluation, so each level of point references passes one
    // more to the evaluator.
    if (++Depth > MaxEvalDepth) return CurrentOutcome();
    if (UseCached) {
        CachedPointValue(PointNo, Part, R);
        return CurrentOutcome();
    }
    const TPointFunction& P = PntFunctions[PointNo];
    if (PointNo == DragPointNo) {
        // The point being placed stands at the candidate position given as x and y.
        switch (Part) {
        case 0: PairValue(X, Y, R); break;
        case 1: R = X; break;
        case 2: R = Y; break;
        // Only the position follows the candidate; r is still evaluated from the point's own
        // formula.
        case 3: return EvaluateAtX(P.Pr, EmptyValue(1), false, Depth, R);
        default: break;
        }
        return CurrentOutcome();
    }
    // The test is on pV even for Parts 1 and 2, which then evaluate px or Py with the candidate X
    // and Y, so the point follows the one being placed.
    if (DragPointNo != -1 && Part >= 0 && Part <= 2 && UsesPlacedPoint(P.pV)) {
        const TTarvikfunction& G = Part == 0 ? P.pV : Part == 1 ? P.px : P.Py;
        const EvalOutcome outcome = EvaluateFunction(G, X, Y, Z, W, false, Depth, R);
        // A single coordinate is returned as one-dimensional.
        if (Part != 0) R.dimension = 1;
        return outcome;
    }
    if (DragPointNo != -1 && Part == 3 && UsesPlacedPoint(P.Pr)) {
        const EvalOutcome outcome = EvaluateFunction(P.Pr, X, Y, Z, W, false, Depth, R);
        R.dimension = 1;
        return outcome;
    }
    switch (Part) {
    case 1: return EvaluateAtX(P.px, EmptyValue(1), false, Depth, R);
    case 2: return EvaluateAtX(P.Py, EmptyValue(1), false, Depth, R);
    case 3: return EvaluateAtX(P.Pr, EmptyValue(1), false, Depth, R);
    default: {
        // Part 0 and any Part outside 1..3 take the pair formula; a result that is not effective
        // becomes the empty pair.
        const EvalOutcome outcome = EvaluateAtX(P.pV, EmptyValue(2), false, Depth, R);
        if (ComplexMode) R = AsComplex(R);
        if (!R.effective) R = EmptyValue(2);
        return outcome;
    }
    }
}
