#include "coords/view_coord.h"
#include "core/color_output.h"
#include "core/line_widths.h"
#include "core/palette.h"
#include "engine/compile_entry.h"
#include "platform/bitmap.h"
#include "platform/metafile.h"
#include "render/connected_figures.h"
#include "tests/render/segment_figures_fixture.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <vector>

namespace {

constexpr TColor Red = 0x0000FF, Green = 0x00C000, Blue = 0xFF0000, Yellow = 0x00FFFF;

constexpr int P = 1, Q = 2, R = 3, T = 4, U = 5, V = 6, O = 22;

class ConnectedFigures : public SegmentFigures {
protected:
    void SetUp() override {
        SegmentFigures::SetUp();
        SetStandardPalette();
        g.SetSize(kSize, kSize);
        g.Fill(clWhite);
        a.SetSize(kSize, kSize);
        a.Fill(clWhite);
        // P (-4, -3), Q (4, 3), R (0, 3), T (4, -3), U (3, 0), V (-2, 2), O the origin.
        Point(P, -4, -3);
        Point(Q, 4, 3);
        Point(R, 0, 3);
        Point(T, 4, -3);
        Point(U, 3, 0);
        Point(V, -2, 2);
        Point(O, 0, 0);
    }

    // A figure in red, 2 wide, filled yellow (where its type fills; red stays red over it),
    // labelled "AB" at its anchor.
    static int Styled(std::uint8_t type, std::initializer_list<int> vertices) {
        const int n = Figure(type, vertices);
        Tsegment& s = Segments.PItem->Data[n];
        s.Colorno = Red;
        s.Lwidth = 2;
        s.Lstyle = 1;
        s.DcolorNo = Yellow;
        s.PtnNo = 1;
        s.Caption = QStringLiteral("AB");
        s.LabelPos = 5;
        return n;
    }

    void ShowAll(bool aImageOn = false, bool aImageOnly = false) {
        SegmentsShowAll(*MainScale, g.Canvas(), a.Canvas(), aImageOn, aImageOnly);
    }

    static TColor At(TBitmap& b, int x, int y) { return b.Canvas().GetPixel(x, y); }

    static void Save(const QImage& image, const char* name) {
        const QDir dir(QCoreApplication::applicationDirPath());
        ASSERT_TRUE(image.save(dir.filePath(QString::fromLatin1(name))));
    }

