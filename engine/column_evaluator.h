// The column evaluator: runs a compiled formula once over whole pixel columns of the graph,
// each token applied to column arrays, and records per column where the curve may break
// (ColumnContinue). Nothing is reported: failures show as undefined columns.
#pragma once

#include "core/curve_samples.h"
#include "core/formula_records.h"
#include "engine/column_continuity.h"

class ScaleSubT;

// Nested column evaluations (user functions, parameter definitions, referenced functions,
// derivative samples) deeper than this give undefined columns and set EvalAborted.
inline constexpr int MaxColumnEvalDepth = 20;

// LastColumn value that evaluates up to the view's width, ScaleX.VHigh.
inline constexpr int ViewWidthColumns = -2;

// The values of F at the columns ScaleX.VLow..LastColumn into R (only those columns are read and
// written), flags added to ColumnContinue. X, Y, Z, W: the inputs per column. Index: the
// parameter (1..14) whose values per column X2 holds, -1 for none. UseCached: y1..y20 are
// evaluated afresh and their stored samples replaced. Step: the stride of pixel columns the
// caller compressed into columns 0, 1, 2, ... (picks the stored samples). Callers that evaluate
// fewer columns than the view pass LastColumn instead of changing MainScale's x axis.
void EvaluateColumns(const TTarvikfunction& F, const TAValue& X, const TAValue& Y, const TAValue& Z,
                     const TAValue& W, const ScaleSubT& ScaleX, int Index, const TAValue& X2,
                     bool UseCached, int Step, int Depth, TAValue& R,
                     int LastColumn = ViewWidthColumns);

// EvaluateColumns with y the current value of y in every column and z = w = 0.
void EvaluateColumnsAtX(const TTarvikfunction& F, const TAValue& X, const ScaleSubT& ScaleX,
                        int Index, const TAValue& X2, bool UseCached, int Step, int Depth,
                        TAValue& R, int LastColumn = ViewWidthColumns);
