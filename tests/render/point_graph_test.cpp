#include "coords/scale.h"
#include "coords/view_coord.h"
#include "core/color_output.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/palette.h"
#include "engine/compile_entry.h"
#include "platform/bitmap.h"
#include "platform/metafile.h"
#include "render/module_init.h"
#include "render/point_graph.h"
#include "tests/render/label_test_support.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdlib>

namespace {

constexpr int kSize = 400; // the view shows -10..10 on both axes, 20 pixels a unit
constexpr TColor Red = 0x0000FF, Blue = 0xFF0000, Green = 0x00A000, Yellow = 0x00FFFF;

class PointGraph : public LabelRenderTest {
protected:
    void SetUp() override {
        LabelRenderTest::SetUp();
        InitScale();
        SetStandardPalette();
        for (ScaleSubT* a : {&MainScale->x, &MainScale->y}) {
            a->VLow = 0;
            a->VHigh = kSize;
            a->SetArea(-10, 10);
            a->SetRatio();
        }
        savedDraggable_ = DraggableView;
        savedPaint_ = AimgOfPaint;
        DraggableView = false;
        AimgOfPaint = false;
        g.SetSize(kSize, kSize);
        g.Fill(clWhite);
        a.SetSize(kSize, kSize);
        a.Fill(clWhite);
    }
    void TearDown() override {
        DraggableView = savedDraggable_;
        AimgOfPaint = savedPaint_;
        for (int i = 1; i <= 22; ++i) PntFunctions[i] = TPointFunction{};
        MainScale->Pntvalue = TPntValue{};
        LabelRenderTest::TearDown();
    }

    // Slot i of the given kind at (x, y), radius or second-line distance r.
    static TPointValue& Slot(int i, std::uint8_t kind, Extended x, Extended y, Extended r = 0) {
        TPointFunction& f = PntFunctions[i];
        f.kind = kind;
        f.visible = true;
        f.PtnNo = 1;
        TPointValue& v = MainScale->Pntvalue[i];
        v = TPointValue{};
        v.kind = kind;
        v.pxv = x;
        v.Pyv = y;
        v.Prv = kind == pkHorizontalLines ? y + r : kind == pkVerticalLines ? x + r : r;
        v.PColorNo = Red;
        v.RcolorNo = Blue;
        v.DcolorNo = 0xFFFFFF;
        v.PWidth = 3;
        v.RWidth = 1;
        v.Lstyle = 1;
        return v;
    }

    void Draw(bool aImageOn = false, bool aImageOnly = false) {
        DrawPntGraph(*MainScale, g.Canvas(), a.Canvas(), MainScale->Pntvalue, aImageOn,
                     aImageOnly);
    }

    static TColor At(TBitmap& b, int x, int y) { return b.Canvas().GetPixel(x, y); }

    static void Save(const TBitmap& b, const char* name) {
        const QDir dir(QCoreApplication::applicationDirPath());
        ASSERT_TRUE(b.Image().save(dir.filePath(QString::fromLatin1(name))));
    }

