// The connected figures of the document: the list that the figure dialog, the data panel and
// the project reader edit, the pixel geometry of each figure from the point values, and the
// hit tests of the graph window. Drawing is in connected_figures.h.
#pragma once

#include "core/bounded_array.h"
#include "core/numeric.h"
#include "core/plane_types.h"
#include "core/point_records.h"
#include "core/segment_records.h"
#include "platform/canvas_types.h"

#include <cstdint>
#include <span>

class ScaleT;

// SegType of a figure; 0 and 4 draw nothing.
enum TSegmentType : std::uint8_t {
    stNone = 0,
    stSegment = 1,
    stLine = 2,
    stArrow = 3,
    stUnused = 4,
    stRectangle = 5,
    stPolyline = 6,
    stPolygon = 7,
    stAngle = 8,
    stRay = 9,
    stArc = 10,
    stBow = 11,
    stBezier = 12,
    stRightAngle = 13,
};

// The pixel points of a figure: the clipped ends of each consecutive vertex pair, two per pair.
using TDrawPoints = BoundedArray<TPoint, 0, 44>;
// The unclipped fractional pixel position of each vertex, a polygon's first one repeated.
using TDrawPointsE = BoundedArray<TpointE, 0, 22>;

// Control points per piece of a Bézier figure, and samples per piece.
constexpr int BezierPieceSize = 4;
constexpr int BezierPieceSamples = 60;

class TSegments {
public:
    // Works on the figures of Items: the document's table, or a copy of it that the after-image
    // replay draws from.
    explicit TSegments(TSegmentData& Items) : PItem(&Items) {}

    // The point values the figures are drawn and hit-tested from: the current ones during a
    // redraw, a snapshot's during the after-image replay.
    TPntValue SPvalue{};
    TSegmentData* PItem;

    void Init();
    // Appends a figure with the defaults; with MaxSegments figures it warns and changes nothing.
    void AddItem();
    // Deletes, without an undo step, every figure with fewer than two vertices.
    void cleanupItem();
    // Removes figure ItemNo (1..lastno; others are ignored), the later ones and their
    // after-image colours moving down one place. An undoable deletion takes its snapshot first.
    void DeleteItem(int ItemNo);
    // DeleteItem, then everything is redrawn.
    void DeleteItemPlus(int ItemNo);
    // The highest figure number whose vertex list holds PointNo; 0 when none.
    int pos(int PointNo) const;
    // Every vertex PNo1 becomes Pno2, and PNo1's letter in the caption of a changed figure
    // becomes Pno2's. Only point slots 1..22 are exchanged; equal numbers change nothing.
    void ExchangePoint(int PNo1, int Pno2);
    Tsegment SItem(int ItemNo) const;
    // Stores Seg as figure ItemNo (1..lastno) and redraws; an undoable edit takes its snapshot
    // first, while the figure is as it was.
    void SetItem(int ItemNo, const Tsegment& Seg);
    void SetPvalue(const TPntValue& Pv) { SPvalue = Pv; }
    int lastSegmentNo() const { return PItem->lastno; }
    // The world position of a vertex: the point slot's, (0, 0) for an axis, NaN for a number
    // that names no vertex. A horizontal line gives (0, y), a vertical one (x, 0).
    void getPos(int Pntno, Extended& x, Extended& y) const;
    // canDrag is set and every vertex is a point slot 1..21 draggable in x and y.
    bool Dragable(int ItemNo) const;

    // The pixel geometry of figure ItemNo from SPvalue: DrawPointCount clipped ends in PntPos,
    // the vertices' unclipped positions in pntposE and the world length of the first pair in
    // rr. False when the figure cannot be drawn.
    bool GetEndPointPos(ScaleT& S, int ItemNo, int& DrawPointCount, TDrawPoints& PntPos,
                        TDrawPointsE& pntposE, Extended& rr) const;
    // Pixel (sx, sy) lies on what figure ItemNo draws.
    bool ExistOn(ScaleT& S, int ItemNo, int sx, int sy) const;
    // The highest-numbered visible figure on the pixel (drawn on top); 0 when none.
    int ExistOnNo(ScaleT& S, int sx, int sy) const;
    // The same among the draggable figures.
    int ExistOnDragNo(ScaleT& S, int sx, int sy) const;
    // The Bézier curve of the world control points in pieces of BezierPieceSize, each sampled
    // into BezierPieceSamples pixel points (a shared end occurs twice); empty for fewer than two.
    static void getBezieCurvepos(ScaleT& S, std::span<const TpointE> Allpoints,
                                 Tpolyline& Bzpoints);
    // The same for the vertices of figure ItemNo when it is a Bézier figure; otherwise Bzpoints
    // is left as it is.
    void getBezieCurveposSeg(ScaleT& S, Tpolyline& Bzpoints, int ItemNo) const;
};

// A vertex number that names something: a point slot 1..22 or an axis.
bool IsVertexNumber(int v);
// The x axis or a slot defined as horizontal lines; the y axis or a slot of vertical lines.
bool IsXLikeVertex(int v);
bool IsYLikeVertex(int v);

// The figures of the document, on SegmentItems.
extern TSegments Segments;
