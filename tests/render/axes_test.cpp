#include "coords/scale.h"
#include "core/document_options.h"
#include "core/graph_window_services.h"
#include "core/letter_tables.h"
#include "core/palette.h"
#include "core/ui_scale.h"
#include "platform/bitmap.h"
#include "platform/metafile.h"
#include "render/axes.h"
#include "tests/render/label_test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using Op = TMetafile::Op;
using Record = TMetafile::Record;
constexpr Extended Pi = std::numbers::pi_v<Extended>;

struct LabelRuleCase;

class AxesTest : public LabelRenderTest {
protected:
    std::unique_ptr<ScaleT> scale = std::make_unique<ScaleT>();
    TMetafile rec;
    TMetafileCanvas canvas{rec};

    void SetUp() override {
        LabelRenderTest::SetUp();
        SelectColorScheme(0);
        SetStandardPalette();
        AxisType = 0;
        MeshColorNo = 0;
        InvertDisplay = false;
        KakuMode = 1;
        AddDegreeLetter[0] = AddDegreeLetter[1] = false;
        LabelFontSize = 15;
        scale->x.Identity = QChar('x');
        scale->y.Identity = QChar('y');
        scale->x.Letter = scale->x.Sletter = QStringLiteral("x");
        scale->y.Letter = scale->y.Sletter = QStringLiteral("y");
        scale->Pntvalue[OriginPoint].PColorNo = 0xFFFFFF;
        View(-10, 10, -10, 10);
    }
    void TearDown() override {
        SetDisplayScale(1, 1);
        AxisType = 0;
        KakuMode = 1;
        AddDegreeLetter[0] = AddDegreeLetter[1] = false;
        LabelRenderTest::TearDown();
    }

    void View(Extended lx, Extended hx, Extended ly, Extended hy, int w = 600, int h = 400) {
        scale->x.VHigh = w;
        scale->y.VHigh = h;
        scale->x.SetArea(lx, hx);
        scale->y.SetArea(ly, hy);
        scale->x.SetRatio();
        scale->y.SetRatio();
    }
    void ViewOf(const LabelRuleCase& c);

    std::vector<const Record*> Texts() const {
        std::vector<const Record*> out;
        for (const Record& r : rec.Records())
            if (r.op == Op::Text) out.push_back(&r);
        return out;
    }
    std::vector<QString> TextStrings() const {
        std::vector<QString> out;
        for (const Record* r : Texts()) out.push_back(r->text);
        return out;
    }
    bool HasText(const QString& t) const {
        const auto all = TextStrings();
        return std::find(all.begin(), all.end(), t) != all.end();
    }
    // The labels of one axis in drawing order; each wholly inside the view and clear of the
    // others (the parts of a fraction stand one over the other).
    std::string ShownLabels(bool xAxis) {
        scale->x.SvalueVisible = xAxis;
        scale->y.SvalueVisible = !xAxis;
        rec.Clear();
        SetAxes(*scale, canvas);
        TBitmap measure;
        std::vector<QRect> boxes;
        std::string shown;
        for (const Record* t : Texts()) {
            if (t->text == u'x' || t->text == u'y' || t->text == u'O') continue;
            measure.Canvas().Font = rec.StateOf(*t).font;
            const QRect box(t->points[0], QSize(measure.Canvas().TextWidth(t->text),
                                                measure.Canvas().TextHeight(QStringLiteral("8"))));
            EXPECT_TRUE(QRect(0, 0, scale->x.VHigh + 1, scale->y.VHigh + 1).contains(box))
                << t->text.toStdString();
            for (const QRect& other : boxes)
                EXPECT_FALSE(box.intersects(other) && !scale->LetterFrac) << t->text.toStdString();
            boxes.push_back(box);
            if (!shown.empty()) shown += ' ';
            shown += t->text.toStdString();
        }
        scale->x.SvalueVisible = scale->y.SvalueVisible = true;
        return shown;
    }
    std::size_t CountOf(Op op) const {
        return std::count_if(rec.Records().begin(), rec.Records().end(),
                             [op](const Record& r) { return r.op == op; });
    }
};

