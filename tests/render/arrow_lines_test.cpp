/*
 * Tests the drawing of arrow lines, segment lines and bow curves by running them on a canvas that
 * records each call into a metafile, then checking the recorded points and the pen and brush state
 * of each record. The fixture sets a red pen and font size 10 and puts back the font size and
 * PrintMagnification afterwards, since several tests change them. Distance and BulgeDegrees
 * measure the recorded geometry, and the last test draws onto a real bitmap and saves it as a PNG.
 */
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "platform/bitmap.h"
#include "platform/metafile.h"
#include "render/arrow_lines.h"
#include "render/bow_curve.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Op = TMetafile::Op;
using Points = std::vector<TPoint>;

// rec is declared before canvas so that it is already built when canvas binds to it.
class ArrowLinesTest : public ::testing::Test {
protected:
    TMetafile rec;
    TMetafileCanvas canvas{rec};
    // Read when the fixture is built, before SetUp sets size 10, so TearDown restores the size the
    // previous test left.
    int savedFont = CurrentFontSize();

    void SetUp() override {
        canvas.Pen.Color = clRed;
        SetCurrentFontSize(10);
    }
    void TearDown() override {
        PrintMagnification = 1;
        SetCurrentFontSize(savedFont);
    }
};

double Distance(TPoint a, TPoint b) {
    return std::hypot(double(a.x() - b.x()), double(a.y() - b.y()));
}

// The bulge angle at P1 between the chord and the first control point, in degrees.
double BulgeDegrees(TPoint p1, TPoint p2, TPoint c1) {
    const double chord = std::atan2(p2.y() - p1.y(), p2.x() - p1.x());
    const double control = std::atan2(c1.y() - p1.y(), c1.x() - p1.x());
    // The difference of the two angles is not reduced modulo 360; for the vertical chords used
    // below both lie near -90 degrees.
    return std::fabs(control - chord) * 180 / M_PI;
}

} // namespace

TEST_F(ArrowLinesTest, HeadIsAFilledDartAtMostThreeQuartersOfTheLine) {
    canvas.Pen.Width = 3;
    // The requested head of 30 is longer than the 20-pixel line, so it is capped at 15: tip (20,0)
    // to barb (6,-5) is sqrt(14*14+5*5), about 14.9.
    DrawArrowLineSized(canvas, 0, 0, 20, 0, 30);
    ASSERT_EQ(rec.Count(), 2u);
    const auto& shaft = rec.Records()[0];
    EXPECT_EQ(shaft.op, Op::Polyline);
    EXPECT_EQ(shaft.points, (Points{{0, 0}, {8, 0}})); // ends at the notch
    // The shaft keeps the caller's width 3, while the head below uses width 1 and a solid brush in
    // the pen colour; the last two checks show the canvas pen and brush are restored afterwards.
    EXPECT_EQ(rec.StateOf(shaft).pen.Width, 3);
    const auto& head = rec.Records()[1];
    EXPECT_EQ(head.op, Op::Polygon);
    EXPECT_EQ(head.points, (Points{{20, 0}, {6, -5}, {8, 0}, {6, 5}}));
    EXPECT_NEAR(Distance(head.points[0], head.points[1]), 15, 0.5);
    const auto& state = rec.StateOf(head);
    EXPECT_EQ(state.pen.Width, 1);
    EXPECT_EQ(state.brush.Style, bsSolid);
    EXPECT_EQ(state.brush.Color, clRed);
    EXPECT_EQ(canvas.Pen.Width, 3);
    EXPECT_EQ(canvas.Brush.Style, bsClear);
}

TEST_F(ArrowLinesTest, HeadSizeFollowsFontMagnificationAndPenWidth) {
    struct Case {
        int magnification, penWidth;
        double head;
    } cases[] = {{1, 1, 14}, {1, 3, 18}, {4, 1, 50}};
    for (const Case& c : cases) {
        rec.Clear();
        PrintMagnification = c.magnification;
        canvas.Pen.Width = c.penWidth;
        DrawArrowLine(canvas, 300, 400, 300, 100); // pointing up
        ASSERT_EQ(rec.Count(), 2u);
        const Points& head = rec.Records()[1].points;
        EXPECT_EQ(head[0], TPoint(300, 100));
        EXPECT_NEAR(Distance(head[0], head[1]), c.head, 0.75) << c.magnification << c.penWidth;
        EXPECT_NEAR(Distance(head[0], head[3]), c.head, 0.75);
        // Barbs at about 20 degrees either side of the shaft.
        EXPECT_NEAR(std::atan2(std::abs(head[1].x() - 300), head[1].y() - 100) * 180 / M_PI, 19.98,
                    2.5);
    }
}

