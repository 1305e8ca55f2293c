/*
 * Draws the coordinate frame of a view: grid lines or a mesh of crosses, polar circles and rays,
 * axes with arrow or plain ends, tick marks, and tick labels with fractions, pi and the imaginary
 * unit. It also draws the captions and the origin letter. SetAxes sets the shared HalfAxisWidth
 * and drives an AxesDrawer over the scale and canvas, polar or Cartesian. It then clears the axes'
 * Changed flags and writes the graph window's range strings. Each axis first plans how many ticks
 * apart its labels stand, writing PLinterval and SCwidth on the axis, then draws ticks and labels
 * in one pass. Labels are placed and tested for fit by the same code that measures them.
 */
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
#include <vector>

namespace {

constexpr Extended Pi = std::numbers::pi_v<Extended>;
// More ticks than any sane view holds; a range that would need more draws none.
constexpr std::int64_t MaxTicks = 100000;

// Width of major grid lines and tick marks, set at the start of SetAxes.
int HalfAxisWidth = 1;

bool InvertedScreen() {
    // Only the screen is inverted; a print at any other magnification keeps the normal colours.
    return InvertDisplay && PrintMagnification == 1;
}

struct GridColors {
    TColor major, minor;
};

GridColors GetAxisGridColors(const ScaleT& s) {
    // Mesh styles 1 and 3 count as dark, and a default mesh colour (MeshColorNo 0) is darkened for
    // them.
    const bool dark = s.psmesh == 1 || s.psmesh == 3;
    TColor M = MeshColor;
    if (dark && MeshColorNo == 0) M = DarkenColor(MeshColor);
    if (InvertedScreen()) {
        M = DarkenColor(M);
        // The minor colour is the major one passed through AdjustBrightness, with a factor chosen
        // by inversion and darkness.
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
    // Indices beyond ±9e18 would not convert to a 64-bit integer.
    constexpr Extended limit = 9.0E18L;
    if (!std::isfinite(a) || !std::isfinite(b) || std::fabs(a) > limit || std::fabs(b) > limit)
        return false;
    k0 = static_cast<std::int64_t>(a);
    k1 = static_cast<std::int64_t>(b);
    // floor(high / w) may miss k·w <= high by one rounding step either way.
    if (Extended(k1 + 1) * w <= high) ++k1;
    if (Extended(k1) * w > high) --k1;
    // An empty range (k1 < k0) passes and yields no ticks.
    return k1 - k0 < MaxTicks;
}

bool IsBoldTick(std::int64_t k, int widthboldcount) {
    // A count of 0 or 1 makes every tick major. Otherwise every multiple of the count is major,
    // negatives included: k -4 with count 2 is major.
    return widthboldcount <= 1 || k % widthboldcount == 0;
}

void SetLabelFont(TCanvas& c) {
    // In the Symbol font the letter p is drawn as π, which is how the pi labels get their sign.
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
    // Values NearlyEqual treats as an integer are snapped first. The sign is dropped here and
    // added back by PlaceTickLabel.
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
        // On a pi axis the fraction is of value / π. num 1, den 2 gives text "2", num "p", den
        // "2". num 3, den 4 gives text "4p", num "3", den "4" and piAfter. den 1 clears num, so
        // 2/1 leaves text "2p" to be drawn as is.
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
        // Nine decimals of |value|, then trailing zeros trimmed: 0.25 gives "0.25" and 3 gives
        // "3".
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.9Lf", std::fabs(value));
        t.text = QString::fromLatin1(buf);
        FormatTickNumber(t.text);
    }
    if (imaginary && t.den == QLatin1String("1")) {
        const Extended a = std::fabs(value);
        // An imaginary label of magnitude 1 drops its digit so that only i is drawn; -1 ends as
        // "-" followed by i.
        if (t.text == QLatin1String("1") && a > 0) t.text.clear();
    }
    return true;
}

// A tick label as it would stand: its text, its box (left, y, width, height) and the columns that
// its drawing covers with a fraction's sign, a degree sign or an imaginary unit.
struct PlacedLabel {
    TickText t;
    bool negative = false, fraction = false, showI = false;
    int left = 0, y = 0, width = 0, height = 0;
    int from = 0, to = 0;
};

// The widest and the highest label measured (at least 1).
struct LabelMeasure {
    int width = 1, height = 1;
};

// The labels of one axis: the ticks from one to the next and what they measured.
struct LabelPlan {
    int spacing = 1;
    LabelMeasure measure;
};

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
    using PlaceOf = int (*)(const AxesDrawer&, const LabelMeasure&, int given);
    LabelPlan PlanLabels(ScaleSubT& axis, bool labelled, int given, PlaceOf placeOf);
    int YSpacingFitting(ScaleSubT& axis, int spacing, int labelHeight, bool rule);
    LabelMeasure MeasureTickLabels(ScaleSubT& axis, int every);
    int CountShownLabels(ScaleSubT& axis, int spacing, int place, int upTo);
    bool PlaceTickLabel(ScaleSubT& axis, int y, int x, Extended value, PlacedLabel& p);
    bool LabelShown(ScaleSubT& axis, const PlacedLabel& p, int spacing);
    void DrawTickLabel(const ScaleSubT& axis, const PlacedLabel& p);
    bool TickLabelAt(ScaleSubT& axis, std::int64_t k, int place, PlacedLabel& p);
    // With AxisOn the axes stand beside their numbers, 3 pixels apart, magnified like the rest
    // when printing so that the numbers stay inside the picture.
    static int XRow(const AxesDrawer& d, const LabelMeasure& m, int given) {
        return d.s_.AxisOn && !d.Polar() ? d.ViewHeight() - m.height - ScaleByResolution(Scaled(3))
                                         : given;
    }
    static int YColumn(const AxesDrawer& d, const LabelMeasure& m, int given) {
        return d.s_.AxisOn ? m.width + ScaleByResolution(Scaled(3)) : given;
    }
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
    // The width is where DrawLabelLine leaves x when starting from 0, at the caption's font size.
    c_.Font.SetSize(ScaleByResolution(LabelFontSize));
    int x = 0;
    DrawLabelLine(c_, x, 0, -2, text, false, SchemeColor4, false, false);
    return x;
}

