#include "core/polyline_join.h"

#include "core/start_globals.h"
#include "core/styled_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

std::uint64_t Key(TPoint p) {
    return (std::uint64_t(std::uint32_t(p.x())) << 32) | std::uint32_t(p.y());
}

constexpr std::uint32_t RemovedSlot = 0xFFFFFFFF;

std::size_t Hash(std::uint64_t key) {
    return std::size_t((key * 0x9E3779B97F4A7C15ULL) >> 32);
}

// Points lo..hi of a polyline, none when lo > hi.
struct Run {
    std::ptrdiff_t lo, hi;
    std::ptrdiff_t Length() const { return hi - lo; }
};

// The run moved by d places, or mirrored in a polyline of n points and then moved.
Run Shifted(Run r, std::ptrdiff_t d) {
    return {r.lo + d, r.hi + d};
}
Run Mirrored(Run r, std::ptrdiff_t n, std::ptrdiff_t d) {
    return {d + n - 1 - r.hi, d + n - 1 - r.lo};
}
Run Longer(Run a, Run b) {
    return b.Length() > a.Length() ? b : a;
}

} // namespace

void TconnectLines::Init(TCanvas* Gcanvas1, TCanvas* Acanvas1, bool AIon, bool AIonly,
                         bool CurveToLine) {
    MonitorPt = 0;
    Gcanvas = Gcanvas1;
    Acanvas = Acanvas1;
    AimageOn = AIon;
    AImageOnly = AIonly;
    CrvToLine = CurveToLine;
    lines.clear();
    Wlines.clear();
}

void TconnectLines::Add(TPoint p1, TPoint p2) {
    OpenLine& line = lines.emplace_back();
    if (!spare.empty()) {
        line.points = std::move(spare.back());
        spare.pop_back();
    }
    line.points.assign({p1, p2});
}

std::vector<Tpolyline> TconnectLines::OpenLines() const {
    std::vector<Tpolyline> open;
    for (const OpenLine& line : lines) open.push_back(line.points);
    return open;
}

// Joins lines[a] into lines[b] at the first of the four end pairs that match; slot a empties.
// The points known to stay under thinning move with their polyline; of the two runs the longer
// is kept.
bool TconnectLines::Join(std::size_t a, std::size_t b) {
    Tpolyline& A = lines[a].points;
    Tpolyline& B = lines[b].points;
    if (A.empty() || B.empty()) return false;
    const TPoint a0 = A.front(), an = A.back(), b0 = B.front(), bm = B.back();
    const std::ptrdiff_t nA = std::ptrdiff_t(A.size()), nB = std::ptrdiff_t(B.size());
    const Run runA{lines[a].lo, lines[a].hi}, runB{lines[b].lo, lines[b].hi};
    Run run{1, 0};
    if (CrvToLine) {
        if (an == b0)
            B = Tpolyline{A[0], B[1]};
        else if (an == bm)
            B = Tpolyline{B[0], A[0]};
        else if (a0 == bm)
            B = Tpolyline{B[0], A[1]};
        else if (a0 == b0)
            B = Tpolyline{A[1], B[1]};
        else
            return false;
    } else if (an == b0) {
        A.insert(A.end(), B.begin() + 1, B.end());
        B.swap(A);
        run = Longer(runA, Shifted(runB, nA - 1));
    } else if (an == bm) {
        B.insert(B.end(), A.rbegin() + 1, A.rend());
        run = Longer(runB, Mirrored(runA, nA, nB - 1));
    } else if (a0 == bm) {
        B.insert(B.end(), A.begin() + 1, A.end());
        run = Longer(runB, Shifted(runA, nB - 1));
    } else if (a0 == b0) {
        B.insert(B.begin(), A.rbegin(), A.rend() - 1);
        run = Longer(Mirrored(runA, nA, 0), Shifted(runB, nA - 1));
    } else {
        return false;
    }
    lines[b].lo = run.lo;
    lines[b].hi = run.hi;
    A.clear();
    lines[a].lo = 1;
    lines[a].hi = 0;
    return true;
}

void TconnectLines::IndexEnds(std::size_t i) {
    const Tpolyline& line = lines[i].points;
    if (line.empty()) return;
    auto insert = [&](std::uint64_t key) {
        std::size_t h = Hash(key) & endMask;
        while (ends[h].pass == endPass && ends[h].line != RemovedSlot) h = (h + 1) & endMask;
        ends[h] = {key, std::uint32_t(i), endPass};
    };
    insert(Key(line.front()));
    if (line.back() != line.front()) insert(Key(line.back()));
}

void TconnectLines::UnindexEnds(std::size_t i) {
    const Tpolyline& line = lines[i].points;
    if (line.empty()) return;
    for (std::uint64_t key : {Key(line.front()), Key(line.back())})
        for (std::size_t h = Hash(key) & endMask; ends[h].pass == endPass; h = (h + 1) & endMask)
            if (ends[h].line == i && ends[h].key == key) {
                ends[h].line = RemovedSlot;
                break;
            }
}

std::size_t TconnectLines::FirstLaterSharingAnEnd(std::size_t a) const {
    const Tpolyline& line = lines[a].points;
    std::size_t best = lines.size();
    for (std::uint64_t key : {Key(line.front()), Key(line.back())})
        for (std::size_t h = Hash(key) & endMask; ends[h].pass == endPass; h = (h + 1) & endMask) {
            const std::size_t b = ends[h].line;
            if (b != RemovedSlot && ends[h].key == key && b > a && b < best) best = b;
        }
    return best;
}

