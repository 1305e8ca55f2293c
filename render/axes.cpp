#include "render/axes.h"

#include "coords/view_coord.h"
#include "core/color_output.h"
#include "core/document_options.h"
#include "core/graph_window_services.h"
#include "core/letter_tables.h"
#include "core/number_utils.h"
#include "core/palette.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "core/value_modes.h"
#include "render/arrow_lines.h"
#include "render/coordinate_text.h"
#include "render/ellipses.h"
#include "render/label_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

namespace {

constexpr Extended Pi = std::numbers::pi_v<Extended>;
// More ticks than any sane view holds; a range that would need more draws none.
constexpr std::int64_t MaxTicks = 100000;

// Width of major grid lines and tick marks, set at the start of SetAxes.
int HalfAxisWidth = 1;

bool InvertedScreen() {
    return InvertDisplay && PrintMagnification == 1;
}

struct GridColors {
    TColor major, minor;
};

GridColors GetAxisGridColors(const ScaleT& s) {
    const bool dark = s.psmesh == 1 || s.psmesh == 3;
    TColor M = MeshColor;
    if (dark && MeshColorNo == 0) M = DarkenColor(MeshColor);
    if (InvertedScreen()) {
        M = DarkenColor(M);
        return {M, AdjustBrightness(M, dark ? 0.2L : 0.3L)};
    }
    return {M, AdjustBrightness(M, dark ? 0.6L : 0.65L)};
}

void SetAxisPen(std::uint8_t kind, TPen& pen) {
    TColor c = MeshColor;
    if (kind >= 1 && kind <= 3 && MeshColorNo == 0) c = DarkenColor(MeshColor);
    if (InvertedScreen()) c = DarkenColor(c);
    pen.Color = c;
    pen.Style = kind == 2 ? psDot : psSolid;
}

// The indices of the ticks k·w from Trunc(low / w) (not below 0 when fromZero) while
// k·w <= high; false when the range needs more ticks than any view shows or leaves the 64-bit
// range.
bool TickRange(Extended low, Extended high, Extended w, bool fromZero, std::int64_t& k0,
               std::int64_t& k1) {
    if (!(w > 0) || !std::isfinite(w)) return false;
    Extended a = Trunc(low / w);
    if (fromZero) a = std::max(a, Extended(0));
    const Extended b = std::floor(high / w);
    constexpr Extended limit = 9.0E18L;
    if (!std::isfinite(a) || !std::isfinite(b) || std::fabs(a) > limit || std::fabs(b) > limit)
        return false;
    k0 = static_cast<std::int64_t>(a);
    k1 = static_cast<std::int64_t>(b);
    // floor(high / w) may miss k·w <= high by one rounding step either way.
    if (Extended(k1 + 1) * w <= high) ++k1;
    if (Extended(k1) * w > high) --k1;
    return k1 - k0 < MaxTicks;
}

bool IsBoldTick(std::int64_t k, int widthboldcount) {
    return widthboldcount <= 1 || k % widthboldcount == 0;
}

void SetLabelFont(TCanvas& c) {
    c.Font.Name = QStringLiteral("Symbol");
    c.Font.Charset = DEFAULT_CHARSET;
    c.Font.Style = 0;
    c.Font.SetSize(ScaleByResolution(LabelFontSize + 1));
    c.Font.Color = SchemeColor4;
}

bool HasCaption(const ScaleSubT& axis) {
    return axis.AxesVisible && !axis.Letter.isEmpty();
}

// The label text of a fraction tick: v as num/den; false when it has none.
bool TickFraction(Extended v, std::int32_t& num, std::int32_t& den) {
    if (!std::isfinite(v)) return false;
    if (NearlyEqual(static_cast<double>(v), static_cast<double>(Round(v)))) v = Round(v);
    return FloatToFraction(std::fabs(v), num, den) && den <= 1000000;
}

struct TickText {
    QString text;        // drawn text, or the width estimate of a fraction
    QString num, den;    // the fraction parts; den "1" when no fraction is shown
    bool piNumerator = false;
    bool piAfter = false; // "p" follows the fraction
};

// The text of the tick at value; false when the tick has no label.
bool MakeTickText(const ScaleSubT& axis, bool fracMode, Extended value, bool imaginary,
                  TickText& t) {
    const bool piAxis = axis.base_Pi() || axis.base_Pi_2();
    t.den = QStringLiteral("1");
    if (piAxis || fracMode) {
        std::int32_t num = 0, den = 1;
        if (!TickFraction(piAxis ? value / Pi : value, num, den)) return false;
        if (num == 0) {
            t.text = QStringLiteral("0");
        } else if (piAxis && num == 1 && den == 1) {
            t.text = QStringLiteral("p");
        } else {
            t.text = QString::number(std::max(num, den));
            if (piAxis && num != 1) t.text += QLatin1Char('p');
        }
        t.num = (piAxis && num == 1) ? QStringLiteral("p") : QString::number(num);
        t.piNumerator = piAxis && num == 1;
        t.piAfter = piAxis && num != 1;
        t.den = QString::number(den);
        if (den == 1) t.num.clear();
    } else {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.9Lf", std::fabs(value));
        t.text = QString::fromLatin1(buf);
        FormatTickNumber(t.text);
    }
    if (imaginary && t.den == QLatin1String("1")) {
        const Extended a = std::fabs(value);
        if (t.text == QLatin1String("1") && a > 0) t.text.clear();
    }
    return true;
}

class AxesDrawer {
public:
    AxesDrawer(ScaleT& s, TCanvas& c) : s_(s), c_(c) {}

