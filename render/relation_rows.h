// The rows of a relation scan: the signed difference of one condition evaluated along a pixel
// row through the column evaluator, with every ScanWidth-th row and column evaluated and the
// rest filled in by linear interpolation.
#pragma once

#include "core/curve_samples.h"
#include "core/formula_records.h"
#include "core/numeric.h"
#include "engine/column_pool.h"
#include "engine/eval_stop.h"
#include "render/cell_contour.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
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
    PooledColumns x; // pooled: a scan makes its own, and zeroed new arrays would cost it
    PooledColumns values;
    int xStep = 0; // the S that x was made for, 0 before the first row
};

// Cond along the current row as a function of x (y at its current value) into Row, columns
// -1..x.VHigh + 1. With S > 1 only every S-th column is evaluated and the columns between are
// interpolated (undefined next to an undefined sample); the margin columns are always exact
// and the domain edges of the row are refined. ColumnContinue is cleared first and holds the
// flags of the evaluated columns afterwards. Stopped when any evaluation of the row was: the
// row is then not what Cond gives, and nothing of it may be drawn.
EvalOutcome EvalCfnAsYfx(ScaleT& Scale, const TTarvikfunction& Cond, int S, CfnCompressedRow& Work,
                  TAValue& Row);

// One row evaluated at its own y over the columns -1..x.VHigh + 1.
// While every sample of the row is defined it keeps only the samples at every S-th column and
// the two margin columns, and gives the columns between by the same interpolation a full row
// would hold; a row with an undefined sample holds every column, with its domain edges refined.
// Span k, the columns kS..min((k + 1) S, high + 1), has the sign all its columns share, or
// MixedSpan.
class CfnGridRow {
public:
    // Stopped when any evaluation of the row was: it then holds no values of Cond.
    EvalOutcome Evaluate(ScaleT& Scale, const TTarvikfunction& Cond, int S, CfnCompressedRow& Work,
                         TAValue& Scratch);
    Extended Value(int c) const {
        if (dense) return v[static_cast<std::size_t>(c + 1)];
        if (c < 0) return leftValue;
        if (c > high) return rightValue;
        return InnerValue(c);
    }
    // Whether the row holds every column: it has an undefined sample.
    bool Dense() const { return dense; }
    // Value(c) of a row that is not dense, for 0 <= c <= high.
    Extended InnerValue(int c) const {
        const int k = c >> shift, r = c & (S - 1);
        const Extended a = v[static_cast<std::size_t>(k)];
        if (r == 0) return a;
        return a + fraction[r] * (v[static_cast<std::size_t>(k + 1)] - a);
    }
    // The values of columns -1..high + 1, column c at [c + 1], where the row keeps them: every
    // column of a dense row; of another columns -1, 0 and high + 1, and the blocks KeepBlocks
    // and KeepAll fill.
    const Extended* Columns() const { return dense ? v.data() : kept.data(); }
    // Keeps the columns kS..(k + 1) S of each span k in Spans (Count of them), where the cells
    // of the rows next to this one may cross the zero line.
    void KeepBlocks(const int* Spans, int Count);
    // Keeps every column.
    void KeepAll();
    int Step() const { return S; }
    int High() const { return high; }
    int Shift() const { return shift; }
    std::int8_t Sign(int c) const { return signs[static_cast<std::size_t>(c + 1)]; }
    const std::int8_t* Signs() const { return signs.data(); }
    // A certain break (a pole, a jump) between columns c - 1 and c, across which a change of
    // sign is no crossing of the zero line.
    bool BreakBefore(int c) const {
        const int k = c <= 0 || c > high ? 0 : (c + S - 1) / S;
        return brk[static_cast<std::size_t>(k)] != 0;
    }
    const std::int8_t* Spans() const { return spans.data(); }
    // Whether BreakBefore holds anywhere in the row.
    bool AnyBreak() const { return anyBreak; }

private:
    int S = 1;
    int shift = 0; // S = 2^shift
    int high = 0;
    bool dense = false;
    bool anyBreak = false;
    std::vector<Extended> v;        // dense: column c at c + 1; else the sample of column kS at k
    std::vector<std::int8_t> signs; // the sign code of column c at c + 1
    std::vector<std::int8_t> sampleSigns;   // not dense: the sign of sample k at k
    std::array<Extended, 8> fraction{};     // r / S
    std::vector<std::uint8_t> brk;          // the break flag of compressed column k at k
    Extended leftValue = 0, rightValue = 0; // columns -1 and high + 1 when not dense
    std::vector<std::int8_t> spans;
    std::vector<Extended> kept; // not dense: the values of Columns

    // Columns kS..(k + 1) S as InnerValue gives them (with S = N), sample k + 1 being the one
    // past the last column for the last span, into Out; without column (k + 1) S unless End.
    template <int N, bool End> void InnerBlock(int k, Extended* Out) const {
        const Extended a = v[static_cast<std::size_t>(k)];
        const Extended b = v[static_cast<std::size_t>(k + 1)];
        Out[0] = a;
        for (int r = 1; r < N; ++r) Out[r] = a + fraction[static_cast<std::size_t>(r)] * (b - a);
        if constexpr (End) Out[N] = b;
    }
    template <int N> void KeepBlocksOf(const int* Spans, int Count);
    void Spread(const TAValue& Row);
    template <int N> void FindSigns();
    void FindSpans();
};

