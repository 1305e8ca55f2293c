// The zero line of a relation's signed difference through one cell of four neighbouring
// samples (marching squares with sub-pixel interpolation), added as pieces to a collector.
#pragma once

#include "core/numeric.h"
#include "core/polyline_join.h"

#include <cstdint>

// The four corners of a cell, y downwards: values and their signs (-1, 0, +1). The values are
// read where the rows keep them, not copied: extended values are slow to store.
struct CellCorners {
    const Extended* top;    // top left, top right
    const Extended* bottom; // bottom left, bottom right
    std::int8_t sTL, sTR, sBL, sBR;
};

// The output-pixel distance of the zero crossing from the end with value A, on an edge from A
// to B one output pixel step long: Round(|M t|), t = A / (A - B) in 0..1 (0.5 when A = B).
int CellInterpolate(Extended A, Extended B);

// The pieces of the cell whose top-left pixel is (col, row); its signs are not all equal and
// none is undefined. Edges that the neighbouring cells draw are left to them.
void DrawCellContour(TconnectLines& Lines, int col, int row, const CellCorners& k);