    void DrawXAxis(int rowGiven);
    void DrawYAxis(int columnGiven);
    void DrawMesh();
    void DrawPolarMesh();
    void DrawOriginMark();

private:
    ScaleT& s_;
    TCanvas& c_;

    bool Polar() const { return AxisType == 1; }
    int ViewWidth() const { return ScaleByResolution(s_.x.VHigh); }
    int ViewHeight() const { return ScaleByResolution(s_.y.VHigh); }
    void PrepareCanvas();
    void DrawAxisLine(int x1, int y1, int x2, int y2);
    void AxisPen();
    int CaptionWidth(const QString& text);
    QString CaptionText(const ScaleSubT& axis) const;
    int LabelSpacing(ScaleSubT& axis, int labelHeight);
    void MeasureTickLabels(ScaleSubT& axis, int& width, int& height);
    void DrawTickLabel(ScaleSubT& axis, bool measureOnly, int& width, int& height, int y, int x,
                       Extended value, int spacing = 1);
    void Line(int x1, int y1, int x2, int y2) {
        c_.MoveTo(x1, y1);
        c_.LineTo(x2, y2);
    }
};

void AxesDrawer::PrepareCanvas() {
    c_.Brush.Style = bsClear;
    c_.Pen.Mode = static_cast<TPenMode>(MeshPenMode);
    SetAxisPen(s_.psmesh, c_.Pen);
    c_.Pen.Width = HalfAxisWidth;
    c_.Font.Color = SchemeColor4;
}

void AxesDrawer::AxisPen() {
    c_.Pen.Color = SchemeColor4;
    c_.Pen.Style = psSolid;
    c_.Pen.Width = ScaleByResolution(s_.GetAxiswidth());
}

void AxesDrawer::DrawAxisLine(int x1, int y1, int x2, int y2) {
    if (s_.AxisStyle == 0)
        DrawArrowLine(c_, x1, y1, x2, y2);
    else
        DrawSegmentLine(c_, x1, y1, x2, y2);
}

QString AxesDrawer::CaptionText(const ScaleSubT& axis) const {
    const bool singleByte = std::all_of(axis.Letter.begin(), axis.Letter.end(),
                                        [](QChar ch) { return ch.unicode() < 0x80; });
    return singleByte ? QStringLiteral("<I><B>") + axis.Letter : axis.Letter;
}

int AxesDrawer::CaptionWidth(const QString& text) {
    c_.Font.SetSize(ScaleByResolution(LabelFontSize));
    int x = 0;
    DrawLabelLine(c_, x, 0, -2, text, false, SchemeColor4, false, false);
    return x;
}

// The ticks from one label to the next: as few as the labels fit, on the y axis also one above
// the other, then LInterval - 1 steps further along the row of spacings.
int AxesDrawer::LabelSpacing(ScaleSubT& axis, int labelHeight) {
    if (PrintMagnification == 1) {
        int n = axis.LetterInterval();
        if (axis.Identity == QChar('y'))
            while (n < MaxLetterInterval &&
                   axis.WtoVR(axis.Width() * n) <= ScaleByResolution(5) + labelHeight)
                n = axis.NextLetterInterval(n);
        for (int i = 1; i < axis.LInterval; ++i) n = axis.NextLetterInterval(n);
        axis.PLinterval = n;
    }
    return std::max(axis.PLinterval, 1);
}

// The widest and the highest label of the ticks in view (at least 1), and SCwidth.
void AxesDrawer::MeasureTickLabels(ScaleSubT& axis, int& width, int& height) {
    width = height = 1;
    const Extended w = axis.Width();
    std::int64_t k0 = 0, k1 = -1;
    if (!TickRange(axis.Low, axis.High, w, Polar() && axis.Identity == QChar('x'), k0, k1)) return;
    for (std::int64_t k = k0; k <= k1; ++k) {
        int tw = 0, th = 0;
        DrawTickLabel(axis, true, tw, th, 0, 0, Extended(k) * w);
        width = std::max(width, tw);
        height = std::max(height, th);
    }
    axis.SCwidth = axis.VtoWRE(width) / (PrintMagnification * w);
}

void AxesDrawer::DrawTickLabel(ScaleSubT& axis, bool measureOnly, int& width, int& height, int y,
                               int x, Extended value, int spacing) {
    const bool isY = axis.Identity == QChar('y');
    const bool imaginary = ComplexMode && AddDegreeLetter[1] && isY;
    const int hb = HasCaption(axis) ? ScaleByResolution(LabelFontSize + 8) : 0;
    SetLabelFont(c_);
    width = height = 0;

    TickText t;
    if (!MakeTickText(axis, s_.LetterFrac, value, imaginary, t)) return;
    const bool zero = t.text == QLatin1String("0");
    if (zero && !s_.AxisOn) return;
    const bool showI = imaginary && !zero;
    const bool fraction = t.den != QLatin1String("1");
    const bool negative = value < 0 && !zero;
    if (negative) t.text.prepend(QLatin1Char('-'));

    width = c_.TextWidth(t.text);
    height = c_.TextHeight(QStringLiteral("8"));
    if (fraction) height = static_cast<int>(Round(1.6L * height));
    const int d = static_cast<int>(Round(height / 2.0L));
    if (showI) x -= c_.TextWidth(QStringLiteral("n"));

    const bool centred = s_.Letterposition == 1 || s_.psmesh == 1 ||
                         (s_.Letterposition == 0 && (!axis.ScaleVisible || axis.Lposition == 1));
    int left;
    if (centred && !isY) {
        left = x - width / 2;
        y += ScaleByResolution(2);
    } else if (centred) {
        left = x - width - ScaleByResolution(3);
        y -= d;
    } else {
        left = x - width - ScaleByResolution(3);
        y += ScaleByResolution(1);
    }
    if (measureOnly) return;

    if (!isY && hb > 0 && ViewWidth() - hb <= left + width) return;
    if (isY) {
        if (axis.WtoVR(axis.Width() * spacing) <= ScaleByResolution(5) + height) return;
        if (hb > 0 && y <= hb) return;
    }

    int end;
    if (!fraction) {
        c_.TextOut(left, y, t.text);
        end = left + width;
        if (!isY && KakuMode == 2 && AddDegreeLetter[0])
            c_.TextOut(end, y - ScaleByResolution(2), QStringLiteral("\u00B0"));
    } else {
        const int q = static_cast<int>(Round(c_.Font.Size() / 10.0L));
        y += static_cast<int>(Round(height / 8.0L));
        int px = left - 2 * q;
        if (negative) {
            c_.TextOut(px, y, QStringLiteral("-"));
            px += c_.TextWidth(QStringLiteral("-"));
        }
        px += q;
        DrawFraction(c_, px, y, t.num, t.den);
        px += q;
        if (t.piAfter) {
            c_.TextOut(px, y, QStringLiteral("p"));
            px += c_.TextWidth(QStringLiteral("p"));
        }
        end = px;
    }
    if (showI) {
        c_.Font.Name = QStringLiteral("Times New Roman");
        c_.Font.Style = fsItalic;
        c_.TextOut(end, y, QStringLiteral("i"));
        c_.Font.Style = 0;
    }
}

void AxesDrawer::DrawXAxis(int rowGiven) {
    ScaleSubT& ax = s_.x;
    const bool polar = Polar();
    const bool shown = ax.AxesVisible &&
                       ((rowGiven >= 0 && rowGiven <= ViewHeight()) ||
                        (s_.AxisOn && !polar && (ax.ScaleVisible || ax.ScaleGuideVisible)));
    PrepareCanvas();
    const TColor tickColor = SchemeColor4;
    const Extended w = ax.Width();
    const int wb = ax.widthboldcount;

    int maxW = 1, maxH = 1;
    if (shown && ax.SvalueVisible) MeasureTickLabels(ax, maxW, maxH);
    const int row = s_.AxisOn && !polar ? ViewHeight() - maxH - Scaled(3) : rowGiven;
    const int spacing = LabelSpacing(ax, maxH);
    const GridColors colors = GetAxisGridColors(s_);
    const int dd = s_.Dd();

    std::int64_t k0 = 0, k1 = -1;
    if (TickRange(ax.Low, ax.High, w, polar, k0, k1)) {
        for (std::int64_t k = k0; k <= k1; ++k) {
            const int p = ax.WtoV(Extended(k) * w);
            const bool bold = IsBoldTick(k, wb);
            if (ax.ScaleVisible && s_.psmesh != 1 && !polar) {
                c_.Pen.Color = bold ? colors.major : colors.minor;
                c_.Pen.Width = bold ? HalfAxisWidth : 1;
                Line(p, 0, p, ViewHeight());
            } else if (shown && ax.ScaleGuideVisible) {
                const int half = bold ? dd : static_cast<int>(Round(dd / 2.0L));
                c_.Pen.Color = tickColor;
                c_.Pen.Width = bold ? HalfAxisWidth : 1;
                Line(p, row - half, p, row + half + 1);
            }
            if (shown && ax.SvalueVisible && k % spacing == 0) {
                int tw = 0, th = 0;
                DrawTickLabel(ax, false, tw, th, row, p, Extended(k) * w);
            }
        }
    }
    if (!shown) return;

    AxisPen();
    if (polar) {
        const int pole = ax.WtoV(0);
        if (pole < ViewWidth()) DrawAxisLine(std::max(pole, 0), row, ViewWidth(), row);
        if (s_.Pntvalue[OriginPoint].PColorNo == 0xFFFFFF) {
            const int r = static_cast<int>(Round(2.0L * dd / 3));
            c_.Pen.Width = 1;
            c_.Brush.Style = bsSolid;
            c_.Brush.Color = SchemeColor4;
            c_.Ellipse(pole - r, row - r, pole + r + 1, row + r + 1);
            c_.Brush.Style = bsClear;
            AxisPen();
        }
    } else {
        DrawAxisLine(0, row, ViewWidth(), row);
    }
    const QString caption = CaptionText(ax);
    int cx = ScaleByResolution(ax.VHigh - 3) - CaptionWidth(caption) - ScaleByResolution(3);
    DrawLabelLine(c_, cx, row + ScaleByResolution(3), -2, caption, false, SchemeColor4, true,
                  false);
}

void AxesDrawer::DrawYAxis(int columnGiven) {
    ScaleSubT& ay = s_.y;
    const bool shown = ay.AxesVisible &&
                       ((columnGiven >= 0 && columnGiven <= ViewWidth()) ||
                        (s_.AxisOn && (ay.ScaleVisible || ay.ScaleGuideVisible)));
    PrepareCanvas();
    const Extended w = ay.Width();
    const int wb = ay.widthboldcount;

    int maxW = 1, maxH = 1;
    if (shown && ay.SvalueVisible) MeasureTickLabels(ay, maxW, maxH);
    const int column = s_.AxisOn ? maxW + Scaled(3) : columnGiven;
    const int spacing = LabelSpacing(ay, maxH);
    const GridColors colors = GetAxisGridColors(s_);
    const int dd = s_.Dd();

    std::int64_t k0 = 0, k1 = -1;
    if (TickRange(ay.Low, ay.High, w, false, k0, k1)) {
        for (std::int64_t k = k0; k <= k1; ++k) {
            const int p = ay.WtoV(Extended(k) * w);
            const bool bold = IsBoldTick(k, wb);
            if (ay.ScaleVisible && s_.psmesh != 1) {
                c_.Pen.Color = bold ? colors.major : colors.minor;
                c_.Pen.Width = bold ? HalfAxisWidth : 1;
                Line(0, p, ViewWidth(), p);
            } else if (shown && ay.ScaleGuideVisible) {
                const int half = bold ? dd : static_cast<int>(Round(dd / 2.0L));
                c_.Pen.Color = SchemeColor4;
                c_.Pen.Width = bold ? HalfAxisWidth : 1;
                Line(column - half, p, column + half + 1, p);
            }
            if (shown && ay.SvalueVisible && k % spacing == 0) {
                int tw = 0, th = 0;
                DrawTickLabel(ay, false, tw, th, p, column, Extended(k) * w, spacing);
            }
        }
    }
    if (!shown) return;

    AxisPen();
    DrawAxisLine(column, ViewHeight(), column, 0);
    const QString caption = CaptionText(ay);
    int cx = column - CaptionWidth(caption) - ScaleByResolution(LabelFontSize / 2);
    DrawLabelLine(c_, cx, ScaleByResolution(2), -2, caption, false, SchemeColor4, true, false);
}

void AxesDrawer::DrawMesh() {
    const int arm = ScaleByResolution(Scaled(1) + s_.GetAxiswidth());
    PrepareCanvas();
    const Extended wx = s_.x.Width(), wy = s_.y.Width();
    const int bx = s_.x.widthboldcount, by = s_.y.widthboldcount;
    // First tick inside the view on each axis, as a tick index.
    auto firstTick = [](Extended low, Extended w) {
        Extended i = Int(low / w);
        if (i * w < low) i += 1;
        return i;
    };
    const Extended ix = firstTick(s_.x.Low, wx), iy = firstTick(s_.y.Low, wy);
    const Extended nx = Trunc((s_.x.High - ix * wx) / wx);
    const Extended ny = Trunc((s_.y.High - iy * wy) / wy);
    constexpr Extended limit = 9.0E18L;
    if (!(nx >= 0) || !(ny >= 0) || nx * ny > MaxTicks || std::fabs(ix) > limit ||
        std::fabs(iy) > limit)
        return;
    const auto ix0 = static_cast<std::int64_t>(ix), iy0 = static_cast<std::int64_t>(iy);
    for (std::int64_t i = 0; i <= static_cast<std::int64_t>(nx); ++i) {
        const int px = s_.x.WtoV(Extended(ix0 + i) * wx);
        for (std::int64_t j = 0; j <= static_cast<std::int64_t>(ny); ++j) {
            const int py = s_.y.WtoV(Extended(iy0 + j) * wy);
            const bool bold = IsBoldTick(ix0 + i, bx) && IsBoldTick(iy0 + j, by);
            c_.Pen.Width = bold ? HalfAxisWidth : 1;
            if (s_.x.ScaleVisible) Line(px - arm, py, px + arm + 1, py);
            if (s_.y.ScaleVisible) Line(px, py - arm, px, py + arm + 1);
        }
    }
    c_.Pen.Color = SchemeColor4;
    c_.Pen.Width = 1;
}

void AxesDrawer::DrawPolarMesh() {
    PrepareCanvas();
    const ScaleSubT& ax = s_.x;
    const ScaleSubT& ay = s_.y;
    const Extended R = std::sqrt(2.0L) * std::max({std::fabs(ax.High), std::fabs(ax.Low),
                                                   std::fabs(ay.High), std::fabs(ay.Low)});
    const GridColors colors = GetAxisGridColors(s_);
    if (ax.ScaleVisible) {
        const Extended w = s_.x.Width();
        const int wb = s_.x.widthboldcount;
        // Only the circles that cross the view: from the view's nearest distance to the pole
        // up to its farthest corner.
        const auto nearest = [](Extended lo, Extended hi) {
            return lo > 0 ? lo : (hi < 0 ? -hi : Extended(0));
        };
        const Extended rNear = std::hypot(nearest(ax.Low, ax.High), nearest(ay.Low, ay.High));
        const Extended rFar = std::hypot(std::max(std::fabs(ax.Low), std::fabs(ax.High)),
                                         std::max(std::fabs(ay.Low), std::fabs(ay.High)));
        std::int64_t k0 = 0, k1 = -1;
        if (TickRange(rNear, std::min(R, rFar + w), w, false, k0, k1)) {
            c_.Brush.Style = bsClear;
            for (std::int64_t k = std::max<std::int64_t>(k0, 1); k <= k1; ++k) {
                const Extended r = Extended(k) * w;
                if (!(r < R)) break;
                const bool bold = IsBoldTick(k, wb);
                c_.Pen.Color = bold ? colors.major : colors.minor;
                c_.Pen.Width = bold ? HalfAxisWidth : 1;
                ellipse1(s_, c_, s_.x.WtoVE(-r), s_.y.WtoVE(r), s_.x.WtoVE(r) + 1,
                         s_.y.WtoVE(-r) + 1);
            }
        }
    }
    if (ay.ScaleVisible && s_.ThetaNum > 0) {
        const int n = s_.ThetaNum;
        for (int i = 0; i <= n; ++i) {
            const bool major = n < 12 || (8 * i) % n == 0;
            c_.Pen.Color = major ? colors.major : colors.minor;
            c_.Pen.Width = 1;
            const Extended t = 2 * Pi * i / n;
            TPoint a, b;
            if (s_.GetWtoVSeg(9, a, b, 0, 0, std::cos(t), std::sin(t))) Line(a.x(), a.y(), b.x(), b.y());
        }
    }
    c_.Pen.Color = SchemeColor4;
    c_.Pen.Width = 1;
}

void AxesDrawer::DrawOriginMark() {
    const ScaleSubT& ax = s_.x;
    const ScaleSubT& ay = s_.y;
    const bool axesShown = (ax.AxesVisible && ay.AxesVisible) ||
                           (ax.AxesVisible && ax.SvalueVisible) ||
                           (ay.AxesVisible && ay.SvalueVisible);
    if (s_.AxisOn || !axesShown || s_.Pntvalue[OriginPoint].LabelPos != 0) return;
    SetLabelFont(c_);
    c_.Font.Name = QStringLiteral("Times New Roman");
    const QString o = QStringLiteral("O");
    c_.TextOut(s_.x.WtoV(0) - c_.TextWidth(o) - ScaleByResolution(2), s_.y.WtoV(0), o);
}

} // namespace

