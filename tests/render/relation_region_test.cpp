// Regions of relations: the hatch on the screen and its patterns, the region image, the and/or
// groups and the borders that bound them, the vector hatch of print output, and a gallery of
// inequalities.
#include "render/relation_region.h"

#include "core/color_output.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "engine/evaluator_hooks.h"
#include "platform/color.h"
#include "platform/input_state.h"
#include "render/relation_drawing.h"
#include "render/relation_print.h"
#include "tests/render/relation_fixture.h"

#include <cmath>
#include <functional>

namespace {

using Holds = std::function<bool(Extended, Extended)>;

// Counts the strokes, pixels and ellipses that reach it.
class StrokeCounter : public TNullCanvas {
public:
    int polylines = 0;
    int pixels = 0;
    int ellipses = 0;

protected:
    void DoPolyline(std::span<const TPoint>) override { ++polylines; }
    void DoSetPixel(int, int, TColor) override { ++pixels; }
    void DoEllipse(const TRect&) override { ++ellipses; }
};

Extended Wx(int c) {
    return MainScale->x.VtoW(c);
}
Extended Wy(int r) {
    return MainScale->y.VtoW(r);
}
int Px(Extended x) {
    return static_cast<int>(std::lround(double(MainScale->x.WtoVE(x))));
}
int Py(Extended y) {
    return static_cast<int>(std::lround(double(MainScale->y.WtoVE(y))));
}

bool ImageBit(const Tcfnimage& image, int c, int r) {
    return (image[c / 4][r / 4] >> (4 * (c % 4) + r % 4)) & 1u;
}

// Wrong pixels of a drawn region.
struct Mismatches {
    int hatch = 0;
    int image = 0;
};

} // namespace

class RelationRegion : public RelationTest {
protected:
    // A relation with its hatch and border numbers.
    static TEquationFunction Shaded(const char* text, int hatch, int border,
                                    TColor colour = 0xB04000) {
        TEquationFunction E = Relation(text, colour);
        E.HptnNo = static_cast<std::uint8_t>(hatch);
        E.BdrNo = static_cast<std::uint8_t>(border);
        return E;
    }

    // All passes of E onto a white bitmap of the view, for the screen.
    static void DrawOnScreen(const TEquationFunction& E, TBitmap& b, Tcfnimage& image) {
        Blank(b);
        TNullCanvas a;
        DrawCfnGraphsubPlus(*MainScale, b.Canvas(), a, image, E, false, false, false);
    }

    // Pixels whose hatch or region-image bit disagrees with Inside, away from the border (where
    // Far is false) the drawing may go either way.
    static Mismatches CheckRegion(const TBitmap& b, const Tcfnimage& image, int pattern,
                                  const Holds& inside, const Holds& far) {
        Mismatches m;
        for (int r = 0; r <= MainScale->y.VHigh; ++r)
            for (int c = 0; c <= MainScale->x.VHigh; ++c) {
                const Extended x = Wx(c), y = Wy(r);
                if (!far(x, y)) continue;
                const bool in = inside(x, y);
                m.hatch += Inked(b, c, r) != (in && IsHatchPixel(pattern, c, r, false));
                m.image += ImageBit(image, c, r) != in;
            }
        return m;
    }
};

// y > x^2 with falling diagonals: hatched above the parabola only, every pattern pixel there
// inked, the region image matching; the border style decides how the parabola is drawn.
TEST_F(RelationRegion, ParabolaRegionIsHatchedAbove) {
    Tcfnimage image;
    TBitmap b;
    DrawOnScreen(Shaded("y>x^2", 3, 5, clBlack), b, image); // border 5: no curve, hatch only
    Save(b, QStringLiteral("region_parabola.png"));
    const Mismatches m = CheckRegion(
        b, image, 3, [](Extended x, Extended y) { return y > x * x; },
        [](Extended x, Extended y) { return std::fabs(y - x * x) > 0.1L; });
    EXPECT_EQ(m.hatch, 0);
    EXPECT_EQ(m.image, 0);
    EXPECT_EQ(RegionImageValid(image), 1);
    EXPECT_NE(RegionImageInside(image), 0);
    EXPECT_TRUE(Inked(b, 16 * 12, 16 * 12 - 16 * 10)); // a diagonal pixel above the parabola
    EXPECT_FALSE(Inked(b, Px(0), Py(-2)));

    // Off the hatch lines ink near the vertex means the curve; a strict border is dashed in the
    // colour (4), solid lighter (3), none (5); >= draws it in its line style whatever the border.
    struct Case {
        const char* text;
        int border;
        bool curve;
    } cases[] = {{"y>x^2", 5, false}, {"y>x^2", 4, true}, {"y>x^2", 3, true}, {"y>=x^2", 5, true}};
    for (const Case& c : cases) {
        DrawOnScreen(Shaded(c.text, 0, c.border), b, image);
        EXPECT_EQ(InkNear(b, Px(0), Py(0), 6) > 0, c.curve) << c.text << " " << c.border;
    }
}

