#include "core/document_tables.h"
#include "core/ui_scale.h"
#include "engine/token_codes.h"
#include "render/curve_hit.h"
#include "render/function_hit.h"
#include "tests/engine/compile_support.h"
#include "tests/render/relation_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// 600 x 600 pixels showing -10..10 on both axes, 30 pixels to the unit; y1 = x^2, y2 = 2 - x,
// C1 "x^2+y^2=4", C2 "y>x", all visible.
class FunctionHitTest : public RelationTest {
protected:
    void SetUp() override {
        RelationTest::SetUp();
        View(600, 600, -10, 10, -10, 10);
        SetFunction(1, "x^2");
        SetFunction(2, "2-x");
        CfnFunctions[1] = Relation("x^2+y^2=4");
        CfnFunctions[2] = Relation("y>x");
    }

    static void SetFunction(int i, const char* text) {
        TEquationFunction& f = YfxFunctions[i];
        f.equation = Compiled(QString::fromUtf8(text), -1);
        ASSERT_FALSE(f.equation.ExecType.empty()) << text;
        f.visible = true;
    }

    static Extended Px(Extended wx) { return MainScale->x.WtoVE(wx); }
    static Extended Py(Extended wy) { return MainScale->y.WtoVE(wy); }

    int Yfx(Extended wx, Extended wy, Extended& rx, Extended& ry) {
        return OnYfxNo(*MainScale, Px(wx), Py(wy), rx, ry, 0);
    }
};

TEST_F(FunctionHitTest, ThreePixelsOffTheParabolaFindsItsFootPoint) {
    // The nearest point of y = x^2 to (1.06, 1.12) + 3 px along the normal at (1.06, 1.1236).
    const Extended fx = 1.06L, fy = fx * fx;
    const Extended n = std::hypot(Extended(2 * fx), Extended(1));
    const Extended px = Px(fx) + 3 * (2 * fx) / n, py = Py(fy) + 3 * 1 / n; // below right
    Extended rx = 0, ry = 0;
    ASSERT_EQ(OnYfxNo(*MainScale, px, py, rx, ry, 0), 1);
    EXPECT_LT(std::hypot(Px(rx) - Px(fx), Py(ry) - Py(fy)), 0.5L);
    EXPECT_EQ(DragPointNo, -1);
    // Out of every band: none, and the pointer's own position.
    EXPECT_EQ(OnYfxNo(*MainScale, Px(5), Py(0), rx, ry, 0), 0);
    EXPECT_EQ(rx, MainScale->x.VtoWE(Px(5)));
}

TEST_F(FunctionHitTest, NearerCurveWinsAtTheCrossingAndTiesGoToTheLowerNumber) {
    Extended rx, ry;
    // The curves cross at (1, 1). (1.1, 1): 2.1 px from the line, 2.6 px from the parabola.
    EXPECT_EQ(Yfx(1.1L, 1, rx, ry), 2);
    EXPECT_NEAR(double(rx + ry), 2, 0.01);
    // (0.9, 0.85): 1.3 px from the parabola, 3.2 px from the line.
    EXPECT_EQ(Yfx(0.9L, 0.85L, rx, ry), 1);
    // Two equal lines: the lower number.
    SetFunction(3, "-x");
    SetFunction(4, "-x");
    EXPECT_EQ(Yfx(-4, 4.05L, rx, ry), 3);
}

TEST_F(FunctionHitTest, HiddenAndEmptySlotsAreSkippedWithoutRenumbering) {
    Extended rx, ry;
    YfxFunctions[1].visible = false;
    YfxFunctions[5].visible = true; // no code
    EXPECT_EQ(Yfx(1.02L, 1, rx, ry), 2);
    EXPECT_EQ(Yfx(3, 9.05L, rx, ry), 0); // only the hidden parabola is there
    CfnFunctions[1].visible = false;
    CfnFunctions[3] = CfnFunctions[2];
    CfnFunctions[3].equationP = TTarvikfunction{}; // visible but empty
    EXPECT_EQ(OnCfnNo(*MainScale, Px(2.05L), Py(0), rx, ry, 0), 0);
    EXPECT_EQ(OnCfnNo(*MainScale, Px(-3), Py(-3.08L), rx, ry, 0), 2);
}

