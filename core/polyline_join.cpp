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

// The y of the point of a key.
int KeyY(std::uint64_t key) {
    return std::int32_t(std::uint32_t(key));
}

constexpr std::uint32_t EmptyEnd = 0xFFFFFFFF; // a free place of the table of ends

// Neighbouring points of one row land in neighbouring places, four places apart, and the rows
// far apart: a scan adds and joins its pieces from left to right, so the table is walked
// through like an array instead of at random.
std::size_t Hash(std::uint64_t key) {
    const std::uint32_t x = std::uint32_t(key >> 32), y = std::uint32_t(key);
    return std::size_t(4 * x + y * 0x9E3779B9U);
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

// Makes room for n more points at the end of line, at least doubling its storage when it grows,
// and returns its first point.
TPoint* Extend(Tpolyline& line, std::ptrdiff_t n) {
    const std::size_t size = line.size() + std::size_t(n);
    if (line.capacity() < size) line.reserve(std::max(size, 2 * line.capacity()));
    for (std::ptrdiff_t i = 0; i < n; ++i) line.push_back(TPoint());
    return line.data();
}

// Puts the n points from src, or the same read backwards, after or before the points of line.
// src lies in another line. The lines are short, so plain loops beat calls to copy memory.
void Append(Tpolyline& line, const TPoint* src, std::ptrdiff_t n, bool backwards) {
    const std::ptrdiff_t old = std::ptrdiff_t(line.size());
    TPoint* p = Extend(line, n) + old;
    for (std::ptrdiff_t i = 0; i < n; ++i) p[i] = src[backwards ? n - 1 - i : i];
}
void Prepend(Tpolyline& line, const TPoint* src, std::ptrdiff_t n, bool backwards) {
    const std::ptrdiff_t old = std::ptrdiff_t(line.size());
    TPoint* p = Extend(line, n);
    for (std::ptrdiff_t i = old - 1; i >= 0; --i) p[i + n] = p[i];
    for (std::ptrdiff_t i = 0; i < n; ++i) p[i] = src[backwards ? n - 1 - i : i];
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
    for (std::uint32_t i : order) UnindexEnds(i);
    for (std::uint32_t i : order) FreeSlot(i);
    order.clear();
    Wlines.clear();
}

void TconnectLines::Add(TPoint p1, TPoint p2) {
    // At most half full, so that runs of taken places stay short; joins never add ends.
    if (2 * (endCount + 2) > ends.size()) GrowEnds();
    std::uint32_t i;
    if (!freePlaces.empty()) {
        i = freePlaces.back();
        freePlaces.pop_back();
    } else {
        i = std::uint32_t(pool.size());
        pool.emplace_back();
    }
    OpenLine& line = pool[i];
    line.points.clear();
    line.points.push_back(p1);
    line.points.push_back(p2);
    const std::uint64_t k1 = Key(p1), k2 = Key(p2);
    line.ends = {{k1, k2}, k1 == k2 ? 1 : 2};
    line.lo = 1;
    line.hi = 0;
    line.seq = nextSeq++;
    line.partnerSeq = NoPartner;
    line.settled = false;
    order.push_back(i);
    InsertEnd(k1, i);
    if (k2 != k1) InsertEnd(k2, i);
}

std::vector<Tpolyline> TconnectLines::OpenLines() const {
    std::vector<Tpolyline> open;
    for (std::uint32_t i : order) open.push_back(pool[i].points);
    return open;
}

// Joins A into B at the first of the four end pairs that match; A empties. The points known to
// stay under thinning move with their polyline; of the two runs the longer is kept.
bool TconnectLines::Join(OpenLine& a, OpenLine& b) {
    Tpolyline& A = a.points;
    Tpolyline& B = b.points;
    if (A.empty() || B.empty()) return false;
    const TPoint a0 = A.front(), an = A.back(), b0 = B.front(), bm = B.back();
    enum Meet { AnB0, AnBm, A0Bm, A0B0 };
    Meet meet;
    if (an == b0)
        meet = AnB0;
    else if (an == bm)
        meet = AnBm;
    else if (a0 == bm)
        meet = A0Bm;
    else if (a0 == b0)
        meet = A0B0;
    else
        return false;
    const std::ptrdiff_t nA = std::ptrdiff_t(A.size()), nB = std::ptrdiff_t(B.size());
    const Run runA{a.lo, a.hi}, runB{b.lo, b.hi};
    Run run{1, 0};
    if (CrvToLine) {
        switch (meet) {
        case AnB0: B = Tpolyline{A[0], B[1]}; break;
        case AnBm: B = Tpolyline{B[0], A[0]}; break;
        case A0Bm: B = Tpolyline{B[0], A[1]}; break;
        case A0B0: B = Tpolyline{A[1], B[1]}; break;
        }
    } else {
        switch (meet) {
        case AnB0: run = Longer(runA, Shifted(runB, nA - 1)); break;
        case AnBm: run = Longer(runB, Mirrored(runA, nA, nB - 1)); break;
        case A0Bm: run = Longer(runB, Shifted(runA, nB - 1)); break;
        case A0B0: run = Longer(Mirrored(runA, nA, 0), Shifted(runB, nA - 1)); break;
        }
        // The joined points are made in the storage of the longer line, so that the shorter
        // one is copied and the longer one at most moved within its storage.
        if (nB >= nA && B.capacity() >= std::size_t(nA + nB - 1)) {
            switch (meet) {
            case AnB0: Prepend(B, A.data(), nA - 1, false); break;
            case AnBm: Append(B, A.data(), nA - 1, true); break;
            case A0Bm: Append(B, A.data() + 1, nA - 1, false); break;
            case A0B0: Prepend(B, A.data() + 1, nA - 1, true); break;
            }
        } else {
            switch (meet) {
            case AnB0: Append(A, B.data() + 1, nB - 1, false); break;
            case AnBm:
                std::reverse(A.begin(), A.end());
                Prepend(A, B.data(), nB - 1, false);
                break;
            case A0Bm: Prepend(A, B.data(), nB - 1, false); break;
            case A0B0:
                std::reverse(A.begin(), A.end());
                Append(A, B.data() + 1, nB - 1, false);
                break;
            }
            B.swap(A);
        }
    }
    b.lo = run.lo;
    b.hi = run.hi;
    A.clear();
    a.lo = 1;
    a.hi = 0;
    return true;
}

// Doubles the table.
void TconnectLines::GrowEnds() {
    std::vector<EndSlot> old;
    old.swap(ends);
    const std::size_t capacity = std::max<std::size_t>(64, 2 * old.size());
    ends.assign(capacity, EndSlot{0, EmptyEnd});
    for (const EndSlot& e : old)
        if (e.line != EmptyEnd) {
            std::size_t h = Hash(e.key) & (capacity - 1);
            while (ends[h].line != EmptyEnd) h = (h + 1) & (capacity - 1);
            ends[h] = e;
        }
}

// Polylines i and j have an end at the same point: the earlier of the two is to be visited by
// the next join pass, with the later one as a candidate to join into.
void TconnectLines::NoteSharedEnd(std::uint32_t i, std::uint32_t j) {
    if (pool[j].seq < pool[i].seq) std::swap(i, j);
    OpenLine& a = pool[i];
    if (pool[j].seq < a.partnerSeq) {
        a.partnerSeq = pool[j].seq;
        a.partner = j;
    }
}

// Enters an end of polyline i; Add has made room for it.
void TconnectLines::InsertEnd(std::uint64_t key, std::uint32_t i) {
    const std::size_t mask = ends.size() - 1;
    std::size_t h = Hash(key) & mask;
    for (; ends[h].line != EmptyEnd; h = (h + 1) & mask)
        if (ends[h].key == key) NoteSharedEnd(ends[h].line, i);
    ends[h] = {key, i};
    ++endCount;
}

// Removes an end of polyline i; the entries after it move back so that every entry stays
// reachable from its home place without markers of removed entries.
void TconnectLines::EraseEnd(std::uint64_t key, std::uint32_t i) {
    const std::size_t mask = ends.size() - 1;
    std::size_t hole = Hash(key) & mask;
    while (ends[hole].line != i || ends[hole].key != key) hole = (hole + 1) & mask;
    for (std::size_t j = (hole + 1) & mask; ends[j].line != EmptyEnd; j = (j + 1) & mask) {
        // The entry at j may fill the hole unless its home lies cyclically in (hole, j].
        const std::size_t home = Hash(ends[j].key) & mask;
        if (hole <= j ? (hole < home && home <= j) : (hole < home || home <= j)) continue;
        ends[hole] = ends[j];
        hole = j;
    }
    ends[hole] = {0, EmptyEnd};
    --endCount;
}

// Hands polyline from's end at key to polyline to, which then shares that end with every other
// polyline that has it.
void TconnectLines::RelabelEnd(std::uint64_t key, std::uint32_t from, std::uint32_t to) {
    const std::size_t mask = ends.size() - 1;
    for (std::size_t h = Hash(key) & mask; ends[h].line != EmptyEnd; h = (h + 1) & mask) {
        if (ends[h].key != key) continue;
        if (ends[h].line == from)
            ends[h].line = to;
        else
            NoteSharedEnd(ends[h].line, to);
    }
}

// After a joined into b, whose ends were endsA and endsB: the entries of the ends that the
// joined line no longer has go first, so that only other polylines are noted as sharing the
// rest; an end that came from a passes to b. The ends of the joined line are ends of the two.
void TconnectLines::ReindexJoined(std::uint32_t a, std::uint32_t b, const EndKeys& endsA,
                                  const EndKeys& endsB) {
    const EndKeys after = EndsOf(pool[b].points);
    for (int e = 0; e < endsA.count; ++e)
        if (!after.Has(endsA.key[e]) || endsB.Has(endsA.key[e])) EraseEnd(endsA.key[e], a);
    for (int e = 0; e < endsB.count; ++e)
        if (!after.Has(endsB.key[e])) EraseEnd(endsB.key[e], b);
    for (int e = 0; e < after.count; ++e)
        if (!endsB.Has(after.key[e])) RelabelEnd(after.key[e], a, b);
    pool[a].ends = {};
    pool[b].ends = after;
}

// The keys of the ends of a polyline: one when it is closed, none when it is empty.
TconnectLines::EndKeys TconnectLines::EndsOf(const Tpolyline& line) {
    if (line.empty()) return {};
    const std::uint64_t front = Key(line.front()), back = Key(line.back());
    return {{front, back}, front == back ? 1 : 2};
}

void TconnectLines::UnindexEnds(std::uint32_t i) {
    OpenLine& line = pool[i];
    for (int e = 0; e < line.ends.count; ++e) EraseEnd(line.ends.key[e], i);
    line.ends = {};
}

std::uint32_t TconnectLines::FirstLaterSharingAnEnd(std::uint32_t a) const {
    const EndKeys& k = pool[a].ends;
    const std::uint64_t after = pool[a].seq;
    std::uint32_t best = EmptyEnd;
    std::uint64_t bestSeq = NoPartner;
    const std::size_t mask = ends.size() - 1;
    for (int e = 0; e < k.count; ++e)
        for (std::size_t h = Hash(k.key[e]) & mask; ends[h].line != EmptyEnd; h = (h + 1) & mask) {
            const std::uint32_t b = ends[h].line;
            if (ends[h].key == k.key[e] && pool[b].seq > after && pool[b].seq < bestSeq) {
                best = b;
                bestSeq = pool[b].seq;
            }
        }
    return best;
}

// Whether the open polylines share an end point.
bool TconnectLines::ShareAnEnd(std::uint32_t a, std::uint32_t b) const {
    const EndKeys& A = pool[a].ends;
    const EndKeys& B = pool[b].ends;
    for (int e = 0; e < A.count; ++e)
        if (B.Has(A.key[e])) return true;
    return false;
}

// Each line a, in order, joins into the first later line that shares an end with it. The table
// of ends is kept up to date as pieces come and lines join or retire, and every pair of lines
// that comes to share an end notes the later one in the earlier: a pass visits only the lines
// with such a note, and the noted line is the one to join into unless it has changed since, so
// a row costs what its pieces cost whatever the number of open lines.
void TconnectLines::JoinPass() {
    for (std::uint32_t a : order) {
        OpenLine& line = pool[a];
        if (line.partnerSeq == NoPartner) continue;
        std::uint32_t best = line.partner;
        if (pool[best].seq != line.partnerSeq || !ShareAnEnd(a, best))
            best = FirstLaterSharingAnEnd(a);
        line.partnerSeq = NoPartner;
        if (best == EmptyEnd) continue;
        OpenLine& into = pool[best];
        const EndKeys endsA = line.ends, endsB = into.ends;
        Join(line, into);
        into.settled = false;
        ReindexJoined(a, best, endsA, endsB);
    }
}

// The slot keeps the storage of its points for the next piece.
void TconnectLines::FreeSlot(std::uint32_t i) {
    OpenLine& line = pool[i];
    line.points.clear();
    line.ends = {};
    line.partnerSeq = NoPartner;
    freePlaces.push_back(i);
}

// A finished polyline gets storage of its own, so that its slot keeps the storage it has.
void TconnectLines::Retire(std::uint32_t i) {
    UnindexEnds(i);
    const Tpolyline& points = pool[i].points;
    if (points.size() > 2 || CrvToLine) Wlines.emplace_back(points.begin(), points.end());
    FreeSlot(i);
}

void TconnectLines::SortOut(int CutYposition) {
    JoinPass();
    std::size_t kept = 0;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::uint32_t i = order[k];
        OpenLine& line = pool[i];
        const EndKeys& e = line.ends;
        if (e.count == 0) { // joined into a later line
            FreeSlot(i);
            continue;
        }
        if (KeyY(e.key[0]) < CutYposition && KeyY(e.key[e.count - 1]) < CutYposition) {
            Retire(i);
            continue;
        }
        // A thinning that drops nothing would drop nothing again.
        if (!line.settled) {
            const std::size_t size = line.points.size();
            ReducePolyline(line.points, line.lo, line.hi);
            line.settled = line.points.size() == size;
        }
        order[kept++] = i;
    }
    order.resize(kept);
}

void TconnectLines::AllOut() {
    for (std::uint32_t i : order) {
        OpenLine& open = pool[i];
        Tpolyline& line = open.points;
        UnindexEnds(i);
        if (!line.empty() && (line.size() > 2 || CrvToLine)) {
            ReducePolyline(line, open.lo, open.hi);
            Wlines.push_back(std::move(line));
        }
        FreeSlot(i);
    }
    order.clear();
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
    for (std::uint32_t i : order)
        if (!pool[i].points.empty()) DrawStyledPolyline(Mcanvas, pool[i].points);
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
