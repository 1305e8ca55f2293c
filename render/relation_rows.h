// The rows of a relation scan: the signed difference of one condition evaluated along a pixel
// row through the column evaluator, with every ScanWidth-th row and column evaluated and the
// rest filled in by linear interpolation.
#pragma once

#include "core/curve_samples.h"
#include "core/formula_records.h"
#include "core/numeric.h"
#include "render/cell_contour.h"

#include <algorithm>
#include <array>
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

// The span code of a span whose pixels do not all share one sign, -1 or +1.
constexpr std::int8_t MixedSpan = 0;

// ScanWidth as the scans use it: 1, 2, 4 or 8.
int CfnScanWidth();

// The axes of a view cut to the largest view, 2501 x 1601 pixels, while a relation is drawn:
// the axis keeps the x of no more columns, and the sample arrays, the pixel marks and the region
// image hold no more. A larger view shows the relation in that part of it; the mapping between
// pixels and the plane stays as it is.
class LargestViewCut {
public:
    static constexpr int MaxVHighX = 2500;
    static constexpr int MaxVHighY = 1600;
    explicit LargestViewCut(ScaleT& Scale);
    ~LargestViewCut();
    LargestViewCut(const LargestViewCut&) = delete;
    LargestViewCut& operator=(const LargestViewCut&) = delete;

private:
    ScaleT& scale;
    int savedX, savedY;
};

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

// One row evaluated at its own y over the columns -1..x.VHigh + 1.
// While every sample of the row is defined it keeps only the samples at every S-th column and
// the two margin columns, and gives the columns between by the same interpolation a full row
// would hold; a row with an undefined sample holds every column, with its domain edges refined.
// Span k, the columns kS..min((k + 1) S, high + 1), has the sign all its columns share, or
// MixedSpan.
class CfnGridRow {
public:
    void Evaluate(ScaleT& Scale, const TTarvikfunction& Cond, int S, CfnCompressedRow& Work,
                  TAValue& Scratch);
    Extended Value(int c) const {
        if (dense) return v[static_cast<std::size_t>(c + 1)];
        if (c < 0) return leftValue;
        if (c > high) return rightValue;
        const int k = c >> shift, r = c & (S - 1);
        const Extended a = v[static_cast<std::size_t>(k)];
        if (r == 0) return a;
        return a + fraction[r] * (v[static_cast<std::size_t>(k + 1)] - a);
    }
    std::int8_t Sign(int c) const { return signs[static_cast<std::size_t>(c + 1)]; }
    const std::int8_t* Signs() const { return signs.data(); }
    // A certain break (a pole, a jump) between columns c - 1 and c, across which a change of
    // sign is no crossing of the zero line.
    bool BreakBefore(int c) const {
        const int k = c <= 0 || c > high ? 0 : (c + S - 1) / S;
        return brk[static_cast<std::size_t>(k)] != 0;
    }
    const std::int8_t* Spans() const { return spans.data(); }

private:
    int S = 1;
    int shift = 0; // S = 2^shift
    int high = 0;
    bool dense = false;
    std::vector<Extended> v;        // dense: column c at c + 1; else the sample of column kS at k
    std::vector<std::int8_t> signs; // the sign code of column c at c + 1
    std::array<Extended, 8> fraction{};     // r / S
    std::vector<std::uint8_t> brk;          // the break flag of compressed column k at k
    Extended leftValue = 0, rightValue = 0; // columns -1 and high + 1 when not dense
    std::vector<std::int8_t> spans;

    void Spread(const TAValue& Row);
    void FindSigns();
    void FindSpans();
};

// A row of the scan: an evaluated row, or the interpolation at t between two of them, with the
// sign codes of its columns (column c at signs[c + 1]) and its spans. It reads the evaluated rows
// and the signs the evaluator keeps while this row and the next are in use.
struct CfnRow {
    const CfnGridRow* from = nullptr;
    const CfnGridRow* to = nullptr;
    Extended t = 0;
    const std::int8_t* signs = nullptr;
    const std::int8_t* spans = nullptr;

    Extended Value(int c) const {
        const Extended a = from->Value(c);
        if (!to) return a;
        return a + t * (to->Value(c) - a);
    }
    std::int8_t Sign(int c) const { return signs[c + 1]; }
    bool BreakBefore(int c) const { return from->BreakBefore(c) || (to && to->BreakBefore(c)); }
};

// The corners of the cell between columns c - 1 and c of two successive rows.
inline CellCorners CellBetween(const CfnRow& Previous, const CfnRow& Current, int c) {
    return {Previous.Value(c - 1), Previous.Value(c), Current.Value(c - 1), Current.Value(c),
            Previous.Sign(c - 1),  Previous.Sign(c),  Current.Sign(c - 1),  Current.Sign(c)};
}

// Evaluates the rows of one condition for a scan that runs from row -1 downwards, one row at a
// time. Rows -1, 0, y.VHigh and beyond, and every row when S is 1, are evaluated exactly; the
// others are interpolated between the grid rows at multiples of S. Sets the variable y to the
// world y of each evaluated row and leaves it there. A returned row stays valid until the row
// after the next one is asked for.
class CfnRowEvaluator {
public:
    CfnRowEvaluator(ScaleT& Scale, const TTarvikfunction& Cond, int S);
    CfnRow EvalCfnRow(int row);
    int Width() const { return high; }

private:
    ScaleT& scale;
    const TTarvikfunction& cond;
    int S;
    int high;
    std::array<CfnGridRow, 4> rows;
    CfnGridRow* prevGrid = nullptr;
    CfnGridRow* nextGrid = nullptr;
    CfnRow returned;                    // the row handed out last
    std::vector<std::int8_t> pairSpans; // the spans of the rows between the two grid rows
    std::array<std::vector<std::int8_t>, 2> betweenSigns; // of the last two rows between them
    int betweenNext = 0;
    CfnCompressedRow work;
    TAValue scratch;

    CfnGridRow* Evaluate(int row);
    CfnRow Between(Extended t);
};

// Visits the cells of the scan row between Previous and Current, columns 0..Width + 1 in order:
// Cell(c) for each column whose cell may hold a piece of the zero line, Uniform(lo, hi, sign)
// for the columns lo..hi of a span where every pixel of both rows has the one sign.
template <typename CellFn, typename UniformFn>
void VisitRowCells(const CfnRow& Previous, const CfnRow& Current, int Width, int S, CellFn Cell,
                   UniformFn Uniform) {
    Cell(0);
    const int spans = Width / S + 1;
    for (int k = 0; k < spans; ++k) {
        const int lo = k * S + 1, hi = std::min((k + 1) * S, Width + 1);
        const std::int8_t sign = Current.spans[k];
        if (sign != MixedSpan && Previous.spans[k] == sign) {
            Uniform(lo, hi, sign);
            continue;
        }
        for (int c = lo; c <= hi; ++c) Cell(c);
    }
}
