// The free-hand strokes drawn over the graph: points in world coordinates, so that they follow
// zooming and panning, each with its colour number and width. The graph window draws them while
// the pointer moves; the renderer draws them all onto layer 0 after every redraw.
#pragma once

#include "core/bounded_array.h"
#include "core/numeric.h"
#include "platform/bitmap.h"

#include <cstdint>

struct TFreePenPoint {
    Extended X = 0;
    Extended Y = 0;
    std::uint8_t ColorNo = 0;
    std::uint8_t Width = 0;
};

// Whether a stroke is under way and whether it erases; the colour number and the width are
// MarkerColorNo and MarkerSize.
struct TFreePenState {
    bool PenDown = false;
    bool Erasing = false;
};

class TfreePen {
public:
    static constexpr int MaxPoints = 10000;

    // Empty, no brushes built, the next stroke starts at point 1.
    void init();
    // Appends a point while fewer than MaxPoints are stored; else does nothing.
    void add(Extended x1, Extended y1, std::uint8_t colorno1, std::uint8_t width1);
    // Removes every point whose pixel lies inside the pixel rectangle (bounds included).
    void Delete(int x1, int y1, int x2, int y2);
    // Replaces the raw points of the last stroke by points spaced about two thirds of the pen
    // width apart (3 pixels for the thinnest pens).
    void Interpolate();
    // Draws point Pno as a disc: opaque pens (odd colour numbers) solid, markers (even numbers)
    // on every other pixel of a checkerboard. rmode draws the colours inverted, for a layer that
    // is shown inverted.
    void DrawPoint(TCanvas& DCanvas, int Pno, bool rmode);
    void DrawLast(TCanvas& DCanvas, bool rmode);
    // Every point in order; inverted on the inverted display unless magnified.
    void DrawAll(TCanvas& DCanvas);
    bool empty() const { return lastPointNo == 0; }

    const TFreePenPoint& Point(int i) const { return member[i]; }

    int lastPointNo = 0; // points 1..lastPointNo are in use
    int DrawOnNo = 1;    // first point of the stroke being drawn
    TPoint Lastposition; // pixel where the last point was sampled

private:
    void BuildBrushes(int colorNo);

    BoundedArray<TFreePenPoint, 0, MaxPoints> member;
    // 8 x 8 checkerboard brushes of colour bmno: the mask brush is white, the merge brush black
    // where x + y is odd; the second pair carries the inverted colour.
    TBitmap bmMask, bmMerge, bmMask2, bmMerge2;
    int bmno = -1;
};

// The one stroke store of the graph window.
extern TfreePen freePen;