// The after-image layer receives the hatch only when the relation is recorded and painted
// regions are kept, in the after-image shade.
TEST_F(RelationRegion, AfterImageHatchOnlyWhenPaintIsRecorded) {
    const bool savedPaint = AimgOfPaint;
    struct Case {
        bool recorded, paint, hatched;
    } cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    for (const Case& c : cases) {
        TEquationFunction E = Shaded("y>x^2", 3, 5);
        E.AImage = c.recorded;
        AimgOfPaint = c.paint;
        Tcfnimage image;
        TBitmap g, a;
        Blank(g);
        Blank(a);
        DrawCfnGraphsubPlus(*MainScale, g.Canvas(), a.Canvas(), image, E, false, false, false);
        EXPECT_EQ(InkCount(a) > 0, c.hatched) << c.recorded << c.paint;
        if (c.hatched) {
            EXPECT_EQ(InkCount(a), InkCount(g));
            EXPECT_EQ(a.Image().pixel(192, 32) & 0xFFFFFF,
                      ColorToRgb32(AfterImageColor(E.Colorno)) & 0xFFFFFF);
        }
    }
    AimgOfPaint = savedPaint;
}

// The and-group hatches the first quadrant, the or-groups three quadrants; the region image
// follows the groups pixel by pixel.
TEST_F(RelationRegion, AndAndOrGroupsCombineTheirConditions) {
    struct Case {
        const char* text;
        Holds inside;
    } cases[] = {
        {"(x>0)and(y>0)", [](Extended x, Extended y) { return x > 0 && y > 0; }},
        {"(x>0)or(y>0)", [](Extended x, Extended y) { return x > 0 || y > 0; }},
        {"(x>0)and(y>0)or(x<-2)and(y<-2)",
         [](Extended x, Extended y) { return (x > 0 && y > 0) || (x < -2 && y < -2); }},
        {"(x^2+y^2<9)and(y>x)", [](Extended x, Extended y) { return x * x + y * y < 9 && y > x; }},
    };
    const Holds far = [](Extended x, Extended y) {
        return std::fabs(x) > 0.1L && std::fabs(y) > 0.1L && std::fabs(x + 2) > 0.1L &&
               std::fabs(y + 2) > 0.1L && std::fabs(y - x) > 0.1L &&
               std::fabs(std::sqrt(x * x + y * y) - 3) > 0.1L;
    };
    int i = 0;
    for (const Case& c : cases) {
        Tcfnimage image;
        TBitmap b;
        DrawOnScreen(Shaded(c.text, 2, 5), b, image);
        Save(b, QStringLiteral("region_groups_%1.png").arg(++i));
        const Mismatches m = CheckRegion(b, image, 2, c.inside, far);
        EXPECT_EQ(m.hatch, 0) << c.text;
        EXPECT_EQ(m.image, 0) << c.text;
    }
}