// The spacing grown until labels that far apart stand clear of each other one above the other
// (y axis only): by whole major ticks for the major-tick spacing, along the round spacings
// otherwise.
int AxesDrawer::YSpacingFitting(ScaleSubT& axis, int spacing, int labelHeight, bool rule) {
    // x labels stand side by side, so only the y axis widens its spacing here.
    if (axis.Identity != QChar('y')) return spacing;
    const int wb = std::max(axis.widthboldcount, 1);
    const Extended w = axis.Width();
    while (spacing < MaxLetterInterval &&
           axis.WtoVR(w * spacing) <= ScaleByResolution(5) + labelHeight)
        spacing = rule ? spacing + wb : axis.NextLetterInterval(spacing);
    return std::min(spacing, MaxLetterInterval);
}

// The ticks from one label to the next. On major ticks, LInterval - 1 majors further than the
// widest label needs, as long as that shows two labels wholly in the view; where it shows fewer
// (the majors fall at the edges or outside), the same rule at the next smaller interval that
// shows two; only where none does, round spacings as close as the labels fit, LInterval - 1
// steps further, or fewer steps where that shows fewer than two. So a larger interval never
// brings more labels. A printout keeps the screen's spacing.
LabelPlan AxesDrawer::PlanLabels(ScaleSubT& axis, bool labelled, int given, PlaceOf placeOf) {
    const int wb = std::max(axis.widthboldcount, 1);
    const Extended w = axis.Width();
    const auto widthInTicks = [&](const LabelMeasure& m) {
        return axis.VtoWRE(m.width) / (PrintMagnification * w);
    };
    LabelPlan rule;
    if (PrintMagnification != 1) {
        // A printout reuses PLinterval as the screen left it. With wb 5, spacing 10 measures every
        // fifth tick and spacing 3 measures every tick.
        rule.spacing = std::max(axis.PLinterval, 1);
        // Labels on minor ticks were measured on every tick.
        if (labelled) rule.measure = MeasureTickLabels(axis, rule.spacing % wb == 0 ? wb : 1);
        return rule;
    }
    if (labelled) rule.measure = MeasureTickLabels(axis, wb);
    // SCwidth becomes the widest label's width in tick widths. It is set before LetterInterval is
    // called, as at the end of this method.
    axis.SCwidth = widthInTicks(rule.measure);
    const Extended fewest = Extended(axis.LetterInterval()) / wb; // majors apart at interval 1
    const auto ruleSpacing = [&](int interval) {
        // LetterInterval 10 and wb 5 make fewest 2 majors. Interval 3 then gives Trunc(2 + 2) = 4
        // majors, a spacing of 20 ticks, before YSpacingFitting may widen it on y.
        const Extended majors = Trunc(fewest + interval - 1);
        const Extended spacing = std::clamp(majors, Extended(1), Extended(MaxTicks)) * wb;
        return YSpacingFitting(axis, static_cast<int>(spacing), rule.measure.height, true);
    };
    rule.spacing = ruleSpacing(axis.LInterval);
    axis.PLinterval = rule.spacing;
    if (!labelled) return rule;
    // The axis place depends on the measured labels, so it is found per measure: the rule's here,
    // the round spacings' below.
    const int place = placeOf(*this, rule.measure, given);
    const int ruleShows = CountShownLabels(axis, rule.spacing, place, 2);
    if (ruleShows >= 2) return rule;
    // Smaller intervals give closer labels, so the first that shows two is the widest spacing that
    // still does.
    for (int interval = axis.LInterval - 1; interval >= 1; --interval) {
        const int spacing = ruleSpacing(interval);
        if (CountShownLabels(axis, spacing, place, 2) < 2) continue;
        rule.spacing = axis.PLinterval = spacing;
        return rule;
    }

    // The round spacings from the closest that fits to LInterval - 1 steps further: the furthest
    // that shows two, else the furthest when it shows more than the rule.
    LabelPlan round;
    // Round spacings may fall on minor ticks, so their labels are measured on every tick.
    round.measure = MeasureTickLabels(axis, 1);
    axis.SCwidth = widthInTicks(round.measure);
    std::vector<int> spacings{
        YSpacingFitting(axis, axis.RoundLetterInterval(), round.measure.height, false)};
    // The list grows from the closest fitting spacing by at most LInterval - 1 steps; LInterval 3
    // gives three spacings.
    for (int i = 1; i < axis.LInterval && spacings.back() < MaxLetterInterval; ++i)
        spacings.push_back(axis.NextLetterInterval(spacings.back()));
    const int roundPlace = placeOf(*this, round.measure, given);
    const auto roundAt = [&](int spacing) {
        round.spacing = axis.PLinterval = spacing;
        return round;
    };
    int furthestShows = -1;
    // Tried from the widest down; furthestShows keeps the count at the widest.
    for (auto spacing = spacings.rbegin(); spacing != spacings.rend(); ++spacing) {
        const int shows = CountShownLabels(axis, *spacing, roundPlace, 2);
        if (shows >= 2) return roundAt(*spacing);
        if (furthestShows < 0) furthestShows = shows;
    }
    // When no spacing shows two, the widest round spacing wins only if it shows more labels than
    // the rule did.
    if (furthestShows > ruleShows) return roundAt(spacings.back());
    // The rule's measure, and the rule's Lposition, which LetterInterval sets.
    axis.SCwidth = widthInTicks(rule.measure);
    axis.LetterInterval();
    return rule;
}

