// Joining the short pieces of a relation scan into polylines, and thinning polylines.
#pragma once

#include "core/plane_types.h"
#include "platform/canvas.h"

#include <vector>

// Collects pieces while a scan runs from the top of the view downwards, joins pieces whose ends
// coincide, retires polylines the scan can no longer reach, and draws each polyline in one call
// with the canvases' current pens.
class TconnectLines {
public:
    void Init(TCanvas* Gcanvas1, TCanvas* Acanvas1, bool AIon, bool AIonly, bool CurveToLine);
    void Add(TPoint p1, TPoint p2);
    // Joins, retires the polylines whose both ends lie above CutYposition, and thins the rest.
    void SortOut(int CutYposition);
    // Retires every open polyline, draws everything finished and empties the object.
    void AllOut();
    // Draws the finished polylines not shown yet and every open one on Mcanvas.
    void monitor(TCanvas& Mcanvas);

    // For tests: the open and the finished polylines.
    const std::vector<Tpolyline>& OpenLines() const { return lines; }
    const std::vector<Tpolyline>& FinishedLines() const { return Wlines; }

private:
    int MonitorPt = 0;
    std::vector<Tpolyline> lines;
    std::vector<Tpolyline> Wlines;
    TCanvas* Gcanvas = nullptr;
    TCanvas* Acanvas = nullptr;
    bool AimageOn = false;
    bool AImageOnly = false;
    bool CrvToLine = false;

    void JoinPass();
    bool Join(std::size_t a, std::size_t b);
};

// Drops middle points that lie almost on the line through their neighbours (area below
// PrintMagnification / 2, turn under 45 degrees); the first and the last two points stay.
void ReducePolyline(Tpolyline& Line);
