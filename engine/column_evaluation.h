// What the parts of the column evaluator share: the inputs that every nested evaluation passes
// on, and the evaluation over an explicit span of columns.
#pragma once

#include "core/curve_samples.h"
#include "engine/column_continuity.h"
#include "engine/evaluator.h"

class ScaleSubT;

struct ColumnInputs {
    ColumnSpan cols; // the columns read and written
    const ScaleSubT* ScaleX = nullptr;
    int Index = -1;              // the parameter that varies along the columns, -1 for none
    const TAValue* X2 = nullptr; // its values per column
    bool UseCached = false;      // y1..y20 evaluated afresh and stored
    int Step = 1;                // pixel columns per column of a compressed evaluation
};

// A constant array holds its value at the first column of the span it was made in. Work over a
// narrower span reads constants at its own first column: Narrowed gives A itself, or for a
// constant A a copy in Holder that holds the value there.
const TAValue& Narrowed(const ColumnSpan& Outer, const ColumnSpan& Inner, const TAValue& A,
                        TAValue& Holder);

// EvaluateColumns over in.cols; R receives the cleaned values of those columns.
void EvaluateColumnSpan(const TFormulaView& F, const ColumnInputs& in, const TAValue& X,
                        const TAValue& Y, const TAValue& Z, const TAValue& W, int Depth,
                        TAValue& R);

// A top-level evaluation over many columns runs strip by strip, so that its column arrays stay
// in the processor's nearest cache; neighbouring strips overlap by one column, so every
// continuity rule still sees both columns of each step. A procedure that needs every column at
// once calls RefuseStrips: while strips run it answers true, and the evaluation is done again
// over the whole span.
void EvaluateColumnsInStrips(const TFormulaView& F, const ColumnInputs& in, const TAValue& X,
                             const TAValue& Y, const TAValue& Z, const TAValue& W, int Depth,
                             TAValue& R);
bool RefuseStrips();

// An evaluation over a span of its own (a y-function sampled over the whole view) inside a
// strip: while it lives, nothing is refused.
class WholeSpanEvaluation {
public:
    WholeSpanEvaluation();
    ~WholeSpanEvaluation();
    WholeSpanEvaluation(const WholeSpanEvaluation&) = delete;
    WholeSpanEvaluation& operator=(const WholeSpanEvaluation&) = delete;

private:
    bool running_;
};