TEST_F(FunctionHitTest, UndefinedSamplesAroundThePointerAreNoHit) {
    for (int i = 1; i <= 2; ++i) YfxFunctions[i].visible = false;
    SetFunction(3, "sqrt(x)");
    Extended rx, ry;
    EXPECT_EQ(Yfx(-0.5L, 0, rx, ry), 0);
    EXPECT_EQ(Yfx(1, 1.05L, rx, ry), 3);
}

TEST_F(FunctionHitTest, PointerExactlyOnTheCurveIsAHit) {
    for (int i = 1; i <= 2; ++i) YfxFunctions[i].visible = false;
    SetFunction(3, "x");
    Extended rx, ry;
    for (int k : {-3, 0, 1, 7}) {
        ASSERT_EQ(Yfx(k, k, rx, ry), 3) << k;
        EXPECT_NEAR(double(rx), k, 1e-6);
        EXPECT_NEAR(double(ry), k, 1e-6);
    }
    // The circle through (2, 0) and the boundary of y > x at the origin.
    EXPECT_EQ(OnCfnNo(*MainScale, Px(2), Py(0), rx, ry, 0), 1);
    EXPECT_EQ(OnCfnNo(*MainScale, Px(-5), Py(-5), rx, ry, 0), 2);
}

TEST_F(FunctionHitTest, RelationsAreHitOnTheirBoundary) {
    Extended rx, ry;
    // 3 px outside the circle.
    ASSERT_EQ(OnCfnNo(*MainScale, Px(2.1L), Py(0), rx, ry, 0), 1);
    EXPECT_NEAR(double(rx), 2, 0.02);
    EXPECT_NEAR(double(ry), 0, 0.02);
    // Inside the region of y > x but 3 px from its boundary: the boundary.
    ASSERT_EQ(OnCfnNo(*MainScale, Px(-5.05L), Py(-4.95L), rx, ry, 0), 2);
    EXPECT_NEAR(double(rx), double(ry), 0.02);
    EXPECT_NEAR(double(rx), -5, 0.02);
    // Deep inside the region: no curve.
    EXPECT_EQ(OnCfnNo(*MainScale, Px(-5), Py(5), rx, ry, 0), 0);
}

TEST_F(FunctionHitTest, RelationCodeLosesItsComparisonWhateverTheBlanks) {
    const TEquationFunction& C = CfnFunctions[1];
    TEquationFunction clean;
    ASSERT_TRUE(CurveOfRelation(C, C.equationP, clean));
    // The compiler's code ends "rel 1 -", maybe followed by blanks.
    std::u16string expected = C.equationP.ExecType;
    std::erase(expected, tk::Blank);
    ASSERT_GE(expected.size(), 3u);
    expected.erase(expected.size() - 3, 2);
    std::u16string got = clean.equation.ExecType;
    std::erase(got, tk::Blank);
    EXPECT_EQ(got, expected);
    // Blanks between and after the last three tokens.
    TTarvikfunction padded = C.equationP;
    std::u16string& t = padded.ExecType;
    for (std::size_t k : {t.size() - 1, t.size() - 2, t.size() - 3}) t.insert(k, 1, tk::Blank);
    t += {tk::Blank, tk::Blank};
    TEquationFunction reduced;
    ASSERT_TRUE(CurveOfRelation(C, padded, reduced));
    std::u16string r = reduced.equation.ExecType;
    std::erase(r, tk::Blank);
    EXPECT_EQ(r, expected);
    // Short codes are used as they stand; empty and blank codes are no curve.
    const std::u16string shortCodes[] = {{tk::x}, {tk::SlotCode(1), tk::Minus}, {char16_t(0)}};
    for (const std::u16string& s : shortCodes) {
        TTarvikfunction f;
        f.ExecType = s;
        ASSERT_TRUE(CurveOfRelation(C, f, reduced));
        EXPECT_EQ(reduced.equation.ExecType, s);
    }
    TTarvikfunction blank;
    EXPECT_FALSE(CurveOfRelation(C, blank, reduced));
    blank.ExecType = {tk::Blank, tk::Blank};
    EXPECT_FALSE(CurveOfRelation(C, blank, reduced));
}

} // namespace