// A row of the scan: an evaluated row, or the interpolation at t between two of them, with the
// sign codes of its columns (column c at signs[c + 1]) and its spans. It reads the evaluated rows
// and the signs the evaluator keeps while this row and the next are in use.
// A sparse row, between two grid rows, holds its signs and values only where a cell of the rows
// around it may cross the zero line: in the blocks of its mixed spans, columns kS..(k + 1) S,
// and in columns -1, 0 and high + 1. The other spans have one sign in every column.
struct CfnRow {
    const CfnGridRow* from = nullptr;
    const CfnGridRow* to = nullptr;
    Extended t = 0;
    const std::int8_t* signs = nullptr;
    const std::int8_t* spans = nullptr;
    const Extended* values = nullptr; // column c at values[c + 1] where kept; nullptr: computed
    bool sparse = false;
    // A sparse row's mixed spans, in order: beside it only their cells may cross the zero line.
    const int* mixed = nullptr;
    int mixedCount = 0;

    Extended Value(int c) const {
        const Extended a = from->Value(c);
        if (!to) return a;
        return a + t * (to->Value(c) - a);
    }
    std::int8_t Sign(int c) const {
        if (sparse && c >= 0 && c <= from->High()) {
            const std::int8_t span = spans[c >> from->Shift()];
            if (span != MixedSpan) return span;
        }
        return signs[c + 1];
    }
    bool BreakBefore(int c) const { return from->BreakBefore(c) || (to && to->BreakBefore(c)); }
    bool AnyBreak() const { return from->AnyBreak() || (to && to->AnyBreak()); }
};

// The corners of cell c (columns c - 1 and c) between rows Previous and Current, their values
// where the rows keep them, else computed into Spare.
inline CellCorners CornersOf(const CfnRow& Previous, const CfnRow& Current, int c,
                             Extended (&Spare)[2][2]) {
    const auto pair = [c](const CfnRow& R, Extended* spare) -> const Extended* {
        if (R.values) return R.values + c; // column c - 1 at values[c]
        spare[0] = R.Value(c - 1);
        spare[1] = R.Value(c);
        return spare;
    };
    return {pair(Previous, Spare[0]), pair(Current, Spare[1]), Previous.signs[c],
            Previous.signs[c + 1],    Current.signs[c],        Current.signs[c + 1]};
}

// Evaluates the rows of one condition for a scan that runs from row -1 downwards, one row at a
// time. Rows -1, 0, y.VHigh and beyond, and every row when S is 1, are evaluated exactly; the
// others are interpolated between the grid rows at multiples of S. Sets the variable y to the
// world y of each evaluated row and leaves it there. A returned row stays valid until the row
// after the next one is asked for. A row whose evaluation (its own, or that of the grid row it
// is interpolated towards) was stopped comes as Stopped: it may not be drawn, nor any row after.
class CfnRowEvaluator {
public:
    CfnRowEvaluator(ScaleT& Scale, const TTarvikfunction& Cond, int S);
    EvalOutcome EvalCfnRow(int row, CfnRow& Row);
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
    std::vector<int> mixedSpans;        // the indices of the mixed ones
    std::array<std::vector<std::int8_t>, 2> betweenSigns; // of the last two rows between them
    std::array<std::vector<Extended>, 2> betweenValues;   // the same rows' kept values
    int betweenNext = 0;
    CfnCompressedRow work;
    PooledColumns scratch;
    EvalOutcome outcome = EvalOutcome::Done; // of the row asked for last

    CfnGridRow* Evaluate(int row);
    CfnRow RowAt(int row);
    void PairSpans();
    CfnRow Between(Extended t, bool sparse);
    template <int N> void SparseBetween(CfnRow& Row, std::int8_t* Signs, Extended* Values) const;
};

// A word of eight bytes that each hold Code.
inline std::uint64_t EightTimes(std::int8_t Code) {
    return std::uint64_t(std::uint8_t(Code)) * 0x0101010101010101ULL;
}

// Eight span codes from At on, as one word.
inline std::uint64_t SpanWord(const std::int8_t* At) {
    std::uint64_t w;
    std::memcpy(&w, At, sizeof w);
    return w;
}

// Whether none of the eight span codes in W is MixedSpan (0).
inline bool NoMixedSpan(std::uint64_t W) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    return ((W - ones) & ~W & highs) == 0;
}

// The high bit of each byte of W that is not zero, and no other bit.
inline std::uint64_t NonzeroBytes(std::uint64_t W) {
    constexpr std::uint64_t lows = 0x7F7F7F7F7F7F7F7FULL;
    return (((W & lows) + lows) | W) & ~lows;
}

