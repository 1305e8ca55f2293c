#include "render/explicit_functions.h"

#include "coords/scale.h"
#include "coords/view_coord.h"
#include "core/color_output.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/line_widths.h"
#include "core/styled_lines.h"
#include "engine/column_continuity.h"
#include "engine/column_evaluator.h"
#include "engine/evaluator.h"
#include "engine/token_codes.h"
#include "render/change_tracking.h"
#include "render/curve_pens.h"
#include "render/draw_cancel.h"
#include "render/polyline_buffer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr TColor NotRecorded = 0xFFFFFF;

// A sample a curve goes through: a real value. A complex value has no place on the y axis.
bool Defined(const TValue& v) {
    return v.effective && v.dimension == 1;
}

// The columns a curve is drawn from: the view's columns with one margin column on each side,
// which the drawer takes for undefined.
struct CurveColumns {
    int lo, hi;
};

CurveColumns ColumnsOf(const ScaleT& S) {
    return {std::max(S.x.VLow - 1, FirstSampleColumn), std::min(S.x.VHigh + 1, LastSampleColumn)};
}

// The state of one curve's walk over its columns: the pixel rows, the last row the pen went to
// and the dot radius. The arrays are kept between curves, so drawing allocates only once.
class CurveWalk {
public:
    CurveWalk(ScaleT& S, TCanvas& GCanvas, TCanvas& Acanvas, bool recorded, bool AimageOnly,
              const TAValue& V, const TEquationFunction& Equation)
        : G_(GCanvas), A_(Acanvas), recorded_(recorded), aimageOnly_(AimageOnly),
          cols_(ColumnsOf(S)), limit_(ScaleByResolution(S.y.VHigh)) {
        const Extended w = LwidthPxOfEquation(Equation);
        r_ = static_cast<Extended>(ScaleByResolution((1 + 7 * w / 10) * 2)) / 2;
        const std::size_t n = static_cast<std::size_t>(cols_.hi - cols_.lo + 1);
        Yf().resize(n);
        Yp().resize(n);
        for (int c = cols_.lo; c <= cols_.hi; ++c) {
            const Extended f = Defined(V.D[c]) ? S.y.WtoVE(V.D[c].value) : 0;
            Yf()[At(c)] = f;
            Yp()[At(c)] = RoundClampViewCoord(f);
        }
    }

    int Row(int c) const { return Yp()[At(c)]; }

    void MoveTo(int c) {
        PolyLineBuffer.Moveto(ScaleByResolution(c), Row(c));
        last_ = Row(c);
    }

    // A line wholly above the top or below the bottom of the view becomes a pen move, so that
    // far-off parts of the curve give no huge strokes.
    void LineTo(int c) {
        const int y = Row(c);
        if ((last_ < 0 && y < 0) || (last_ > limit_ && y > limit_))
            PolyLineBuffer.Moveto(ScaleByResolution(c), y);
        else
            PolyLineBuffer.Lineto(ScaleByResolution(c), y);
        last_ = y;
    }

    void Dot(int c) {
        const Extended f = Yf()[At(c)];
        if (f > limit_ || f < 0) return;
        if (!aimageOnly_) DrawDot(G_, c, f);
        if (recorded_) DrawDot(A_, c, f);
    }

private:
    TCanvas& G_;
    TCanvas& A_;
    bool recorded_;
    bool aimageOnly_;
    CurveColumns cols_;
    int limit_;
    Extended r_ = 0;
    int last_ = 0;

    static std::vector<Extended>& Yf() {
        static std::vector<Extended> v;
        return v;
    }
    static std::vector<int>& Yp() {
        static std::vector<int> v;
        return v;
    }
    std::size_t At(int c) const { return static_cast<std::size_t>(c - cols_.lo); }

    // A white pen means "not on this canvas", as for the curve's lines.
    void DrawDot(TCanvas& canvas, int c, Extended f) const {
        if (canvas.Pen.Color == clWhite) return;
        const Extended px = ScaleByResolution(c);
        const TPenStyle style = canvas.Pen.Style;
        canvas.Pen.Style = psClear;
        canvas.Ellipse(RoundClampViewCoord(px - r_), RoundClampViewCoord(f - r_),
                       RoundClampViewCoord(px + r_), RoundClampViewCoord(f + r_));
        canvas.Pen.Style = style;
    }
};

// d1 and d2 of different signs, neither zero.
bool OppositeSigns(Extended d1, Extended d2) {
    return d1 != 0 && d2 != 0 && std::signbit(d1) != std::signbit(d2);
}

// A step that is more than 50 times the step on the other side, or a turn: the curve rises on
// one side and falls on the other.
bool IsJump(Extended across, Extended other) {
    return std::fabs(across) > 50 * std::fabs(other) || OppositeSigns(across, other);
}

