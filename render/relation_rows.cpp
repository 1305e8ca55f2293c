#include "render/relation_rows.h"

#include "coords/scale.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/start_globals.h"
#include "engine/column_continuity.h"
#include "engine/column_evaluator.h"
#include "engine/evaluator.h"
#include "render/domain_edges.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace {

TValue Between(const TValue& a, const TValue& b, Extended t) {
    if (!a.effective || !b.effective) return EmptyValue(1);
    return RealValue(a.value + t * (b.value - a.value));
}

// Sign arrays end with room for the last FillSpan and for a word read at their last column.
constexpr int SpanSlack = 8;

// Eight columns from At on take the sign: a span and the columns after it, which the next span
// writes over. One store instead of a call to fill at most eight bytes.
void FillSpan(std::int8_t* At, std::int8_t Sign) {
    const std::uint64_t pattern = EightTimes(Sign);
    std::memcpy(At, &pattern, sizeof pattern);
}

// SignOf of a defined, so finite, value, read from its sign bit and whether all its other bits
// are zero, without loading it onto the floating-point stack.
std::int8_t DefinedSign(const Extended& v) {
    std::uint64_t mantissa;
    std::uint16_t signExponent;
    std::memcpy(&mantissa, &v, sizeof mantissa);
    std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&v) + 8, sizeof signExponent);
    // Without branches: the signs of neighbouring samples follow no pattern.
    const int nonzero = (mantissa | (signExponent & 0x7FFFU)) != 0;
    const int negative = signExponent >> 15;
    return static_cast<std::int8_t>(nonzero - 2 * (nonzero & negative));
}

// Count (1, 2, 4 or 8) words of Pattern from At on, each count known to the compiler.
void FillWords(std::int8_t* At, int Count, std::uint64_t Pattern) {
    const auto fill = [&]<int N>() {
        for (int i = 0; i < N; ++i) std::memcpy(At + 8 * i, &Pattern, sizeof Pattern);
    };
    switch (Count) {
    case 1: fill.template operator()<1>(); break;
    case 2: fill.template operator()<2>(); break;
    case 4: fill.template operator()<4>(); break;
    default: fill.template operator()<8>(); break;
    }
}

std::int8_t SignCode(const TValue& t) {
    return t.effective ? SignOf(t.value) : UndefinedSign;
}

// The compressed columns 0..high / S + 1 of the current row: column k is pixel column k S.
void EvaluateCompressed(ScaleT& Scale, const TTarvikfunction& Cond, int S, int high,
                        CfnCompressedRow& Work) {
    // The x values come from the view, since the stored ones end one column past the view.
    const int last = high / S + 1;
    if (Work.xStep != S) {
        for (int k = 0; k <= last; ++k) Work.x->D[k] = RealValue(Scale.x.VtoW(k * S));
        Work.x->constance = false;
        Work.xStep = S;
    }
    EvaluateColumnsAtX(Cond, *Work.x, Scale.x, -1, *Work.x, false, S, 0, *Work.values, last);
}

// Row columns 0..high from the compressed columns: column k S holds sample k, the columns
// between the linear interpolation of their two samples, undefined next to an undefined one.
void SpreadCompressed(const CfnCompressedRow& Work, int S, int high, TAValue& Row) {
    const int last = high / S + 1;
    // Columns 0..last of both rows lie inside their arrays: read them without index checks.
    const TValue* const compressed = &Work.values->D[0];
    TValue* const out = &Row.D[0];
    for (int k = 0; k <= last; ++k) {
        const int c0 = k * S;
        if (c0 > high) break;
        out[c0] = compressed[k];
        if (k == last) break;
        for (int s = 1; s < S && c0 + s <= high; ++s)
            out[c0 + s] = Between(compressed[k], compressed[k + 1], Extended(s) / Extended(S));
    }
}

// Whether an evaluation was stopped while Notice lived.
EvalOutcome OutcomeSince(const EvalStopNotice& Notice) {
    return Notice.Stopped() ? EvalOutcome::Stopped : EvalOutcome::Done;
}