// A line record from a to b (in either direction), or nullptr.
const Record* FindLine(const TMetafile& m, TPoint a, TPoint b) {
    for (const Record& r : m.Records()) {
        if ((r.op != Op::Line && r.op != Op::Polyline) || r.points.size() != 2) continue;
        if ((r.points[0] == a && r.points[1] == b) || (r.points[0] == b && r.points[1] == a))
            return &r;
    }
    return nullptr;
}

TEST(AxesTickNumber, TrailingZerosAndBarePointAreRemoved) {
    const struct {
        const char *in, *out;
    } cases[] = {{"2.500000000", "2.5"}, {"3.000000000", "3"},      {"10", "10"},
                 {"0.000000000", "0"},   {"0.125000000", "0.125"}, {"100.000000000", "100"}};
    for (const auto& c : cases) {
        QString s = QString::fromLatin1(c.in);
        FormatTickNumber(s);
        EXPECT_EQ(s, QString::fromLatin1(c.out)) << c.in;
    }
}

TEST_F(AxesTest, StandardViewGridAxesAndLabelsAtTheirPixels) {
    SetAxes(*scale, canvas);
    const Extended w = scale->x.Width();
    ASSERT_EQ(w, 2);
    ASSERT_EQ(scale->x.widthboldcount, 5);
    // Grid lines across the whole view: major at 0 and ±10, minor between.
    for (int k = -5; k <= 5; ++k) {
        const int p = scale->x.WtoV(k * w);
        const Record* line = FindLine(rec, {p, 0}, {p, 400});
        ASSERT_NE(line, nullptr) << k;
        const TPen& pen = rec.StateOf(*line).pen;
        if (k % 5 == 0)
            EXPECT_EQ(pen.Color, MeshColor) << k;
        else
            EXPECT_NE(pen.Color, MeshColor) << k;
        const int q = scale->y.WtoV(k * w);
        EXPECT_NE(FindLine(rec, {0, q}, {600, q}), nullptr) << k;
    }
    // The axes end in arrow heads: a filled polygon at the right end and at the top.
    EXPECT_EQ(CountOf(Op::Polygon), 2u);
    // The majors 0 and ±10 carry no number: "O" stands at 0, the edges would cut -10 and 10 meets
    // the caption. So a number at every tick, where "O" stands left of and below the origin.
    const int row = scale->y.WtoV(0);
    for (const Record* t : Texts()) {
        if (t->text == QLatin1String("O")) {
            EXPECT_LT(t->points[0].x(), scale->x.WtoV(0));
            EXPECT_EQ(t->points[0].y(), row);
        }
    }
    EXPECT_TRUE(HasText(QStringLiteral("O")));
    EXPECT_FALSE(HasText(QStringLiteral("-10")));
    EXPECT_TRUE(HasText(QStringLiteral("-8")));
    EXPECT_FALSE(HasText(QStringLiteral("0")));
    EXPECT_TRUE(HasText(QStringLiteral("2")));
    EXPECT_EQ(GraphAreaForm().AreaStringX, QStringLiteral("-10.00 < x <  10.00"));
}

TEST_F(AxesTest, DecimalLabelsHaveNoTrailingZeros) {
    View(-1, 1, -1, 1);
    scale->x.NUmberR = 40;
    SetAxes(*scale, canvas);
    ASSERT_EQ(scale->x.Width(), 0.05L);
    EXPECT_TRUE(HasText(QStringLiteral("0.2")));
    EXPECT_TRUE(HasText(QStringLiteral("-0.6")));
    for (const QString& t : TextStrings()) {
        if (!t.contains(QLatin1Char('.'))) continue;
        EXPECT_FALSE(t.endsWith(QLatin1Char('0'))) << t.toStdString();
        EXPECT_FALSE(t.endsWith(QLatin1Char('.'))) << t.toStdString();
    }
}

