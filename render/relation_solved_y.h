// The solved-for-y fast path of the relation scan: a condition of the form y + f(x) compared
// with g(x) is drawn exactly like an explicit function, and its inequality region is marked
// column by column.
#pragma once

#include "core/curve_samples.h"
#include "core/formula_records.h"
#include "platform/canvas.h"
#include "render/relation_scan.h"

#include <cstdint>

class ScaleT;

// Condition (compiled, as the relation compiler splits it) starts with y followed by + or -
// or its comparison, y occurs nowhere else in it, and the drawing is for the screen
// (PrintMagnification below 2).
bool IsSolvedForY(const TTarvikfunction& Condition);

// Marks, for every column 0..x.VHigh whose solution Vals is defined, the rows where the
// comparison Rel holds: above the curve for > and >=, below it for < and <=, both sides for <>,
// each side including the curve's own row; = marks nothing.
void FillInequalityYfx(ScaleT& Scale, const TAValue& Vals, char16_t Rel, TPlotPixels& Marks,
                       std::uint16_t PlotBit);

// Draws Working (the condition without its comparison, y solved for) as the explicit function
// y = -Working(x, 0) with the pens already set on both canvases, and marks its region. Sets y to
// 0. A stopped pass draws and marks nothing.
void DrawSolvedForY(ScaleT& Scale, TCanvas& GCanvas, TCanvas& Acanvas,
                    const TEquationFunction& Relation, const TTarvikfunction& Working,
                    char16_t Rel, bool Recorded, bool AimageOnly, TPlotPixels& Marks,
                    std::uint16_t PlotBit);