// The columns of Cond along the current row (compressed into Work at S > 1, else into Row), then
// the margin columns -1 and high + 1 of Row. After a stop the rest is left undefined: the row is
// dropped, and each margin could take as long as the whole row.
EvalOutcome EvaluateRow(ScaleT& Scale, const TTarvikfunction& Cond, int S, int high,
                        CfnCompressedRow& Work, TAValue& Row) {
    const EvalStopNotice notice;
    if (S > 1)
        EvaluateCompressed(Scale, Cond, S, high, Work);
    else
        EvaluateColumnsAtX(Cond, Scale.Xvalue, Scale.x, -1, Scale.Xvalue, false, 1, 0, Row, high);
    Row.D[-1] = EmptyValue(1);
    Row.D[high + 1] = EmptyValue(1);
    if (notice.Stopped() ||
        EvaluateAtX(Cond, RealValue(Scale.x.VtoW(-1)), false, 0, Row.D[-1]) == EvalOutcome::Stopped)
        return EvalOutcome::Stopped;
    return EvaluateAtX(Cond, RealValue(Scale.x.VtoW(high + 1)), false, 0, Row.D[high + 1]);
}

} // namespace

ScreenMagnification::ScreenMagnification() : saved(PrintMagnification) {
    PrintMagnification = 1;
}

ScreenMagnification::~ScreenMagnification() {
    PrintMagnification = saved;
}

LargestViewCut::LargestViewCut(ScaleT& Scale)
    : scale(Scale), savedX(Scale.x.VHigh), savedY(Scale.y.VHigh) {
    scale.x.VHigh = std::min(savedX, MaxVHighX);
    scale.y.VHigh = std::min(savedY, MaxVHighY);
}

LargestViewCut::~LargestViewCut() {
    scale.x.VHigh = savedX;
    scale.y.VHigh = savedY;
}

int CfnScanWidth() {
    return AllowedScanWidth(ScanWidth);
}

EvalOutcome EvalCfnAsYfx(ScaleT& Scale, const TTarvikfunction& Cond, int S,
                         CfnCompressedRow& Work, TAValue& Row) {
    const EvalStopNotice notice;
    const int high = Scale.x.VHigh;
    ClearColumnContinuity();
    if (EvaluateRow(Scale, Cond, S, high, Work, Row) == EvalOutcome::Stopped)
        return EvalOutcome::Stopped;
    if (S > 1) SpreadCompressed(Work, S, high, Row);
    Row.constance = false;
    YfxHosei(Scale, Cond, Row);
    return OutcomeSince(notice);
}

