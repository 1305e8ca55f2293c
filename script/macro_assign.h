// What script assignments, Inc and Dec do to the sub's variables, the parameters, the points'
// defining formulas and the table cells. None of them redraws: the next drawing command shows
// the changes.
#pragma once

#include "core/formula_records.h"
#include "core/tvalue.h"

#include <QString>

// R := F evaluated with the running sub's x, y, z and w (an empty formula gives an undefined R).
// Once an evaluation of the line under way was stopped (Esc, F1, a window closing), R is
// undefined and MacroLineStopped is set.
void EvalMacroExpr(const TTarvikfunction& F, TValue& R);
// index 51..54: the sub's x, y, z or w := v as a real; 1..14: parameter index := v when v is
// defined and the parameter is free.
void SetMacroVar(int index, TValue v);
// An assignment line: target code, value formula and the index formulas of P(k, p), Cells and
// CellsP.
void MacroAssign(int target, const TTarvikfunction& value, const TTarvikfunction& index1,
                 const TTarvikfunction& index2);
// Inc (inc) or Dec of a target by the value of step; nothing when either is undefined.
void MacroIncDec(int target, const TTarvikfunction& step, bool inc);
// Rewrites the defining formulas of point n (1..22) for part 1 x, 2 y, 3 radius, 4 the whole
// point; n 23 and 24 stand for the sub's (x, y) and (z, w).
void SetMacroPointPart(int n, int part, TValue v);
// Writes a table cell; a defined pair fills the next column with its second part.
void MacroSetCell(int row, int col, const TValue& v, const QString& text);