// The widest and the highest label of the ticks in view whose index is a multiple of every.
LabelMeasure AxesDrawer::MeasureTickLabels(ScaleSubT& axis, int every) {
    LabelMeasure m;
    const Extended step = every * axis.Width();
    std::int64_t k0 = 0, k1 = -1;
    // A polar x axis has no ticks below 0.
    if (!TickRange(axis.Low, axis.High, step, Polar() && axis.Identity == QChar('x'), k0, k1))
        return m;
    for (std::int64_t k = k0; k <= k1; ++k) {
        PlacedLabel p;
        // Placed at (0, 0) because only the size matters here; ticks without a label are skipped.
        if (!PlaceTickLabel(axis, 0, 0, Extended(k) * step, p)) continue;
        m.width = std::max(m.width, p.width);
        m.height = std::max(m.height, p.height);
    }
    return m;
}

// The label of tick k on the axis standing at place (the row of x, the column of y); false when
// the tick has none.
bool AxesDrawer::TickLabelAt(ScaleSubT& axis, std::int64_t k, int place, PlacedLabel& p) {
    const Extended value = Extended(k) * axis.Width();
    const int pixel = axis.WtoV(value);
    return axis.Identity == QChar('y') ? PlaceTickLabel(axis, pixel, place, value, p)
                                       : PlaceTickLabel(axis, place, pixel, value, p);
}

