// Fills the samples of every pixel column with one value (constant parts of the column
// evaluator and of point evaluation).
#pragma once

#include "core/curve_samples.h"

// A.D[c] := V for every column of MainScale's x axis; A.constance := True.
void FillColumns(const TValue& V, TAValue& A);
// The same with V when Ok and V is defined, otherwise with the undefined value of dimension 2.
void FillColumnsIfValid(const TValue& V, bool Ok, TAValue& A);