TEST_F(AxesTest, PiAxisLabelsAreMultiplesOfPiAndStackedFractions) {
    scale->x.Base = Pi;
    scale->x.NUmberR = 16;
    View(-2 * Pi, 2 * Pi, -3, 3);
    scale->x.LInterval = 1;
    SetAxes(*scale, canvas);
    // π and −π as "p" (the π glyph of the Symbol face) and "-p".
    EXPECT_TRUE(HasText(QStringLiteral("p")));
    EXPECT_TRUE(HasText(QStringLiteral("-p")));
    for (const Record* t : Texts()) {
        if (t->text == QLatin1String("p") || t->text == QLatin1String("-p")) {
            EXPECT_EQ(rec.StateOf(*t).font.Name, QStringLiteral("Symbol"));
        }
    }
    // 3π/2: the digit 3 over the digit 2, a bar between, then π.
    const int p = scale->x.WtoV(1.5L * Pi);
    const Record *three = nullptr, *two = nullptr;
    for (const Record* t : Texts()) {
        if (std::abs(t->points[0].x() - p) > 30) continue;
        if (t->text == QLatin1String("3")) three = t;
        if (t->text == QLatin1String("2")) two = t;
    }
    ASSERT_NE(three, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_LT(three->points[0].y(), two->points[0].y());
}

TEST_F(AxesTest, FractionLabelsAndTheirLimit) {
    scale->LetterFrac = true;
    View(-1, 1, -1, 1);
    scale->x.NUmberR = 40;
    SetAxes(*scale, canvas);
    ASSERT_EQ(scale->x.Width(), 0.05L);
    // 3/5 drawn as 3 over 5 left of the tick, with a bar; −3/5 with a minus sign before it.
    const int p = scale->x.WtoV(0.6L);
    const Record *three = nullptr, *five = nullptr;
    for (const Record* t : Texts()) {
        if (std::abs(t->points[0].x() - p) > 30) continue;
        if (t->text == QLatin1String("3")) three = t;
        if (t->text == QLatin1String("5")) five = t;
    }
    ASSERT_NE(three, nullptr);
    ASSERT_NE(five, nullptr);
    EXPECT_LT(three->points[0].y(), five->points[0].y());
    EXPECT_EQ(three->points[0].x(), five->points[0].x());
    EXPECT_TRUE(HasText(QStringLiteral("-")));
    EXPECT_FALSE(HasText(QStringLiteral("0.6")));

    // The fraction drawer itself: the longer part first, the shorter centred, x past the bar.
    rec.Clear();
    canvas.Font.SetSize(16);
    int x = 100;
    DrawFraction(canvas, x, 50, QStringLiteral("1"), QStringLiteral("10"));
    const auto t = Texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0]->text, QStringLiteral("10"));
    EXPECT_GT(t[0]->points[0].y(), 50); // the denominator is lowered
    EXPECT_EQ(t[1]->text, QStringLiteral("1"));
    EXPECT_LT(t[1]->points[0].y(), 50);
    EXPECT_GT(t[1]->points[0].x(), t[0]->points[0].x());
    EXPECT_EQ(x, t[0]->points[0].x() + canvas.TextWidth(QStringLiteral("10")) + 1);
}

TEST_F(AxesTest, FractionNeedingAHugeDenominatorHasNoLabel) {
    scale->LetterFrac = true;
    scale->AxisOn = true;
    View(1.0L / 3000007, 1.0L / 3000007 + 1E-12L, -1, 1);
    SetAxes(*scale, canvas);
    for (const QString& t : TextStrings()) EXPECT_NE(t, QStringLiteral("3000007")) << t.toStdString();
}

TEST_F(AxesTest, LabelsRunningIntoACaptionAreDropped) {
    // x: the label of the tick at the right edge would overlap the caption "x".
    View(-10, 10, -10, 10);
    SetAxes(*scale, canvas);
    EXPECT_FALSE(HasText(QStringLiteral("10")));
    rec.Clear();
    scale->x.Letter.clear();
    scale->y.Letter.clear();
    SetAxes(*scale, canvas);
    EXPECT_TRUE(HasText(QStringLiteral("10")));

    // y: labels stand as far apart as their height and a gap need, on the majors ±5 where they
    // fit; a view too low for two shows none.
    rec.Clear();
    View(-10, 10, -10, 10, 600, 40);
    scale->x.SvalueVisible = false;
    SetAxes(*scale, canvas);
    EXPECT_EQ(TextStrings(), std::vector<QString>{QStringLiteral("O")});
    rec.Clear();
    View(-10, 10, -7, 7, 600, 400);
    SetAxes(*scale, canvas);
    EXPECT_EQ(TextStrings(), (std::vector<QString>{"-5", "5", "O"}));
}

