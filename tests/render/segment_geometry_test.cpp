#include "core/line_widths.h"
#include "core/ui_scale.h"
#include "engine/compile_entry.h"
#include "render/bow_curve.h"
#include "tests/render/segment_figures_fixture.h"

#include <vector>

namespace {

constexpr int P = 1, Q = 2, R = 3, H1 = 4, H2 = 5, V3 = 6;
constexpr int X = XAxisVertex, Y = YAxisVertex;

class SegmentGeometry : public SegmentFigures {
protected:
    // P (2, 3), Q (5, 7), R (-4, -1); horizontal lines at y = 1 and 2; vertical lines at x = 3.
    static void Places() {
        Point(P, 2, 3);
        Point(Q, 5, 7);
        Point(R, -4, -1);
        Slot(H1, pkHorizontalLines, 0, 1);
        Slot(H2, pkHorizontalLines, 0, 2);
        Slot(V3, pkVerticalLines, 3, 0);
    }
};

TEST_F(SegmentGeometry, EndsMeetLinesAndAxesAtTheirFeet) {
    Places();
    struct Case {
        std::uint8_t type;
        std::vector<int> vertices;
        TPoint a, b;
    };
    const Case cases[] = {
        {stSegment, {P, X}, {240, 140}, {240, 200}},   // to the x axis: (2, 0)
        {stSegment, {P, V3}, {240, 140}, {260, 140}},  // to x = 3: (3, 3)
        {stSegment, {V3, P}, {260, 140}, {240, 140}},
        {stSegment, {Y, Q}, {200, 60}, {300, 60}},     // from the y axis: (0, 7)
        {stArrow, {H1, Q}, {300, 180}, {300, 60}},     // from y = 1 straight up to Q
        // Between two horizontal lines a rectangle spans the view and a fifth more each side.
        {stRectangle, {H1, H2}, {-1, 180}, {kSize + 1, 160}},
        {stRectangle, {P, Q}, {240, 140}, {300, 60}},
    };
    for (const Case& c : cases) {
        Segments.Init();
        Figure(c.type, {});
        for (std::size_t k = 0; k < c.vertices.size(); ++k)
            Segments.PItem->Data[1].vertex[int(k) + 1] = std::uint8_t(c.vertices[k]);
        const Geometry g = GeometryOf(1);
        SCOPED_TRACE(::testing::Message() << int(c.type) << " " << c.vertices[0] << "-"
                                          << c.vertices[1]);
        ASSERT_TRUE(g.ok);
        EXPECT_EQ(g.count, 2);
        EXPECT_EQ(g.P[0], c.a);
        EXPECT_EQ(g.P[1], c.b);
    }
}

TEST_F(SegmentGeometry, UndrawableFiguresAreRefused) {
    Places();
    struct Case {
        const char* why;
        std::uint8_t type;
        std::vector<int> vertices;
    };
    const Case cases[] = {
        {"one vertex", stSegment, {P}},
        {"two horizontal lines", stSegment, {H1, H2}},
        {"x axis next to y axis", stSegment, {X, Y}},
        {"x-like next to y-like in a rectangle", stRectangle, {H1, V3}},
        {"an axis in a polyline", stPolyline, {P, X, Q}},
        {"a line in an angle", stAngle, {P, H1, Q}},
        {"an empty slot", stSegment, {P, 9}},
        {"a number from a file that names nothing", stSegment, {P, 23}},
        {"another such number", stPolygon, {P, Q, 249}},
        {"a zero inside the list", stSegment, {P, 0, Q}},
        {"an angle with two vertices", stAngle, {P, Q}},
        {"an arc with two vertices", stArc, {P, Q}},
        {"a right angle with two vertices", stRightAngle, {P, Q}},
        {"a line missing the view", stLine, {P, P}},
    };
    for (const Case& c : cases) {
        Segments.Init();
        const int n = Figure(c.type, {});
        for (std::size_t k = 0; k < c.vertices.size(); ++k)
            Segments.PItem->Data[n].vertex[int(k) + 1] = std::uint8_t(c.vertices[k]);
        EXPECT_FALSE(GeometryOf(n).ok) << c.why;
        EXPECT_EQ(Segments.ExistOnNo(*MainScale, 240, 140), 0) << c.why;
    }
}

TEST_F(SegmentGeometry, HiddenPointsAndAxesCountOnlyWithSynchronisedShowing) {
    Places();
    const int a = Figure(stSegment, {P, Q});
    const int b = Figure(stSegment, {P, X});
    PntFunctions[Q].visible = false;
    MainScale->x.AxesVisible = false;
    EXPECT_TRUE(GeometryOf(a).ok);
    EXPECT_TRUE(GeometryOf(b).ok);
    SegmentShowSync = true;
    EXPECT_FALSE(GeometryOf(a).ok);
    EXPECT_FALSE(GeometryOf(b).ok);
}

TEST_F(SegmentGeometry, PolygonsCloseAndKeepEveryVertexPosition) {
    Places();
    const int n = Figure(stPolygon, {P, Q, R});
    const Geometry g = GeometryOf(n);
    ASSERT_TRUE(g.ok);
    ASSERT_EQ(g.count, 6);
    const std::vector<TPoint> ends = {g.P[0], g.P[1], g.P[2], g.P[3], g.P[4], g.P[5]};
    const TPoint p{240, 140}, q{300, 60}, r{120, 220};
    EXPECT_EQ(ends, (std::vector<TPoint>{p, q, q, r, r, p}));
    EXPECT_EQ(g.rr, 5); // |PQ|
    EXPECT_EQ(g.E[3].x, 240);
    EXPECT_EQ(g.E[3].y, 140);

    // A full list of 22 vertices closes with a 23rd: 44 ends.
    Segments.Init();
    const int full = Figure(stPolygon, {});
    for (int i = 1; i <= 22; ++i) {
        Point(i, i % 2 ? -5 : 5, i - 11);
        Segments.PItem->Data[full].vertex[i] = std::uint8_t(i);
    }
    const Geometry all = GeometryOf(full);
    ASSERT_TRUE(all.ok);
    EXPECT_EQ(all.count, 44);
    EXPECT_EQ(all.P[43], all.P[0]);
    EXPECT_EQ(all.E[22].x, all.E[0].x);
    EXPECT_TRUE(Segments.ExistOn(*MainScale, full, 200, 390)); // the middle of the first edge
}

TEST_F(SegmentGeometry, MarksStandAtTheirSizeFromTheVertex) {
    Point(P, 5, 0);
    Point(Q, 0, 0);
    Point(R, 0, 5);
    const int angle = Figure(stAngle, {P, Q, R});
    const int corner = Figure(stRightAngle, {P, Q, R});
    const int L = ScaledMarkSizeLarge(), s = ScaledMarkSizeSmall();
    Geometry g = GeometryOf(angle);
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.P[0], TPoint(200 + L, 200));
    EXPECT_EQ(g.P[1], TPoint(200, 200));
    EXPECT_EQ(g.P[3], TPoint(200, 200 - L));
    g = GeometryOf(corner);
    ASSERT_TRUE(g.ok);
    const std::vector<TPoint> mark = {g.P[0], g.P[1], g.P[2], g.P[3]};
    EXPECT_EQ(mark, (std::vector<TPoint>{{200 + s, 200},
                                         {200 + s, 200 - s},
                                         {200 + s, 200 - s},
                                         {200, 200 - s}}));
    // Coinciding vertices leave the points where they are.
    Point(R, 0, 0);
    g = GeometryOf(corner);
    ASSERT_TRUE(g.ok);
    EXPECT_EQ(g.P[3], TPoint(200, 200));
    EXPECT_EQ(g.P[1], TPoint(200, 200));
}

