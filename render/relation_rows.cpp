#include "render/relation_rows.h"

#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/start_globals.h"
#include "engine/column_continuity.h"
#include "engine/column_evaluator.h"
#include "engine/evaluator.h"
#include "render/domain_edges.h"
#include "coords/scale.h"

#include <algorithm>
#include <utility>

namespace {

TValue Between(const TValue& a, const TValue& b, Extended t) {
    if (!a.effective || !b.effective) return EmptyValue(1);
    return RealValue(a.value + t * (b.value - a.value));
}

} // namespace

ScreenMagnification::ScreenMagnification() : saved(PrintMagnification) {
    PrintMagnification = 1;
}

ScreenMagnification::~ScreenMagnification() {
    PrintMagnification = saved;
}

void CfnRow::Resize(int VHigh) {
    const auto n = static_cast<std::size_t>(VHigh + 3);
    v.resize(n);
    s.resize(n);
    brk.resize(n);
}

int CfnScanWidth() {
    return AllowedScanWidth(ScanWidth);
}

void EvalCfnAsYfx(ScaleT& Scale, const TTarvikfunction& Cond, int S, CfnCompressedRow& Work,
                  TAValue& Row) {
    const int high = Scale.x.VHigh;
    ClearColumnContinuity();
    if (S > 1) {
        // Column k of the compressed row is pixel column k * S; its x comes from the view, since
        // the stored x values end one column past the view.
        const int last = high / S + 1;
        if (Work.xStep != S) {
            for (int k = 0; k <= last; ++k) Work.x.D[k] = RealValue(Scale.x.VtoW(k * S));
            Work.x.constance = false;
            Work.xStep = S;
        }
        EvaluateColumnsAtX(Cond, Work.x, Scale.x, -1, Work.x, false, S, 0, Work.values, last);
        // Columns 0..last of both rows lie inside their arrays: read them without index checks.
        const TValue* const compressed = &Work.values.D[0];
        TValue* const out = &Row.D[0];
        for (int k = 0; k <= last; ++k) {
            const int c0 = k * S;
            if (c0 > high) break;
            out[c0] = compressed[k];
            if (k == last) break;
            for (int s = 1; s < S && c0 + s <= high; ++s)
                out[c0 + s] = Between(compressed[k], compressed[k + 1], Extended(s) / Extended(S));
        }
    } else {
        EvaluateColumnsAtX(Cond, Scale.Xvalue, Scale.x, -1, Scale.Xvalue, false, 1, 0, Row);
    }
    EvaluateAtX(Cond, RealValue(Scale.x.VtoW(-1)), false, 0, Row.D[-1]);
    EvaluateAtX(Cond, RealValue(Scale.x.VtoW(high + 1)), false, 0, Row.D[high + 1]);
    Row.constance = false;
    YfxHosei(Scale, Cond, Row);
}

CfnRowEvaluator::CfnRowEvaluator(ScaleT& Scale, const TTarvikfunction& Cond, int S)
    : scale(Scale), cond(Cond), S(S) {
    prevGrid.Resize(Scale.x.VHigh);
    nextGrid.Resize(Scale.x.VHigh);
    edgeRow.Resize(Scale.x.VHigh);
}

// The exact row into Into.
void CfnRowEvaluator::EvaluateGridRow(int row, CfnRow& Into) {
    Parameters[ParamY].value = scale.y.VtoW(row);
    EvalCfnAsYfx(scale, cond, S, work, values);
    const int high = scale.x.VHigh;
    const TValue* const samples = &values.D[0]; // columns -1..high + 1, inside the array
    const std::int32_t* const flags = &ColumnContinue[0];
    for (int c = -1; c <= high + 1; ++c) {
        const TValue& t = samples[c];
        const auto i = static_cast<std::size_t>(c + 1);
        Into.v[i] = t.value;
        Into.s[i] = t.effective ? SignOf(t.value) : UndefinedSign;
        // Compressed column k holds the flags of the pixel steps (k - 1) S + 1..k S.
        const int k = c <= 0 || c > high ? 0 : (c + S - 1) / S;
        Into.brk[i] = (flags[k] & CertainBreak) != 0;
    }
}

namespace {

// Out holds a copy of the exact row Row.
void CopyRow(const CfnRow& Row, CfnRow& Out) {
    Out.v = Row.v;
    Out.s = Row.s;
    Out.brk = Row.brk;
    Out.from = Out.to = nullptr;
}

} // namespace

void CfnRowEvaluator::EvalCfnRow(int row, CfnRow& Out) {
    const ScreenMagnification screen;
    if (S == 1 || row <= 0) {
        EvaluateGridRow(row, nextGrid);
        CopyRow(nextGrid, Out);
        return;
    }
    if (row >= scale.y.VHigh) {
        // The row above may still read the grid rows.
        EvaluateGridRow(row, edgeRow);
        CopyRow(edgeRow, Out);
        return;
    }
    const int r = row % S;
    if (r == 1) {
        // The rows that read the older grid row are done with it.
        std::swap(prevGrid, nextGrid);
        EvaluateGridRow(row + S - 1, nextGrid);
    }
    if (r == 0) {
        Out.s.assign(nextGrid.s.begin(), nextGrid.s.end());
        Out.brk.assign(nextGrid.brk.begin(), nextGrid.brk.end());
        Out.from = nextGrid.v.data();
        Out.to = nullptr;
        return;
    }
    Out.from = prevGrid.v.data();
    Out.to = nextGrid.v.data();
    Out.t = Extended(r) / Extended(S);
    const std::size_t n = Out.s.size();
    for (std::size_t i = 0; i < n; ++i) Out.brk[i] = prevGrid.brk[i] | nextGrid.brk[i];
    for (std::size_t i = 0; i < n; ++i) {
        const std::int8_t a = prevGrid.s[i], b = nextGrid.s[i];
        if (a == UndefinedSign || b == UndefinedSign)
            Out.s[i] = UndefinedSign;
        else if (a != b)
            Out.s[i] = SignOf(Out.Value(int(i) - 1));
        else
            // Two defined (so finite) values A and B of one sign: A + t (B - A), 0 < t < 1,
            // keeps it also when rounded. Away from 0 (|B| >= |A|) the step only adds to A;
            // towards 0 the rounded step stays below |A| in size (|B - A| < |A|, t < 1), so the exact sum is
            // nonzero with A's sign, and a nonzero exact sum never rounds to 0. Two zeros give
            // 0. The value itself is computed only where a contour cell reads it.
            Out.s[i] = a;
    }
}