TEST_F(AxesTest, OriginOutsideTheViewAxesOnlyWithAxisOn) {
    View(5, 15, 5, 15);
    SetAxes(*scale, canvas);
    EXPECT_EQ(CountOf(Op::Polygon), 0u); // no arrow heads
    EXPECT_EQ(TextStrings(), std::vector<QString>{QStringLiteral("O")}); // out of sight
    rec.Clear();
    scale->AxisOn = true;
    SetAxes(*scale, canvas);
    EXPECT_EQ(CountOf(Op::Polygon), 2u);
    // The x axis stands above its labels at the bottom, the y axis right of its labels.
    int xLabels = 0, yLabels = 0;
    for (const Record* t : Texts()) {
        if (t->text != QLatin1String("10")) continue;
        if (t->points[0].y() > 370) ++xLabels;
        if (t->points[0].x() < 30) ++yLabels;
    }
    EXPECT_EQ(xLabels, 1);
    EXPECT_EQ(yLabels, 1);
    EXPECT_FALSE(HasText(QStringLiteral("O")));
}

TEST_F(AxesTest, ImaginaryAndDegreeLabels) {
    ComplexMode = true;
    AddDegreeLetter[1] = true;
    View(-3, 3, -3, 3, 600, 600);
    scale->y.NUmberR = 6;
    scale->x.NUmberR = 6;
    scale->y.Letter.clear();
    SetAxes(*scale, canvas);
    EXPECT_TRUE(HasText(QStringLiteral("i")));
    EXPECT_TRUE(HasText(QStringLiteral("2")));
    EXPECT_TRUE(HasText(QStringLiteral("-")));

    rec.Clear();
    ComplexMode = false;
    KakuMode = 2;
    AddDegreeLetter[0] = true;
    scale->x.Base = 180;
    View(-360, 360, -3, 3);
    SetAxes(*scale, canvas);
    EXPECT_TRUE(HasText(QStringLiteral("\u00B0")));
}

TEST_F(AxesTest, MeshStartsOnTheFirstTickInsideTheView) {
    scale->psmesh = 1;
    View(-10, 10, -3.3L, 3.3L);
    SetAxes(*scale, canvas);
    const Extended wy = scale->y.Width();
    const int firstRow = scale->y.WtoV(std::ceil(-3.3L / wy) * wy);
    int lowest = -1;
    for (const Record& r : rec.Records())
        if (r.op == Op::Line && r.points[0].x() == r.points[1].x() && r.points[0].y() > 0)
            lowest = std::max(lowest, (r.points[0].y() + r.points[1].y()) / 2);
    EXPECT_EQ(lowest, firstRow);
}

TEST_F(AxesTest, PolarMeshFarFromThePoleIsBounded) {
    AxisType = 1;
    scale->ThetaNum = 24;
    View(-10, 10, -10, 10);
    SetAxes(*scale, canvas);
    const std::size_t nearCount = rec.Count();
    EXPECT_GT(CountOf(Op::Ellipse), 5u);
    // 24 rays: every third is major, 25 lines from 0 to 2π inclusive.
    int major = 0;
    for (const Record& r : rec.Records())
        if (r.op == Op::Line && r.points[0] == TPoint(300, 200) &&
            rec.StateOf(r).pen.Color == MeshColor)
            ++major;
    EXPECT_EQ(major, 9);

    rec.Clear();
    View(1E7, 1E7 + 20, 1E7, 1E7 + 20);
    SetAxes(*scale, canvas);
    EXPECT_LT(rec.Count(), nearCount + 50);
    EXPECT_GT(rec.Count(), 0u);
}

TEST_F(AxesTest, ViewNearOneTrillionLabelsItsTicks) {
    View(1E12L, 1E12L + 20, 1E12L, 1E12L + 20);
    scale->AxisOn = true;
    SetAxes(*scale, canvas);
    EXPECT_TRUE(HasText(QStringLiteral("1000000000010")));
    EXPECT_GE(CountOf(Op::Line), 20u);
}