// Each line a, in order, joins into the first later line that shares an end with it. The ends
// are indexed so that a row of k open lines costs about k lookups instead of k * k comparisons;
// the table keeps its storage from row to row.
void TconnectLines::JoinPass() {
    // The table only grows: at most half of it is in use.
    std::size_t capacity = std::max<std::size_t>(16, ends.size());
    while (capacity < 4 * lines.size()) capacity *= 2;
    endMask = capacity - 1;
    // A new pass number frees every place without clearing the table; a larger table, or the
    // numbers wrapping around, clears it once.
    if (ends.size() != capacity || ++endPass == 0) {
        ends.assign(capacity, EndSlot{0, RemovedSlot, 0});
        endPass = 1;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) IndexEnds(i);

    const std::size_t count = lines.size();
    for (std::size_t a = 0; a < count; ++a) {
        if (lines[a].points.empty()) continue;
        const std::size_t best = FirstLaterSharingAnEnd(a);
        if (best == count) continue;
        UnindexEnds(a);
        UnindexEnds(best);
        Join(a, best);
        IndexEnds(best);
    }
}

void TconnectLines::SortOut(int CutYposition) {
    JoinPass();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        OpenLine& line = lines[i];
        Tpolyline& points = line.points;
        if (!points.empty() && points.front().y() < CutYposition &&
            points.back().y() < CutYposition) {
            if (points.size() > 2 || CrvToLine) Wlines.push_back(std::move(points));
            points.clear();
        }
        if (points.empty()) {
            if (points.capacity() > 0) spare.push_back(std::move(points));
            continue;
        }
        ReducePolyline(points, line.lo, line.hi);
        if (kept != i) lines[kept] = std::move(line);
        ++kept;
    }
    lines.resize(kept);
}

void TconnectLines::AllOut() {
    for (OpenLine& open : lines) {
        Tpolyline& line = open.points;
        if (!line.empty() && (line.size() > 2 || CrvToLine)) {
            ReducePolyline(line, open.lo, open.hi);
            Wlines.push_back(std::move(line));
        }
        line.clear();
    }
    lines.clear();
    for (const Tpolyline& line : Wlines) {
        if (!AImageOnly && Gcanvas) DrawStyledPolyline(*Gcanvas, line);
        if (AimageOn && Acanvas) DrawStyledPolyline(*Acanvas, line);
    }
    Wlines.clear();
    MonitorPt = 0;
}

void TconnectLines::monitor(TCanvas& Mcanvas) {
    for (std::size_t i = std::size_t(MonitorPt); i < Wlines.size(); ++i)
        DrawStyledPolyline(Mcanvas, Wlines[i]);
    for (const OpenLine& line : lines)
        if (!line.points.empty()) DrawStyledPolyline(Mcanvas, line.points);
    MonitorPt = int(Wlines.size());
}

namespace {

// Whether Q, between the last kept point P and the next point R, is dropped.
bool Dropped(TPoint P, TPoint Q, TPoint R, double limit) {
    // 64-bit products: coordinates reach 800000 at print magnification.
    const std::int64_t px = std::int64_t(P.x()) - Q.x(), py = std::int64_t(P.y()) - Q.y();
    const std::int64_t rx = std::int64_t(R.x()) - Q.x(), ry = std::int64_t(R.y()) - Q.y();
    const std::int64_t cross = std::llabs(px * ry - rx * py);
    const std::int64_t dot = px * rx + py * ry;
    return 2.0 * double(cross) < limit && double(dot) <= -1E-9 &&
           double(cross) <= double(std::llabs(dot)) - 1E-9;
}

} // namespace

void ReducePolyline(Tpolyline& Line) {
    std::ptrdiff_t lo = 1, hi = 0;
    ReducePolyline(Line, lo, hi);
}

// Each middle point Q is tested against the last point kept before it and the point after it
// in the input, so a point whose test kept it, with the same point before it kept and the same
// point after it, is kept again: the run lo..hi is copied without tests when the point before
// it is kept. The test is symmetric in P and R, so a run stays valid in a reversed polyline.
void ReducePolyline(Tpolyline& Line, std::ptrdiff_t& lo, std::ptrdiff_t& hi) {
    if (Line.size() <= 3) return;
    TPoint* const p = Line.data();
    const std::ptrdiff_t high = Line.High();
    const double limit = PrintMagnification + 1E-9;
    std::ptrdiff_t k = 0;        // the last point written
    std::ptrdiff_t pending = -1; // a point kept by its test, if its R is still to be decided
    bool lastKept = true;        // whether the input point before i was kept
    Run run{1, 0}, best{1, 0};   // output points whose next test would keep them
    auto known = [&](std::ptrdiff_t from, std::ptrdiff_t to) {
        if (run.lo <= run.hi && from == run.hi + 1)
            run.hi = to;
        else
            run = {from, to};
        best = Longer(best, run);
    };
    for (std::ptrdiff_t i = 1; i <= high - 2; ++i) {
        if (lastKept && i >= lo && i <= hi) {
            // The last but one point is never tested: it is written after the loop.
            const std::ptrdiff_t last = std::min(hi, high - 2), n = last - i + 1;
            if (k + 1 != i) std::copy(p + i, p + i + n, p + k + 1);
            if (pending >= 0) known(pending, pending);
            if (n > 1) known(k + 1, k + n - 1);
            k += n;
            pending = k;
            i = last;
            continue;
        }
        lastKept = !Dropped(p[k], p[i], p[i + 1], limit);
        if (lastKept) {
            if (pending >= 0) known(pending, pending);
            p[++k] = p[i];
            pending = k;
        } else {
            pending = -1;
        }
    }
    if (pending >= 0) known(pending, pending); // its R, the last but one point, always stays
    p[k + 1] = p[high - 1];
    p[k + 2] = p[high];
    Line.resize(std::size_t(k + 3));
    lo = best.lo;
    hi = best.hi;
}
