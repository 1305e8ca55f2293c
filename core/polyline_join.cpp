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

constexpr std::uint32_t NoLine = 0xFFFFFFFF; // no line, or an erased entry of the table of ends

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
    lines.clear();
    older = 0;
    Wlines.clear();
}

void TconnectLines::Add(TPoint p1, TPoint p2) {
    OpenLine& line = lines.emplace_back();
    line.ends[0] = p1;
    line.ends[1] = p2;
}

std::vector<Tpolyline> TconnectLines::OpenLines() const {
    std::vector<Tpolyline> open;
    for (const OpenLine& line : lines)
        if (!line.gone) open.emplace_back(line.Data(), line.Data() + line.Size());
    return open;
}

// Joins a into b where the ends meet; a is gone. The points known to stay under thinning move
// with their polyline; of the two runs the longer is kept.
void TconnectLines::Join(OpenLine& a, OpenLine& b, Meet meet) {
    const TPoint a0 = a.ends[0], an = a.ends[1];
    a.gone = true;
    b.settled = false;
    const std::ptrdiff_t nA = a.Size(), nB = b.Size();
    // b's end at the meeting point gives way to a's other end.
    switch (meet) {
    case AnB0: b.ends[0] = a0; break;
    case AnBm: b.ends[1] = a0; break;
    case A0Bm: b.ends[1] = an; break;
    case A0B0: b.ends[0] = an; break;
    }
    if (CrvToLine) return; // every line is the chord of its pieces
    const Run runA{a.lo, a.hi}, runB{b.lo, b.hi};
    Run run{1, 0};
    switch (meet) {
    case AnB0: run = Longer(runA, Shifted(runB, nA - 1)); break;
    case AnBm: run = Longer(runB, Mirrored(runA, nA, nB - 1)); break;
    case A0Bm: run = Longer(runB, Shifted(runA, nB - 1)); break;
    case A0B0: run = Longer(Mirrored(runA, nA, 0), Shifted(runB, nA - 1)); break;
    }
    // The joined points are made in the storage of the longer line, so that the shorter one is
    // copied and the longer one at most moved within its storage; two single pieces take
    // storage left by earlier joins.
    if (!b.Single() && nB >= nA) {
        Tpolyline& B = b.points;
        const TPoint* A = a.Data();
        switch (meet) {
        case AnB0: Prepend(B, A, nA - 1, false); break;
        case AnBm: Append(B, A, nA - 1, true); break;
        case A0Bm: Append(B, A + 1, nA - 1, false); break;
        case A0B0: Prepend(B, A + 1, nA - 1, true); break;
        }
    } else {
        Tpolyline& A = a.points;
        if (a.Single()) {
            if (!spare.empty()) {
                A.swap(spare.back());
                spare.pop_back();
            }
            A.assign(a.ends, a.ends + 2);
        }
        const TPoint* B = b.Data();
        switch (meet) {
        case AnB0: Append(A, B + 1, nB - 1, false); break;
        case AnBm:
            std::reverse(A.begin(), A.end());
            Prepend(A, B, nB - 1, false);
            break;
        case A0Bm: Prepend(A, B, nB - 1, false); break;
        case A0B0:
            std::reverse(A.begin(), A.end());
            Append(A, B + 1, nB - 1, false);
            break;
        }
        b.points.swap(A);
    }
    // a's storage, if any, serves the next two pieces that join.
    if (a.points.capacity() > 0) {
        a.points.clear();
        spare.push_back(std::move(a.points));
    }
    b.lo = run.lo;
    b.hi = run.hi;
}