// How many labels spacing ticks apart are drawn, counting up to upTo.
int AxesDrawer::CountShownLabels(ScaleSubT& axis, int spacing, int place, int upTo) {
    std::int64_t k0 = 0, k1 = -1;
    if (!TickRange(axis.Low, axis.High, axis.Width(), Polar() && axis.Identity == QChar('x'), k0,
                   k1))
        return 0;
    int shown = 0;
    // r is k0 modulo spacing made non-negative, which gives the first multiple of spacing at or
    // after k0: k0 -7 with spacing 5 gives r 3 and k -5.
    const std::int64_t r = ((k0 % spacing) + spacing) % spacing;
    for (std::int64_t k = r == 0 ? k0 : k0 + spacing - r; k <= k1 && shown < upTo; k += spacing) {
        PlacedLabel p;
        if (TickLabelAt(axis, k, place, p) && LabelShown(axis, p, spacing)) ++shown;
    }
    return shown;
}

bool AxesDrawer::PlaceTickLabel(ScaleSubT& axis, int y, int x, Extended value, PlacedLabel& p) {
    const bool isY = axis.Identity == QChar('y');
    const bool imaginary = ComplexMode && AddDegreeLetter[1] && isY;
    // The label font must be set before TextWidth and TextHeight measure.
    SetLabelFont(c_);

    if (!MakeTickText(axis, s_.LetterFrac, value, imaginary, p.t)) return false;
    const bool zero = p.t.text == QLatin1String("0");
    // A zero label appears only when the axes stand beside their numbers (AxisOn).
    if (zero && !s_.AxisOn) return false;
    p.showI = imaginary && !zero;
    p.fraction = p.t.den != QLatin1String("1");
    p.negative = value < 0 && !zero;
    // For a fraction this minus only widens the width estimate; DrawTickLabel draws its own minus
    // before the fraction.
    if (p.negative) p.t.text.prepend(QLatin1Char('-'));

    p.width = c_.TextWidth(p.t.text);
    p.height = c_.TextHeight(QStringLiteral("8"));
    // A fraction stands 1.6 times a digit's height, for its two rows.
    if (p.fraction) p.height = static_cast<int>(Round(1.6L * p.height));
    const int d = static_cast<int>(Round(p.height / 2.0L));
    const int n = p.showI ? c_.TextWidth(QStringLiteral("n")) : 0;
    // x moves left by the width of "n" so that room for the i follows the label.
    x -= n;

    // Centred labels sit below the tick on x, and beside it and vertically centred on y. Otherwise
    // the label ends 3 scaled pixels left of the tick and sits just below it.
    const bool centred = s_.Letterposition == 1 || s_.psmesh == 1 ||
                         (s_.Letterposition == 0 && (!axis.ScaleVisible || axis.Lposition == 1));
    if (centred && !isY) {
        p.left = x - p.width / 2;
        p.y = y + ScaleByResolution(2);
    } else if (centred) {
        p.left = x - p.width - ScaleByResolution(3);
        p.y = y - d;
    } else {
        p.left = x - p.width - ScaleByResolution(3);
        p.y = y + ScaleByResolution(1);
    }
    // from and to widen the box by what DrawTickLabel adds. That is twice a tenth of the font size
    // before a fraction, the room for i after the label, and the degree sign on x when KakuMode is
    // 2 and AddDegreeLetter[0] is set.
    p.from = p.fraction ? p.left - 2 * static_cast<int>(Round(c_.Font.Size() / 10.0L)) : p.left;
    p.to = p.left + p.width + n;
    if (!isY && KakuMode == 2 && AddDegreeLetter[0]) p.to += c_.TextWidth(QStringLiteral("\u00B0"));
    return true;
}