    TBitmap g, a;
};

// What one figure sends to a recording canvas.
struct Recorded {
    int filled = 0; // polygons filled with the fill colour
    int lines = 0;  // strokes in the line colour
    int heads = 0;  // polygons filled with the line colour (arrow heads)
    bool label = false;
};

Recorded Record(int item, TColor line, TColor fill) {
    TMetafile rec;
    TMetafileCanvas m(rec);
    SegmentShow(*MainScale, Segments, m, item, true, false, false);
    Recorded r;
    for (const TMetafile::Record& x : rec.Records()) {
        const TMetafile::State& s = rec.StateOf(x);
        switch (x.op) {
        case TMetafile::Op::Polygon:
            if (s.brush.Style != bsClear && s.brush.Color == fill) ++r.filled;
            if (s.brush.Style != bsClear && s.brush.Color == line) ++r.heads;
            break;
        case TMetafile::Op::Polyline:
        case TMetafile::Op::Line:
            if (s.pen.Color == line && s.pen.Style != psClear) ++r.lines;
            break;
        case TMetafile::Op::Text: r.label = true; break;
        default: break;
        }
    }
    return r;
}

TEST_F(ConnectedFigures, EveryTypeDrawsItsShapeFillAndLabel) {
    struct Case {
        std::uint8_t type;
        std::vector<int> vertices;
        bool filled, heads, lines, label;
    };
    const Case cases[] = {
        {stNone, {P, Q}, false, false, false, false},
        {stSegment, {P, Q}, false, false, true, true},
        {stLine, {P, Q}, false, false, true, true},
        {stArrow, {P, Q}, false, true, true, true},
        {stUnused, {P, Q}, false, false, false, false},
        {stRectangle, {P, Q}, true, false, true, true},
        {stPolyline, {P, R, T}, false, false, true, true},
        {stPolygon, {P, R, T}, true, false, true, true},
        {stAngle, {T, P, R}, true, false, true, true},
        {stRay, {P, Q}, false, false, true, true},
        {stArc, {U, O, V}, true, false, true, true},
        {stBow, {P, Q}, false, false, true, true},
        {stBezier, {P, R, Q, T}, false, false, true, true},
        {stRightAngle, {U, O, R}, false, false, true, true},
    };
    for (const Case& c : cases) {
        Segments.Init();
        std::vector<int> v = c.vertices;
        const int n = Figure(c.type, {});
        for (std::size_t k = 0; k < v.size(); ++k)
            Segments.PItem->Data[n].vertex[int(k) + 1] = std::uint8_t(v[k]);
        Tsegment& s = Segments.PItem->Data[n];
        s.Colorno = Red;
        s.Lwidth = 2;
        s.Lstyle = 1;
        s.DcolorNo = Green;
        s.Caption = QStringLiteral("AB");
        s.LabelPos = 5;
        const Recorded r = Record(n, Red, Green);
        SCOPED_TRACE(int(c.type));
        EXPECT_EQ(r.filled > 0, c.filled);
        EXPECT_EQ(r.heads > 0, c.heads);
        EXPECT_EQ(r.lines > 0, c.lines);
        EXPECT_EQ(r.label, c.label);
        // Without a fill colour nothing is filled.
        s.DcolorNo = 0xFFFFFF;
        EXPECT_EQ(Record(n, Red, Green).filled, 0);
    }
}

TEST_F(ConnectedFigures, PictureOfAllTypes) {
    // Each type in a cell of its own: the view moves so that the figure's origin lies at the
    // cell's centre, and the cell clips the figure.
    constexpr int W = 1000, H = 800, cw = 250, ch = 200;
    TBitmap picture;
    picture.SetSize(W, H);
    picture.Fill(clWhite);
    TCanvas& c = picture.Canvas();
    MainScale->x.VHigh = W;
    MainScale->y.VHigh = H;
    const std::vector<std::pair<std::uint8_t, std::vector<int>>> figures = {
        {stSegment, {P, Q}},       {stLine, {P, Q}},           {stArrow, {P, Q}},
        {stRectangle, {P, Q}},     {stPolyline, {P, R, T}},    {stPolygon, {P, R, T}},
        {stAngle, {T, P, R}},      {stRay, {P, Q}},            {stArc, {U, O, V}},
        {stBow, {P, Q}},           {stBezier, {P, R, Q, T}},   {stRightAngle, {U, O, R}},
        {stAngle, {R, P, T}},      {stArc, {V, O, U}},
    };
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const int cx = int(i % 4) * cw + cw / 2, cy = int(i / 4) * ch + ch / 2;
        MainScale->x.SetArea(-cx / 20.0L, (W - cx) / 20.0L);
        MainScale->y.SetArea((cy - H) / 20.0L, cy / 20.0L);
        MainScale->x.SetRatio();
        MainScale->y.SetRatio();
        Segments.Init();
        const int n = Figure(figures[i].first, {});
        for (std::size_t k = 0; k < figures[i].second.size(); ++k)
            Segments.PItem->Data[n].vertex[int(k) + 1] = std::uint8_t(figures[i].second[k]);
        Tsegment& s = Segments.PItem->Data[n];
        s.Colorno = i % 2 ? Blue : Red;
        s.Lwidth = 2;
        s.Lstyle = 1;
        s.DcolorNo = Green;
        s.Caption = QStringLiteral("F") + QString::number(figures[i].first);
        s.LabelPos = 5;
        const int left = int(i % 4) * cw, top = int(i / 4) * ch;
        c.SetClipRect(TRect{left, top, left + cw, top + ch});
        c.Pen.Mode = static_cast<TPenMode>(CurvePenMode);
        SegmentShow(*MainScale, Segments, c, n, true, false, false);
        c.ClearClip();
        // Every cell has ink of the figure's own colour near its centre.
        EXPECT_GT(InkOf(picture, left, left + cw, s.Colorno).count, 20) << i;
    }
    Save(picture.Image(), "connected_figures.png");
}