EvalOutcome CfnGridRow::Evaluate(ScaleT& Scale, const TTarvikfunction& Cond, int Step,
                                 CfnCompressedRow& Work, TAValue& Scratch) {
    const EvalStopNotice notice;
    S = Step;
    shift = S == 8 ? 3 : S == 4 ? 2 : S == 2 ? 1 : 0;
    for (int r = 0; r < S; ++r) fraction[static_cast<std::size_t>(r)] = Extended(r) / Extended(S);
    high = Scale.x.VHigh;
    // The last sample: at S = 1 the margin column high + 1, which EvaluateRow fills.
    const int last = S > 1 ? high / S + 1 : high + 1;
    brk.resize(static_cast<std::size_t>(last + 1));
    // Only the flags of columns 0..last are read below.
    ClearColumnContinuity(FirstSampleColumn, last);
    // A stopped row is still made whole, of the values it has, without refining its edges.
    const EvalOutcome columns = EvaluateRow(Scale, Cond, S, high, Work, Scratch);
    const TValue* const samples = S == 1 ? &Scratch.D[0] : &Work.values->D[0];
    dense = !Scratch.D[-1].effective || !Scratch.D[high + 1].effective;
    const std::int32_t* const flags = &ColumnContinue[0];
    std::int32_t anyBreakFlag = 0;
    if (!dense) {
        // The samples, their signs and their break flags, in one pass that also finds an
        // undefined sample.
        v.resize(static_cast<std::size_t>(last + 1));
        sampleSigns.resize(static_cast<std::size_t>(last + 1));
        int defined = 1;
        for (int k = 0; k <= last; ++k) {
            const auto i = static_cast<std::size_t>(k);
            defined &= static_cast<int>(samples[k].effective);
            std::memcpy(&v[i], &samples[k].value, sizeof(Extended));
            sampleSigns[i] = DefinedSign(v[i]);
            const std::int32_t b = flags[k] & CertainBreak;
            brk[i] = b != 0;
            anyBreakFlag |= b;
        }
        dense = defined == 0;
    }
    if (dense) {
        // As EvalCfnAsYfx makes the row, from the samples already evaluated.
        if (S > 1) SpreadCompressed(Work, S, high, Scratch);
        Scratch.constance = false;
        if (columns == EvalOutcome::Done) YfxHosei(Scale, Cond, Scratch);
        Spread(Scratch);
        FindSpans();
    } else {
        // Every column is defined, so the domain edges leave the row as it is.
        leftValue = Scratch.D[-1].value;
        rightValue = Scratch.D[high + 1].value;
        kept.resize(static_cast<std::size_t>(high + 3 + S));
        kept[0] = leftValue;
        kept[1] = v[0];
        switch (S) {
        case 1: FindSigns<1>(); break;
        case 2: FindSigns<2>(); break;
        case 4: FindSigns<4>(); break;
        default: FindSigns<8>(); break;
        }
        kept[static_cast<std::size_t>(high + 2)] = rightValue; // after the last span's block
    }
    if (dense) {
        // The domain edges of a row with an undefined sample may have changed the flags.
        anyBreakFlag = 0;
        for (int k = 0; k <= last; ++k) {
            const std::int32_t b = flags[k] & CertainBreak;
            brk[static_cast<std::size_t>(k)] = b != 0;
            anyBreakFlag |= b;
        }
    }
    anyBreak = anyBreakFlag != 0;
    return OutcomeSince(notice);
}

template <int N> void CfnGridRow::KeepBlocksOf(const int* Spans, int Count) {
    Extended* const out = kept.data() + 1; // column c at out[c]
    const std::int8_t* const sample = sampleSigns.data();
    for (int i = 0; i < Count; ++i) {
        const int k = Spans[i];
        // FindSigns kept the blocks between samples of different signs.
        if (sample[k] != sample[k + 1]) continue;
        // The last column of a block is the first of the next one: filled once.
        if (i + 1 < Count && Spans[i + 1] == k + 1)
            InnerBlock<N, false>(k, out + k * N);
        else
            InnerBlock<N, true>(k, out + k * N);
    }
    // The last block reaches the margin column, which holds its own value.
    out[high + 1] = rightValue;
}

void CfnGridRow::KeepBlocks(const int* Spans, int Count) {
    if (dense) return;
    switch (S) {
    case 1: KeepBlocksOf<1>(Spans, Count); break;
    case 2: KeepBlocksOf<2>(Spans, Count); break;
    case 4: KeepBlocksOf<4>(Spans, Count); break;
    default: KeepBlocksOf<8>(Spans, Count); break;
    }
}

void CfnGridRow::KeepAll() {
    if (dense) return;
    if (S == 1) {
        // Column c is sample c, the margin column high + 1 included.
        std::copy(v.begin(), v.begin() + high + 2, kept.begin() + 1);
        return;
    }
    std::vector<int> all(static_cast<std::size_t>(high / S + 1));
    for (std::size_t k = 0; k < all.size(); ++k) all[k] = static_cast<int>(k);
    KeepBlocks(all.data(), static_cast<int>(all.size()));
}

// Every column of the full row Row.
void CfnGridRow::Spread(const TAValue& Row) {
    const auto n = static_cast<std::size_t>(high + 3);
    v.resize(n);
    signs.resize(n + SpanSlack);
    const TValue* const samples = &Row.D[0]; // columns -1..high + 1, inside the array
    for (int c = -1; c <= high + 1; ++c) {
        const auto i = static_cast<std::size_t>(c + 1);
        v[i] = samples[c].value;
        signs[i] = SignCode(samples[c]);
    }
}

