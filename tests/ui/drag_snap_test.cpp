#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/point_records.h"
#include "core/relation_image.h"
#include "core/template_records.h"
#include "core/ui_scale.h"
#include "engine/compile_entry.h"
#include "graphwindow/drag_snap.h"
#include "render/coordinate_text.h"
#include "render/point_values.h"
#include "tests/engine/compile_support.h"
#include "tests/render/relation_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// 600 x 600 pixels showing -10..10: grid lines every 30 pixels, and in polar axes a ray every
// 30 degrees; R = 6, so the grid captures within 12 pixels and the curves within 42.
class DragSnapTest : public RelationTest {
protected:
    void SetUp() override {
        RelationTest::SetUp();
        FillTemplateRecords();
        MainScale->x.NUmberR = MainScale->y.NUmberR = 20; // a tick every unit
        View(600, 600, -10, 10, -10, 10);
        savedAxisType_ = AxisType;
        // A lesson an earlier test opened leaves its own count of rays.
        savedThetaNum_ = MainScale->ThetaNum;
        MainScale->ThetaNum = 12;
        MainScale->ScaleOn = false;
        MainScale->curveon = false;
        DragSnapped = false;
        // No relation's region image from an earlier drawing: the search works in the world.
        for (int i = 1; i <= MaxCfn; ++i) RegionImageValid(CfnImage[i]) = 0;
        ASSERT_EQ(PickDistance, 8);
        ASSERT_EQ(MainScale->x.MeshPosition(340), 1);
    }
    void TearDown() override {
        AxisType = savedAxisType_;
        MainScale->ThetaNum = savedThetaNum_;
        MainScale->ScaleOn = false;
        MainScale->curveon = false;
        DragSnapped = false;
        RelationTest::TearDown();
    }

    // A draggable figure with constant coordinates in slot i.
    static void SetPoint(int i, std::uint8_t kind, const char* px, const char* py) {
        TPointFunction& p = PntFunctions[i];
        p.kind = kind;
        p.visible = true;
        p.canDrag = true;
        p.px.TextType = QString::fromUtf8(px);
        p.Py.TextType = QString::fromUtf8(py);
        SyncPointFunctionText(p, true);
        ASSERT_TRUE(CompileFormulaText(p.px, i));
        ASSERT_TRUE(CompileFormulaText(p.Py, i));
    }

    static void SetFunction(int i, const char* text) {
        YfxFunctions[i].equation = Compiled(QString::fromUtf8(text), -1);
        YfxFunctions[i].visible = true;
    }

    // Relation c bound to the point of slot i.
    static void Bind(int c, const char* text, int i) {
        TEquationFunction E = DefaultEquation;
        E.visible = true;
        E.LocusPointchar = PointLetters[i];
        std::u16string t = QString::fromUtf8(text).toStdU16String(), tokens;
        NormalizeFormulaText(t, tokens);
        E.equationO.TextType = QString::fromStdU16String(t);
        E.equationO.DispType = tokens;
        ASSERT_TRUE(CompileEquation(E)) << text;
        CfnFunctions[c] = E;
    }

    static int Px(Extended wx) { return MainScale->x.WtoV(wx); }
    static int Py(Extended wy) { return MainScale->y.WtoV(wy); }

    static TDragPosition Revise(int sno, Qt::KeyboardModifiers shift, int& x, int& y) {
        TDragContext C;
        C.Sno = sno;
        C.Shift = shift;
        return ReviseDragPos(*MainScale, C, x, y);
    }

private:
    std::uint8_t savedAxisType_ = 0;
    int savedThetaNum_ = 12;
};