// Borders of an and-group: 0 and 1 draw both axes over the whole view, 2 none; 3 and 4 only the
// half-lines that bound the quadrant, 5 none.
TEST_F(RelationRegion, BorderStylesDrawWholeCurvesOrOnlyTheBounds) {
    struct Case {
        int border;
        bool bounding, beyond;
    } cases[] = {{0, true, true},  {1, true, true},  {2, false, false},
                 {3, true, false}, {4, true, false}, {5, false, false}};
    for (const Case& c : cases) {
        Tcfnimage image;
        TBitmap b;
        DrawOnScreen(Shaded("(x>0)and(y>0)", 0, c.border), b, image);
        EXPECT_EQ(InkNear(b, Px(0), Py(3), 6) > 0, c.bounding) << c.border; // x = 0, y > 0
        EXPECT_EQ(InkNear(b, Px(3), Py(0), 6) > 0, c.bounding) << c.border; // y = 0, x > 0
        EXPECT_EQ(InkNear(b, Px(0), Py(-3), 6) > 0, c.beyond) << c.border;
        EXPECT_EQ(InkNear(b, Px(-3), Py(0), 6) > 0, c.beyond) << c.border;
        if (c.border == 4) Save(b, QStringLiteral("region_quadrant_border4.png"));
    }
    // An equation in a group with an inequality: only the part in the inequality's zone, and
    // not inside another group's region.
    Tcfnimage image;
    TBitmap b;
    DrawOnScreen(Shaded("(y=x)and(x>0)or(x<-3)", 0, 4), b, image);
    EXPECT_GT(InkNear(b, Px(2), Py(2), 2), 0);
    EXPECT_EQ(InkNear(b, Px(-2), Py(-2), 2), 0);
    EXPECT_EQ(InkNear(b, Px(-4), Py(-4), 2), 0);

    // The arc and the chord of a disk cut by y = x, evaluated or interpolated from polynomial
    // samples alike: each drawn only where it bounds the region.
    for (bool autocalc : {false, true}) {
        TEquationFunction E = Shaded("(x^2+y^2<9)and(y>x)", 0, 3);
        E.Autocalc = autocalc;
        DrawOnScreen(E, b, image);
        EXPECT_GT(InkNear(b, Px(0), Py(3), 2), 0) << autocalc;
        EXPECT_GT(InkNear(b, Px(1), Py(1), 2), 0) << autocalc;
        EXPECT_EQ(InkNear(b, Px(0), Py(-3), 4), 0) << autocalc;
        EXPECT_EQ(InkNear(b, Px(2.5L), Py(2.5L), 4), 0) << autocalc;
    }
}

// x^2 + y^2 < 4 with border 1 is dashed, <= solid; without a hatch the region image is built all
// the same; a single equation leaves the region image as it was.
TEST_F(RelationRegion, DiskBorderDashedWhenStrictSolidWhenNot) {
    auto gaps = [](const TBitmap& b) {
        int n = 0;
        for (int k = 0; k < 360; ++k) {
            const Extended t = k * 3.14159265358979323846L / 180;
            n += InkNear(b, Px(2 * std::cos(t)), Py(2 * std::sin(t)), 1) == 0;
        }
        return n;
    };
    Tcfnimage image;
    TBitmap b;
    DrawOnScreen(Shaded("x^2+y^2<4", 0, 1), b, image);
    Save(b, QStringLiteral("region_disk_strict.png"));
    EXPECT_GT(gaps(b), 20);
    EXPECT_LT(gaps(b), 240);
    EXPECT_EQ(RegionImageValid(image), 1);
    EXPECT_NE(RegionImageInside(image), 0);
    EXPECT_TRUE(ImageBit(image, Px(0), Py(0)));
    EXPECT_FALSE(ImageBit(image, Px(3), Py(0)));
    EXPECT_FALSE(Inked(b, Px(0), Py(0)));

    DrawOnScreen(Shaded("x^2+y^2<=4", 0, 1), b, image);
    EXPECT_EQ(gaps(b), 0);

    image[3][3] = 77;
    RegionImageValid(image) = 0;
    DrawOnScreen(Shaded("x^2+y^2=4", 3, 1), b, image);
    EXPECT_EQ(gaps(b), 0);
    EXPECT_EQ(image[3][3], 77);
    EXPECT_EQ(RegionImageValid(image), 0);
    EXPECT_FALSE(Inked(b, Px(0.5L), Py(0.5L) + 16));
}

