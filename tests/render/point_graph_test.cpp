#include "coords/scale.h"
#include "coords/view_coord.h"
#include "core/color_output.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/palette.h"
#include "engine/compile_entry.h"
#include "platform/bitmap.h"
#include "platform/metafile.h"
#include "engine/compiler.h"
#include "engine/token_table.h"
#include "render/change_tracking.h"
#include "render/loci.h"
#include "render/module_init.h"
#include "render/point_graph.h"
#include "render/point_values.h"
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
        for (int i = 1; i <= 22; ++i) {
            PntFunctions[i] = TPointFunction{};
            MainScale->LocusValue[i] = Tlocus{};
        }
        MainScale->Pntvalue = TPntValue{};
        ResetParameters();
        ClearChangeFlags();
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

    static void Compile(TTarvikfunction& F, const QString& text, int kind) {
        F.TextType = text;
        if (text.isEmpty()) return;
        ASSERT_TRUE(CompileFormulaText(F, kind)) << text.toStdString();
    }

    // Slot i defined by its formulas as the point dialog stores them; a polar curve by its
    // radius, curves by their parameter's letter, bounds and step.
    static TPointFunction& Define(int i, std::uint8_t kind, const char* pv, const char* pr = "") {
        TPointFunction& f = PntFunctions[i];
        f = TPointFunction{};
        f.kind = kind;
        f.visible = true;
        f.PtnNo = 1;
        f.PColorNo = Red;
        f.RcolorNo = Blue;
        f.DcolorNo = 0xFFFFFF;
        f.PWidth = 3;
        f.RWidth = 1;
        f.Lstyle = 1;
        Compile(f.pV, QString::fromUtf8(pv), i);
        if (kind != pkPolarCurve) {
            SyncPointFunctionText(f, false);
            Compile(f.px, f.px.TextType, i);
            Compile(f.Py, f.Py.TextType, i);
        }
        Compile(f.Pr, QString::fromUtf8(pr), i);
        return f;
    }
    static void Range(TPointFunction& f, char prm, const char* low, const char* high,
                      Extended step) {
        f.prmChar = QChar(prm);
        f.prmD = step;
        Compile(f.prmLowStr, QString::fromUtf8(low), KindExpression);
        Compile(f.PrmHighStr, QString::fromUtf8(high), KindExpression);
    }

    // The drawing steps of a redraw for the points: values, curve samples, curves, points and
    // the hollow marks over the picture.
    void RenderDefined() {
        for (int i = 1; i <= 22; ++i) MarkNamesChanged(std::u16string(1, PointTokenCodes[i]));
        GetPntValue(*MainScale);
        getLocusValue(*MainScale, false, false);
        DrawLocusEquation(*MainScale, g.Canvas(), a.Canvas(), false, false);
        Draw();
        DrawPntGraph2(*MainScale, g.Canvas());
        ClearChangeFlags();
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

// Curves and sequences appear as their curve (drawn from the locus samples) and the point at
// the parameter's current value with its mark and label.
TEST_F(PointGraph, CurveKindsShowTheirCurveAndTheirPoint) {
    struct Row {
        std::uint8_t kind;
        const char* pv;
        const char* pr;
        char prm;
        int prmIndex;
        Extended value;
        const char* low;
        const char* high;
        Extended step;
        Extended pointX, pointY; // the point at the parameter's value
        Extended curveX, curveY; // a point of the curve away from it
    };
    const Row rows[] = {
        {pkParametricCurve, "(t, t^2/4)", "", 't', 10, 2, "-4", "4", 0.1L, 2, 1, -3, 2.25L},
        {pkPolarCurve, "(r cos@, r sin@)", "3", '@', 13, 0, "0", "2Pi", 0.05L, 3, 0, 0, 3},
        {pkPointSequence, "(n, n/2)", "", 'n', 6, 4, "0", "6", 2, 4, 2, 1, 0.5L},
    };
    for (const Row& r : rows) {
        g.Fill(clWhite);
        TPointFunction& f = Define(1, r.kind, r.pv, r.pr);
        Range(f, r.prm, r.low, r.high, r.step);
        f.LabelPos = 3;
        Parameters[r.prmIndex].value = r.value;
        RenderDefined();
        const int unlabelled = InkOf(g).count;
        g.Fill(clWhite);
        f.Caption = QStringLiteral("A");
        RenderDefined();
        EXPECT_GT(InkOf(g).count, unlabelled) << int(r.kind); // the label
        const TPointValue& v = MainScale->Pntvalue[1];
        EXPECT_EQ(v.kind, pkPoint) << int(r.kind);
        EXPECT_EQ(At(g, MainScale->x.WtoV(r.pointX), MainScale->y.WtoV(r.pointY)) & 0xFF0000,
                  0u)
            << int(r.kind); // the red mark (blue gone)
        EXPECT_EQ(At(g, MainScale->x.WtoV(r.curveX), MainScale->y.WtoV(r.curveY)), Blue)
            << int(r.kind);
        EXPECT_GT(MainScale->LocusValue[1].lastPointNo, 3) << int(r.kind);
    }
    // A sequence's samples are marked too.
    EXPECT_EQ(At(g, MainScale->x.WtoV(6), MainScale->y.WtoV(3)) & 0xFF0000, 0u);
    // A curve whose parameter is free can be dragged along it: the point gets a halo.
    g.Fill(clWhite);
    DraggableView = true;
    TPointFunction& f = Define(1, pkParametricCurve, "(t, 0)");
    Range(f, 't', "-5", "5", 1);
    f.canDrag = true;
    Parameters[10].value = 2;
    RenderDefined();
    EXPECT_EQ(At(g, 200 + 40, 200 - 8), AdjustBrightness(Red, 0.85L));
}

TEST_F(PointGraph, EveryKindWithLabelsToPng) {
    DraggableView = true;
    Define(1, pkPoint, "(-6,6)").LabelPos = 3;
    PntFunctions[1].canDrag = true;
    TPointFunction& hollow = Define(2, pkPoint, "(-3,6)");
    hollow.PStyle = 1;
    hollow.LabelPos = 4;
    TPointFunction& circle = Define(3, pkCircle, "(4,4)", "3");
    circle.DcolorNo = Green;
    circle.LabelPos = 5;
    circle.PtnNo = 4;
    TPointFunction& rows = Define(4, pkHorizontalLines, "(0,-7)", "1.5");
    rows.DcolorNo = Yellow;
    rows.LabelPos = 1;
    rows.Lstyle = 2;
    TPointFunction& columns = Define(5, pkVerticalLines, "(-7,0)", "2");
    columns.DcolorNo = 0xFFC0C0;
    columns.LabelPos = 9;
    TPointFunction& wide = Define(6, pkCircle, "(-3,-2)", "2");
    wide.RWidth = 3;
    wide.LabelPos = 6;
    // A figure-eight, a cardioid and a damped sequence, each with the point at its parameter.
    TPointFunction& eight = Define(7, pkParametricCurve, "(6+2cos(t), -3+sin(2t))");
    Range(eight, 't', "0", "2Pi", 0.05L);
    eight.LabelPos = 2;
    TPointFunction& cardioid = Define(8, pkPolarCurve, "(r cos@, r sin@)", "1+cos(@)");
    Range(cardioid, '@', "0", "2Pi", 0.05L);
    cardioid.RcolorNo = 0x800080;
    cardioid.LabelPos = 8;
    TPointFunction& sequence = Define(9, pkPointSequence, "(n/2, 1.5(-0.7)^n-4)");
    Range(sequence, 'n', "0", "8", 1);
    sequence.PStyle = 1;
    sequence.RcolorNo = 0x808080;
    sequence.LabelPos = 7;
    Parameters[10].value = 1; // t
    Parameters[13].value = 1; // θ
    Parameters[6].value = 4;  // n
    const char* names[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I"};
    for (int i = 1; i <= 9; ++i) PntFunctions[i].Caption = QString::fromLatin1(names[i - 1]);
    RenderDefined();
    Save(g, "point_graph_kinds.png");
    for (int i = 1; i <= 9; ++i) EXPECT_NE(MainScale->Pntvalue[i].kind, pkEmpty) << i;
    for (int i = 7; i <= 9; ++i) EXPECT_GE(MainScale->LocusValue[i].lastPointNo, 9) << i;
    EXPECT_FALSE(InkOf(g).Empty());
}

} // namespace