// Every defined column of the view, cols.lo + 1..cols.hi - 1, a dot.
void DrawDots(const CurveColumns& cols, const TAValue& V, CurveWalk& walk) {
    for (int c = cols.lo + 1; c < cols.hi; ++c)
        if (Defined(V.D[c])) walk.Dot(c);
}

// Every pair of defined neighbours joined; the first column of the view is left out.
void DrawJoined(const CurveColumns& cols, const TAValue& V, CurveWalk& walk) {
    for (int c = cols.lo + 2; c < cols.hi; ++c) {
        if (!Defined(V.D[c])) continue;
        const bool before = Defined(V.D[c - 1]);
        if (before)
            walk.LineTo(c);
        else
            walk.MoveTo(c);
        if (!before && !Defined(V.D[c + 1])) walk.Dot(c);
    }
    PolyLineBuffer.SendData();
}

void DrawAutomatic(const CurveColumns& cols, const TAValue& V, const TAContinue& Continue,
                   CurveWalk& walk) {
    const int lo = cols.lo + 1;
    const int hi = cols.hi - 1;
    // Flags survive only where the curve moves by two output pixels or more, or next to a
    // certain break.
    std::vector<std::int32_t> F(static_cast<std::size_t>(hi - lo + 3));
    auto flag = [&](int c) -> std::int32_t& { return F[static_cast<std::size_t>(c - lo + 1)]; };
    for (int c = lo - 1; c <= hi + 1; ++c) flag(c) = Continue[c];
    for (int c = lo + 2; c <= hi - 1; ++c) {
        if (Defined(V.D[c - 1]) && Defined(V.D[c]) && Defined(V.D[c + 1]) &&
            !(Continue[c - 1] & CertainBreak) && !(Continue[c + 1] & CertainBreak) &&
            std::abs(walk.Row(c) - walk.Row(c - 1)) < 2)
            flag(c) = 0;
    }
    const int T = ScaleByResolution(10);
    for (int c = lo; c <= hi; ++c) {
        if (!Defined(V.D[c])) continue;
        const bool after = Defined(V.D[c + 1]);
        if (!Defined(V.D[c - 1])) {
            if (after)
                walk.MoveTo(c);
            else
                walk.Dot(c); // an isolated sample
            continue;
        }
        const std::int32_t f = flag(c);
        if (f & CertainBreak) {
            walk.MoveTo(c);
            continue;
        }
        if (f == 0) {
            walk.LineTo(c);
            continue;
        }
        const Extended d1 = V.D[c].value - V.D[c - 1].value;
        const Extended d2 = after ? V.D[c + 1].value - V.D[c].value : 0;
        const long long p1 = static_cast<long long>(walk.Row(c)) - walk.Row(c - 1);
        const long long p2 = after ? static_cast<long long>(walk.Row(c + 1)) - walk.Row(c) : 0;
        if (std::llabs(p1) > T) {
            if (after && IsJump(d1, d2))
                walk.MoveTo(c);
            else
                walk.LineTo(c);
        } else if (after && std::llabs(p2) > T) {
            walk.LineTo(c);
            if (IsJump(d2, d1)) walk.MoveTo(c + 1); // the jump from c to c + 1 is not drawn
        } else {
            walk.LineTo(c);
        }
    }
    PolyLineBuffer.SendData();
}

// Whether func was evaluated at x into r; a stopped evaluation cuts the drawing short.
bool ValueAt(const TTarvikfunction& func, Extended x, TValue& r) {
    return !StopsDrawing(EvaluateAtX(func, RealValue(x), false, 0, r));
}

} // namespace

void GetYfxvalue(ScaleT& S) {
    for (int i = 1; i <= MaxYfx; ++i) {
        TyfxValue& Y = S.YfxValue[i];
        const TTarvikfunction& eq = YfxFunctions[i].equation;
        // A function left not effective (its evaluation was stopped) is sampled again.
        if (eq.ExecType.empty()) {
            Y.value = S.XError;
            Y.effective = true;
        } else if (ChangedNames[tk::y1 + i - 1]) {
            Y.effective = false;
        }
    }
    // A function that another one refers to may already have been sampled through it. The
    // columns are made only when a function is sampled: the after-image replay asks for the
    // samples once a snapshot, mostly with nothing changed.
    std::optional<TAValue> R;
    for (int i = 1; i <= MaxYfx; ++i) {
        TyfxValue& Y = S.YfxValue[i];
        if (Y.effective) continue;
        if (!R) R.emplace();
        ClearColumnContinuity();
        const EvalStopNotice notice;
        EvaluateColumnsAtX(YfxFunctions[i].equation, S.Xvalue, S.x, -1, S.XError, false, 1, 0, *R);
        const bool stopped =
            StopsDrawing(notice.Stopped() ? EvalOutcome::Stopped : EvalOutcome::Done);
        // Nothing of a stopped evaluation is drawn, and the function stays to be sampled again.
        for (int c = S.x.VLow; c <= std::min(S.x.VHigh, LastSampleColumn); ++c) {
            Y.value.D[c] = stopped ? EmptyValue(1) : R->D[c];
            Y.continue_[c] = ColumnContinue[c];
        }
        Y.value.constance = false;
        Y.effective = !stopped;
    }
    // Every shown function is refined, whatever its colour.
    for (int i = 1; i <= MaxYfx; ++i) {
        const TEquationFunction& f = YfxFunctions[i];
        if (!f.equation.ExecType.empty() && f.visible) YfxHosei(S, f.equation, S.YfxValue[i].value);
    }
}

