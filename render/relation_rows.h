// The rows of a relation scan: the signed difference of one condition evaluated along a pixel
// row through the column evaluator, with every ScanWidth-th row and column evaluated and the
// rest filled in by linear interpolation.
#pragma once

#include "core/curve_samples.h"
#include "core/formula_records.h"
#include "core/numeric.h"

#include <cstdint>
#include <vector>

class ScaleT;

// Pixel rows and columns map to screen pixels while a scan evaluates its condition.
class ScreenMagnification {
public:
    ScreenMagnification();
    ~ScreenMagnification();
    ScreenMagnification(const ScreenMagnification&) = delete;
    ScreenMagnification& operator=(const ScreenMagnification&) = delete;

private:
    int saved;
};

// Sign code of an undefined value.
constexpr std::int8_t UndefinedSign = 100;

// -1, 0 or +1; an unordered value counts as +1.
inline std::int8_t SignOf(Extended v) {
    return v < 0 ? std::int8_t(-1) : v == 0 ? std::int8_t(0) : std::int8_t(1);
}

// The values and sign codes of one row over the columns -1..VHigh + 1: column c at index c + 1;
// and where the column evaluator saw a certain break (a pole, a jump) between columns c - 1 and
// c, across which a change of sign is no crossing of the zero line. A row of the scan grid, or
// one between two grid rows, reads its values from the evaluator's grid rows, which stay as they
// are while this row and the next are in use: a copy of such a row keeps its values only that
// long.
struct CfnRow {
    std::vector<Extended> v; // the values of a row computed on its own
    std::vector<std::int8_t> s;
    std::vector<std::uint8_t> brk;
    const Extended* from = nullptr; // the grid row the values come from, if any
    const Extended* to = nullptr;   // with the next grid row when interpolated, at t
    Extended t = 0;

    void Resize(int VHigh);
    Extended Value(int c) const {
        const auto i = static_cast<std::size_t>(c + 1);
        if (!from) return v[i];
        if (!to) return from[i];
        const Extended a = from[i];
        return a + t * (to[i] - a);
    }
    std::int8_t Sign(int c) const { return s[static_cast<std::size_t>(c + 1)]; }
    bool BreakBefore(int c) const { return brk[static_cast<std::size_t>(c + 1)] != 0; }
};

// ScanWidth as the scans use it: 1, 2, 4 or 8.
int CfnScanWidth();

// The compressed columns of a row evaluated at every S-th pixel column. Their x values are
// made for the first row and kept for the next rows at the same S: one Work serves one view.
struct CfnCompressedRow {
    TAValue x;
    TAValue values;
    int xStep = 0; // the S that x was made for, 0 before the first row
};

// Cond along the current row as a function of x (y at its current value) into Row, columns
// -1..x.VHigh + 1. With S > 1 only every S-th column is evaluated and the columns between are
// interpolated (undefined next to an undefined sample); the margin columns are always exact
// and the domain edges of the row are refined. ColumnContinue is cleared first and holds the
// flags of the evaluated columns afterwards.
void EvalCfnAsYfx(ScaleT& Scale, const TTarvikfunction& Cond, int S, CfnCompressedRow& Work,
                  TAValue& Row);

// Evaluates the rows of one condition for a scan that runs from row -1 downwards, one row at a
// time. Rows -1, 0, y.VHigh and beyond, and every row when S is 1, are evaluated exactly; the
// others are interpolated between the grid rows at multiples of S. Sets the variable y to the
// world y of each evaluated row and leaves it there.
class CfnRowEvaluator {
public:
    CfnRowEvaluator(ScaleT& Scale, const TTarvikfunction& Cond, int S);
    void EvalCfnRow(int row, CfnRow& Out);

private:
    ScaleT& scale;
    const TTarvikfunction& cond;
    int S;
    CfnRow prevGrid;
    CfnRow nextGrid;
    CfnRow edgeRow; // the exact rows below the view, kept apart from the grid rows
    CfnCompressedRow work;
    TAValue values;

    void EvaluateGridRow(int row, CfnRow& Into);
};