// The signs and spans of a row whose samples are all defined: between two samples of one sign
// the interpolation keeps it (see CfnRowEvaluator::Between); elsewhere it is computed, and the
// block of values kept for the cells. The span that ends at the margin column is left mixed.
template <int N> void CfnGridRow::FindSigns() {
    signs.resize(static_cast<std::size_t>(high + 3 + SpanSlack));
    const int count = high / S + 1;
    spans.assign(static_cast<std::size_t>(count), MixedSpan);
    std::int8_t* const out = signs.data() + 1; // column c at out[c]
    out[-1] = SignOf(leftValue);
    const std::int8_t* const sample = sampleSigns.data();
    for (int k = 0; k < count; ++k) {
        const int c0 = k * S, end = std::min(c0 + S - 1, high);
        const std::int8_t a = sample[k], b = sample[k + 1];
        if (a != 0 && k + 8 < count - 1) {
            // Nine samples of one sign: eight spans of it, none of them the last one.
            const std::uint64_t same = EightTimes(a);
            if (SpanWord(sample + k) == same && sample[k + 8] == a) {
                FillWords(out + c0, S, same);
                std::memcpy(spans.data() + k, &same, sizeof same);
                k += 7;
                continue;
            }
        }
        if (a == b) {
            FillSpan(out + c0, a);
            if (a != 0 && c0 + S <= high) spans[static_cast<std::size_t>(k)] = a;
        } else {
            Extended* const block = kept.data() + 1 + c0;
            InnerBlock<N, true>(k, block);
            out[c0] = a;
            for (int c = c0 + 1; c <= end; ++c) out[c] = SignOf(block[c - c0]);
        }
    }
    out[high + 1] = SignOf(rightValue); // after the last span's fill
}

// The spans of a row that holds every column.
void CfnGridRow::FindSpans() {
    const int count = high / S + 1;
    spans.assign(static_cast<std::size_t>(count), MixedSpan);
    for (int k = 0; k < count; ++k) {
        const int lo = k * S, hi = std::min((k + 1) * S, high + 1);
        std::int8_t sign = signs[static_cast<std::size_t>(lo + 1)];
        for (int c = lo + 1; c <= hi && sign != MixedSpan; ++c)
            if (signs[static_cast<std::size_t>(c + 1)] != sign) sign = MixedSpan;
        if (sign == -1 || sign == 1) spans[static_cast<std::size_t>(k)] = sign;
    }
}

CfnRowEvaluator::CfnRowEvaluator(ScaleT& Scale, const TTarvikfunction& Cond, int S)
    : scale(Scale), cond(Cond), S(S), high(Scale.x.VHigh) {}

// The exact row into a place that neither the grid rows nor the row handed out last use.
CfnGridRow* CfnRowEvaluator::Evaluate(int row) {
    CfnGridRow* place = nullptr;
    for (CfnGridRow& r : rows)
        if (&r != prevGrid && &r != nextGrid && &r != returned.from && &r != returned.to) {
            place = &r;
            break;
        }
    Parameters[ParamY].value = scale.y.VtoW(row);
    if (place->Evaluate(scale, cond, S, work, *scratch) == EvalOutcome::Stopped)
        outcome = EvalOutcome::Stopped;
    // Rows that are not grid rows of a pair, and the grid row before the last row, meet rows
    // whose mixed spans may lie anywhere.
    if (S == 1 || row <= 0 || row >= scale.y.VHigh - 1) place->KeepAll();
    return place;
}

