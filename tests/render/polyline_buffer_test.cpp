/*
 * Tests for the global PolyLineBuffer, which collects the points of polyline pieces and sends them
 * to a graph canvas and an after-image canvas. Each test calls Init with the two canvases, the
 * after-image flags, a drawing mode, a figure type and two closing coordinates. It then feeds
 * pieces through Moveto and Lineto, flushes them with SendData, and checks what the recording
 * metafiles or bitmaps received. The expected counts show that mode 1 records only the stroke,
 * mode 2 only the fill, and mode 3 the fill followed by the stroke. PrintMagnification and
 * AimgOfPaint are globals that the buffer reads, so TearDown restores them.
 */
#include "core/document_options.h"
#include "core/start_globals.h"
#include "platform/bitmap.h"
#include "platform/metafile.h"
#include "render/polyline_buffer.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Op = TMetafile::Op;
using Points = std::vector<TPoint>;

// Two recording canvases standing for the graph layer and the after-image layer, with the
// options the buffer reads put back after each test.
class PolyLineBufferTest : public ::testing::Test {
protected:
    TMetafile graph, aimage;
    TMetafileCanvas G{graph}, A{aimage};

    // A clear brush means nothing is filled unless a test sets a brush that paints, as
    // OnlyBrushesThatPaintSomethingFill shows for bsClear.
    void SetUp() override {
        for (TCanvas* c : {&G, &A}) {
            c->Pen.Color = clBlue;
            c->Brush.Style = bsClear;
        }
    }
    void TearDown() override {
        PrintMagnification = 1;
        AimgOfPaint = false;
    }

    // pts must not be empty, since front() is read. A later Moveto ends the piece started here, as
    // MovetoEndsOnePieceAndStartsTheNext shows.
    void Piece(const Points& pts) {
        PolyLineBuffer.Moveto(pts.front().x(), pts.front().y());
        for (std::size_t i = 1; i < pts.size(); ++i) PolyLineBuffer.Lineto(pts[i].x(), pts[i].y());
    }
};

// Gives x = i and y = 100 + round(50·sin(0.05·i)), so y stays within 50..150; i = 10 gives
// sin(0.5) ≈ 0.479 and so (10, 124).
Points Wave(int n) {
    Points pts;
    for (int i = 0; i < n; ++i)
        pts.emplace_back(i, 100 + int(std::lround(50 * std::sin(i * 0.05))));
    return pts;
}

} // namespace

TEST_F(PolyLineBufferTest, OnePointPieceDrawsNothingAndEmptiesTheBuffer) {
    PolyLineBuffer.Init(&G, &A, true, false, 3, 2, 0, 0);
    PolyLineBuffer.Moveto(5, 5);
    PolyLineBuffer.SendData();
    EXPECT_EQ(graph.Count(), 0u);
    EXPECT_EQ(aimage.Count(), 0u);
    // LPt returning 0 shows the single buffered point was dropped rather than kept for the next
    // piece.
    EXPECT_EQ(PolyLineBuffer.LPt(), 0u);
}

TEST_F(PolyLineBufferTest, MovetoEndsOnePieceAndStartsTheNext) {
    PolyLineBuffer.Init(&G, nullptr, false, false, 1, 0, 0, 0);
    // The Moveto inside the second Piece call flushes this piece as its own record before the next
    // one starts.
    Piece({{0, 0}, {10, 0}});
    Piece({{20, 5}, {30, 5}, {40, 6}});
    PolyLineBuffer.SendData();
    ASSERT_EQ(graph.Count(), 2u);
    EXPECT_EQ(graph.Records()[0].points, (Points{{0, 0}, {10, 0}}));
    EXPECT_EQ(graph.Records()[1].points, (Points{{20, 5}, {30, 5}, {40, 6}}));
}

