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
    void Add(TPoint p1, TPoint p2) {
        OpenLine& line = lines.emplace_back();
        line.ends[0] = p1;
        line.ends[1] = p2;
    }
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
    // An open polyline: its end points and, once it holds more than one piece, its points. A
    // single piece keeps its two points in ends, so that it needs no storage of its own until
    // it joins another. The points are points[first..] in order, or read backwards when
    // reversed, so that a line grows at either end and turns round without moving its points.
    // Its points lo..hi (indices; none when lo > hi) were kept by the last thinning with the
    // same neighbours they have now, so the next thinning keeps them too; settled when that
    // thinning dropped nothing and nothing joined it since, so that the next one would leave it
    // as it is. gone once it has joined a later line.
    struct OpenLine {
        TPoint ends[2];
        Tpolyline points;
        std::ptrdiff_t lo = 1, hi = 0;
        std::uint32_t first = 0;
        bool reversed = false;
        bool settled = false;
        bool gone = false;

        bool Single() const { return points.empty(); }
        std::ptrdiff_t Size() const {
            return Single() ? 2 : std::ptrdiff_t(points.size()) - std::ptrdiff_t(first);
        }
        // Point i of the line.
        TPoint& At(std::ptrdiff_t i) {
            if (Single()) return ends[i];
            TPoint* p = points.data();
            return reversed ? p[std::ptrdiff_t(points.size()) - 1 - i] : p[first + i];
        }
        TPoint At(std::ptrdiff_t i) const { return const_cast<OpenLine*>(this)->At(i); }
        Tpolyline Copy() const;
        void PushBack(TPoint p) {
            if (reversed)
                PushAtStart(p);
            else
                points.push_back(p);
        }
        void PushFront(TPoint p) {
            if (reversed)
                points.push_back(p);
            else
                PushAtStart(p);
        }
        void Attach(const OpenLine& from, bool atStart, bool backwards);
        void Thin();

    private:
        // Kept apart, so that the common path of Thin stays small.
        [[gnu::noinline]] void ThinAll();
        // Puts a point before points[first].
        void PushAtStart(TPoint p) {
            if (first == 0) MakeRoomAtStart();
            points.data()[--first] = p;
        }
        void MakeRoomAtStart();
    };
    // An end of a line added or changed in the current join pass: the key of its point and the
    // line's index. Entries of earlier passes count as free places.
    struct EndEntry {
        std::uint64_t key;
        std::uint32_t line;
        std::uint32_t pass;
    };

    int MonitorPt = 0;
    // The open polylines in scan order: those the last join pass left, then the pieces added
    // since. No two of the former share an end, so a pass looks for partners among the pieces
    // only.
    std::vector<OpenLine> lines;
    std::size_t older = 0;
    std::vector<Tpolyline> spare; // storage of joined lines, for the next lines made
    std::vector<EndEntry> table;  // open addressing with linear probing
    std::size_t tableCount = 0;
    std::uint32_t pass = 0;
    // For each piece's place: whether its line may share an end with a later line; when the
    // table of ends is made, whether it has had an end entered where another line had one.
    std::vector<std::uint8_t> meets;
    // The rows of the ends of the pieces of the current pass: no line has an end outside them
    // that another line has too.
    int bandTop = 0, bandBottom = -1;
    // Whether the pieces of the current pass came in order of their least x, each piece's least
    // x, and the widest piece's width; pieces in order need no table of ends.
    bool inOrder = false;
    std::vector<int> leastX;
    std::int64_t widest = 0;
    std::vector<Tpolyline> Wlines;
    TCanvas* Gcanvas = nullptr;
    TCanvas* Acanvas = nullptr;
    bool AimageOn = false;
    bool AImageOnly = false;
    bool CrvToLine = false;

    // Which ends of a and b meet when a joins into b: a's back and b's front, and so on.
    enum Meet { AnB0, AnBm, A0Bm, A0B0 };

    static Meet MeetOf(const OpenLine& a, const OpenLine& b);
    static bool SharesEnd(const OpenLine& a, const OpenLine& b);
    void JoinInto(std::uint32_t a, std::uint32_t b);
    void JoinOlder(std::uint32_t a, std::uint32_t& next);
    void Join(OpenLine& a, OpenLine& b, Meet meet);
    static void AppendPiece(OpenLine& a, OpenLine& b, Meet meet);
    std::uint32_t FirstLaterAt(TPoint end, std::uint32_t after) const;
    std::uint32_t FirstPieceAt(TPoint end, std::size_t from, bool before) const;
    void ScanPieces();
    void MakeTable();
    void Settle(std::size_t i, int cut, std::size_t& kept);
    void InsertEnd(std::uint64_t key, std::uint32_t line);
    void EraseEnd(std::uint64_t key, std::uint32_t line);
    void GrowTable();
    bool InBand(std::uint64_t key) const {
        const int y = std::int32_t(std::uint32_t(key));
        return y >= bandTop && y <= bandBottom;
    }
    void Retire(OpenLine& line);
    void TakeSpare(OpenLine& line);
};

// Drops middle points that lie almost on the line through their neighbours (area below
// PrintMagnification / 2, turn under 45 degrees); the first and the last two points stay.
void ReducePolyline(Tpolyline& Line);