// The numbers on each axis of a view centre - half..centre + half: the label rule's wherever it
// shows two wholly in the view, else the rule at the next smaller interval that shows two, else
// the round spacings where they show more, at every UI scale. The rule puts a number every
// L + LInterval - 1 major ticks, L = Trunc(widest / (widthboldcount * tick) + 1.2);
// widthboldcount is 1 from 8 ticks on 641 pixels (VHigh / 800 * 10 > 8), else 5 with a step of 1.
struct LabelRuleCase {
    Extended half;
    Extended numberR;
    int w, h, interval;
    const char *x, *y; // the numbers wholly in view
    Extended centre = 0; // away from the origin, the axes stand on the view's frame
};
constexpr Extended Parabola = 5.01408450704225L; // the samples' view
const LabelRuleCase LabelRuleCases[] = {
    // 1000 pixels of -5..5: a major every 100 pixels, numbers every LInterval ticks; the edge
    // ticks are cut (-5) or meet the caption (5). Interval 5 leaves none: interval 4's.
    {5, 8, 1000, 1000, 1, "-4 -3 -2 -1 1 2 3 4", "-4 -3 -2 -1 1 2 3 4"},
    {5, 8, 1000, 1000, 2, "-4 -2 2 4", "-4 -2 2 4"},
    {5, 8, 1000, 1000, 3, "-3 3", "-3 3"},
    {5, 8, 1000, 1000, 4, "-4 4", "-4 4"},
    {5, 8, 1000, 1000, 5, "-4 4", "-4 4"},
    // -6..6: majors at 0 and ±5 up to 640 pixels, every tick a major from 641.
    {6, 8, 641, 641, 1, "-5 -4 -3 -2 -1 1 2 3 4 5", "-5 -4 -3 -2 -1 1 2 3 4 5"},
    {6, 8, 640, 640, 1, "-5 5", "-5 5"},
    // Interval 2 and 3 put the numbers at ±10 and ±15, outside: interval 1's.
    {6, 8, 640, 640, 2, "-5 5", "-5 5"},
    {6, 8, 640, 640, 3, "-5 5", "-5 5"},
    {6, 8, 400, 400, 2, "-5 5", "-5 5"},
    // ±5 wholly in view: "-5" from 303 pixels across, where it stands its width and 3 pixels
    // (26) from the left edge, and from 281 high; one pixel less, the round spacings.
    {6, 8, 303, 281, 1, "-5 5", "-5 5"},
    {6, 8, 302, 280, 1, "-4 -2 2 4", "-4 -2 2 4"},
    // The samples' view: its majors ±5 stand at the edges, so the round spacings: every tick from
    // 289 pixels across (x) and 296 high (y), every second below.
    {Parabola, 8, 289, 296, 1, "-4 -3 -2 -1 1 2 3", "-4 -3 -2 -1 1 2 3"},
    {Parabola, 8, 288, 295, 1, "-4 -2 2 4", "-4 -2 2"},
    // Interval 2 there: a round spacing further, every second tick.
    {Parabola, 8, 289, 296, 2, "-4 -2 2", "-4 -2 2"},
    // The graph at 1.5 on a 1366 x 768 screen.
    {Parabola, 8, 636, 743, 1, "-4 -3 -2 -1 1 2 3 4", "-4 -3 -2 -1 1 2 3 4"},
    // Interval 5 there: no rule shows two (majors every fifth tick, ±5 at the edges), nor round
    // spacings of 20, 10 or 5 ticks: 2 ticks across, interval 4's rule high.
    {Parabola, 8, 636, 743, 5, "-4 -2 2 4", "-4 4"},
    // Interval 5 puts the numbers at ±5 on the edges: interval 4's, on the graph of a 1600 x 1000
    // and of a 1366 x 768 screen.
    {Parabola, 8, 712, 712, 5, "-4 4", "-4 4"},
    {Parabola, 8, 655, 655, 5, "-4 4", "-4 4"},
    // Three ticks of 1 on 1704 pixels, "-2" cut: interval 2 shows 2 alone, interval 3 none, so
    // both take interval 1's.
    {2.05L, 3, 1704, 1704, 3, "-1 1 2", "-1 1"},
    // Twenty ticks of 1 (majors every fifth) as far down as ±5 fit.
    {10.0351L, 20, 853, 853, 1, "-5 5", "-5 5"},
    // Interval 2 and 3 put numbers at ±10 (cut, or meeting the caption) and ±15: interval 1's.
    {10.0351L, 20, 853, 853, 2, "-5 5", "-5 5"},
    {10.0351L, 20, 853, 853, 3, "-5 5", "-5 5"},
    // Majors every 2 (a step of 0.5): 20 pixels apart on 200 high, too close for the y
    // numbers' height and gap; every second major fits (8 meets the caption).
    {10, 40, 600, 200, 1, "-8 -6 -4 -2 2 4 6 8", "-8 -4 4"},
    {10.0351L, 20, 379, 379, 1, "-5 5", "-5 5"},
    // Majors at ±2 (steps of 0.5): beside its tick "-2" runs over the left edge and the bottom, so
    // the rule shows 2 alone; centred, as the round spacing's wider numbers stand, 2 meets the
    // caption and -2 alone shows. One number either way: the rule's stays.
    {2.582L, 8, 200, 200, 1, "2", "2"},
    // 204.1..205.9, one tick with majors every fifth: the rule every 10 and every 5 (interval 1)
    // shows no two; of the round spacings 2 and 5, 5 shows 205 and 2 none: the one number stays.
    {0.9L, 1, 72, 64, 2, "205", "205", 205},
};