// Joins line a into line b at the first of the four end pairs that match, and brings b's
// entries in the table of ends up to date; a has none. b's end at the meeting point gives way
// to a's other end.
void TconnectLines::JoinInto(std::uint32_t a, std::uint32_t b) {
    OpenLine& from = lines[a];
    OpenLine& into = lines[b];
    const std::uint64_t a0 = Key(from.ends[0]), an = Key(from.ends[1]);
    const std::uint64_t b0 = Key(into.ends[0]), bm = Key(into.ends[1]);
    Meet meet;
    std::uint64_t lost, kept, gained;
    if (an == b0) {
        meet = AnB0, lost = b0, kept = bm, gained = a0;
    } else if (an == bm) {
        meet = AnBm, lost = bm, kept = b0, gained = a0;
    } else if (a0 == bm) {
        meet = A0Bm, lost = bm, kept = b0, gained = an;
    } else {
        meet = A0B0, lost = b0, kept = bm, gained = an;
    }
    Join(from, into, meet);
    if (lost != gained && lost != kept && InBand(lost)) EraseEnd(lost, b);
    if (gained != lost && gained != kept && InBand(gained)) InsertEnd(gained, b);
}

// Enters the ends of the pieces added since the last pass into an empty table, at most half
// full with them, and takes the band of rows they lie in. Entries of earlier passes are told apart
// by their pass number, so nothing is cleared.
void TconnectLines::IndexPieces() {
    if (++pass == 0) {
        std::fill(table.begin(), table.end(), EndEntry{0, NoLine, 0});
        pass = 1;
    }
    const std::size_t pieces = lines.size() - older;
    std::size_t capacity = 64;
    while (capacity < 4 * pieces) capacity *= 2;
    if (table.size() < capacity) table.assign(capacity, EndEntry{0, NoLine, 0});
    tableCount = 0;
    meets.assign(pieces, 0);
    bandTop = bandBottom = lines[older].ends[0].y();
    for (std::size_t j = older; j < lines.size(); ++j) {
        const OpenLine& piece = lines[j];
        for (const TPoint& end : piece.ends) {
            if (end.y() < bandTop) bandTop = end.y();
            if (end.y() > bandBottom) bandBottom = end.y();
        }
        InsertEnd(Key(piece.ends[0]), std::uint32_t(j));
        if (piece.ends[1] != piece.ends[0]) InsertEnd(Key(piece.ends[1]), std::uint32_t(j));
    }
}

// Enters an end of line; the table stays at most half full, erased entries included.
void TconnectLines::InsertEnd(std::uint64_t key, std::uint32_t line) {
    if (2 * (tableCount + 1) > table.size()) GrowTable();
    const std::size_t mask = table.size() - 1;
    std::size_t h = Hash(key) & mask;
    for (; table[h].pass == pass; h = (h + 1) & mask)
        if (table[h].key == key && table[h].line != NoLine) {
            meets[table[h].line - older] = 1;
            meets[line - older] = 1;
        }
    table[h] = {key, line, pass};
    ++tableCount;
}

// Erased entries stay in place, so that the entries after them remain reachable; the next pass
// drops them all.
void TconnectLines::EraseEnd(std::uint64_t key, std::uint32_t line) {
    const std::size_t mask = table.size() - 1;
    for (std::size_t h = Hash(key) & mask; table[h].pass == pass; h = (h + 1) & mask)
        if (table[h].key == key && table[h].line == line) {
            table[h].line = NoLine;
            return;
        }
}

// Doubles the table, keeping only the entries that are not erased.
void TconnectLines::GrowTable() {
    std::vector<EndEntry> old(2 * table.size(), EndEntry{0, NoLine, 0});
    old.swap(table);
    const std::size_t mask = table.size() - 1;
    tableCount = 0;
    for (const EndEntry& e : old)
        if (e.pass == pass && e.line != NoLine) {
            std::size_t h = Hash(e.key) & mask;
            while (table[h].pass == pass) h = (h + 1) & mask;
            table[h] = e;
            ++tableCount;
        }
}