TEST_F(PolyLineBufferTest, WhitePenSkipsThatCanvasOnly) {
    struct Case {
        TColor graphPen, aimagePen;
        bool aiOn, aiOnly, paintMode;
        std::size_t graphCalls, aimageCalls;
    } cases[] = {
        {clWhite, clRed, true, false, false, 0, 1},  // curve hidden, after-image still recorded
        {clBlue, clWhite, true, false, false, 1, 0}, // curve leaving no after-image
        {clBlue, clWhite, true, false, true, 1, 0},  // same with the paint-mode after-image
        {clBlue, clRed, false, false, false, 1, 0},  // after-images off
        {clBlue, clRed, true, true, false, 0, 1},    // after-image only
    };
    for (const Case& c : cases) {
        graph.Clear();
        aimage.Clear();
        G.Pen.Color = c.graphPen;
        A.Pen.Color = c.aimagePen;
        AimgOfPaint = c.paintMode;
        // The graph is skipped when its pen is white or the after-image-only flag is set. The
        // after-image is skipped when it is off or its own pen is white.
        PolyLineBuffer.Init(&G, &A, c.aiOn, c.aiOnly, 1, 0, 0, 0);
        Piece({{0, 0}, {10, 10}, {20, 0}});
        PolyLineBuffer.SendData();
        // Prints the index of the failing case.
        EXPECT_EQ(graph.Count(), c.graphCalls) << int(&c - cases);
        EXPECT_EQ(aimage.Count(), c.aimageCalls) << int(&c - cases);
        // Each after-image record must keep the red pen of its own canvas.
        for (const auto& r : aimage.Records()) EXPECT_EQ(aimage.StateOf(r).pen.Color, clRed);
    }
}

TEST_F(PolyLineBufferTest, FillClosesPerFigureTypeWithoutOutlineAndStrokeLeavesClosingPointsOut) {
    const Points piece{{10, 40}, {20, 30}, {30, 35}};
    struct Case {
        std::uint8_t figType;
        Points polygon;
    } cases[] = {
        {0, piece},
        {1, {{10, 40}, {20, 30}, {30, 35}, {0, 100}}},
        {2, {{10, 40}, {20, 30}, {30, 35}, {30, 100}, {10, 100}}},
        {3, {{10, 40}, {20, 30}, {30, 35}, {0, 35}, {0, 40}}},
    };
    G.Brush.Style = bsSolid;
    G.Brush.Color = clBlue;
    for (const Case& c : cases) {
        graph.Clear();
        PolyLineBuffer.Init(&G, nullptr, false, false, 3, c.figType, 0, 100);
        Piece(piece);
        PolyLineBuffer.SendData();
        ASSERT_EQ(graph.Count(), 2u) << int(c.figType);
        const auto& fill = graph.Records()[0];
        EXPECT_EQ(fill.op, Op::Polygon);
        EXPECT_EQ(fill.points, c.polygon) << int(c.figType);
        EXPECT_EQ(graph.StateOf(fill).pen.Style, psClear);
        const auto& stroke = graph.Records()[1];
        EXPECT_EQ(stroke.op, Op::Polyline);
        EXPECT_EQ(stroke.points, piece);
        EXPECT_EQ(graph.StateOf(stroke).pen.Style, psSolid);
    }
    EXPECT_EQ(G.Pen.Style, psSolid);
}

TEST_F(PolyLineBufferTest, OnlyBrushesThatPaintSomethingFill) {
    TBitmap pattern(8, 8);
    struct Case {
        TBrush brush;
        bool fills;
    } cases[] = {
        {TBrush{clWhite, bsSolid, nullptr}, false}, {TBrush{clBlue, bsClear, nullptr}, false},
        {TBrush{clWhite, bsCross, nullptr}, false}, {TBrush{clBlue, bsCross, nullptr}, true},
        {TBrush{clWhite, bsSolid, &pattern}, true},
    };
    for (const Case& c : cases) {
        graph.Clear();
        G.Brush = c.brush;
        // Mode 2 records only the fill, so the count is 1 exactly when the brush paints. A bitmap
        // pattern fills even with a white solid brush.
        PolyLineBuffer.Init(&G, nullptr, false, false, 2, 2, 0, 100);
        Piece({{0, 0}, {10, 10}, {20, 0}});
        PolyLineBuffer.SendData();
        EXPECT_EQ(graph.Count(), c.fills ? 1u : 0u) << int(&c - cases);
    }
}