void AxesTest::ViewOf(const LabelRuleCase& c) {
    scale->AxisOn = c.centre != 0;
    View(c.centre - c.half, c.centre + c.half, c.centre - c.half, c.centre + c.half, c.w, c.h);
}

// Runs `run` at the UI scales 1, 1.5 and 2 (the digits 0, 4 and 8).
void ForEachUiScale(const std::function<void(int digit)>& run) {
    for (int digit : {0, 4, 8}) {
        const TDisplayScale d = ComputeDisplayScale(96, digit, true);
        SetDisplayScale(d.scale, d.scale8);
        run(digit);
    }
}

TEST_F(AxesTest, NumbersFollowTheLabelRuleWhereItShowsTwo) {
    ForEachUiScale([&](int digit) {
        for (const LabelRuleCase& c : LabelRuleCases) {
            scale->x.NUmberR = scale->y.NUmberR = c.numberR;
            scale->x.LInterval = scale->y.LInterval = c.interval;
            ViewOf(c);
            const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h) + " interval " +
                                   std::to_string(c.interval) + " at " + std::to_string(digit);
            EXPECT_EQ(ShownLabels(true), c.x) << at;
            EXPECT_EQ(ShownLabels(false), c.y) << at;
        }
    });
}

// A teacher who asks for a larger label interval never gets more numbers: on each view of the
// table, at each interval from 1 to 5.
TEST_F(AxesTest, ALargerIntervalNeverShowsMoreNumbers) {
    const auto count = [](const std::string& shown) {
        return shown.empty() ? 0 : 1 + std::count(shown.begin(), shown.end(), ' ');
    };
    ForEachUiScale([&](int digit) {
        for (const LabelRuleCase& c : LabelRuleCases) {
            const LabelRuleCase* last = &c == LabelRuleCases ? nullptr : &c - 1;
            if (last && last->half == c.half && last->centre == c.centre &&
                last->numberR == c.numberR && last->w == c.w && last->h == c.h)
                continue; // the view of the row before
            scale->x.NUmberR = scale->y.NUmberR = c.numberR;
            ViewOf(c);
            std::string before[2];
            for (int interval = 1; interval <= 5; ++interval) {
                scale->x.LInterval = scale->y.LInterval = interval;
                for (int axis = 0; axis < 2; ++axis) {
                    const std::string shown = ShownLabels(axis == 0);
                    if (interval > 1) {
                        EXPECT_LE(count(shown), count(before[axis]))
                            << (axis == 0 ? "x " : "y ") << c.w << "x" << c.h << " of "
                            << static_cast<double>(c.half) << ", \"" << shown << "\" at interval "
                            << interval << ", \"" << before[axis] << "\" before, at " << digit;
                    }
                    before[axis] = shown;
                }
            }
        }
    });
}

