// The fast paths of the relation scan: which relations take them, what the conic drawing makes
// of its special cases, and a comparison of every fast path with the general scan.
#include "render/relation_conic.h"
#include "render/relation_polynomial.h"
#include "render/relation_scan.h"
#include "render/relation_solved_y.h"

#include "platform/bitmap.h"
#include "tests/render/relation_fixture.h"

#include <cmath>
#include <string>

namespace {

class RelationFastPaths : public RelationTest {
protected:
    // The working condition of a relation's first condition: left side - right side.
    static TTarvikfunction Working(const TEquationFunction& E) {
        TTarvikfunction w = E.subequations[0];
        if (TrailingRelationToken(w.ExecType) != 0) w.ExecType.erase(w.ExecType.size() - 3, 2);
        return w;
    }

    // One condition drawn by the scan with a solid black pen of width 1, the marks in bit 1.
    static void DrawCondition(const TEquationFunction& E, TBitmap& picture, TPlotPixels& marks) {
        Blank(picture);
        marks.Reset(MainScale->x.VHigh, MainScale->y.VHigh);
        TNullCanvas a;
        DrawCfnGraphsub(*MainScale, picture.Canvas(), a, E, E.subequations[0], false, false, marks,
                        1, true);
    }

    // Inked pixels of a with no inked pixel of b within one pixel.
    static int InkAwayFrom(const TBitmap& a, const TBitmap& b) {
        int n = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (Inked(a, x, y) && InkNear(b, x, y, 1) == 0) ++n;
        return n;
    }

    // Pixels whose marks differ although both marks agree all around them: a difference that is
    // not just a different choice at the edge of the region.
    static int MarksApartFromTheEdge(const TPlotPixels& a, const TPlotPixels& b) {
        int n = 0;
        for (int r = 0; r < a.Rows(); ++r)
            for (int c = 0; c < a.Columns(); ++c) {
                if (a(c, r) == b(c, r)) continue;
                bool edge = false;
                for (int j = std::max(0, r - 1); j <= std::min(a.Rows() - 1, r + 1); ++j)
                    for (int i = std::max(0, c - 1); i <= std::min(a.Columns() - 1, c + 1); ++i)
                        edge = edge || a(i, j) != a(c, r) || b(i, j) != b(c, r);
                n += !edge;
            }
        return n;
    }
};

} // namespace

// Which relations are solved for y, polynomial (degree at most 10 in x and y) and conic.
TEST_F(RelationFastPaths, ClassificationTable) {
    View(200, 200, -5, 5, -5, 5);
    struct Case {
        const char* text;
        bool solved, polynomial, conic;
    } cases[] = {
        {"y=x^2", true, true, true},
        {"y > x^2-1", true, true, true},
        {"y-x^3<>0", true, true, false},
        {"y+sin(x)<=1", true, false, false},
        {"y·2=x", false, true, true},       // "y" is not followed by a sign
        {"x+y=1", false, true, true},       // it does not start with y
        {"y+x·y=1", false, true, true},     // y occurs again
        {"y^2=x", false, true, true},
        {"x^2+y^2=4", false, true, true},
        {"x·y=1", false, true, true},
        {"x^2=4", false, true, true},
        {"x^2·y=1", false, true, false},    // an x^2 y term
        {"x·y^2=1", false, true, false},    // an x y^2 term
        {"y^3=x", false, true, false},
        {"x^10+y^10=1", false, true, false},
        {"x^11=y", false, false, false},    // degree 11 in x
        {"exp(x)=y^2", false, false, false},
        {"sqrt(x)=y", false, false, false}, // undefined at some nodes
        // Small coefficients: the tolerances follow the size of the values.
        {"y^3/10^13=x/10^13", false, true, false},
        {"y^2/10^13=x/10^13", false, true, true},
        {"(x^2+y^2)·10^20=4·10^20", false, true, true},
    };
    for (const Case& c : cases) {
        const TEquationFunction E = Relation(c.text);
        ASSERT_EQ(E.subequations.size(), 1u) << c.text;
        EXPECT_EQ(IsSolvedForY(E.subequations[0]), c.solved) << c.text;
        CfnPolyTable poly;
        const bool polynomial = poly.Fit(*MainScale, Working(E));
        EXPECT_EQ(polynomial, c.polynomial) << c.text;
        if (polynomial) {
            EXPECT_EQ(poly.IsConicGrid(), c.conic) << c.text;
        }
    }
    // Printing draws every relation by the grid methods.
    PrintMagnification = 4;
    EXPECT_FALSE(IsSolvedForY(Relation("y=x^2").subequations[0]));
    PrintMagnification = 1;
    // A view narrower than ten pixels has no distinct nodes.
    View(9, 200, -5, 5, -5, 5);
    CfnPolyTable poly;
    EXPECT_FALSE(poly.Fit(*MainScale, Working(Relation("x^2+y^2=4"))));
}