TEST_F(SegmentGeometry, HitTestsFollowWhatEachTypeDraws) {
    Point(P, -5, 0); // pixel (100, 200)
    Point(Q, 5, 0);  // pixel (300, 200)
    Point(R, 5, 5);  // pixel (300, 100)
    Point(4, -5, -5);
    const int N = SnapDistance;
    struct Case {
        std::uint8_t type;
        std::vector<int> vertices;
        TPoint at;
        bool hit;
    };
    const Case cases[] = {
        {stSegment, {P, Q}, {200, 200 + N}, true},
        {stSegment, {P, Q}, {200, 200 + N + 1}, false},
        {stSegment, {P, Q}, {300 + N, 200}, true},
        {stSegment, {P, Q}, {300 + N + 1, 200}, false},
        {stLine, {P, Q}, {390, 200}, true},   // beyond the points
        {stRay, {P, Q}, {390, 200}, true},    // ahead of the start
        {stRay, {P, Q}, {100 - N, 200}, true},
        {stRay, {P, Q}, {100 - N - 1, 200}, false}, // behind it
        {stArrow, {P, Q}, {200, 195}, true},
        // Only the first pair of a two-point type is drawn and hit.
        {stSegment, {P, Q, R}, {300, 150}, false},
        {stLine, {P, Q, R}, {300, 150}, false},
        // Rectangles: the whole inside, filled or not, without tolerance.
        {stRectangle, {4, R}, {200, 200}, true},
        {stRectangle, {4, R}, {301, 200}, false},
        {stRectangle, {4, R}, {300, 200}, false},
        // Polylines and polygons: edges only.
        {stPolyline, {P, Q, R}, {300, 150}, true},
        {stPolyline, {P, Q, R}, {200, 150}, false},
        {stPolygon, {P, Q, R}, {200, 150}, true}, // on the closing edge R-P
        {stPolygon, {P, Q, R}, {260, 180}, false},
        // Types that draw nothing are never hit.
        {stNone, {P, Q}, {200, 200}, false},
        {stUnused, {P, Q}, {200, 200}, false},
    };
    for (const Case& c : cases) {
        Segments.Init();
        const int n = Figure(c.type, {});
        for (std::size_t k = 0; k < c.vertices.size(); ++k)
            Segments.PItem->Data[n].vertex[int(k) + 1] = std::uint8_t(c.vertices[k]);
        EXPECT_EQ(Segments.ExistOn(*MainScale, n, c.at.x(), c.at.y()), c.hit)
            << int(c.type) << " at " << c.at.x() << "," << c.at.y();
    }
}