// A number that the view's edge would cut is not drawn: cut to "4" or "2.5" it would read as
// another number. The numbers inside stay, on the tick spacing they had. A fraction's sign and bar
// begin left of its box.
TEST_F(AxesTest, NumbersTheEdgeWouldCutAreNotDrawn) {
    const struct {
        Extended hx, hy; // the view is -hx..hx across, -hy..hy high
        int w, h;
        bool centred;   // numbers centred on their ticks, the axes without captions
        bool fractions; // read as their parts: sign, numerator, denominator
        const char *x, *y;
    } cases[] = {
        // ±4 stand 5 pixels from the edges, on the round spacing of a tick: beside their ticks
        // -4 runs over the left edge and the bottom, 4 meets the captions.
        {4.14L, 4.14L, 300, 300, false, false, "-3 -2 -1 1 2 3", "-3 -2 -1 1 2 3"},
        // Centred, 4 ends at the right edge and begins at the top; one pixel further out, cut.
        {4.14L, 4.2L, 300, 484, true, false, "-3 -2 -1 1 2 3 4", "-4 -3 -2 -1 1 2 3 4"},
        {4.12L, 4.2L, 300, 483, true, false, "-3 -2 -1 1 2 3", "-4 -3 -2 -1 1 2 3"},
        // Majors every 0.5 at ±2, 38 pixels in: the rule's.
        {2.582L, 2.582L, 400, 400, false, false, "-2 2", "-2 2"},
        // -2/5 centred: its sign at the left edge, then one pixel further out, where its box still
        // begins 3 pixels inside the view.
        {0.4429L, 0.4429L, 300, 300, true, true, "- 2 5 - 1 5 1 5 2 5", "- 1 5 1 5"},
        {0.4428L, 0.4428L, 300, 300, true, true, "- 1 5 1 5 2 5", "- 1 5 1 5"},
    };
    for (const auto& c : cases) {
        scale->Letterposition = c.centred ? 1 : 0;
        scale->LetterFrac = c.fractions;
        scale->x.Letter = c.centred ? QString() : QStringLiteral("x");
        scale->y.Letter = c.centred ? QString() : QStringLiteral("y");
        View(-c.hx, c.hx, -c.hy, c.hy, c.w, c.h);
        EXPECT_EQ(ShownLabels(true), c.x) << c.w << "x" << c.h << " of " << double(c.hx);
        EXPECT_EQ(ShownLabels(false), c.y) << c.w << "x" << c.h << " of " << double(c.hy);
    }
    // As pictures: the first row's, and fractions with the sign of -2/5 at the left edge.
    const struct {
        const char* file;
        Extended half;
        bool fractions;
    } pictures[] = {{"axes_edge_numbers.png", 4.14L, false},
                    {"axes_edge_fractions.png", 0.4429L, true}};
    for (const auto& p : pictures) {
        scale->Letterposition = p.fractions ? 1 : 0;
        scale->LetterFrac = p.fractions;
        scale->x.Letter = p.fractions ? QString() : QStringLiteral("x");
        scale->y.Letter = p.fractions ? QString() : QStringLiteral("y");
        View(-p.half, p.half, -p.half, p.half, 300, 300);
        TBitmap b;
        b.SetSize(301, 301);
        b.Fill(clWhite);
        SetAxes(*scale, b.Canvas());
        const QDir dir(QCoreApplication::applicationDirPath());
        EXPECT_TRUE(b.Image().save(dir.filePath(QString::fromLatin1(p.file))));
    }
    scale->LetterFrac = false;
}

// Whether numbers stand beside their ticks or centred under them follows from the numbers of the
// major ticks alone: steps of 0.5 on 320 pixels, 16 a step, majors every 2. "-4" is some 1.2
// steps wide, under half the 4 steps between majors, so the numbers stand beside their ticks;
// "-3.5" on a minor tick, over 2 steps wide, is not measured.
TEST_F(AxesTest, MajorNumbersAloneDecideWhereNumbersStand) {
    scale->x.NUmberR = 20;
    View(-5, 5, -5, 5, 320, 320);
    EXPECT_EQ(ShownLabels(true), "-4 -2 2 4");
    ASSERT_EQ(scale->x.Width(), 0.5L);
    ASSERT_EQ(scale->x.widthboldcount, 4);
    scale->y.SvalueVisible = false;
    rec.Clear();
    SetAxes(*scale, canvas);
    TBitmap measure;
    int twos = 0;
    for (const Record* t : Texts()) {
        if (t->text != QLatin1String("2")) continue;
        ++twos;
        measure.Canvas().Font = rec.StateOf(*t).font;
        EXPECT_EQ(t->points[0].x() + measure.Canvas().TextWidth(t->text), scale->x.WtoV(2) - 3);
    }
    EXPECT_EQ(twos, 1);
}