// The first line after the given one in scan order that has the end in the table; NoLine when
// none.
std::uint32_t TconnectLines::FirstLaterAt(TPoint end, std::uint32_t after) const {
    std::uint32_t best = NoLine;
    const std::uint64_t key = Key(end);
    if (!InBand(key)) return best;
    const std::size_t mask = table.size() - 1;
    for (std::size_t h = Hash(key) & mask; table[h].pass == pass; h = (h + 1) & mask)
        if (table[h].key == key && table[h].line > after && table[h].line < best)
            best = table[h].line;
    return best;
}

// A finished polyline takes its storage along; a single piece is kept only as a chord.
void TconnectLines::Retire(OpenLine& line) {
    if (!line.Single())
        Wlines.push_back(std::move(line.points));
    else if (CrvToLine)
        Wlines.push_back(Tpolyline{line.ends[0], line.ends[1]});
}

// Retires line i when both its ends lie above cut, else thins it and moves it to place kept.
void TconnectLines::Settle(std::size_t i, int cut, std::size_t& kept) {
    OpenLine& line = lines[i];
    if (line.gone) return;
    if (line.ends[0].y() < cut && line.ends[1].y() < cut) {
        Retire(line);
        return;
    }
    // A thinning that drops nothing would drop nothing again.
    if (!line.settled && !line.Single()) {
        const std::size_t size = line.points.size();
        ReducePolyline(line.points, line.lo, line.hi);
        line.settled = line.points.size() == size;
    }
    if (kept != i) {
        // The record at kept holds no storage: its line was retired, joined or moved on.
        OpenLine& to = lines[kept];
        to.ends[0] = line.ends[0];
        to.ends[1] = line.ends[1];
        to.points.swap(line.points);
        to.lo = line.lo;
        to.hi = line.hi;
        to.settled = line.settled;
        to.gone = false;
    }
    ++kept;
}

// Each line, in scan order, joins into the first later line that shares an end with it. No two
// lines the last pass left share an end, and a join makes no new end, so each of them can only
// join into a line at the place of a piece added since, and each of those only into a later
// one: the table holds the ends of the lines at the places of the pieces alone, and of those
// only the ones in the band of rows of the pieces' ends, as no other line can have an end
// outside it.
// Once visited a line changes no more, as only earlier lines join into it: it is retired or
// thinned at once.
void TconnectLines::SortOut(int CutYposition) {
    const std::size_t count = lines.size();
    const bool pieces = older < count;
    if (pieces) IndexPieces();
    std::size_t kept = 0;
    for (std::size_t a = 0; a < older; ++a) {
        if (pieces) {
            const OpenLine& line = lines[a];
            const std::uint32_t b = std::min(FirstLaterAt(line.ends[0], std::uint32_t(a)),
                                             FirstLaterAt(line.ends[1], std::uint32_t(a)));
            if (b != NoLine) JoinInto(std::uint32_t(a), b);
        }
        Settle(a, CutYposition, kept);
    }
    for (std::size_t j = older; j < count; ++j) {
        const OpenLine& line = lines[j];
        if (meets[j - older] && !line.gone) {
            const std::uint32_t b = std::min(FirstLaterAt(line.ends[0], std::uint32_t(j)),
                                             FirstLaterAt(line.ends[1], std::uint32_t(j)));
            if (b != NoLine) {
                for (int e = 0; e < (line.ends[0] == line.ends[1] ? 1 : 2); ++e)
                    if (InBand(Key(line.ends[e]))) EraseEnd(Key(line.ends[e]), std::uint32_t(j));
                JoinInto(std::uint32_t(j), b);
            }
        }
        Settle(j, CutYposition, kept);
    }
    lines.erase(lines.begin() + std::ptrdiff_t(kept), lines.end());
    older = kept;
}

void TconnectLines::AllOut() {
    for (OpenLine& line : lines) {
        if (line.gone) continue;
        if (!line.Single()) ReducePolyline(line.points, line.lo, line.hi);
        Retire(line);
    }
    lines.clear();
    older = 0;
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
        if (!line.gone)
            DrawStyledPolyline(Mcanvas, std::span(line.Data(), std::size_t(line.Size())));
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