TEST_F(DragSnapTest, CartesianGridSnapsEachAxisWithinTwiceR) {
    SetPoint(1, pkPoint, "1", "2");
    SetPoint(2, pkHorizontalLines, "0", "2");
    struct Case {
        int sno;
        Qt::KeyboardModifiers shift;
        bool scaleOn;
        int x, y;       // pointer
        int ex, ey;     // result
        bool realX, realY; // a grid value taken
    };
    const Case cases[] = {
        // Ctrl: x is 10 px from its grid line, y 13 px from its own: x only.
        {1, Qt::ControlModifier, false, 340, 227, 330, 227, true, false},
        {1, Qt::ControlModifier, false, 318, 249, 318, 240, false, true}, // 12 px: no
        // ScaleOn acts as a held Ctrl; without either nothing changes.
        {1, Qt::NoModifier, true, 341, 251, 330, 240, true, true},
        {1, Qt::NoModifier, false, 341, 251, 341, 251, false, false},
        // A horizontal line snaps only its y; Alt does not move it onto curves.
        {2, Qt::ControlModifier, false, 341, 251, 341, 240, false, true},
        {2, Qt::AltModifier, false, 341, 251, 341, 251, false, false},
        // Nothing dragged and not placing: nothing.
        {-1, Qt::ControlModifier, false, 341, 251, 341, 251, false, false},
    };
    SetFunction(1, "2.3"); // a curve Alt could reach
    for (const Case& c : cases) {
        MainScale->ScaleOn = c.scaleOn;
        int x = c.x, y = c.y;
        const TDragPosition P = Revise(c.sno, c.shift, x, y);
        SCOPED_TRACE(testing::Message() << c.sno << " " << c.x << "," << c.y);
        EXPECT_EQ(x, c.ex);
        EXPECT_EQ(y, c.ey);
        EXPECT_EQ(P.RevicePosX.dimension == 1, c.realX);
        if (c.realX) {
            EXPECT_EQ(P.RevicePosX.value, MainScale->x.VtoW(c.ex));
        }
        EXPECT_EQ(P.REviceposY.value, c.realY ? MainScale->y.VtoW(c.ey) : MainScale->y.VtoWE(c.y));
        EXPECT_FALSE(P.Snapped);
        EXPECT_FALSE(DragSnapped);
    }
}

TEST_F(DragSnapTest, AltPrefersARelationToANearerFunction) {
    SetPoint(1, pkPoint, "1", "2");
    CfnFunctions[1] = Relation("x^2+y^2=4");
    SetFunction(1, "0.02"); // 0.6 px from the pointer, the circle 3 px
    int x = Px(2.1L), y = Py(0);
    TDragPosition P = Revise(1, Qt::AltModifier, x, y);
    ASSERT_TRUE(P.Snapped);
    EXPECT_TRUE(DragSnapped);
    EXPECT_NEAR(double(P.RevicePosX.value), 2, 0.02);
    EXPECT_NEAR(double(P.RevicePosX.Ivalue), 0, 0.02);
    EXPECT_EQ(x, Px(2));
    // Without the relation the function is taken; Ctrl alone would not snap to it.
    CfnFunctions[1].visible = false;
    x = Px(2.1L), y = Py(0);
    P = Revise(1, Qt::AltModifier, x, y);
    ASSERT_TRUE(P.Snapped);
    EXPECT_NEAR(double(P.REviceposY.value), 0.02, 1e-6);
    EXPECT_EQ(y, Py(0.02L));
    // Curve snapping on, and a pointer beyond 7R: nothing, and no grid snapping either.
    MainScale->curveon = true;
    MainScale->ScaleOn = true;
    x = Px(5.1L), y = Py(5.1L);
    P = Revise(1, Qt::NoModifier, x, y);
    EXPECT_FALSE(P.Snapped);
    EXPECT_EQ(x, Px(5.1L));
}

TEST_F(DragSnapTest, AltTakesTheNearestOfFunctionsAndFigures) {
    SetPoint(1, pkPoint, "1", "2");
    SetPoint(2, pkHorizontalLines, "0", "3"); // the lines y = 3 (both)
    PntFunctions[2].Pr.TextType = QStringLiteral("3");
    ASSERT_TRUE(CompileFormulaText(PntFunctions[2].Pr, 2));
    SetFunction(1, "3.2");
    GetPntValue(*MainScale);
    struct Case {
        Extended wy; // pointer at x = 1
        Extended ey;
    };
    // The line counts by its y distance alone; a tie goes to the function, tried first.
    const Case cases[] = {{3.07L, 3}, {3.13L, 3.2L}, {3.1L, 3.2L}};
    for (const Case& c : cases) {
        int x = Px(1), y = Py(c.wy);
        const TDragPosition P = Revise(1, Qt::AltModifier, x, y);
        ASSERT_TRUE(P.Snapped) << double(c.wy);
        EXPECT_NEAR(double(P.REviceposY.value), double(c.ey), 1e-6) << double(c.wy);
        EXPECT_EQ(x, Px(1));
        EXPECT_EQ(y, Py(c.ey));
    }
}