// Esc during the condition pass skips the region pass: no hatch from half-marked pixels, and
// the region image keeps what it held.
TEST_F(RelationRegion, StoppedScanLeavesNoHatchAndTheImageAsItWas) {
    static bool pressOnce;
    pressOnce = true;
    EvalHooks().Pressed = [](const TValue&, TValue& R) {
        if (pressOnce && Parameters[ParamY].value < 0) {
            SetKeyDown(vk::Escape, true);
            pressOnce = false;
        }
        R = RealValue(0);
    };
    Tcfnimage image;
    image[5][5] = 9;
    TBitmap b;
    DrawOnScreen(Shaded("x^2+y^2+pressed(1)<16", 2, 5), b, image);
    SetKeyDown(vk::Escape, false);
    EXPECT_TRUE(IsDrawCancelled(false));
    EXPECT_EQ(InkCount(b), 0);
    EXPECT_EQ(image[5][5], 9);
    EXPECT_EQ(RegionImageValid(image), 0);
}

// The pixel marks are kept for the next relation and cleared only where they were written: a
// buffer written at scattered rows reads all zero after a reset, and a small region drawn after
// a large one matches the same region drawn with a newly made buffer.
TEST_F(RelationRegion, ReusedMarksMatchFreshOnes) {
    TPlotPixels marks;
    marks.Reset(40, 30);
    marks(3, 2) = 7;
    marks(40, 30) = 1;
    marks.Row(17)[5] = 4;
    marks.Reset(40, 30);
    const TPlotPixels& read = marks;
    int set = 0;
    for (int r = 0; r < read.Rows(); ++r)
        for (int c = 0; c < read.Columns(); ++c) set += read(c, r) != 0;
    EXPECT_EQ(set, 0);

    const auto draw = [](const char* text) {
        Tcfnimage image;
        TBitmap b;
        DrawOnScreen(Shaded(text, 2, 1), b, image);
        return b.Image().copy();
    };
    const char* const small = "(x-1)^2+(y+3)^2<1";
    // A view of another size makes the buffer anew.
    View(300, 300, -5, 5, -5, 5);
    draw(small);
    View(400, 400, -5, 5, -5, 5);
    const QImage fresh = draw(small);
    draw("y>x^2-30");
    EXPECT_EQ(draw(small), fresh);
}

// Each pattern over a region covering the view: one pixel in 16 (two in bold for 1..4), lines
// in the pattern's own direction, placed by its offset.
TEST_F(RelationRegion, HatchPatternsRunInTheirDirections) {
    View(63, 63, -4, 4, -4, 4);
    struct Case {
        int p;
        int dx, dy; // a step from a hatch pixel onto the next one of its line
        int x, y;   // a hatch pixel
    } cases[] = {
        {1, 0, 1, 0, 0},  {2, 1, 0, 0, 0},  {3, 1, 1, 0, 0}, {4, 1, -1, 0, 0}, {5, 2, 1, 0, 0},
        {6, 2, -1, 0, 0}, {7, 1, -2, 0, 0}, {8, 1, 2, 0, 0}, {9, 4, 1, 0, 0},  {10, 4, 1, 6, 0},
    };
    for (const Case& c : cases)
        for (bool bold : {false, true}) {
            TEquationFunction E = Shaded("x>-100", c.p, 0);
            E.Lwidth = bold ? 6 : 1;
            Tcfnimage image;
            TBitmap b;
            DrawOnScreen(E, b, image);
            const int ink = InkCount(b);
            EXPECT_EQ(ink, 64 * 64 / 16 * (bold && c.p <= 4 ? 2 : 1)) << c.p << " " << bold;
            EXPECT_TRUE(Inked(b, c.x, c.y)) << c.p;
            if (bold) continue;
            int broken = 0;
            for (int r = 0; r < 64; ++r)
                for (int col = 0; col < 64; ++col) {
                    const int nc = col + c.dx, nr = r + c.dy;
                    if (nc < 0 || nc > 63 || nr < 0 || nr > 63) continue;
                    broken += Inked(b, col, r) && !Inked(b, nc, nr);
                }
            EXPECT_EQ(broken, 0) << c.p;
        }
    EXPECT_FALSE(IsHatchPixel(10, 0, 0, false)); // the dots of 10 are shifted from those of 9
}