void FormatTickNumber(QString& S) {
    if (!S.contains(QLatin1Char('.'))) return;
    while (S.endsWith(QLatin1Char('0'))) S.chop(1);
    if (S.endsWith(QLatin1Char('.'))) S.chop(1);
}

void DrawFraction(TCanvas& canvas, int& x, int y, const QString& A, const QString& B) {
    if (B.isEmpty()) {
        canvas.TextOut(x, y, A);
        x += canvas.TextWidth(A);
        return;
    }
    const int h = canvas.TextHeight(QStringLiteral("8"));
    const int d = static_cast<int>(Round(0.4L * h));
    const int size = canvas.Font.Size();
    x += static_cast<int>(Round(size / 10.0L));
    const int x0 = x;
    const bool aLonger = A.size() >= B.size();
    const QString& longer = aLonger ? A : B;
    const QString& shorter = aLonger ? B : A;
    const int longY = aLonger ? y - d : y + d;
    const int shortY = aLonger ? y + d : y - d;
    canvas.TextOut(x0, longY, longer);
    const int end = x0 + canvas.TextWidth(longer);
    canvas.TextOut((x0 + end - canvas.TextWidth(shorter)) / 2, shortY, shorter);

    const TPen saved = canvas.Pen;
    canvas.Pen.Color = canvas.Font.Color;
    canvas.Pen.Style = psSolid;
    canvas.Pen.Width = std::max(1, static_cast<int>(Round(size / 15.0L)));
    const int barY = y + static_cast<int>(Round(h / 2.0L));
    canvas.MoveTo(x0 - static_cast<int>(Round(h / 20.0L)), barY);
    canvas.LineTo(end + 1, barY);
    canvas.Pen = saved;
    x = end + 1;
}

