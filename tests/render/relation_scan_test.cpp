// The rows of a relation scan (exact and interpolated), the condition pass's marks and pens,
// the condition masks and the allowed scan widths.
#include "render/relation_scan.h"

#include "core/color_output.h"
#include "render/relation_drawing.h"
#include "render/relation_rows.h"
#include "tests/engine/compile_support.h"
#include "tests/render/relation_fixture.h"

#include <cmath>
#include <functional>

namespace {

using RelationRows = RelationTest;
using RelationMarks = RelationTest;

bool Near(Extended a, Extended b) {
    return std::fabs(a - b) <= 1E-12L * std::max<Extended>(1, std::fabs(b));
}

TTarvikfunction Typed(const char* text) {
    bool ok = false;
    TTarvikfunction F = Compiled(QString::fromUtf8(text), -2, &ok);
    EXPECT_TRUE(ok) << text;
    return F;
}

// The values and signs of one row, read while the scan was at it.
struct RowCopy {
    std::vector<Extended> values;
    std::vector<std::int8_t> signs;
    Extended Value(int c) const { return values[static_cast<std::size_t>(c + 1)]; }
    std::int8_t Sign(int c) const { return signs[static_cast<std::size_t>(c + 1)]; }
};

// Rows -1..y.VHigh + 1 of Cond as the scan sees them.
std::vector<RowCopy> ScanRows(const TTarvikfunction& Cond, int S) {
    CfnRowEvaluator rows(*MainScale, Cond, S);
    std::vector<RowCopy> out;
    for (int r = -1; r <= MainScale->y.VHigh + 1; ++r) {
        CfnRow row;
        EXPECT_EQ(rows.EvalCfnRow(r, row), EvalOutcome::Done) << r;
        RowCopy copy;
        for (int c = -1; c <= MainScale->x.VHigh + 1; ++c) {
            copy.values.push_back(row.Value(c));
            copy.signs.push_back(row.Sign(c));
        }
        out.push_back(std::move(copy));
    }
    return out;
}

} // namespace

// Every S-th row and column is exact; the others lie on the straight line between their
// neighbours, first along the grid rows, then between the grid rows. The first and last rows
// and the margin columns are exact.
TEST_F(RelationRows, InterpolatedBetweenGridRowsAndColumns) {
    View(62, 42, -4, 4, -3, 3);
    const TTarvikfunction F = Typed("x^2+3y+x*y");
    const ScaleT& s = *MainScale;
    const int W = s.x.VHigh, H = s.y.VHigh;
    auto exact = [&](int c, int r) {
        const Extended x = s.x.VtoW(c), y = s.y.VtoW(r);
        return x * x + 3 * y + x * y;
    };
    for (int S : {1, 2, 4, 8}) {
        auto grid = [&](int c, int r) {
            const int c0 = c / S * S;
            if (c < 0 || c > W || c0 == c) return exact(c, r);
            const Extended a = exact(c0, r), b = exact(c0 + S, r);
            return a + Extended(c - c0) / S * (b - a);
        };
        auto model = [&](int c, int r) {
            if (r <= 0 || r >= H || r % S == 0) return grid(c, r);
            const int r0 = r - r % S;
            const Extended a = grid(c, r0), b = grid(c, r0 + S);
            return a + Extended(r - r0) / S * (b - a);
        };
        const std::vector<RowCopy> rows = ScanRows(F, S);
        int wrong = 0;
        for (int r = -1; r <= H + 1; ++r)
            for (int c = -1; c <= W + 1; ++c) {
                const RowCopy& row = rows[static_cast<std::size_t>(r + 1)];
                const Extended want = model(c, r);
                // The evaluator cleans values within rounding of 0 to 0.
                const bool signWrong = std::fabs(want) > 1E-12L && row.Sign(c) != SignOf(want);
                if (row.Sign(c) == UndefinedSign || !Near(row.Value(c), want) || signWrong) {
                    if (++wrong <= 5)
                        ADD_FAILURE() << "S " << S << " column " << c << " row " << r << ": "
                                      << double(row.Value(c)) << " instead of " << double(want);
                }
            }
        EXPECT_EQ(wrong, 0) << "S " << S;
    }
}