// Whether a placed label is drawn: clear of the caption, on the y axis far enough from the next,
// and wholly inside the view (a label cut by the edge may read as another number).
bool AxesDrawer::LabelShown(ScaleSubT& axis, const PlacedLabel& p, int spacing) {
    const bool isY = axis.Identity == QChar('y');
    // hb reserves a band for the caption: at the right end of the x axis and at the top of the y
    // axis.
    const int hb = HasCaption(axis) ? ScaleByResolution(LabelFontSize + 8) : 0;
    if (!isY && hb > 0 && ViewWidth() - hb <= p.left + p.width) return false;
    if (isY) {
        // A y label must also fit between neighbours spacing ticks apart, with 5 scaled pixels to
        // spare.
        if (axis.WtoVR(axis.Width() * spacing) <= ScaleByResolution(5) + p.height) return false;
        if (hb > 0 && p.y <= hb) return false;
    }
    // The bounds are the scaled VHigh + 1, so a label may reach one pixel past VHigh.
    return p.from >= 0 && p.y >= 0 && p.to <= ScaleByResolution(s_.x.VHigh + 1) &&
           p.y + p.height <= ScaleByResolution(s_.y.VHigh + 1);
}

void AxesDrawer::DrawTickLabel(const ScaleSubT& axis, const PlacedLabel& p) {
    const bool isY = axis.Identity == QChar('y');
    SetLabelFont(c_);
    int y = p.y;
    int end;
    if (!p.fraction) {
        c_.TextOut(p.left, y, p.t.text);
        end = p.left + p.width;
        if (!isY && KakuMode == 2 && AddDegreeLetter[0])
            c_.TextOut(end, y - ScaleByResolution(2), QStringLiteral("\u00B0"));
    } else {
        // q is a tenth of the font size, used as the gap before and after the fraction; size 12
        // gives 1.
        const int q = static_cast<int>(Round(c_.Font.Size() / 10.0L));
        y += static_cast<int>(Round(p.height / 8.0L));
        int px = p.left - 2 * q;
        if (p.negative) {
            c_.TextOut(px, y, QStringLiteral("-"));
            px += c_.TextWidth(QStringLiteral("-"));
        }
        px += q;
        DrawFraction(c_, px, y, p.t.num, p.t.den);
        px += q;
        if (p.t.piAfter) {
            c_.TextOut(px, y, QStringLiteral("p"));
            px += c_.TextWidth(QStringLiteral("p"));
        }
        end = px;
    }
    if (p.showI) {
        // The font name set here is set back by the SetLabelFont call that starts each placing and
        // drawing of a label.
        c_.Font.Name = QStringLiteral("Times New Roman");
        c_.Font.Style = fsItalic;
        c_.TextOut(end, y, QStringLiteral("i"));
        c_.Font.Style = 0;
    }
}