TEST_F(ConnectedFigures, PolygonIsFilledAndLabelledAtTheMeanOfItsVertices) {
    // P (-4, -3), R (0, 3), T (4, -3): the mean (0, -1) is pixel (200, 220).
    const int n = Styled(stPolygon, {P, R, T});
    Segments.PItem->Data[n].Caption = QStringLiteral("─");
    ShowAll();
    EXPECT_EQ(At(g, 200, 150), Yellow);         // inside
    EXPECT_EQ(At(g, 200, 300), clWhite);        // outside
    EXPECT_EQ(At(g, 120, 259), Red);            // the edge P-T along y = -3 (row 260)
    // The label, centred at its anchor, is black and masks the fill.
    const Ink label = InkOf(g, 170, 230, clBlack);
    ASSERT_FALSE(label.Empty());
    EXPECT_NEAR((label.left + label.right) / 2.0, 200, 3);
    EXPECT_NEAR((label.top + label.bottom) / 2.0, 220, 4);
    Save(g.Image(), "connected_polygon.png");
}

TEST_F(ConnectedFigures, AfterImagesRecordTheirColoursAndLabels) {
    const int traced = Styled(stSegment, {P, Q});
    Segments.PItem->Data[traced].AImage = true;
    const int labelOnly = Styled(stSegment, {V, U});
    Segments.PItem->Data[labelOnly].LabelAimage = true;
    const int plain = Styled(stPolygon, {P, R, T});
    ShowAll();
    const std::vector<int> colours = {AImgSegColors[traced], AImgSegColors[labelOnly],
                                      AImgSegColors[plain]};
    EXPECT_EQ(colours, (std::vector<int>{Red, 0xFFFFFF, 0xFFFFFF}));
    EXPECT_EQ(AImgSegDColors[traced], Yellow);
    EXPECT_EQ(AImgSegLColors[labelOnly], 0);
    EXPECT_EQ(AImgSegLColors[traced], 0xFFFFFF);

    // The traced segment in the after-image shade, without its label; the other two leave
    // only the shaded label of the second.
    const TColor shade = AfterImageColor(Red);
    EXPECT_EQ(At(a, 200, 200), shade);   // the middle of P-Q
    EXPECT_EQ(At(a, 200, 150), clWhite); // no polygon
    EXPECT_EQ(InkOf(a, 0, kSize, shade).count, InkOf(a).count - InkOf(a, 0, kSize,
                                                                     AfterImageColor(clBlack)).count);
    EXPECT_GT(InkOf(a, 0, kSize, AfterImageColor(clBlack)).count, 0);

    // Recording everything: every figure goes to the after-image canvas, the graph untouched.
    g.Fill(clWhite);
    a.Fill(clWhite);
    ShowAll(true, true);
    EXPECT_TRUE(InkOf(g).Empty());
    EXPECT_EQ(AImgSegColors[plain], Red);
    EXPECT_EQ(At(a, 200, 150), clWhite); // fills only with AimgOfPaint
    a.Fill(clWhite);
    AimgOfPaint = true;
    ShowAll(true, true);
    EXPECT_EQ(At(a, 200, 150), Yellow);

    // The replay draws the figures that leave after-images from the store it is given.
    a.Fill(clWhite);
    AimgOfPaint = false;
    TSegmentData copy = SegmentItems;
    TSegments replay(copy);
    replay.SPvalue = Segments.SPvalue;
    replay.SPvalue[Q].pxv = -4;
    replay.SPvalue[Q].Pyv = 5; // P-Q now vertical at x = -4
    SegmentsBShowAll(*MainScale, replay, a.Canvas());
    EXPECT_EQ(At(a, 120, 200), shade);
    EXPECT_EQ(At(a, 200, 200), clWhite);
}