// Hatch numbers past the table draw no hatch and border numbers past it draw as 0.
TEST_F(RelationRegion, UnknownHatchAndBorderNumbersCountAsNone) {
    Tcfnimage image;
    TBitmap want, got;
    DrawOnScreen(Shaded("(x>0)and(y>0)", 0, 0), want, image);
    for (int hatch : {11, 200, 255}) {
        DrawOnScreen(Shaded("(x>0)and(y>0)", hatch, 0), got, image);
        EXPECT_TRUE(got.Image() == want.Image()) << hatch;
        EXPECT_NE(RegionImageInside(image), 0);
    }
    DrawOnScreen(Shaded("(x>0)and(y>0)", 3, 0), want, image);
    for (int border : {6, 9, 255}) {
        DrawOnScreen(Shaded("(x>0)and(y>0)", 3, border), got, image);
        EXPECT_TRUE(got.Image() == want.Image()) << border;
    }
    EXPECT_EQ(HatchPatternValue(11, 0, 0), HatchPatternValue(0, 0, 0));
    EXPECT_EQ(HatchDotKind(11, 0, 0), -1);
}

// A view whose height is no multiple of 4: the pixels of its last, incomplete block row are in
// the region image too.
TEST_F(RelationRegion, LastIncompleteBlockRowIsRecorded) {
    View(400, 401, -5, 5, -5, 5.025L);
    Tcfnimage image;
    TBitmap b;
    DrawOnScreen(Shaded("y<-4.99", 3, 0), b, image);
    EXPECT_NE(RegionImageInside(image), 0);
    EXPECT_TRUE(ImageBit(image, 200, 401));
    EXPECT_FALSE(ImageBit(image, 200, 395));
}

// Print output at magnification 4: the hatch goes out as a few long lines (or dots), no pixels;
// the picture is hatched in the region only; the region image of the screen stays as it was.
TEST_F(RelationRegion, PrintHatchIsVectorAndLeavesTheScreenImage) {
    View(200, 200, -5, 5, -5, 5);
    TLImage Image;
    for (int i = 0; i <= LastLayer; ++i) Blank(Image[i]);
    TNullCanvas a;
    CfnFunctions[1] = Shaded("y>x^2", 3, 4);
    CfnFunctions[2] = Shaded("(x>1)and(y<-1)", 9, 5, 0x0000C0);
    MarkAllChanged();
    MarkCfnRedraw();
    DrawCfnGraph(*MainScale, Image, a, false);
    ASSERT_NE(RegionImageInside(CfnImage[1]), 0);
    const Tcfnimage screen1 = CfnImage[1];
    const Tcfnimage screen2 = CfnImage[2];

    PrintMagnification = 4;
    StrokeCounter counter;
    printCfnGraph(*MainScale, counter, a, false, false);
    EXPECT_EQ(counter.pixels, 0);
    EXPECT_GT(counter.polylines, 5);
    EXPECT_LT(counter.polylines, 60); // one line per diagonal, not per pixel
    EXPECT_GT(counter.ellipses, 20);  // the dots of the second relation

    TBitmap out(201 * 4, 201 * 4);
    out.Fill(clWhite);
    printCfnGraph(*MainScale, out.Canvas(), a, false, false);
    Save(out, QStringLiteral("region_print.png"));
    PrintMagnification = 1;
    EXPECT_TRUE(CfnImage[1] == screen1);
    EXPECT_TRUE(CfnImage[2] == screen2);

    // Hatch lines cross the region above the parabola and nothing below it, away from the
    // second relation.
    int above = 0, below = 0;
    for (int r = 0; r < 201 * 4; ++r)
        for (int c = 0; c < 201 * 4; ++c) {
            const Extended x = -5 + 10 * (c / 4.0L) / 200;
            const Extended y = 5 - 10 * (r / 4.0L) / 200;
            if (x > 0.8L || !Inked(out, c, r)) continue;
            above += y > x * x + 0.2L;
            below += y < x * x - 0.2L;
        }
    EXPECT_GT(above, 2000);
    EXPECT_EQ(below, 0);
}