void AxesDrawer::DrawXAxis(int rowGiven) {
    ScaleSubT& ax = s_.x;
    const bool polar = Polar();
    // The axis is shown when it is visible and either its row lies in the view or it stands beside
    // its numbers (AxisOn, not polar) with a grid or tick marks.
    const bool shown = ax.AxesVisible &&
                       ((rowGiven >= 0 && rowGiven <= ViewHeight()) ||
                        (s_.AxisOn && !polar && (ax.ScaleVisible || ax.ScaleGuideVisible)));
    PrepareCanvas();
    const TColor tickColor = SchemeColor4;
    const Extended w = ax.Width();
    const int wb = ax.widthboldcount;

    const bool labelled = shown && ax.SvalueVisible;
    const LabelPlan plan = PlanLabels(ax, labelled, rowGiven, XRow);
    // The row is known only after the labels are measured, since with AxisOn it sits above the
    // tallest label.
    const int row = XRow(*this, plan.measure, rowGiven);
    const int spacing = plan.spacing;
    const GridColors colors = GetAxisGridColors(s_);
    const int dd = s_.Dd();

    std::int64_t k0 = 0, k1 = -1;
    if (TickRange(ax.Low, ax.High, w, polar, k0, k1)) {
        for (std::int64_t k = k0; k <= k1; ++k) {
            const int p = ax.WtoV(Extended(k) * w);
            const bool bold = IsBoldTick(k, wb);
            // Full grid lines take the place of tick marks, except with the cross mesh (psmesh 1)
            // or a polar axis. Grid lines are drawn even when the axis itself is not shown.
            if (ax.ScaleVisible && s_.psmesh != 1 && !polar) {
                c_.Pen.Color = bold ? colors.major : colors.minor;
                c_.Pen.Width = bold ? HalfAxisWidth : 1;
                Line(p, 0, p, ViewHeight());
            } else if (shown && ax.ScaleGuideVisible) {
                // Major ticks reach dd on either side of the axis, minor ones half that: dd 6
                // gives 6 and 3.
                const int half = bold ? dd : static_cast<int>(Round(dd / 2.0L));
                c_.Pen.Color = tickColor;
                c_.Pen.Width = bold ? HalfAxisWidth : 1;
                Line(p, row - half, p, row + half + 1);
            }
            PlacedLabel label;
            // Labels stand on tick indices that are multiples of spacing, counted from index 0, so
            // the same ticks are labelled however the view is scrolled.
            if (labelled && k % spacing == 0 && TickLabelAt(ax, k, row, label) &&
                LabelShown(ax, label, spacing))
                DrawTickLabel(ax, label);
        }
    }
    // An axis that is not shown may still have had its grid lines drawn above; only the axis line
    // and the caption are skipped.
    if (!shown) return;

    AxisPen();
    if (polar) {
        const int pole = ax.WtoV(0);
        // In polar mode the axis is a ray from the pole to the right edge. It is drawn only when
        // the pole lies left of that edge, and a pole left of the view starts the ray at 0.
        if (pole < ViewWidth()) DrawAxisLine(std::max(pole, 0), row, ViewWidth(), row);
        if (s_.Pntvalue[OriginPoint].PColorNo == 0xFFFFFF) {
            // The pole gets a filled disc of radius 2·dd/3 (dd 6 gives 4). AxisPen then restores
            // the pen that the disc changed.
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
    // The caption ends 3 scaled pixels before the scaled VHigh - 3, just below the axis row.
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

    const bool labelled = shown && ay.SvalueVisible;
    const LabelPlan plan = PlanLabels(ay, labelled, columnGiven, YColumn);
    const int column = YColumn(*this, plan.measure, columnGiven);
    const int spacing = plan.spacing;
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
            PlacedLabel label;
            if (labelled && k % spacing == 0 && TickLabelAt(ay, k, column, label) &&
                LabelShown(ay, label, spacing))
                DrawTickLabel(ay, label);
        }
    }
    if (!shown) return;

    AxisPen();
    // Drawn from the bottom up so the arrow head ends at the top, as the x axis ends at the right.
    DrawAxisLine(column, ViewHeight(), column, 0);
    const QString caption = CaptionText(ay);
    // The caption stands left of the axis at the top, half a label font size clear of it.
    int cx = column - CaptionWidth(caption) - ScaleByResolution(LabelFontSize / 2);
    DrawLabelLine(c_, cx, ScaleByResolution(2), -2, caption, false, SchemeColor4, true, false);
}

