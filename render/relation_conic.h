// The conic fast path of the relation scan: a condition A y^2 - 2 H(x) y + C(x) (A constant, H
// linear and C quadratic in x) is drawn column by column in closed form, so that its curve is
// smooth, closed at its turning points and exact at vertical asymptotes.
#pragma once

#include "core/curve_samples.h"
#include "core/formula_records.h"
#include "core/numeric.h"
#include "platform/canvas.h"
#include "render/relation_scan.h"

#include <cstdint>

class CfnPolyTable;
class ScaleT;

// Where and how a relation's curve is drawn: the pens are already set on both canvases.
struct CfnDrawTarget {
    ScaleT& Scale;
    TCanvas& GCanvas;
    TCanvas& Acanvas;
    bool Recorded;
    bool AimageOnly;
};

// The zeros of V, taken as a quadratic in the pixel column through its samples at the first,
// the middle and the last column of the view (0..VHigh), as fractional columns x1 and x2 or
// x1 alone; Count is -1 when V vanishes everywhere. Tol: the magnitude of V that counts as 0.
struct ColumnRoots {
    int Count = 0;
    Extended x1 = -1;
    Extended x2 = -1;
};
ColumnRoots ColumnQuadraticRoots(const TAValue& V, int VHigh, Extended Tol);

// The curve y = L(x) of columns 0..x.VHigh through the polyline buffer, with a pole at the
// fractional column xb (-1: none): the curve runs off the view on the side to which it bends
// and comes back from the other side. An undefined sample ends a piece.
void CfnDrawLines(const CfnDrawTarget& T, const TAValue& L, Extended xb);

// Draws the conic Working (the condition without its comparison) whose node samples are in
// Poly, and sets PlotBit in Marks at the pixels where the comparison Rel holds, taking the sign
// of A y^2 - 2 H y + C there. Sets y to -1. A stopped pass draws and marks nothing.
void DrawConicCfn(const CfnDrawTarget& T, const TTarvikfunction& Working, const CfnPolyTable& Poly,
                  char16_t Rel, TPlotPixels& Marks, std::uint16_t PlotBit);