void YfxHosei(ScaleT& S, const TTarvikfunction& func, TAValue& LineDAta) {
    const int hi = std::min(S.x.VHigh, LastSampleColumn - 1);
    auto defined = [&](int c) { return Defined(LineDAta.D[c]); };
    int c = std::max(S.x.VLow, 0);
    while (c < hi) {
        const bool starts = c > 0 && !defined(c - 1) && !defined(c) && defined(c + 1);
        const bool ends = c + 1 < hi && defined(c) && !defined(c + 1) && !defined(c + 2);
        if (!starts && !ends) {
            ++c;
            continue;
        }
        const Extended a = S.Xvalue.D[c].value;
        const Extended b = S.Xvalue.D[c + 1].value;
        Extended good = starts ? b : a;
        Extended bad = starts ? a : b;
        // A stopped evaluation ends the refinement: its values would misplace the end.
        for (int k = 0; k < 50; ++k) {
            const Extended m = (good + bad) / 2;
            TValue v;
            if (!ValueAt(func, m, v)) return;
            if (Defined(v))
                good = m;
            else
                bad = m;
        }
        const int target = (b - good) < (good - a) ? c + 1 : c;
        if (good != S.Xvalue.D[target].value) {
            TValue v;
            if (!ValueAt(func, good, v)) return;
            LineDAta.D[target] = v;
        }
        LineDAta.constance = false;
        c = target + 1;
    }
}

void DrawYfxCurve(ScaleT& S, TCanvas& GCanvas, TCanvas& Acanvas, bool AImageOn, bool AimageOnly,
                  const TEquationFunction& Equation, const TAValue& Values,
                  const TAContinue& Continue) {
    const bool recordedHere = AImageOn || Equation.AImage;
    PolyLineBuffer.Init(&GCanvas, &Acanvas, recordedHere, AimageOnly, TVPolyLine::Stroke,
                        TVPolyLine::CloseNone, 0, 0);
    CurveWalk walk(S, GCanvas, Acanvas, recordedHere, AimageOnly, Values, Equation);
    const CurveColumns cols = ColumnsOf(S);
    switch (DrawMode) {
    case 3: DrawDots(cols, Values, walk); break;
    case 2: DrawJoined(cols, Values, walk); break;
    default: DrawAutomatic(cols, Values, Continue, walk); break;
    }
    if (recordedHere) RestoreCurvePen(Acanvas);
    if (!AimageOnly) RestoreCurvePen(GCanvas);
}

void DrawYfxGraph(ScaleT& S, TCanvas& GCanvas, TCanvas& Acanvas, bool AImageOn, bool AimageOnly) {
    static TAValue V;
    const CurveColumns cols = ColumnsOf(S);
    for (int i = 1; i <= MaxYfx; ++i) {
        const TEquationFunction& f = YfxFunctions[i];
        if (f.equation.TextType.isEmpty() || !f.visible) continue;
        const bool recorded = AImageOn || (CanAImg && f.AImage);
        const int width = ScaleByResolution(LwidthPxOfEquation(f));
        const TPenStyle style = LineStylePen(f.Lstyle);
        SetCurvePen(Acanvas, recorded ? AfterImageColor(f.Colorno) : NotRecorded, width, style);
        if (!AimageOnly) SetCurvePen(GCanvas, f.Colorno, width, style);
        AImgYfxColors[i] = recorded ? f.Colorno : NotRecorded;
        // Only the after-image canvas is drawn on and the curve leaves no after-image: it would
        // reach neither canvas. The after-image replay asks for every snapshot.
        if (AimageOnly && !AImageOn && !f.AImage) continue;
        const TAValue& stored = S.YfxValue[i].value;
        for (int c = cols.lo; c <= cols.hi; ++c) V.D[c] = stored.D[c];
        V.D[cols.lo] = EmptyValue(1);
        V.D[cols.hi] = EmptyValue(1);
        DrawYfxCurve(S, GCanvas, Acanvas, AImageOn, AimageOnly, f, V, S.YfxValue[i].continue_);
    }
}