// The spans of the rows between the two grid rows, the mixed ones among them, and the grid rows'
// values in the blocks of those.
void CfnRowEvaluator::PairSpans() {
    const int count = high / S + 1;
    pairSpans.resize(static_cast<std::size_t>(count));
    const std::int8_t* const a = prevGrid->Spans();
    const std::int8_t* const b = nextGrid->Spans();
    std::int8_t* const pair = pairSpans.data();
    mixedSpans.clear();
    int k = 0;
    // Eight at a time: the bytes where the two words differ become MixedSpan (0).
    for (; k + 8 <= count; k += 8) {
        const std::uint64_t wa = SpanWord(a + k);
        const std::uint64_t differ = (NonzeroBytes(wa ^ SpanWord(b + k)) >> 7) * 0xFF;
        const std::uint64_t w = wa & ~differ;
        std::memcpy(pair + k, &w, sizeof w);
        for (std::uint64_t m = ~NonzeroBytes(w) & 0x8080808080808080ULL; m != 0; m &= m - 1)
            mixedSpans.push_back(k + std::countr_zero(m) / 8);
    }
    for (; k < count; ++k) {
        pair[k] = a[k] == b[k] ? a[k] : MixedSpan;
        if (pair[k] == MixedSpan) mixedSpans.push_back(k);
    }
    const int n = static_cast<int>(mixedSpans.size());
    prevGrid->KeepBlocks(mixedSpans.data(), n);
    nextGrid->KeepBlocks(mixedSpans.data(), n);
}

EvalOutcome CfnRowEvaluator::EvalCfnRow(int row, CfnRow& Row) {
    outcome = EvalOutcome::Done;
    Row = RowAt(row);
    return outcome;
}

CfnRow CfnRowEvaluator::RowAt(int row) {
    const ScreenMagnification screen;
    if (S == 1 || row <= 0) {
        nextGrid = Evaluate(row);
        returned = {nextGrid,          nullptr,           0,
                    nextGrid->Signs(), nextGrid->Spans(), nextGrid->Columns()};
        return returned;
    }
    if (row >= scale.y.VHigh) {
        const CfnGridRow* exact = Evaluate(row);
        returned = {exact, nullptr, 0, exact->Signs(), exact->Spans(), exact->Columns()};
        return returned;
    }
    const int r = row % S;
    if (r == 1) {
        // The rows that read the older grid row are done with it.
        prevGrid = nextGrid;
        nextGrid = Evaluate(row + S - 1);
        PairSpans();
    }
    if (r == 0)
        returned = {nextGrid,          nullptr,           0,
                    nextGrid->Signs(), nextGrid->Spans(), nextGrid->Columns()};
    else
        returned = Between(Extended(r) / Extended(S), row != scale.y.VHigh - 1);
    return returned;
}

// The mixed spans' blocks and columns -1, 0 and high + 1 of a sparse row between grid rows that
// are not dense, from the values the grid rows keep there: every value as CfnRow::Value gives it,
// and its sign. Where both grid rows have one sign that is the sign of the value: see Between.
template <int N>
void CfnRowEvaluator::SparseBetween(CfnRow& Row, std::int8_t* Signs, Extended* Values) const {
    const Extended* const a = prevGrid->Columns() + 1; // column c at a[c]
    const Extended* const b = nextGrid->Columns() + 1;
    const Extended t = Row.t;
    const auto column = [&](int c) {
        const Extended v = a[c] + t * (b[c] - a[c]);
        Values[c] = v;
        // SignOf without branches: the signs of neighbouring columns follow no pattern.
        Signs[c] = static_cast<std::int8_t>(int(!(v <= 0)) - int(v < 0));
    };
    column(-1);
    column(0);
    const int count = static_cast<int>(mixedSpans.size());
    for (int i = 0; i < count; ++i) {
        const int k = mixedSpans[static_cast<std::size_t>(i)];
        // The last column of a block is the first of the next one: computed once.
        const int end = i + 1 < count && mixedSpans[static_cast<std::size_t>(i) + 1] == k + 1
                            ? k * N + N - 1
                            : k * N + N;
        for (int c = k * N; c <= end; ++c) column(c);
    }
    column(high + 1); // after the last block, which reaches past it
}

