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
    // The keys of the distinct end points of a polyline.
    struct EndKeys {
        std::uint64_t key[2] = {0, 0};
        int count = 0;
        bool Has(std::uint64_t k) const {
            return (count > 0 && key[0] == k) || (count > 1 && key[1] == k);
        }
    };

    static constexpr std::uint64_t NoPartner = ~std::uint64_t(0);

    // An open polyline in its slot. Its points lo..hi (indices; none when lo > hi) were kept by
    // the last thinning with the same neighbours they have now, so the next thinning keeps them
    // too; settled when that thinning dropped nothing and nothing joined it since, so that the
    // next one would leave it as it is. seq orders the open polylines: a later piece or
    // polyline has a larger number.
    struct OpenLine {
        Tpolyline points;
        std::ptrdiff_t lo = 1, hi = 0;
        std::uint64_t seq = 0;
        EndKeys ends; // the keys of its end points
        // The earliest later polyline noted to share an end with this one since its last visit
        // by a join pass, by its slot and seq; NoPartner when none.
        std::uint64_t partnerSeq = NoPartner;
        std::uint32_t partner = 0;
        bool settled = false;
    };
    // An end of an open polyline in the table of ends: its point and the polyline's slot.
    struct EndSlot {
        std::uint64_t key;
        std::uint32_t line;
    };

    int MonitorPt = 0;
    std::vector<OpenLine> pool;            // the open polylines, and free slots with storage
    std::vector<std::uint32_t> freePlaces; // the free slots of the pool
    std::vector<std::uint32_t> order;      // the slots of the open polylines, by seq
    std::uint64_t nextSeq = 0;
    std::vector<Tpolyline> Wlines;
    std::vector<EndSlot> ends; // open addressing with linear probing, kept between rows
    std::size_t endCount = 0;
    TCanvas* Gcanvas = nullptr;
    TCanvas* Acanvas = nullptr;
    bool AimageOn = false;
    bool AImageOnly = false;
    bool CrvToLine = false;

    void JoinPass();
    bool Join(OpenLine& A, OpenLine& B);
    static EndKeys EndsOf(const Tpolyline& line);
    void UnindexEnds(std::uint32_t i);
    void ReindexJoined(std::uint32_t a, std::uint32_t b, const EndKeys& endsA,
                       const EndKeys& endsB);
    void InsertEnd(std::uint64_t key, std::uint32_t i);
    void EraseEnd(std::uint64_t key, std::uint32_t i);
    void RelabelEnd(std::uint64_t key, std::uint32_t from, std::uint32_t to);
    void NoteSharedEnd(std::uint32_t i, std::uint32_t j);
    void GrowEnds();
    std::uint32_t FirstLaterSharingAnEnd(std::uint32_t a) const;
    bool ShareAnEnd(std::uint32_t a, std::uint32_t b) const;
    void Retire(std::uint32_t i);
    void FreeSlot(std::uint32_t i);
};

// Drops middle points that lie almost on the line through their neighbours (area below
// PrintMagnification / 2, turn under 45 degrees); the first and the last two points stay.
void ReducePolyline(Tpolyline& Line);

// The same, passing over the points lo..hi that are known to stay when the point before them
// stays, and setting lo..hi to the longest run of points that the next pass would keep (with
// their neighbours unchanged).
void ReducePolyline(Tpolyline& Line, std::ptrdiff_t& lo, std::ptrdiff_t& hi);
