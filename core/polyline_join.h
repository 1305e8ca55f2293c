// Joining the short pieces of a relation scan into polylines, and thinning polylines.
#pragma once

#include "core/plane_types.h"
#include "platform/canvas.h"

#include <cstddef>
#include <cstdint>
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
    std::vector<Tpolyline> OpenLines() const;
    const std::vector<Tpolyline>& FinishedLines() const { return Wlines; }

private:
    // An open polyline. Its points lo..hi (indices; none when lo > hi) were kept by the last
    // thinning with the same neighbours they have now, so the next thinning keeps them too.
    struct OpenLine {
        Tpolyline points;
        std::ptrdiff_t lo = 1, hi = 0;
    };
    // An end of an open polyline in the table of ends: its point and the polyline's slot, valid
    // in the pass whose number it holds (older entries are free places).
    struct EndSlot {
        std::uint64_t key;
        std::uint32_t line;
        std::uint32_t pass;
    };

    int MonitorPt = 0;
    std::vector<OpenLine> lines;
    std::vector<Tpolyline> Wlines;
    std::vector<Tpolyline> spare;  // storage of emptied polylines, reused by new pieces
    std::vector<EndSlot> ends;     // open addressing, kept between rows
    std::uint64_t endMask = 0;
    std::uint32_t endPass = 0;     // the number of the current join pass
    TCanvas* Gcanvas = nullptr;
    TCanvas* Acanvas = nullptr;
    bool AimageOn = false;
    bool AImageOnly = false;
    bool CrvToLine = false;

    void JoinPass();
    bool Join(std::size_t a, std::size_t b);
    void IndexEnds(std::size_t i);
    void UnindexEnds(std::size_t i);
    std::size_t FirstLaterSharingAnEnd(std::size_t a) const;
};

// Drops middle points that lie almost on the line through their neighbours (area below
// PrintMagnification / 2, turn under 45 degrees); the first and the last two points stay.
void ReducePolyline(Tpolyline& Line);

// The same, passing over the points lo..hi that are known to stay when the point before them
// stays, and setting lo..hi to the longest run of points that the next pass would keep (with
// their neighbours unchanged).
void ReducePolyline(Tpolyline& Line, std::ptrdiff_t& lo, std::ptrdiff_t& hi);
