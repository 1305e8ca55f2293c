// The procedures that exist only over columns: the Lagrange path through points and the
// derivative and integral function of a user function, evaluated for all columns at once.
#pragma once

#include "core/formula_records.h"
#include "engine/column_evaluation.h"
#include "engine/column_ops.h"

// path(x, P1, ..., Pn): the polynomial through the points (read at column lo) at each column's
// x. Points in reverse source order; undefined with fewer than two, or a bad or repeated point.
void PathColumns(const ColumnSpan& cols, const TAValue& Xs, ColumnArgs Points, TAValue& R);

// The first (Mode 1) or second (Mode 2) derivative in x of user function G, from seven column
// evaluations around x; a column is defined where all seven samples are.
void DerivativeColumns(int Mode, const TTarvikfunction& G, const ColumnInputs& in, const TAValue& X,
                       const TAValue& Y, const TAValue& Z, const TAValue& W, int Depth, TAValue& R);

// The integral function of user function G from 0 to each column's x, from one polynomial fit
// of degree 8 over an interval holding 0 and every column's x; undefined in every column when a
// column is undefined or G is no such polynomial.
void IntegralColumns(const TTarvikfunction& G, const ColumnInputs& in, const TAValue& X,
                     const TAValue& Y, const TAValue& Z, const TAValue& W, int Depth, TAValue& R);