// The interpolation of the node samples is the polynomial itself at every pixel, the margins
// included.
TEST_F(RelationFastPaths, PolynomialInterpolatesEveryPixel) {
    View(123, 87, -3, 4, -2, 1.5L);
    const TEquationFunction E = Relation("x^4·y-3x·y^3+2=x^2");
    CfnPolyTable poly;
    ASSERT_TRUE(poly.Fit(*MainScale, Working(E)));
    Extended worst = 0;
    for (int r = -1; r <= 88; ++r) {
        const Extended y = MainScale->y.VtoW(r);
        for (int c = -1; c <= 124; ++c) {
            const Extended x = MainScale->x.VtoW(c);
            const Extended want = x * x * x * x * y - 3 * x * y * y * y + 2 - x * x;
            worst = std::max(worst, std::fabs(poly.PolyValue(x, y) - want));
        }
    }
    EXPECT_LT(worst, 1E-12L);
}

TEST_F(RelationFastPaths, QuadraticRootsInPixelColumns) {
    View(300, 100, -5, 5, -5, 5);
    struct Case {
        std::function<Extended(int)> v;
        int count;
        Extended x1, x2;
    } cases[] = {
        {[](int c) { return Extended(c - 100) * (c - 250); }, 2, 250, 100},
        {[](int c) { return -Extended(c - 100) * (c - 250) / 1E15L; }, 2, 100, 250},
        {[](int c) { return Extended(c - 120) * (c - 120); }, 1, 120, -1},
        {[](int c) { return Extended(c - 120) * (c - 120) + 5; }, 0, -1, -1},
        {[](int c) { return 3 * Extended(c) - 30.5L; }, 1, 30.5L / 3, -1},
        {[](int) { return Extended(7); }, 0, -1, -1},
        {[](int) { return Extended(0); }, -1, -1, -1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        TAValue V;
        Extended scale = 0;
        for (int c = -1; c <= 301; ++c) {
            V.D[c] = RealValue(cases[i].v(c));
            scale = std::max(scale, std::fabs(V.D[c].value));
        }
        const ColumnRoots r = ColumnQuadraticRoots(V, 300, 1E-11L * scale);
        EXPECT_EQ(r.Count, cases[i].count) << i;
        EXPECT_NEAR(double(r.x1), double(cases[i].x1), 1E-6) << i;
        EXPECT_NEAR(double(r.x2), double(cases[i].x2), 1E-6) << i;
    }
    // Narrow views: the middle and last columns are used whatever the width.
    TAValue V;
    for (int c = -1; c <= 41; ++c) V.D[c] = RealValue(Extended(c - 10) * (c - 30));
    const ColumnRoots r = ColumnQuadraticRoots(V, 40, 1E-9L);
    EXPECT_EQ(r.Count, 2);
    EXPECT_NEAR(double(std::min(r.x1, r.x2)), 10, 1E-9);
    EXPECT_NEAR(double(std::max(r.x1, r.x2)), 30, 1E-9);
}

// x y = 1 is drawn from both sides of its asymptote without a line along it; x y = x is the
// line y = 1 and the whole line x = 0; x^2 = 4 is two vertical lines; an ellipse is closed;
// x^2 + y^2 = 0 is one dot.
TEST_F(RelationFastPaths, HyperbolaVerticalLinesAndDot) {
    View(200, 200, -5, 5, -5, 5); // x = 0 at column 100, y = 0 at row 100, 20 pixels a unit
    TBitmap g;
    TPlotPixels marks;
    auto drawn = [&](const char* text) {
        TEquationFunction E = Relation(text);
        E.Autocalc = true;
        DrawCondition(E, g, marks);
        Save(g, QStringLiteral("relation_fast_%1.png").arg(QString::fromUtf8(text)
                                                              .replace('^', 'p')
                                                              .replace(QChar(0xB7), 'm')
                                                              .replace('=', 'e')
                                                              .replace('+', 'a')
                                                              .replace('/', 'd')));
    };

    drawn("x·y=1");
    for (const Extended x : {-4.0L, -1.0L, -0.3L, 0.3L, 1.0L, 4.0L}) {
        const int c = MainScale->x.WtoV(x), r = MainScale->y.WtoV(1 / x);
        EXPECT_GT(InkNear(g, c, r, 1), 0) << double(x);
    }
    for (int r : {60, 100, 140}) EXPECT_EQ(InkNear(g, 100, r, 2), 0) << r; // no asymptote line
    EXPECT_EQ(InkNear(g, 50, 150, 20), 0);                                  // empty quadrants
    EXPECT_EQ(InkNear(g, 150, 50, 20), 0);

    drawn("x·y=x");
    for (int r = 0; r <= 200; r += 10) EXPECT_GT(InkNear(g, 100, r, 0), 0) << r;
    for (int c = 0; c < 200; c += 10) EXPECT_GT(InkNear(g, c, 80, 0), 0) << c;
    EXPECT_EQ(InkNear(g, 150, 150, 20), 0);

    drawn("x^2=4");
    for (int r = 0; r <= 200; r += 10) {
        EXPECT_GT(InkNear(g, 60, r, 0), 0) << r;
        EXPECT_GT(InkNear(g, 140, r, 0), 0) << r;
    }
    EXPECT_EQ(InkCount(g), 2 * 201);

    // The ellipse is closed at its turning points, where its two branches meet.
    drawn("x^2/9+y^2/4=1");
    for (int r = 97; r <= 103; ++r) {
        EXPECT_GT(InkNear(g, 40, r, 1), 0) << r;
        EXPECT_GT(InkNear(g, 160, r, 1), 0) << r;
    }

    drawn("x^2+y^2=0");
    EXPECT_GT(InkNear(g, 100, 100, 1), 0);
    EXPECT_EQ(InkCount(g), InkNear(g, 100, 100, 3));
}

// In print the conic is evaluated on the screen's pixels and drawn at the magnification, on the
// after-image canvas too when the relation is recorded.
TEST_F(RelationFastPaths, ConicAtTheMagnificationAndOnTheAfterImage) {
    View(100, 100, -5, 5, -5, 5); // 10 pixels a unit
    TEquationFunction E = Relation("x^2+y^2=4");
    E.Autocalc = true;
    PrintMagnification = 4;
    TBitmap g, a;
    for (TBitmap* b : {&g, &a}) {
        b->SetSize(404, 404);
        b->Fill(clWhite);
    }
    TPlotPixels marks;
    marks.Reset(100, 100);
    DrawCfnGraphsub(*MainScale, g.Canvas(), a.Canvas(), E, E.subequations[0], true, false, marks,
                    1, true);
    PrintMagnification = 1;
    Save(g, QStringLiteral("relation_fast_print.png"));
    for (const TBitmap* b : {&g, &a}) {
        for (const Extended t : {0.0L, 0.7L, 1.6L, 2.5L, 3.1L, 4.0L, 5.5L}) {
            const int x = static_cast<int>(std::lround(4 * (50 + 20 * std::cos(t))));
            const int y = static_cast<int>(std::lround(4 * (50 - 20 * std::sin(t))));
            EXPECT_GT(InkNear(*b, x, y, 3), 0) << double(t);
        }
        EXPECT_EQ(InkNear(*b, 200, 200, 50), 0);
        EXPECT_EQ(InkNear(*b, 200, 200, 200) - InkNear(*b, 200, 200, 85), 0);
    }
}

// A pole at a fractional column: the curve runs off the view on the side it bends to, and an
// undefined sample ends a piece even with a pole further on.
TEST_F(RelationFastPaths, LinesAroundAPoleAndAcrossGaps) {
    View(200, 200, -5, 5, -5, 5);
    TAValue L;
    const Extended xb = 100.5L;
    for (int c = -1; c <= 201; ++c) {
        const Extended x = MainScale->x.VtoW(c) - 0.025L; // the pole half a pixel right of x = 0
        L.D[c] = RealValue(1 / x);
    }
    for (int c = 20; c <= 30; ++c) L.D[c] = EmptyValue(1);
    TBitmap g;
    Blank(g);
    g.Canvas().Pen.Color = clBlack;
    TNullCanvas a;
    CfnDrawLines({*MainScale, g.Canvas(), a, false, false}, L, xb);
    Save(g, QStringLiteral("relation_fast_pole.png"));
    // Left of the pole the curve leaves the view at the bottom, right of it it comes from the
    // top, and no stroke crosses the view at the pole.
    EXPECT_GT(InkNear(g, 95, 199, 1), 0);
    EXPECT_GT(InkNear(g, 106, 0, 1), 0);
    for (int c = 97; c <= 104; ++c)
        for (int r = 10; r <= 190; ++r) EXPECT_FALSE(Inked(g, c, r)) << c << " " << r;
    // Nothing is drawn over the undefined columns.
    for (int c = 20; c <= 30; ++c)
        for (int r = 0; r <= 200; ++r) EXPECT_FALSE(Inked(g, c, r)) << c << " " << r;
}

// "y <> f(x)" marks both sides of its curve, like the general scan; ">" the rows above it,
// the curve's own row included; "=" nothing.
TEST_F(RelationFastPaths, SolvedForYMarksItsRegionColumnByColumn) {
    View(100, 80, -5, 5, -4, 4);
    struct Case {
        char16_t rel;
        std::function<bool(int r, int p)> marked;
    } cases[] = {
        {tk::Gt, [](int r, int p) { return r <= p; }},
        {tk::Ge, [](int r, int p) { return r <= p; }},
        {tk::Lt, [](int r, int p) { return r >= p; }},
        {tk::Le, [](int r, int p) { return r >= p; }},
        {tk::Ne, [](int, int) { return true; }},
        {tk::Eq, [](int, int) { return false; }},
    };
    TAValue V;
    for (int c = -1; c <= 101; ++c)
        V.D[c] = c == 50 ? EmptyValue(1) : RealValue(MainScale->x.VtoW(c) / 2);
    for (const Case& k : cases) {
        TPlotPixels marks;
        marks.Reset(100, 80);
        FillInequalityYfx(*MainScale, V, k.rel, marks, 2);
        int wrong = 0;
        for (int c = 0; c <= 100; ++c)
            for (int r = 0; r <= 80; ++r) {
                const bool want = c != 50 && k.marked(r, MainScale->y.WtoV(V.D[c].value));
                wrong += marks(c, r) != (want ? 2 : 0);
            }
        EXPECT_EQ(wrong, 0) << int(k.rel);
    }
}

// Every fast path draws the curve the general scan draws, within one pixel, and marks the same
// region up to its edge; a polynomial taken for a conic would not. The general scan gets the same relation as "0+..." (not solved for
// y) with Autocalc off, at full density.
TEST_F(RelationFastPaths, FastPathsAgreeWithTheGeneralScan) {
    View(200, 160, -5, 5, -4, 4);
    ScanWidth = 1;
    const char* relations[] = {
        // solved for y
        "y=x^2/4", "y=2sin(x)", "y=1/x", "y=sqrt(9-x^2)", "y-x^3/10=0", "y+x=1",
        "y=exp(x/2)-3", "y=abs(x)-2", "y>x^2-3", "y<=cos(x)", "y<>x/2",
        // polynomials that are no conics take the general scan
        "y^3=x", "x^2·y=1", "y^3/10^13=x/10^13",
        // conic
        "x^2+y^2=4", "x^2/9+y^2/4=1", "x^2-y^2=1", "x·y=1", "x·y=-2", "x·y=x", "y^2=x",
        "(x-1)^2+(y+1)^2=2", "x^2+x·y+y^2=3", "x^2=4", "x=1", "y·2=x", "x+y=1",
        "y^2/10^13=x/10^13", "x^2+y^2<4", "x·y>1",
    };
    TBitmap fast, general;
    TPlotPixels fastMarks, generalMarks;
    for (const char* text : relations) {
        TEquationFunction E = Relation(text);
        E.Autocalc = true;
        DrawCondition(E, fast, fastMarks);
        TEquationFunction G = Relation(("0+" + std::string(text)).c_str());
        G.Autocalc = false;
        DrawCondition(G, general, generalMarks);
        ASSERT_GT(InkCount(general), 0) << text;
        EXPECT_EQ(InkAwayFrom(fast, general), 0) << text;
        EXPECT_EQ(InkAwayFrom(general, fast), 0) << text;
        EXPECT_EQ(MarksApartFromTheEdge(fastMarks, generalMarks), 0) << text;
    }
}