// Between a defined and an undefined grid sample everything is undefined, along the rows and
// between the rows alike.
TEST_F(RelationRows, UndefinedGridSamplesLeaveTheirNeighboursUndefined) {
    View(64, 48, -4, 4, -3, 3); // x = 0 at column 32, y = 0 at row 24, both grid lines of 8
    const TTarvikfunction F = Typed("sqrt(x)+sqrt(-y)");
    const std::vector<RowCopy> rows = ScanRows(F, 8);
    auto sign = [&](int c, int r) { return rows[static_cast<std::size_t>(r + 1)].Sign(c); };
    for (int c = 25; c < 32; ++c) EXPECT_EQ(sign(c, 30), UndefinedSign) << c;
    for (int c = 32; c <= 64; ++c) EXPECT_NE(sign(c, 30), UndefinedSign) << c;
    for (int r = 17; r < 24; ++r) EXPECT_EQ(sign(40, r), UndefinedSign) << r;
    for (int r = 24; r <= 48; ++r) EXPECT_NE(sign(40, r), UndefinedSign) << r;
}

// At the widest view the last compressed column (2504 at a width of 8) lies past the stored
// x values; it is taken from the view, so the last columns are defined and right.
TEST_F(RelationRows, WidestViewReadsTheLastCompressedColumnFromTheView) {
    View(2500, 8, -1250, 1250, -4, 4);
    const TTarvikfunction F = Typed("x");
    CfnRowEvaluator rows(*MainScale, F, 8);
    CfnRow row;
    ASSERT_EQ(rows.EvalCfnRow(0, row), EvalOutcome::Done);
    for (int c = 2490; c <= 2501; ++c) {
        ASSERT_NE(row.Sign(c), UndefinedSign) << c;
        EXPECT_TRUE(Near(row.Value(c), MainScale->x.VtoW(c))) << c;
    }
    EXPECT_EQ(MainScale->x.VHigh, 2500);
}

TEST(ScanWidth, OnlyTheFourDensitiesAreAllowed) {
    const std::pair<int, int> cases[] = {{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 4},
                                         {5, 4},  {6, 4}, {7, 8}, {8, 8}, {9, 8}, {255, 8}};
    for (auto [in, out] : cases) EXPECT_EQ(AllowedScanWidth(in), out) << in;
}

// The pass marks the pixels where its inequality holds, the view's pixels only.
TEST_F(RelationMarks, InequalitiesMarkWhereTheyHold) {
    View(64, 48, -4, 4, -3, 3);
    struct Case {
        const char* text;
        std::function<bool(Extended, Extended)> holds;
    } cases[] = {
        {"x>1", [](Extended x, Extended) { return x > 1; }},
        {"x>=1", [](Extended x, Extended) { return x > 1; }}, // the curve's own pixels: no sign
        {"x·y<1", [](Extended x, Extended y) { return x * y < 1; }},
        {"x+y<>0", [](Extended x, Extended y) { return x + y != 0; }},
        {"y=x", [](Extended, Extended) { return false; }},
    };
    TBitmap g;
    Blank(g);
    TNullCanvas a;
    for (const Case& c : cases) {
        const TEquationFunction E = Relation(c.text);
        TPlotPixels marks;
        marks.Reset(64, 48);
        ScanWidth = 1; // exact rows: the marks follow the condition pixel by pixel
        DrawCfnGraphsub(*MainScale, g.Canvas(), a, E, E.subequations[0], false, false, marks, 4,
                        true);
        int wrong = 0;
        for (int r = 0; r <= 48; ++r)
            for (int col = 0; col <= 64; ++col) {
                const bool want = c.holds(MainScale->x.VtoW(col), MainScale->y.VtoW(r));
                wrong += marks(col, r) != (want ? 4 : 0);
            }
        EXPECT_EQ(wrong, 0) << c.text;
    }
}