void AxesDrawer::DrawMesh() {
    // Each cross reaches 1 scaled pixel plus the axis width on either side of its point.
    const int arm = ScaleByResolution(Scaled(1) + s_.GetAxiswidth());
    PrepareCanvas();
    const Extended wx = s_.x.Width(), wy = s_.y.Width();
    const int bx = s_.x.widthboldcount, by = s_.y.widthboldcount;
    // First tick inside the view on each axis, as a tick index.
    auto firstTick = [](Extended low, Extended w) {
        Extended i = Int(low / w);
        // Int may give an index whose tick lies below low; one step up brings it into the view.
        if (i * w < low) i += 1;
        return i;
    };
    const Extended ix = firstTick(s_.x.Low, wx), iy = firstTick(s_.y.Low, wy);
    const Extended nx = Trunc((s_.x.High - ix * wx) / wx);
    const Extended ny = Trunc((s_.y.High - iy * wy) / wy);
    constexpr Extended limit = 9.0E18L;
    // NaN counts fail the >= 0 tests, and grids of more than MaxTicks crosses are not drawn.
    if (!(nx >= 0) || !(ny >= 0) || nx * ny > MaxTicks || std::fabs(ix) > limit ||
        std::fabs(iy) > limit)
        return;
    const auto ix0 = static_cast<std::int64_t>(ix), iy0 = static_cast<std::int64_t>(iy);
    for (std::int64_t i = 0; i <= static_cast<std::int64_t>(nx); ++i) {
        const int px = s_.x.WtoV(Extended(ix0 + i) * wx);
        for (std::int64_t j = 0; j <= static_cast<std::int64_t>(ny); ++j) {
            const int py = s_.y.WtoV(Extended(iy0 + j) * wy);
            // A cross is major only where both its x tick and its y tick are major.
            const bool bold = IsBoldTick(ix0 + i, bx) && IsBoldTick(iy0 + j, by);
            c_.Pen.Width = bold ? HalfAxisWidth : 1;
            // The x axis's ScaleVisible gives the horizontal arm, the y axis's the vertical one.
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
    // R is at least the distance to the farthest corner of the view, since hypot(a, b) ≤ √2·max(a,
    // b).
    const Extended R = std::sqrt(2.0L) * std::max({std::fabs(ax.High), std::fabs(ax.Low),
                                                   std::fabs(ay.High), std::fabs(ay.Low)});
    const GridColors colors = GetAxisGridColors(s_);
    if (ax.ScaleVisible) {
        const Extended w = s_.x.Width();
        const int wb = s_.x.widthboldcount;
        // Only the circles that cross the view: from the view's nearest distance to the pole
        // up to its farthest corner.
        const auto nearest = [](Extended lo, Extended hi) {
            // The coordinate nearest 0 within [lo, hi]: [2, 5] gives 2, [-5, -2] gives 2, and [-1,
            // 3] gives 0.
            return lo > 0 ? lo : (hi < 0 ? -hi : Extended(0));
        };
        const Extended rNear = std::hypot(nearest(ax.Low, ax.High), nearest(ay.Low, ay.High));
        const Extended rFar = std::hypot(std::max(std::fabs(ax.Low), std::fabs(ax.High)),
                                         std::max(std::fabs(ay.Low), std::fabs(ay.High)));
        std::int64_t k0 = 0, k1 = -1;
        // Circles run up to one step past the farthest corner, capped at R.
        if (TickRange(rNear, std::min(R, rFar + w), w, false, k0, k1)) {
            c_.Brush.Style = bsClear;
            // Index 0 would be a circle of radius 0, so counting starts at 1.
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
            // With 12 or more rays, the majors are those at multiples of an eighth turn: n 24
            // makes i = 0, 3, 6, … major. Fewer than 12 rays are all major.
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
    // The letter O is skipped when the axes stand beside their numbers, when neither both axes nor
    // a labelled axis is visible, or when the origin point has a nonzero LabelPos.
    if (s_.AxisOn || !axesShown || s_.Pntvalue[OriginPoint].LabelPos != 0) return;
    SetLabelFont(c_);
    c_.Font.Name = QStringLiteral("Times New Roman");
    const QString o = QStringLiteral("O");
    // The letter stands left of the origin, 2 scaled pixels clear, with its top at the origin's
    // row.
    c_.TextOut(s_.x.WtoV(0) - c_.TextWidth(o) - ScaleByResolution(2), s_.y.WtoV(0), o);
}

} // namespace

void FormatTickNumber(QString& S) {
    // Only decimal strings are trimmed, so "100" keeps its zeros; "2.500" becomes "2.5" and
    // "3.000" becomes "3".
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
    // The two rows sit 0.4 digit heights above and below y.
    const int d = static_cast<int>(Round(0.4L * h));
    const int size = canvas.Font.Size();
    x += static_cast<int>(Round(size / 10.0L));
    const int x0 = x;
    // The longer string starts at x0 and the shorter is centred over it. A stays on the upper row
    // (y - d) either way.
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
    // The bar runs half a digit height below y, from just before x0 to one pixel past the longer
    // string. Its width is a fifteenth of the font size, at least 1, and x ends one pixel past the
    // string.
    const int barY = y + static_cast<int>(Round(h / 2.0L));
    canvas.MoveTo(x0 - static_cast<int>(Round(h / 20.0L)), barY);
    canvas.LineTo(end + 1, barY);
    canvas.Pen = saved;
    x = end + 1;
}

void SetAxes(ScaleT& scale, TCanvas& Imagecanvas) {
    // Major grid lines and ticks use half the axis width: a scaled width of 4 gives 2.
    HalfAxisWidth = static_cast<int>(Round(ScaleByResolution(scale.GetAxiswidth()) / 2.0L));
    AxesDrawer drawer(scale, Imagecanvas);
    // Polar views draw circles and rays, then only the x axis, as a ray from the pole.
    if (AxisType == 1) {
        drawer.DrawPolarMesh();
        drawer.DrawXAxis(scale.y.WtoV(0));
    } else {
        // The cross mesh is drawn first so that the axes lie over it.
        if (scale.psmesh == 1) drawer.DrawMesh();
        drawer.DrawXAxis(scale.y.WtoV(0));
        drawer.DrawYAxis(scale.x.WtoV(0));
    }
    scale.x.Changed = scale.y.Changed = false;
    GraphWindowServices& form = GraphAreaForm();
    // The range strings read low < letter < high, for example -5 < x < 5 for a letter x.
    form.AreaStringX = FormatNumberText(scale.x, 0, scale.x.Low) + QStringLiteral(" < ") +
                       scale.x.Sletter + QStringLiteral(" < ") +
                       FormatNumberText(scale.x, 0, scale.x.High);
    form.AreaStringY = FormatNumberText(scale.y, 0, scale.y.Low) + QStringLiteral(" < ") +
                       scale.y.Sletter + QStringLiteral(" < ") +
                       FormatNumberText(scale.y, 0, scale.y.High);
    // The origin letter is drawn last, over the grid and the axes.
    drawer.DrawOriginMark();
}