// Every print pattern over a disk: the pieces of neighbouring pixels join into whole hatch
// lines (a few dozen polylines, not one per pixel), the dots come as ellipses.
TEST_F(RelationRegion, PrintPatternsJoinIntoLongLines) {
    View(99, 99, -5, 5, -5, 5);
    PrintMagnification = 4;
    TBitmap sheet(5 * 400, 2 * 400);
    sheet.Fill(clWhite);
    TNullCanvas a;
    for (int p = 1; p <= 10; ++p) {
        const TEquationFunction E = Shaded("x^2+y^2<16", p, 5);
        Tcfnimage image;
        StrokeCounter counter;
        DrawCfnGraphsubPlus(*MainScale, counter, a, image, E, false, false, true);
        EXPECT_EQ(counter.pixels, 0) << p;
        if (p <= 8) {
            EXPECT_GT(counter.polylines, 4) << p;
            EXPECT_LT(counter.polylines, 40) << p;
            EXPECT_EQ(counter.ellipses, 0) << p;
        } else {
            EXPECT_GT(counter.ellipses, 50) << p;
        }
        TBitmap b(400, 400);
        b.Fill(clWhite);
        DrawCfnGraphsubPlus(*MainScale, b.Canvas(), a, image, E, false, false, true);
        sheet.Canvas().Draw((p - 1) % 5 * 400, (p - 1) / 5 * 400, b);
    }
    Save(sheet, QStringLiteral("region_print_patterns.png"));
}

// A dozen classic inequalities and systems, each in a tile of one picture for a reader to look
// at, each checked at a point inside and a point outside.
TEST_F(RelationRegion, ClassicInequalitiesGallery) {
    struct Case {
        const char* text;
        int hatch, border;
        Extended xin, yin, xout, yout;
    } cases[] = {
        {"y>x^2", 3, 4, 0, 3, 2, 0},           {"x^2+y^2<4", 1, 1, 0, 0, 3, 3},
        {"y<=sin(x)", 2, 0, 0, -2, 0, 2},      {"abs(x)+abs(y)<3", 4, 3, 1, 1, 3, 3},
        {"x·y>1", 5, 4, 2, 2, -2, 2},          {"(x>0)and(y>0)", 6, 4, 2, 2, -2, 2},
        {"(x>0)or(y>0)", 7, 1, -2, 2, -2, -2}, {"(y>x^2-4)and(y<4-x^2)", 8, 4, 0, 0, 0, 4.5L},
        {"x^2/16+y^2/4>=1", 9, 0, 4, 3, 0, 0}, {"(x^2+y^2<16)and(x^2+y^2>4)", 10, 4, 3, 0, 0, 0},
        {"y>=abs(x)-2", 3, 5, 0, 0, 4, 0},     {"(y<x+1)and(y>-x-1)and(x<2)", 4, 3, 1, 0, -2, 0},
    };
    constexpr int tile = 300;
    TBitmap sheet(4 * tile, 3 * tile);
    sheet.Fill(clWhite);
    View(tile - 1, tile - 1, -5, 5, -5, 5);
    int i = 0;
    for (const Case& c : cases) {
        Tcfnimage image;
        TBitmap b;
        DrawOnScreen(Shaded(c.text, c.hatch, c.border), b, image);
        EXPECT_TRUE(ImageBit(image, Px(c.xin), Py(c.yin))) << c.text;
        EXPECT_FALSE(ImageBit(image, Px(c.xout), Py(c.yout))) << c.text;
        b.Canvas().Font.Height = 14;
        b.Canvas().Brush.Style = bsClear;
        b.Canvas().TextOut(4, 4, QString::fromUtf8(c.text));
        b.Canvas().Pen.Color = 0xC0C0C0;
        b.Canvas().MoveTo(0, tile - 1);
        b.Canvas().LineTo(tile, tile - 1);
        b.Canvas().MoveTo(tile - 1, 0);
        b.Canvas().LineTo(tile - 1, tile);
        sheet.Canvas().Draw(i % 4 * tile, i / 4 * tile, b);
        ++i;
    }
    Save(sheet, QStringLiteral("region_gallery.png"));
}