// Whether the N (at most 9) sign codes from At on are all Sign. Sign arrays hold eight codes
// past their last column, so the word read at a column before the last stays inside them.
inline bool OneSignCode(const std::int8_t* At, int N, std::int8_t Sign) {
    const std::uint64_t pattern = EightTimes(Sign);
    std::uint64_t w;
    std::memcpy(&w, At, sizeof w);
    const std::uint64_t mask = N >= 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * N)) - 1;
    return ((w ^ pattern) & mask) == 0 && (N <= 8 || At[8] == Sign);
}

// The cells Lo..Lo + N - 1 (N at most 8) between the rows whose sign codes PreviousSigns and
// CurrentSigns hold (column c at [c + 1]) that a piece of the zero line may cross: those with no
// undefined corner whose corners are not all +1 or all -1. The high bit of byte i stands for cell
// Lo + i. Reads the codes of columns Lo - 1..Lo + 7 of both rows.
inline std::uint64_t CrossingCells(const std::int8_t* PreviousSigns,
                                   const std::int8_t* CurrentSigns, int Lo, int N) {
    constexpr std::uint64_t highs = 0x8080808080808080ULL, sixes = 0x4040404040404040ULL;
    const std::uint64_t pl = SpanWord(PreviousSigns + Lo), pr = SpanWord(PreviousSigns + Lo + 1);
    const std::uint64_t cl = SpanWord(CurrentSigns + Lo), cr = SpanWord(CurrentSigns + Lo + 1);
    // The codes are 0x00, 0x01, 0xFF and UndefinedSign 0x64: only 0x64 has bit 6 without bit 7.
    const auto undefined = [](std::uint64_t w) { return w & ~(w >> 1) & sixes; };
    const std::uint64_t anyUndefined =
        (undefined(pl) | undefined(pr) | undefined(cl) | undefined(cr)) << 1;
    const std::uint64_t unequal = NonzeroBytes((cl ^ cr) | (cl ^ pl) | (cl ^ pr));
    const std::uint64_t zero = ~NonzeroBytes(cl) & highs;
    const std::uint64_t mask = N >= 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * N)) - 1;
    return (unequal | zero) & ~anyUndefined & mask;
}

// Visits the cells of the scan row between Previous and Current, columns 0..Width + 1 in order:
// Cells(lo, hi) for the columns lo..hi (at most eight) of a span whose cells may hold a piece of
// the zero line, Uniform(lo, hi, sign) for the columns lo..hi of a span where every pixel of both
// rows has the one sign. Most spans are of one sign in both rows: they are passed over eight at a
// time when Uniform does nothing (MarksUniform false).
template <typename CellsFn, typename UniformFn>
void VisitRowCells(const CfnRow& Previous, const CfnRow& Current, int Width, int S, CellsFn Cells,
                   UniformFn Uniform, bool MarksUniform = true) {
    Cells(0, 0);
    const int spans = Width / S + 1;
    if (!MarksUniform && (Current.sparse || Previous.sparse)) {
        // Rows between the same two grid rows, or one of them and a grid row: the mixed spans
        // of the sparse one are all that can hold a piece.
        const CfnRow& sparse = Current.sparse ? Current : Previous;
        for (int i = 0; i < sparse.mixedCount; ++i) {
            const int lo = sparse.mixed[i] * S + 1;
            Cells(lo, std::min(lo + S - 1, Width + 1));
        }
        return;
    }
    const std::int8_t* const cur = Current.spans;
    const std::int8_t* const prev = Previous.spans;
    // Spans 0..spans - 2 end at (k + 1) S; the last one is cut at Width + 1 and visited on its
    // own, so the words read end before it.
    int k = 0;
    for (; k < spans - 1; ++k) {
        if (!MarksUniform) {
            // On to the first span that is mixed or changes sign between the rows.
            for (;;) {
                if (k + 8 > spans - 1) break;
                const std::uint64_t w = SpanWord(cur + k);
                constexpr std::uint64_t highs = 0x8080808080808080ULL;
                const std::uint64_t other =
                    NonzeroBytes(w ^ SpanWord(prev + k)) | (NonzeroBytes(w) ^ highs);
                if (other != 0) {
                    k += std::countr_zero(other) / 8;
                    break;
                }
                k += 8;
            }
            if (k >= spans - 1) break;
        }
        const int lo = k * S + 1, hi = lo + S - 1;
        const std::int8_t sign = cur[k];
        if (sign != MixedSpan && prev[k] == sign) {
            Uniform(lo, hi, sign);
            continue;
        }
        // A span of mixed grid samples whose pixels in these two rows share one sign after all.
        const std::int8_t first = Current.signs[lo]; // column lo - 1
        if ((first == 1 || first == -1) && OneSignCode(Current.signs + lo, S + 1, first) &&
            OneSignCode(Previous.signs + lo, S + 1, first)) {
            Uniform(lo, hi, first);
            continue;
        }
        Cells(lo, hi);
    }
    const int lo = k * S + 1, hi = std::min((k + 1) * S, Width + 1);
    const std::int8_t sign = cur[k];
    if (sign != MixedSpan && prev[k] == sign) {
        Uniform(lo, hi, sign);
        return;
    }
    Cells(lo, hi);
}
