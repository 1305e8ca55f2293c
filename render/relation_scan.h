// One scan of one condition of a relation over the pixel grid: the signed difference of its
// two sides row by row from the top of the view, its zero line traced through every cell whose
// corner signs differ, and the pixels where an inequality holds marked.
#pragma once

#include "core/formula_records.h"
#include "platform/canvas.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class ScaleT;

// The marks of every pixel of the view while one relation is drawn: bit 2^k where condition k
// holds. Indexed [column, row] over the view, at most 2501 x 1601 pixels.
class TPlotPixels {
public:
    static constexpr int MaxColumns = 2501;
    static constexpr int MaxRows = 1601;

    // Columns 0..VHighX and rows 0..VHighY (cut to the largest view), all zero. At the same
    // size only the rows written since the last reset are cleared.
    void Reset(int VHighX, int VHighY);
    int Columns() const { return columns; }
    int Rows() const { return rows; }
    std::uint16_t& operator()(int c, int r) {
        const std::size_t i = Index(c, r);
        Touch(r);
        return words[i];
    }
    std::uint16_t operator()(int c, int r) const { return words[Index(c, r)]; }
    // The words of row r, columns 0..Columns() - 1.
    std::uint16_t* Row(int r) {
        const std::size_t i = Index(0, r);
        Touch(r);
        return &words[i];
    }

private:
    int columns = 0;
    int rows = 0;
    std::vector<std::uint16_t> words; // row by row, as the scans run
    // The rows handed out for writing since the last reset: firstTouched..lastTouched.
    int firstTouched = 0;
    int lastTouched = -1;

    std::size_t Index(int c, int r) const;
    void Touch(int r) {
        firstTouched = std::min(firstTouched, r);
        lastTouched = std::max(lastTouched, r);
    }
};

// >, >=, <, <= and <>: the comparisons that mark a region.
bool IsInequalityToken(char16_t rel);

// The condition pass (type1) of one condition (compiled, ending "rel 1 -") of relation Rel:
// sets the curve pens on both canvases, traces the zero line when Onlyone (the pieces joined
// into polylines and drawn on GCanvas, and on Acanvas when recorded), and sets PlotBit in the
// marks of the pixels where the inequality holds. Without type1, the boundary pass over the
// summary marks the region pass left (relation_boundary.h) with the same pens. Does nothing
// once the drawing was cancelled.
void DrawCfnGraphsub(ScaleT& Scale, TCanvas& GCanvas, TCanvas& Acanvas,
                     const TEquationFunction& Rel, const TTarvikfunction& Condition,
                     bool AImageOn, bool AimageOnly, TPlotPixels& Plotpixels,
                     std::uint16_t PlotBit, bool Onlyone, bool type1 = true);