// The row at t between the two grid rows, its signs in the buffer the row handed out last does
// not use. Two defined (so finite) values A and B of one sign: A + t (B - A), 0 < t < 1, keeps it
// also when rounded. Away from 0 (|B| >= |A|) the step only adds to A; towards 0 the rounded step
// stays below |A| in size (|B - A| < |A|, t < 1), so the exact sum is nonzero with A's sign, and
// a nonzero exact sum never rounds to 0. Two zeros give 0, two undefined values undefined. Only
// where the signs differ is the value computed, except in a sparse row.
CfnRow CfnRowEvaluator::Between(Extended t, bool sparse) {
    std::vector<std::int8_t>& out = betweenSigns[static_cast<std::size_t>(betweenNext)];
    std::vector<Extended>& values = betweenValues[static_cast<std::size_t>(betweenNext)];
    betweenNext ^= 1;
    out.resize(static_cast<std::size_t>(high + 3 + SpanSlack));
    CfnRow row{prevGrid, nextGrid, t, out.data(), pairSpans.data()};
    const bool inner = !prevGrid->Dense() && !nextGrid->Dense();
    if (sparse && inner) {
        values.resize(static_cast<std::size_t>(high + 3 + S));
        row.values = values.data();
        row.sparse = true;
        row.mixed = mixedSpans.data();
        row.mixedCount = static_cast<int>(mixedSpans.size());
        switch (S) {
        case 2: SparseBetween<2>(row, out.data() + 1, values.data() + 1); break;
        case 4: SparseBetween<4>(row, out.data() + 1, values.data() + 1); break;
        default: SparseBetween<8>(row, out.data() + 1, values.data() + 1); break;
        }
        return row;
    }
    const std::int8_t* const a = prevGrid->Signs() + 1; // column c at a[c]
    const std::int8_t* const b = nextGrid->Signs() + 1;
    std::int8_t* const o = out.data() + 1;
    const auto column = [&](int c) {
        if (a[c] == b[c])
            o[c] = a[c];
        else if (a[c] == UndefinedSign || b[c] == UndefinedSign)
            o[c] = UndefinedSign;
        else
            o[c] = SignOf(row.Value(c));
    };
    column(-1);
    // A span of one sign in both grid rows has it in every row between; so has a column of one
    // sign code in both. Spans 0..count - 2 hold S columns, the last one is cut at high.
    const int count = high / S + 1;
    const std::int8_t* const spans = pairSpans.data();
    const std::uint64_t spanMask = S == 8 ? ~std::uint64_t(0) : (std::uint64_t(1) << (8 * S)) - 1;
    for (int k = 0; k < count; ++k) {
        if (k + 8 < count) {
            const std::uint64_t w = SpanWord(spans + k);
            const std::uint64_t same = EightTimes(spans[k]);
            if (w == same && spans[k] != MixedSpan) {
                // Eight spans of one sign: 8 S columns of it.
                FillWords(o + k * S, S, same);
                k += 7;
                continue;
            }
            if (NoMixedSpan(w)) {
                for (int j = 0; j < 8; ++j) FillSpan(o + (k + j) * S, spans[k + j]);
                k += 7;
                continue;
            }
        }
        const int lo = k * S;
        const std::int8_t sign = spans[k];
        if (sign != MixedSpan) {
            FillSpan(o + lo, sign);
            continue;
        }
        const int hi = k + 1 < count ? lo + S - 1 : high;
        // Eight codes from lo on lie inside both sign arrays (they end with SpanSlack codes).
        std::uint64_t wa, wb;
        std::memcpy(&wa, a + lo, sizeof wa);
        std::memcpy(&wb, b + lo, sizeof wb);
        if (((wa ^ wb) & spanMask) == 0) {
            std::memcpy(o + lo, &wa, sizeof wa);
            continue;
        }
        if (inner) {
            // Every sample defined: the value as CfnRow::Value gives it, without its checks.
            for (int c = lo; c <= hi; ++c) {
                if (a[c] == b[c]) {
                    o[c] = a[c];
                    continue;
                }
                const Extended p = prevGrid->InnerValue(c);
                o[c] = SignOf(p + t * (nextGrid->InnerValue(c) - p));
            }
            continue;
        }
        for (int c = lo; c <= hi; ++c) column(c);
    }
    column(high + 1); // after the last span's fill
    return row;
}