void SetAxes(ScaleT& scale, TCanvas& Imagecanvas) {
    HalfAxisWidth = static_cast<int>(Round(ScaleByResolution(scale.GetAxiswidth()) / 2.0L));
    AxesDrawer drawer(scale, Imagecanvas);
    if (AxisType == 1) {
        drawer.DrawPolarMesh();
        drawer.DrawXAxis(scale.y.WtoV(0));
    } else {
        if (scale.psmesh == 1) drawer.DrawMesh();
        drawer.DrawXAxis(scale.y.WtoV(0));
        drawer.DrawYAxis(scale.x.WtoV(0));
    }
    scale.x.Changed = scale.y.Changed = false;
    GraphWindowServices& form = GraphAreaForm();
    form.AreaStringX = FormatNumberText(scale.x, 0, scale.x.Low) + QStringLiteral(" < ") +
                       scale.x.Sletter + QStringLiteral(" < ") +
                       FormatNumberText(scale.x, 0, scale.x.High);
    form.AreaStringY = FormatNumberText(scale.y, 0, scale.y.Low) + QStringLiteral(" < ") +
                       scale.y.Sletter + QStringLiteral(" < ") +
                       FormatNumberText(scale.y, 0, scale.y.High);
    drawer.DrawOriginMark();
}