TEST_F(ConnectedFigures, DraggableFiguresGetALightBandUnderThem) {
    for (int i : {P, Q}) {
        TPointFunction& f = PntFunctions[i];
        f.canDrag = true;
        f.px.TextType = QStringLiteral("1");
        f.Py.TextType = QStringLiteral("1");
        ASSERT_TRUE(CompileFormulaText(f.px, i));
        ASSERT_TRUE(CompileFormulaText(f.Py, i));
    }
    Styled(stSegment, {P, Q});
    ShowAll();
    const int plain = InkOf(g).count;
    g.Fill(clWhite);
    DraggableView = true;
    ShowAll();
    EXPECT_GT(InkOf(g).count, plain);
    EXPECT_EQ(At(g, 200, 200), Red); // the figure over its band
    EXPECT_GT(InkOf(g, 0, kSize, AdjustBrightness(Red, 0.85L)).count, 0);
}

TEST_F(ConnectedFigures, AngleMarksTakeTheSmallerAngleInAreaModeTwo) {
    // From ray BA along +y to ray BC along +x: 270 degrees counter-clockwise.
    Point(R, 0, 5);
    const int n = Styled(stAngle, {R, O, U});
    const int r = ScaledMarkSizeLarge();
    const int d = r / 2;
    ShowAll();
    EXPECT_EQ(At(g, 200 - d, 200 + d), Yellow); // the 270-degree sector
    EXPECT_EQ(At(g, 200 + d, 200 - d), clWhite);
    const Ink wide = InkOf(g, 0, kSize, clBlack);

    g.Fill(clWhite);
    AreaMode = 2;
    ShowAll();
    EXPECT_EQ(At(g, 200 - d, 200 + d), clWhite);
    EXPECT_EQ(At(g, 200 + d, 200 - d), Yellow); // the 90-degree one instead
    // The label moves to the other bisector: up and right of the vertex.
    const Ink narrow = InkOf(g, 0, kSize, clBlack);
    EXPECT_LT(wide.right, 200);
    EXPECT_GT(narrow.left, 200);
    EXPECT_LT(narrow.bottom, 200);
    EXPECT_TRUE(Segments.ExistOn(*MainScale, n, 200 + d, 200 - d));

    // Rays in one direction: only the label. Opposite rays: a half disc.
    g.Fill(clWhite);
    Point(R, 5, 0);
    ShowAll();
    EXPECT_EQ(InkOf(g, 0, kSize, Yellow).count, 0);
    EXPECT_EQ(InkOf(g, 0, kSize, Red).count, 0);
    EXPECT_FALSE(InkOf(g, 0, kSize, clBlack).Empty());
    g.Fill(clWhite);
    Point(R, -5, 0); // from -x counter-clockwise to +x: the lower half
    ShowAll();
    EXPECT_EQ(At(g, 200, 200 + d), Yellow);
    EXPECT_EQ(At(g, 200, 200 - d), clWhite);
}

TEST_F(ConnectedFigures, RayLabelsNeedRoomAndFarLabelsStayInRange) {
    // A ray whose visible part is shorter than three letters has no label.
    Point(P, 9.5L, 0);
    Point(Q, 20, 0);
    Styled(stRay, {P, Q});
    ShowAll();
    EXPECT_TRUE(InkOf(g, 0, kSize, clBlack).Empty());
    EXPECT_FALSE(InkOf(g, 0, kSize, Red).Empty());

    // A segment to a point far away: its label anchor is clamped before rounding.
    Segments.Init();
    for (Extended far : {Extended(1E30), Extended(-1E4000L)}) {
        Point(Q, far, far);
        Segments.Init();
        Styled(stSegment, {P, Q});
        Styled(stArrow, {Q, P});
        Styled(stRectangle, {P, Q});
        TMetafile rec;
        TMetafileCanvas m(rec);
        SegmentsShowAll(*MainScale, m, m, true, false);
        for (const auto& r : rec.Records())
            for (const TPoint& p : r.points) {
                EXPECT_LE(std::abs(p.x()), 2 * ViewCoordLimit());
                EXPECT_LE(std::abs(p.y()), 2 * ViewCoordLimit());
            }
    }
}

} // namespace