    TBitmap g, a;

private:
    bool savedDraggable_ = false, savedPaint_ = false;
};

TEST_F(PointGraph, EachKindPaintsItsShape) {
    // A filled point mark at (0, 0) = pixel (200, 200).
    Slot(1, pkPoint, 0, 0);
    Draw();
    EXPECT_EQ(At(g, 200, 200), Red);
    EXPECT_EQ(At(g, 202, 200), Red);
    EXPECT_EQ(At(g, 210, 200), clWhite);

    // A circle of radius 5 (100 pixels) with its centre mark and a green disc.
    g.Fill(clWhite);
    Slot(1, pkCircle, 0, 0, 5).DcolorNo = Green;
    Draw();
    EXPECT_EQ(At(g, 200, 200), Red & Green); // centre mark under the disc (mask mode)
    EXPECT_EQ(At(g, 250, 200), Green); // the disc
    EXPECT_EQ(At(g, 200, 100) & 0xFF0000, Blue & 0xFF0000); // outline on top
    EXPECT_EQ(At(g, 200, 100) & 0xFF, 0u);
    EXPECT_EQ(At(g, 200, 95), clWhite);  // nothing outside
    EXPECT_EQ(At(g, 320, 200), clWhite);

    // Horizontal lines at y = 1 and y = 3 with the band between them across the whole view.
    g.Fill(clWhite);
    Slot(1, pkHorizontalLines, 0, 1, 2).DcolorNo = Yellow;
    MainScale->Pntvalue[1].PWidth = 1;
    Draw();
    for (int x : {0, 100, 399}) {
        EXPECT_EQ(At(g, x, 180), Red) << x; // line at y = 1 (red AND yellow is red)
        EXPECT_EQ(At(g, x, 140), Red) << x; // line at y = 3
        EXPECT_EQ(At(g, x, 160), Yellow) << x;    // the band
        EXPECT_EQ(At(g, x, 130), clWhite) << x;
        EXPECT_EQ(At(g, x, 190), clWhite) << x;
    }

    // Vertical lines at x = -2 and x = -2 + 0: one line, no band without a fill colour.
    g.Fill(clWhite);
    Slot(1, pkVerticalLines, -2, 0, 0);
    MainScale->Pntvalue[1].PWidth = 1;
    Draw();
    for (int y : {0, 200, 399}) EXPECT_EQ(At(g, 160, y), Red) << y;
    EXPECT_EQ(At(g, 170, 50), clWhite);
    EXPECT_EQ(InkOf(g).left, 160);
    EXPECT_EQ(InkOf(g).right, 160);
}

TEST_F(PointGraph, WhiteColoursAndHiddenSlotsDrawNothingOfTheirPart) {
    // A point without mark colour keeps its label.
    TPointValue& p = Slot(1, pkPoint, 0, 0);
    p.PColorNo = 0xFFFFFF;
    p.LabelPos = 9;
    PntFunctions[1].Caption = QStringLiteral("P");
    Draw();
    EXPECT_EQ(At(g, 200, 200), clWhite);
    const Ink label = InkOf(g);
    ASSERT_FALSE(label.Empty());
    EXPECT_GT(label.left, 200);

    // A circle without outline colour draws its disc and centre mark.
    g.Fill(clWhite);
    Slot(1, pkCircle, 0, 0, 5).RcolorNo = 0xFFFFFF;
    MainScale->Pntvalue[1].DcolorNo = Green;
    Draw();
    EXPECT_EQ(At(g, 200, 200), Red & Green);
    EXPECT_EQ(At(g, 250, 200), Green);
    EXPECT_EQ(InkOf(g, 0, kSize, Blue).count, 0);

    // A slot that is not visible, and a relation slot, draw nothing.
    g.Fill(clWhite);
    Slot(1, pkPoint, 0, 0);
    PntFunctions[1].visible = false;
    Slot(2, pkEquation, 1, 1);
    Draw();
    EXPECT_TRUE(InkOf(g).Empty());
}

TEST_F(PointGraph, DragHalosOnlyWithDraggableView) {
    TPointFunction& f = PntFunctions[1];
    Slot(1, pkPoint, 0, 0);
    f.canDrag = true;
    f.px.TextType = QStringLiteral("0");
    f.Py.TextType = QStringLiteral("0");
    ASSERT_TRUE(CompileFormulaText(f.px, 1));
    ASSERT_TRUE(CompileFormulaText(f.Py, 1));
    Draw();
    const int plain = InkOf(g).count;
    EXPECT_EQ(At(g, 208, 200), clWhite);

    DraggableView = true;
    g.Fill(clWhite);
    Draw();
    EXPECT_EQ(At(g, 200, 200), Red);           // the mark stays under the light disc
    const TColor halo = At(g, 208, 200);
    EXPECT_NE(halo, clWhite);                  // a light halo around it
    EXPECT_EQ(halo, AdjustBrightness(Red, 0.85L));
    EXPECT_GT(InkOf(g).count, plain);

    // A horizontal line pair whose radius can be dragged gets a wide band on the second line.
    g.Fill(clWhite);
    Slot(2, pkHorizontalLines, 0, 0, 2);
    MainScale->Pntvalue[1].kind = pkEmpty;
    TPointFunction& h = PntFunctions[2];
    h.candragR = true;
    h.Pr.TextType = QStringLiteral("2");
    ASSERT_TRUE(CompileFormulaText(h.Pr, 2));
    MainScale->Pntvalue[2].PWidth = 1;
    Draw();
    EXPECT_EQ(At(g, 100, 160), Red);      // the dragged line itself
    EXPECT_NE(At(g, 100, 163), clWhite);  // its band
    EXPECT_EQ(At(g, 100, 203), clWhite);  // the first line has none
}

TEST_F(PointGraph, HollowMarkOverpaintsTheComposedPicture) {
    Slot(1, pkPoint, 0, 0).PStyle = 1;
    Draw();
    EXPECT_EQ(At(g, 200, 200), clWhite); // hollow in the layer
    EXPECT_EQ(At(g, 202, 200), Red);
    // The composed picture has a blue fill under the point.
    g.Fill(Blue);
    DrawPntGraph2(*MainScale, g.Canvas());
    EXPECT_EQ(At(g, 200, 200), clWhite);
    EXPECT_EQ(At(g, 202, 200), Red);
    EXPECT_EQ(At(g, 210, 200), Blue);
    // Filled points are left alone.
    g.Fill(Blue);
    MainScale->Pntvalue[1].PStyle = 0;
    DrawPntGraph2(*MainScale, g.Canvas());
    EXPECT_EQ(InkOf(g, 0, kSize, Blue).count, kSize * kSize);
}

TEST_F(PointGraph, FarPointsDrawNothingAndStayInRange) {
    for (Extended far : {Extended(1E30), Extended(-1E30), Extended(1E4000L)}) {
        Slot(1, pkPoint, far, far).PStyle = 1;
        Slot(2, pkCircle, far, 0, 1).DcolorNo = Green;
        Slot(3, pkHorizontalLines, 0, far, 1).DcolorNo = Green;
        Slot(4, pkVerticalLines, far, 0, 1).DcolorNo = Green;
        Slot(5, pkPoint, 0, far);
        for (int i = 1; i <= 5; ++i) {
            PntFunctions[i].Caption = QStringLiteral("A");
            MainScale->Pntvalue[i].LabelPos = 4;
        }
        g.Fill(clWhite);
        Draw();
        DrawPntGraph2(*MainScale, g.Canvas());
        EXPECT_TRUE(InkOf(g).Empty()) << double(far);
        // Every coordinate sent to a canvas stays within the view limit.
        TMetafile rec;
        TMetafileCanvas m(rec);
        DrawPntGraph(*MainScale, m, m, MainScale->Pntvalue, true, false);
        DrawPntGraph2(*MainScale, m);
        for (const auto& r : rec.Records()) {
            for (const TPoint& p : r.points) {
                EXPECT_LE(std::abs(p.x()), 2 * ViewCoordLimit());
                EXPECT_LE(std::abs(p.y()), 2 * ViewCoordLimit());
            }
        }
    }
}

TEST_F(PointGraph, AfterImagesTakeTheirPartsInAfterImageColours) {
    TPointValue& c = Slot(1, pkCircle, 0, 0, 5);
    c.DcolorNo = Green;
    c.RAImage = true; // the circle leaves a trace, its centre mark does not
    Draw();
    EXPECT_EQ(At(a, 200, 200), clWhite);
    EXPECT_EQ(At(a, 250, 200), clWhite); // no fill in the trace without AimgOfPaint
    EXPECT_EQ(At(a, 200, 100), AfterImageColor(Blue));

    // Recording: everything goes to the after-image layer, nothing to the graph.
    g.Fill(clWhite);
    a.Fill(clWhite);
    AimgOfPaint = true;
    MainScale->Pntvalue[1].RAImage = false;
    Draw(true, true);
    EXPECT_TRUE(InkOf(g).Empty());
    EXPECT_EQ(At(a, 200, 200), AfterImageColor(Red) & AfterImageColor(Green));
    EXPECT_EQ(At(a, 250, 200), AfterImageColor(Green));
}

TEST_F(PointGraph, EveryKindWithLabelsToPng) {
    DraggableView = true;
    const char* names[] = {"A", "B", "C", "D", "E", "F", "G"};
    Slot(1, pkPoint, -6, 6).LabelPos = 3;
    Slot(2, pkPoint, -3, 6).PStyle = 1;
    MainScale->Pntvalue[2].LabelPos = 4;
    Slot(3, pkCircle, 4, 4, 3).DcolorNo = Green;
    MainScale->Pntvalue[3].LabelPos = 5;
    PntFunctions[3].PtnNo = 4;
    Slot(4, pkHorizontalLines, 0, -7, 1.5L).DcolorNo = Yellow;
    MainScale->Pntvalue[4].LabelPos = 1;
    MainScale->Pntvalue[4].Lstyle = 2;
    Slot(5, pkVerticalLines, -7, 0, 2).DcolorNo = 0xFFC0C0;
    MainScale->Pntvalue[5].LabelPos = 9;
    Slot(6, pkCircle, -3, -2, 2).RWidth = 3;
    MainScale->Pntvalue[6].LabelPos = 6;
    Slot(7, pkParametricCurve, 6, -3).LabelPos = 2;
    PntFunctions[1].canDrag = true;
    PntFunctions[1].px.TextType = QStringLiteral("-6");
    ASSERT_TRUE(CompileFormulaText(PntFunctions[1].px, 1));
    for (int i = 1; i <= 7; ++i) PntFunctions[i].Caption = QString::fromLatin1(names[i - 1]);
    Draw();
    DrawPntGraph2(*MainScale, g.Canvas());
    Save(g, "point_graph_kinds.png");
    EXPECT_FALSE(InkOf(g).Empty());
}

} // namespace