TEST_F(SegmentGeometry, AngleAndArcRingsFollowTheAreaMode) {
    Point(P, 5, 0); // A on the positive x axis
    Point(Q, 0, 0); // B at pixel (200, 200)
    Point(R, 0, 5); // C on the positive y axis
    // An arc of radius 100 pixels; a pixel on the ring at 45 degrees and at 225 degrees.
    const TPoint at45{271, 129}, at225{129, 271};
    struct Case {
        int first, last; // the rays BA and BC
        std::uint8_t areaMode;
        bool hit45, hit225;
    };
    const Case cases[] = {
        {P, R, 1, true, false}, // 90 degrees counter-clockwise
        {P, R, 2, true, false},
        {R, P, 1, false, true}, // 270 degrees counter-clockwise
        {R, P, 2, true, false}, // the smaller angle instead
    };
    for (const Case& c : cases) {
        AreaMode = c.areaMode;
        Segments.Init();
        const int n = Figure(stArc, {c.first, Q, c.last});
        SCOPED_TRACE(::testing::Message() << c.first << " mode " << int(c.areaMode));
        EXPECT_EQ(Segments.ExistOn(*MainScale, n, at45.x(), at45.y()), c.hit45);
        EXPECT_EQ(Segments.ExistOn(*MainScale, n, at225.x(), at225.y()), c.hit225);
        EXPECT_FALSE(Segments.ExistOn(*MainScale, n, 235, 165)); // inside, off the ring
    }
    // The mark of an angle is a ring of its own small radius.
    Segments.Init();
    const int a = Figure(stAngle, {P, Q, R});
    const int L = ScaledMarkSizeLarge();
    EXPECT_TRUE(Segments.ExistOn(*MainScale, a, 200 + L / 2, 200 - L / 2));
    EXPECT_FALSE(Segments.ExistOn(*MainScale, a, 271, 129));
    // Rays in one direction draw no mark and are not hit.
    Point(R, 3, 0);
    EXPECT_FALSE(Segments.ExistOn(*MainScale, a, 200 + L, 200));
}

