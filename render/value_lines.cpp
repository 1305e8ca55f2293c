/*
 * Draws the value line, the two interval lines and the integral's shaded area over a canvas in XOR
 * mode. It reads YvalueValue, Iinterval and the sampled function values in S.YfxValue. SetVIline
 * uses the graph window's two toggle buttons to decide which parts to draw. Each drawing routine
 * switches the pen to XOR and sets it back to copy mode afterwards, so later drawing on the same
 * canvas is unaffected.
 */
#include "render/value_lines.h"

#include "coords/scale.h"
#include "core/dialog_services.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/ui_scale.h"
#include "platform/canvas.h"

#include <algorithm>

namespace {

constexpr TColor LineColor = 0x55AAAA;
// The two shades of the area, on the normal and on the inverted display.
constexpr TColor ShadeA = 0x333300, ShadeB = 0x003333;
constexpr TColor InvertedShadeA = 0x7777CC, InvertedShadeB = 0xCC7777;

// One vertical XOR line at world x across the whole height of the view.
void DrawVerticalLine(ScaleT& S, TCanvas& Imagecanvas, Extended x) {
    TPen& pen = Imagecanvas.Pen;
    pen.Mode = pmXor;
    pen.Color = LineColor;
    pen.Width = ScaledPenWidth(1, 3);
    // The world x is converted once, and the line runs at that pixel column from VLow to VHigh.
    const int c = S.x.WtoV(x);
    Imagecanvas.MoveTo(c, S.y.VLow);
    Imagecanvas.LineTo(c, S.y.VHigh);
    pen.Mode = pmCopy;
}

// A sample the area reaches: a real value.
bool Defined(const TValue& v) {
    // A complex (dimension 2) or undefined sample leaves a gap in the shading.
    return v.effective && v.dimension == 1;
}

bool IsFunctionNo(int n) {
    return n >= 1 && n <= MaxYfx;
}

} // namespace

void SetVIline(ScaleT& S, TCanvas& Imagecanvas, bool showY) {
    if (GraphAreaForm().sbYvalueDown) SetVline(S, Imagecanvas, showY);
    if (GraphAreaForm().sbIvalueDown) {
        // Both ends are drawn before the area, each as its own XOR line.
        SetIline(S, Imagecanvas, true);
        SetIline(S, Imagecanvas, false);
        SetInterval(S, Imagecanvas, showY);
    }
}

void SetVline(ScaleT& S, TCanvas& Imagecanvas, bool showY) {
    DialogServices& window = Dialogs();
    if (!window.ValueWindowExists()) return;
    if (showY) window.showYvalue();
    if (window.ValueWindowVisible() && YvalueValue.effective)
        DrawVerticalLine(S, Imagecanvas, YvalueValue.value);
}

void SetIline(ScaleT& S, TCanvas& Imagecanvas, bool StartQ) {
    const TTarvikfunction& limit = StartQ ? Iinterval.Sfunc : Iinterval.Efunc;
    const TValue& v = StartQ ? Iinterval.Svalue : Iinterval.Evalue;
    if (limit.visible && v.effective) DrawVerticalLine(S, Imagecanvas, v.value);
}

void SetInterval(ScaleT& S, TCanvas& Imagecanvas, bool showY) {
    if (showY && Dialogs().IntegralWindowExists()) Dialogs().showIvalue();

    const Tinterval& I = Iinterval;
    // Function numbers out of range can only come from a project file: nothing is shaded.
    const bool subtract = I.SFuncno != 0;
    // Equal start and end values give no area, and a function measured against itself would give
    // zero everywhere.
    if (!I.Svalue.effective || !I.Evalue.effective || !IsFunctionNo(I.DFuncno) ||
        I.DFuncno == I.SFuncno || (subtract && !IsFunctionNo(I.SFuncno)) ||
        I.Svalue.value == I.Evalue.value)
        return;
    const TyfxValue& upper = S.YfxValue[I.DFuncno];
    if (!upper.effective || (subtract && !S.YfxValue[I.SFuncno].effective)) return;

    int a = S.x.WtoV(I.Svalue.value);
    int b = S.x.WtoV(I.Evalue.value);
    // neg records that the interval runs right to left in pixels, which later swaps the shades;
    // e.g. start column 300 and end 100 give a = 100, b = 300, neg true.
    const bool neg = b < a;
    if (neg) std::swap(a, b);
    // An interval wholly outside the view draws nothing; otherwise both ends are clamped to the
    // view and to FirstSampleColumn..LastSampleColumn before D[c] is read.
    if (b < S.x.VLow || a > S.x.VHigh) return;
    a = std::max({a, S.x.VLow, FirstSampleColumn});
    b = std::min({b, S.x.VHigh, LastSampleColumn});

    const TColor shadeA = InvertDisplay ? InvertedShadeA : ShadeA;
    const TColor shadeB = InvertDisplay ? InvertedShadeB : ShadeB;
    TPen& pen = Imagecanvas.Pen;
    pen.Mode = pmXor;
    // One pixel wide: neighbouring columns must not overlap, or XOR would cancel them.
    pen.Width = 1;
    // Without a second function the lower edge is a constant real zero.
    const TValue zero = RealValue(0);
    for (int c = a; c <= b; ++c) {
        const TValue& f = upper.value.D[c];
        const TValue& g = subtract ? S.YfxValue[I.SFuncno].value.D[c] : zero;
        if (!Defined(f) || !Defined(g)) continue;
        const int y1 = S.y.WtoV(f.value);
        const int y2 = S.y.WtoV(g.value);
        // A column counts as positive when g's pixel row is greater than f's; with AreaQ every
        // column counts as positive.
        const bool positive = y2 > y1 || I.AreaQ;
        // Positive and forward gives shadeB, positive and reversed gives shadeA, and the negative
        // columns are the other way round.
        pen.Color = positive == neg ? shadeA : shadeB;
        Imagecanvas.MoveTo(c, y1);
        Imagecanvas.LineTo(c, y2);
    }
    // The pen is left black and in copy mode for whatever is drawn next.
    pen.Color = clBlack;
    pen.Mode = pmCopy;
}