TEST_F(DragSnapTest, BoundPointStaysOnItsRelation) {
    SetPoint(1, pkPoint, "1", "2");
    Bind(2, "y>x", 1);
    // Inside the region: the pointer as it is.
    int x = Px(-3), y = Py(2);
    TDragPosition P = Revise(1, Qt::NoModifier, x, y);
    EXPECT_TRUE(P.Snapped);
    EXPECT_EQ(x, Px(-3));
    EXPECT_EQ(y, Py(2));
    EXPECT_EQ(P.RevicePosX.value, MainScale->x.VtoWE(x));
    // Outside, 2.12 from the boundary: a place of the region at its boundary, about as near
    // as the nearest (0.5, 0.5) (the region search probes).
    x = Px(2), y = Py(-1);
    P = Revise(1, Qt::NoModifier, x, y);
    ASSERT_TRUE(P.Snapped);
    const Extended rx = P.RevicePosX.value, ry = P.RevicePosX.Ivalue;
    EXPECT_GE(ry - rx, -0.05);
    EXPECT_LT(ry - rx, 0.1);
    EXPECT_LT(std::hypot(rx - 2, ry + 1), 2.6);
    EXPECT_EQ(x, Px(rx));
    EXPECT_EQ(y, Py(ry));
    // An equation: onto the curve.
    Bind(2, "x^2+y^2=4", 1);
    x = Px(2.5L), y = Py(0);
    P = Revise(1, Qt::NoModifier, x, y);
    ASSERT_TRUE(P.Snapped);
    EXPECT_NEAR(double(std::hypot(P.RevicePosX.value, P.RevicePosX.Ivalue)), 2, 0.02);
    EXPECT_EQ(DragPointNo, -1);
    // Hidden: snapped like any other point (the grid with Ctrl).
    CfnFunctions[2].visible = false;
    x = 340, y = 251;
    P = Revise(1, Qt::ControlModifier, x, y);
    EXPECT_FALSE(P.Snapped);
    EXPECT_EQ(x, 330);
    EXPECT_EQ(y, 240);
}

TEST_F(DragSnapTest, PolarGridSnapsCirclesAndRays) {
    AxisType = 1;
    SetPoint(1, pkPoint, "1", "2");
    struct Case {
        Extended wx, wy;   // pointer
        Extended ex, ey;   // result
        bool effective;
    };
    const Case cases[] = {
        // Near the origin the ray at 0 captures (arc 1.5 px), the circle does not (15 px).
        {0.5L, 0.05L, std::hypot(0.5L, 0.05L), 0, true},
        // Far out the circle captures, the ray not (arc 15 px).
        {5, 0.5L, 5 * std::cos(std::atan(0.1L)), 5 * std::sin(std::atan(0.1L)), true},
        // Both: exactly on the ray at 90 degrees, x exactly 0.
        {0.1L, 3.95L, 0, 4, true},
        // Neither: radius 5.5 at 0.3 rad is 15 px from circle 6 and 37 px from the ray at 30
        // degrees.
        {5.2544L, 1.6254L, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << double(c.wx) << "," << double(c.wy));
        int x = Px(c.wx), y = Py(c.wy);
        const Extended r = std::hypot(MainScale->x.VtoW(x), MainScale->y.VtoW(y));
        const Extended t = std::atan2(MainScale->y.VtoW(y), MainScale->x.VtoW(x));
        const TDragPosition P = Revise(1, Qt::ControlModifier, x, y);
        EXPECT_EQ(P.RevicePosX.effective, c.effective);
        if (!c.effective) {
            EXPECT_NEAR(double(P.RevicePosX.value), double(r * std::cos(t)), 1e-9);
            continue;
        }
        EXPECT_NEAR(double(P.RevicePosX.value), double(c.ex), 0.04);
        EXPECT_NEAR(double(P.RevicePosX.Ivalue), double(c.ey), 0.04);
        EXPECT_EQ(x, Px(P.RevicePosX.value));
        EXPECT_EQ(y, Py(P.RevicePosX.Ivalue));
        if (c.ex == 0) {
            EXPECT_EQ(P.RevicePosX.value, 0);
        }
    }
}

TEST_F(DragSnapTest, ValuesWithinOneNanoOfZeroBecomeZero) {
    TDragPosition P{ComplexValue(1E-10L, 3), RealValue(-1E-12L), false};
    SnapNearZero(P);
    EXPECT_EQ(P.RevicePosX.value, 0);
    EXPECT_EQ(P.RevicePosX.Ivalue, 3);
    EXPECT_EQ(P.REviceposY.value, 0);
    P = {ComplexValue(2E-9L, 0), TValue{1, 1E-12L, 0, false}, false};
    SnapNearZero(P);
    EXPECT_EQ(P.RevicePosX.value, 2E-9L);  // beyond the bound
    EXPECT_EQ(P.REviceposY.value, 1E-12L); // not effective
    // Through a snap: a function 1E-12 above the x axis puts y at exactly 0.
    SetPoint(1, pkPoint, "1", "2");
    SetFunction(1, "0.000000000001");
    int x = Px(3), y = Py(0.1L);
    P = Revise(1, Qt::AltModifier, x, y);
    ASSERT_TRUE(P.Snapped);
    EXPECT_EQ(P.REviceposY.value, 0);
}

} // namespace