TEST_F(SegmentGeometry, CurvesAreHitAlongTheirSamples) {
    Point(P, -5, 0);
    Point(Q, 5, 0);
    const int bow = Figure(stBow, {P, Q});
    int c1x, c1y, c2x, c2y, lx, ly;
    ASSERT_TRUE(BowCurvePoints(100, 200, 300, 200, c1x, c1y, c2x, c2y, lx, ly));
    const int midY = (200 + 3 * c1y + 3 * c2y + 200) / 8;
    EXPECT_TRUE(Segments.ExistOn(*MainScale, bow, 200, midY));
    EXPECT_FALSE(Segments.ExistOn(*MainScale, bow, 200, 200)); // the chord is not drawn

    Point(R, 5, 5);
    const int bz = Figure(stBezier, {P, R, Q});
    // The quadratic curve (-5, 0), (5, 5), (5, 0) passes (2.5, 2.5) at t = 1/2.
    EXPECT_TRUE(Segments.ExistOn(*MainScale, bz, 250, 150));
    EXPECT_FALSE(Segments.ExistOn(*MainScale, bz, 300, 100)); // the control point itself
}

TEST_F(SegmentGeometry, BezierCurvesAreSampledInPiecesOfFour) {
    std::vector<TpointE> control;
    for (int i = 0; i < 7; ++i) control.push_back({Extended(i), Extended(i % 2)});
    struct Case {
        int points, samples;
    };
    for (const Case c : {Case{1, 0}, {2, 60}, {4, 60}, {5, 120}, {7, 120}}) {
        Tpolyline curve;
        TSegments::getBezieCurvepos(*MainScale, std::span(control).first(std::size_t(c.points)),
                                    curve);
        ASSERT_EQ(int(curve.size()), c.samples) << c.points;
        if (c.samples == 0) continue;
        EXPECT_EQ(curve.front(), TPoint(200, 200));
        const TpointE& last = control[std::size_t(c.points - 1)];
        EXPECT_EQ(curve.back(), MainScale->WtoV(last.x, last.y));
    }
    // Pieces share their ends: points 0..3, then 3..6.
    Tpolyline curve;
    TSegments::getBezieCurvepos(*MainScale, control, curve);
    EXPECT_EQ(curve[59], curve[60]);
    EXPECT_EQ(curve[59], MainScale->WtoV(3, 1));

    // A figure of another type leaves the list alone.
    Point(P, 0, 0);
    Point(Q, 1, 1);
    const int n = Figure(stPolyline, {P, Q});
    Segments.getBezieCurveposSeg(*MainScale, curve, n);
    EXPECT_EQ(curve.size(), 120u);
}

TEST_F(SegmentGeometry, PickingPrefersTheLaterVisibleAndDraggableFigure) {
    Point(P, -5, 0);
    Point(Q, 5, 0);
    const int first = Figure(stSegment, {P, Q});
    const int second = Figure(stSegment, {P, Q});
    EXPECT_EQ(Segments.ExistOnNo(*MainScale, 200, 200), second);
    Segments.PItem->Data[second].visible = false;
    EXPECT_EQ(Segments.ExistOnNo(*MainScale, 200, 200), first);
    EXPECT_EQ(Segments.ExistOnNo(*MainScale, 200, 250), 0);

    // Draggable: canDrag and every vertex a point slot below 22 draggable in x and y.
    for (int i : {P, Q}) {
        TPointFunction& f = PntFunctions[i];
        f.canDrag = true;
        f.px.TextType = QStringLiteral("1");
        f.Py.TextType = QStringLiteral("0");
        ASSERT_TRUE(CompileFormulaText(f.px, i));
        ASSERT_TRUE(CompileFormulaText(f.Py, i));
    }
    Segments.PItem->Data[second].visible = true;
    const int onAxis = Figure(stSegment, {P, X});
    Segments.PItem->Data[onAxis].canDrag = true;
    EXPECT_TRUE(Segments.Dragable(first));
    EXPECT_FALSE(Segments.Dragable(onAxis));
    EXPECT_EQ(Segments.ExistOnNo(*MainScale, 100, 200), onAxis);
    EXPECT_EQ(Segments.ExistOnDragNo(*MainScale, 100, 200), second);
    Segments.PItem->Data[second].canDrag = false;
    EXPECT_EQ(Segments.ExistOnDragNo(*MainScale, 100, 200), first);
    // The origin slot 22 is never dragged with a figure.
    Segments.PItem->Data[first].vertex[2] = 22;
    EXPECT_FALSE(Segments.Dragable(first));
}

} // namespace