// The scan visits one column and one row past the view; at the largest view they are not
// marked (they lie outside the marks).
TEST_F(RelationMarks, LargestViewMarksOnlyItsOwnPixels) {
    View(2500, 1600, -1250, 1250, -800, 800);
    const TEquationFunction E = Relation("x+y>-2000");
    TPlotPixels marks;
    marks.Reset(2500, 1600);
    ASSERT_EQ(marks.Columns(), 2501);
    ASSERT_EQ(marks.Rows(), 1601);
    TNullCanvas g, a;
    DrawCfnGraphsub(*MainScale, g, a, E, E.subequations[0], false, false, marks, 1, false);
    EXPECT_EQ(marks(2500, 1600), 1);
    EXPECT_EQ(marks(0, 1600), 0);
}

// The curve pen of a condition: equations and non-strict comparisons in the relation's colour
// and line style; strict ones as the border style says.
TEST_F(RelationMarks, StrictComparisonsTakeTheirPenFromTheBorderStyle) {
    View(16, 16, -4, 4, -4, 4);
    const TColor blue = 0xC04000;
    struct Case {
        const char* text;
        int bdr;
        TColor colour;
        TPenStyle style;
    } cases[] = {
        {"x^2+y^2=4", 1, blue, psDot},
        {"x^2+y^2<=4", 2, blue, psDot},
        {"x^2+y^2>=4", 5, blue, psDot},
        {"x^2+y^2<4", 1, blue, psDash},
        {"x^2+y^2>4", 4, blue, psDash},
        {"x^2+y^2<4", 2, clWhite, psClear},
        {"x^2+y^2<>4", 5, clWhite, psClear},
        {"x^2+y^2<4", 0, AdjustBrightness(blue, 0.5L), psSolid},
        {"x^2+y^2>4", 3, AdjustBrightness(blue, 0.5L), psSolid},
    };
    for (const Case& c : cases) {
        TEquationFunction E = Relation(c.text, blue);
        E.BdrNo = static_cast<std::uint8_t>(c.bdr);
        E.Lstyle = 3;
        E.Lwidth = 1;
        TPlotPixels marks;
        marks.Reset(16, 16);
        TNullCanvas g, a;
        CanAImg = false;
        DrawCfnGraphsub(*MainScale, g, a, E, E.subequations[0], false, false, marks, 1, true);
        EXPECT_EQ(g.Pen.Color, c.colour) << c.text << " " << c.bdr;
        EXPECT_EQ(g.Pen.Style, c.style) << c.text << " " << c.bdr;
        EXPECT_EQ(a.Pen.Color, clWhite) << c.text; // not recorded: a white pen strokes nothing
        CanAImg = true;
        E.AImage = true;
        DrawCfnGraphsub(*MainScale, g, a, E, E.subequations[0], false, false, marks, 1, true);
        EXPECT_EQ(a.Pen.Color, AfterImageColor(c.colour)) << c.text;
    }
}

TEST_F(RelationMarks, ConditionMasksFollowTheAndOrGroups) {
    struct Case {
        const char* text;
        std::vector<std::uint16_t> draw, curve;
    } cases[] = {
        {"x>0", {1}, {1}},
        {"x^2+y^2=4", {1}, {0}},
        {"(x>0)and(y>0)", {3}, {3}},
        {"(x>0)or(y>0)", {1, 2}, {1, 2}},
        {"(y=x)and(x>0)or(x<1)", {3, 4}, {2, 4}},
        {"(x>0)and(y<>1)and(x+y=1)or(x=1)", {7, 8}, {3, 0}},
    };
    for (const Case& c : cases) {
        const TEquationFunction E = Relation(c.text);
        const TConditionMasks m =
            BuildConditionMasks(E, static_cast<int>(E.subequations.size()) - 1);
        EXPECT_EQ(m.DrawBit, c.draw) << c.text;
        EXPECT_EQ(m.curvebit, c.curve) << c.text;
    }
    // A last condition whose and-flag is still set closes its group all the same.
    TEquationFunction E = Relation("(x>0)and(y>0)");
    E.andflgs[1] = true;
    const TConditionMasks m = BuildConditionMasks(E, 1);
    EXPECT_EQ(m.DrawBit, std::vector<std::uint16_t>{3});
}