// A printout shows the numbers of the screen, also where the screen took the round spacings.
TEST_F(AxesTest, PrintingKeepsTheScreensNumbers) {
    const struct {
        Extended half, numberR;
        int w, h, interval;
        bool axisOn; // the y axis stands right of its widest number
    } cases[] = {{5, 8, 1000, 1000, 3, false},
                 {5.01408450704225L, 8, 288, 295, 1, false},
                 {10.0351L, 20, 853, 853, 2, false},
                 // Majors at ±2 on the edges, numbers every 0.5: "-1.5" on a minor tick is the
                 // widest.
                 {2.05L, 8, 400, 400, 1, true}};
    for (const auto& c : cases) {
        scale->AxisOn = c.axisOn;
        scale->x.NUmberR = scale->y.NUmberR = c.numberR;
        scale->x.LInterval = scale->y.LInterval = c.interval;
        View(-c.half, c.half, -c.half, c.half, c.w, c.h);
        rec.Clear();
        SetAxes(*scale, canvas);
        const std::vector<QString> screen = TextStrings();
        rec.Clear();
        PrintMagnification = 4;
        SetAxes(*scale, canvas);
        PrintMagnification = 1;
        EXPECT_EQ(TextStrings(), screen) << c.w;
    }
    // The 1000-pixel view with numbers every third tick.
    TBitmap b;
    b.SetSize(1001, 1001);
    b.Fill(clWhite);
    scale->AxisOn = false;
    scale->x.NUmberR = scale->y.NUmberR = 8;
    scale->x.LInterval = scale->y.LInterval = 3;
    View(-5, 5, -5, 5, 1000, 1000);
    SetAxes(*scale, b.Canvas());
    const QDir dir(QCoreApplication::applicationDirPath());
    EXPECT_TRUE(b.Image().save(dir.filePath(QStringLiteral("axes_interval3.png"))));
}

// Five settings as pictures in the build folder.
TEST_F(AxesTest, WritesPictures) {
    struct Setting {
        const char* file;
        int axisType;
        std::uint8_t psmesh;
        Extended base;
        bool frac;
        Extended lx, hx, ly, hy, n;
    } settings[] = {
        {"axes_plain.png", 0, 0, 1, false, -10, 10, -7, 7, 8},
        {"axes_mesh.png", 0, 1, 1, false, -10, 10, -7, 7, 8},
        {"axes_pi.png", 0, 0, Pi, false, -2 * Pi, 2 * Pi, -3, 3, 16},
        {"axes_fraction.png", 0, 0, 1, true, -1, 1, -0.7L, 0.7L, 40},
        {"axes_polar.png", 1, 0, 1, false, -10, 10, -7, 7, 20},
        {"axes_far.png", 0, 0, 1, false, 1000, 1020, 500, 514, 8},
        {"axes_polar_far.png", 1, 0, 1, false, 30, 50, 20, 34, 8},
        {"axes_trillion.png", 0, 0, 1, false, 1E12L, 1E12L + 20, -7, 7, 8},
        {"axes_degree.png", 0, 0, 180, false, -360, 360, -3, 3, 16},
    };
    for (const Setting& s : settings) {
        AxisType = s.axisType;
        scale->psmesh = s.psmesh;
        scale->x.Base = s.base;
        scale->LetterFrac = s.frac;
        KakuMode = s.base == 180 ? 2 : 1;
        AddDegreeLetter[0] = s.base == 180;
        scale->AxisOn = s.lx > 100;
        scale->x.NUmberR = scale->y.NUmberR = s.n;
        View(s.lx, s.hx, s.ly, s.hy, 640, 448);
        TBitmap b;
        b.SetSize(640, 448);
        b.Fill(clWhite);
        SetAxes(*scale, b.Canvas());
        const Ink ink = InkOf(b);
        EXPECT_FALSE(ink.Empty()) << s.file;
        const QDir dir(QCoreApplication::applicationDirPath());
        EXPECT_TRUE(b.Image().save(dir.filePath(QString::fromLatin1(s.file)))) << s.file;
    }
}

} // namespace