TEST_F(PolyLineBufferTest, AfterImageGetsTheFillOnlyInPaintMode) {
    for (bool paint : {false, true}) {
        graph.Clear();
        aimage.Clear();
        AimgOfPaint = paint;
        for (TCanvas* c : {&G, &A}) c->Brush = TBrush{clBlue, bsSolid, nullptr};
        PolyLineBuffer.Init(&G, &A, true, false, 3, 1, 0, 0);
        Piece({{0, 0}, {10, 10}, {20, 0}});
        PolyLineBuffer.SendData();
        EXPECT_EQ(graph.Count(), 2u);
        // In paint mode the after-image gets the fill and the stroke, otherwise the stroke alone.
        // In both cases the stroke comes last.
        ASSERT_EQ(aimage.Count(), paint ? 2u : 1u);
        EXPECT_EQ(aimage.Records().back().op, Op::Polyline);
    }
}

TEST_F(PolyLineBufferTest, ThinsOnlyWhenMagnified) {
    const Points piece{{0, 0}, {5, 0}, {10, 0}, {15, 0}};
    for (int magnification : {1, 2}) {
        graph.Clear();
        aimage.Clear();
        PrintMagnification = magnification;
        PolyLineBuffer.Init(&G, &A, true, false, 1, 0, 0, 0);
        Piece(piece);
        PolyLineBuffer.SendData();
        ASSERT_EQ(graph.Count(), 1u);
        EXPECT_EQ(graph.Records()[0].points,
                  magnification == 1 ? piece : Points({{0, 0}, {10, 0}, {15, 0}}));
        // The plain after-image stroke is never thinned.
        ASSERT_EQ(aimage.Count(), 1u);
        EXPECT_EQ(aimage.Records()[0].points, piece);
    }
}

TEST_F(PolyLineBufferTest, LongPiecesAreDrawnWholeAndFillsCloseFromTheirRealEnds) {
    const Points piece = Wave(12000);
    G.Brush = TBrush{clBlue, bsSolid, nullptr};
    PolyLineBuffer.Init(&G, nullptr, false, false, 3, 2, 0, 300);
    Piece(piece);
    PolyLineBuffer.SendData();
    ASSERT_EQ(graph.Count(), 2u);
    const Points& polygon = graph.Records()[0].points;
    // The two extra points are the type-2 closing points at y = 300. They are taken from the true
    // last point (11999) and first point (0) of all 12000 points.
    ASSERT_EQ(polygon.size(), piece.size() + 2);
    EXPECT_EQ(polygon[piece.size()], TPoint(11999, 300));
    EXPECT_EQ(polygon[piece.size() + 1], TPoint(0, 300));
    EXPECT_EQ(graph.Records()[1].points, piece);
}

// A filled locus-like curve and a plain curve on a bitmap, saved for a reader to look at.
TEST_F(PolyLineBufferTest, DrawsOnABitmapLayer) {
    TBitmap layer(400, 200), trace(400, 200);
    TCanvas& c = layer.Canvas();
    c.Brush = TBrush{0xF0D0A0, bsSolid, nullptr};
    c.Pen.Color = clBlue;
    c.Pen.Width = 3;
    trace.Canvas().Pen.Color = clRed;
    // The layer is filled down to y = 150 under a 3-pixel blue stroke, and the trace gets the red
    // stroke.
    PolyLineBuffer.Init(&c, &trace.Canvas(), true, false, 3, 2, 0, 150);
    Piece(Wave(400));
    PolyLineBuffer.SendData();
    // At x = 200 the wave lies at 100 + round(50·sin 10) = 73, so (200,140) lies inside the fill.
    // TColor 0xF0D0A0 has red in its low byte, which gives QColor(0xA0,0xD0,0xF0).
    EXPECT_EQ(layer.Image().pixelColor(200, 140), QColor(0xA0, 0xD0, 0xF0)); // filled below
    EXPECT_EQ(layer.Image().pixelColor(200, 20), QColor(Qt::white));         // not above
    // Wave's first point is (0,100), which the red trace stroke covers.
    EXPECT_EQ(trace.Image().pixelColor(0, 100), QColor(Qt::red));
    const QDir dir(QCoreApplication::applicationDirPath());
    // Saves the layer next to the test executable for a person to inspect.
    ASSERT_TRUE(layer.Image().save(dir.filePath(QStringLiteral("polyline_buffer.png"))));
}