TEST_F(ArrowLinesTest, DegenerateLinesDrawNothing) {
    DrawArrowLineSized(canvas, 5, 5, 5, 5, 10);
    DrawArrowLine(canvas, -3, 7, -3, 7);
    EXPECT_EQ(rec.Count(), 0u);
    int c1x = 1, c1y = 2, c2x = 3, c2y = 4, lx = 5, ly = 6;
    // A zero-length chord makes BowCurvePoints return false and leave every output untouched.
    EXPECT_FALSE(BowCurvePoints(9, 9, 9, 9, c1x, c1y, c2x, c2y, lx, ly));
    EXPECT_EQ((std::vector<int>{c1x, c1y, c2x, c2y, lx, ly}), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    DrawBowCurve(canvas, 9, 9, 9, 9, lx, ly);
    EXPECT_EQ(rec.Count(), 0u);
    EXPECT_EQ(lx, 5);
}

TEST_F(ArrowLinesTest, SegmentLineGoesThroughTheStyledPen) {
    canvas.Pen.Width = 4;
    canvas.Pen.Style = psDash;
    DrawSegmentLine(canvas, 1, 2, 30, 40);
    ASSERT_EQ(rec.Count(), 1u);
    EXPECT_EQ(rec.Records()[0].points, (Points{{1, 2}, {30, 40}}));
    EXPECT_TRUE(rec.StateOf(rec.Records()[0]).pen.Geometric);
    EXPECT_FALSE(canvas.Pen.Geometric);
}

TEST_F(ArrowLinesTest, BowBulgesAtFortyFiveDegreesOnShortChordsAndFlattensOnLongOnes) {
    int c1x, c1y, c2x, c2y, lx, ly;
    // For a 100-pixel chord along x, each control point lies 20 along and 20 above (negative y)
    // its end, which is 45 degrees.
    ASSERT_TRUE(BowCurvePoints(0, 0, 100, 0, c1x, c1y, c2x, c2y, lx, ly));
    EXPECT_EQ(TPoint(c1x, c1y), TPoint(20, -20));
    EXPECT_EQ(TPoint(c2x, c2y), TPoint(80, -20));
    // The label sits one font size beyond the curve's middle (50, -15), on the bulge side.
    EXPECT_EQ(TPoint(lx, ly), TPoint(50, -25));

    struct Case {
        int magnification, chord;
        double degrees;
    } cases[] = {
        {1, 100, 45},     {1, 300, 32.005}, {1, 200, 36.87}, // arctan 0.75
        {2, 200, 45}, // the same chord printed at twice the resolution
        {2, 600, 32.005},
    };
    for (const Case& c : cases) {
        PrintMagnification = c.magnification;
        ASSERT_TRUE(BowCurvePoints(10, 500, 10, 500 - c.chord, c1x, c1y, c2x, c2y, lx, ly));
        const TPoint p1(10, 500), p2(10, 500 - c.chord);
        EXPECT_NEAR(BulgeDegrees(p1, p2, {c1x, c1y}), c.degrees, 0.6) << c.chord;
        // Control points sit chord/3.5 from each end: for 100, about 28.6 against hypot(20,20),
        // about 28.3, within the tolerance.
        EXPECT_NEAR(Distance(p1, {c1x, c1y}), c.chord / 3.5, 0.75);
        EXPECT_NEAR(Distance(p2, {c2x, c2y}), c.chord / 3.5, 0.75);
        // Symmetric about the chord's perpendicular bisector.
        EXPECT_EQ(c1x, c2x);
        // Mirror images about y = 500 - chord/2, the middle of the vertical chord.
        EXPECT_EQ(c1y - 500, -c.chord - (c2y - 500));
    }
}

TEST_F(ArrowLinesTest, BowCurveIsOnePolylineThroughItsMiddle) {
    int lx = 0, ly = 0;
    canvas.Pen.Width = 3;
    DrawBowCurve(canvas, 0, 0, 100, 0, lx, ly);
    ASSERT_EQ(rec.Count(), 1u);
    const Points& pts = rec.Records()[0].points;
    EXPECT_EQ(pts.front(), TPoint(0, 0));
    EXPECT_EQ(pts.back(), TPoint(100, 0));
    // An odd point count gives the polyline an exact middle point to compare.
    ASSERT_EQ(pts.size() % 2, 1u);
    EXPECT_EQ(pts[pts.size() / 2], TPoint(50, -15));
    EXPECT_EQ(TPoint(lx, ly), TPoint(50, -25));
    EXPECT_EQ(canvas.Pen.Width, 3);
}

// Arrows in eight directions with thin and wide pens, and bows, saved for a reader to look at.
TEST_F(ArrowLinesTest, DrawsOnABitmap) {
    TBitmap picture(420, 220);
    TCanvas& c = picture.Canvas();
    c.Pen.Color = clBlue;
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        c.Pen.Width = i % 2 ? 3 : 1;
        c.Pen.Style = i == 4 ? psDash : psSolid;
        // Arrows from (110,110), 90 pixels long at 45-degree steps; odd steps use width 3 and step
        // 4 is dashed.
        DrawArrowLine(c, 110, 110, 110 + int(90 * std::cos(a)), 110 - int(90 * std::sin(a)));
    }
    int lx, ly;
    c.Pen = TPen{};
    c.Pen.Color = clRed;
    c.Pen.Width = 2;
    DrawBowCurve(c, 240, 180, 400, 180, lx, ly);
    DrawBowCurve(c, 250, 20, 300, 120, lx, ly);
    c.SetPixel(lx, ly, clBlack);
    // Step 2 points straight up to (110,20), so its tip pixel carries the pen colour.
    EXPECT_EQ(picture.Image().pixelColor(110, 20), QColor(Qt::blue)); // the upward arrow's tip
    const QDir dir(QCoreApplication::applicationDirPath());
    ASSERT_TRUE(picture.Image().save(dir.filePath(QStringLiteral("arrow_lines.png"))));
}
