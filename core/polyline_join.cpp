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

std::vector<Tpolyline> TconnectLines::OpenLines() const {
    std::vector<Tpolyline> open;
    for (const OpenLine& line : lines)
        if (!line.gone) open.push_back(line.Copy());
    return open;
}

// Joins a into b where the ends meet; a is gone. The points known to stay under thinning move
// with their polyline; of the two runs the longer is kept.
void TconnectLines::Join(OpenLine& a, OpenLine& b, Meet meet) {
    if (!CrvToLine && b.Single() && !a.Single()) {
        AppendPiece(a, b, meet);
        return;
    }
    a.gone = true;
    b.settled = false;
    const std::ptrdiff_t nA = a.Size(), nB = b.Size();
    // b's end at the meeting point gives way to a's other end.
    TPoint ends[2] = {b.ends[0], b.ends[1]};
    switch (meet) {
    case AnB0: ends[0] = a.ends[0]; break;
    case AnBm: ends[1] = a.ends[0]; break;
    case A0Bm: ends[1] = a.ends[1]; break;
    case A0B0: ends[0] = a.ends[1]; break;
    }
    if (CrvToLine) { // every line is the chord of its pieces
        b.ends[0] = ends[0];
        b.ends[1] = ends[1];
        return;
    }
    const Run runA{a.lo, a.hi}, runB{b.lo, b.hi};
    Run run{1, 0};
    switch (meet) {
    case AnB0: run = Longer(runA, Shifted(runB, nA - 1)); break;
    case AnBm: run = Longer(runB, Mirrored(runA, nA, nB - 1)); break;
    case A0Bm: run = Longer(runB, Shifted(runA, nB - 1)); break;
    case A0B0: run = Longer(Mirrored(runA, nA, 0), Shifted(runB, nA - 1)); break;
    }
    // The joined points are made in the storage of the longer line, which at most grows at an
    // end or turns round, so that only the shorter one is copied; two single pieces take
    // storage left by earlier lines.
    if (!b.Single() && nB >= nA) {
        b.Attach(a, meet == AnB0 || meet == A0B0, meet == AnBm || meet == A0B0);
    } else {
        if (a.Single()) TakeSpare(a);
        if (meet == AnBm || meet == A0B0) a.reversed = !a.reversed;
        a.Attach(b, meet == AnBm || meet == A0Bm, false);
        b.points.swap(a.points);
        std::swap(b.first, a.first);
        std::swap(b.reversed, a.reversed);
    }
    b.ends[0] = ends[0];
    b.ends[1] = ends[1];
    // a's storage, if any, serves the next two pieces that join.
    if (a.points.capacity() > 0) {
        a.points.clear();
        spare.push_back(std::move(a.points));
    }
    b.lo = run.lo;
    b.hi = run.hi;
}

// The common join: a piece b, with no points of its own, gives a's points its far end, and a's
// points, turned round where the meet needs it, pass to b's place. The same as Join's copying
// and runs, without the loops.
[[gnu::always_inline]] inline void TconnectLines::AppendPiece(OpenLine& a, OpenLine& b, Meet meet) {
    a.gone = true;
    b.settled = false;
    const Run runA{a.lo, a.hi}, runB{b.lo, b.hi};
    const std::ptrdiff_t nA = a.Size();
    Run run{1, 0};
    // b's end at the meeting point gives way to a's other end.
    const TPoint end0 = meet == AnB0 ? a.ends[0] : meet == A0B0 ? a.ends[1] : b.ends[0];
    const TPoint end1 = meet == AnBm ? a.ends[0] : meet == A0Bm ? a.ends[1] : b.ends[1];
    switch (meet) {
    case AnB0:
        a.PushBack(b.ends[1]);
        run = Longer(runA, Shifted(runB, nA - 1));
        break;
    case AnBm:
        a.reversed = !a.reversed;
        a.PushFront(b.ends[0]);
        run = Longer(runB, Mirrored(runA, nA, 1));
        break;
    case A0Bm:
        a.PushFront(b.ends[0]);
        run = Longer(runB, Shifted(runA, 1));
        break;
    case A0B0:
        a.reversed = !a.reversed;
        a.PushBack(b.ends[1]);
        run = Longer(Mirrored(runA, nA, 0), Shifted(runB, nA - 1));
        break;
    }
    b.points.swap(a.points);
    b.first = a.first;
    b.reversed = a.reversed;
    b.lo = run.lo;
    b.hi = run.hi;
    b.ends[0] = end0;
    b.ends[1] = end1;
}

bool TconnectLines::SharesEnd(const OpenLine& a, const OpenLine& b) {
    return a.ends[0] == b.ends[0] || a.ends[0] == b.ends[1] || a.ends[1] == b.ends[0] ||
           a.ends[1] == b.ends[1];
}

// The first of the four end pairs of a and b that match.
TconnectLines::Meet TconnectLines::MeetOf(const OpenLine& a, const OpenLine& b) {
    if (a.ends[1] == b.ends[0]) return AnB0;
    if (a.ends[1] == b.ends[1]) return AnBm;
    if (a.ends[0] == b.ends[1]) return A0Bm;
    return A0B0;
}

// Joins line a into line b at the first of the four end pairs that match, and brings b's
// entries in the table of ends up to date; a has none. b's end at the meeting point gives way
// to a's other end.
void TconnectLines::JoinInto(std::uint32_t a, std::uint32_t b) {
    OpenLine& from = lines[a];
    OpenLine& into = lines[b];
    const std::uint64_t a0 = Key(from.ends[0]), an = Key(from.ends[1]);
    const std::uint64_t b0 = Key(into.ends[0]), bm = Key(into.ends[1]);
    const Meet meet = MeetOf(from, into);
    const bool atB0 = meet == AnB0 || meet == A0B0, fromA0 = meet == A0Bm || meet == A0B0;
    const std::uint64_t lost = atB0 ? b0 : bm, kept = atB0 ? bm : b0, gained = fromA0 ? an : a0;
    Join(from, into, meet);
    const bool gains = gained != lost && gained != kept && InBand(gained);
    if (inOrder) {
        // No table: b only notes that its new end may meet a later line's.
        if (gains) meets[b - older] = 1;
        return;
    }
    if (lost != gained && lost != kept && InBand(lost)) EraseEnd(lost, b);
    if (gains) InsertEnd(gained, b);
}

// Takes the band of rows of the ends of the pieces added since the last pass, and which of them
// share an end with a later one. A scan adds its pieces in order of their least x, each no wider
// than a cell: then pieces that share an end lie close together in that order, and each is
// compared with the earlier pieces that reach its least x. Else, or when that compares too many,
// the table of ends tells.
void TconnectLines::ScanPieces() {
    const std::size_t count = lines.size() - older;
    meets.assign(count, 0);
    leastX.resize(count);
    int top = lines[older].ends[0].y(), bottom = top;
    std::int64_t width = 0;
    bool ordered = true;
    std::size_t budget = 8 * count;
    for (std::size_t i = 0; i < count; ++i) {
        const OpenLine& piece = lines[older + i];
        const TPoint p = piece.ends[0], q = piece.ends[1];
        top = std::min(top, std::min(p.y(), q.y()));
        bottom = std::max(bottom, std::max(p.y(), q.y()));
        if (!ordered) continue;
        const int lo = std::min(p.x(), q.x());
        width = std::max(width, std::int64_t(std::max(p.x(), q.x())) - lo);
        leastX[i] = lo;
        // The earlier pieces that may reach this one's least x.
        for (std::size_t k = i; k-- > 0 && leastX[k] >= lo - width;) {
            if (budget-- == 0 || leastX[k] > lo) {
                ordered = false;
                break;
            }
            if (SharesEnd(lines[older + k], piece)) meets[k] = 1;
        }
    }
    bandTop = top;
    bandBottom = bottom;
    widest = width;
    inOrder = ordered;
    if (!inOrder) MakeTable();
}

// Enters the ends of the pieces into an empty table, at most half full with them, and notes which
// pieces share one. Entries of earlier passes are told apart by their pass number, so nothing is
// cleared.
void TconnectLines::MakeTable() {
    if (++pass == 0) {
        std::fill(table.begin(), table.end(), EndEntry{0, NoLine, 0});
        pass = 1;
    }
    std::size_t capacity = 64;
    while (capacity < 4 * (lines.size() - older)) capacity *= 2;
    if (table.size() < capacity) table.assign(capacity, EndEntry{0, NoLine, 0});
    tableCount = 0;
    const std::size_t mask = table.size() - 1;
    // The table has room for every end here, so nothing grows.
    auto enter = [&](std::uint64_t key, std::uint32_t line) {
        std::size_t h = Hash(key) & mask;
        for (; table[h].pass == pass; h = (h + 1) & mask)
            if (table[h].key == key) {
                meets[table[h].line - older] = 1;
                meets[line - older] = 1;
            }
        table[h] = {key, line, pass};
        ++tableCount;
    };
    for (std::size_t j = older; j < lines.size(); ++j) {
        const OpenLine& piece = lines[j];
        enter(Key(piece.ends[0]), std::uint32_t(j));
        if (piece.ends[1] != piece.ends[0]) enter(Key(piece.ends[1]), std::uint32_t(j));
    }
}

// The first piece at place from or after it, or before it too when before, that has the end
// now; NoLine when none. Pieces in order are found by their least x: a piece with the end begins
// at most the widest piece's width left of it.
std::uint32_t TconnectLines::FirstPieceAt(TPoint end, std::size_t from, bool before) const {
    if (!InBand(Key(end))) return NoLine;
    const std::int64_t low = std::int64_t(end.x()) - widest;
    const auto first = leastX.begin(), last = leastX.end();
    auto at = first + std::ptrdiff_t(std::min(from - older, leastX.size()));
    if (before && at != first && at[-1] >= low)
        at = std::lower_bound(first, at, low);
    else if (at != last && *at < low)
        at = std::lower_bound(at, last, low);
    for (; at != last && *at <= end.x(); ++at) {
        const std::uint32_t j = std::uint32_t(older + std::size_t(at - first));
        if (lines[j].ends[0] == end || lines[j].ends[1] == end) return j;
    }
    return NoLine;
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

// Joins line a, one the last pass left, into the first later line that shares an end with it.
// The lines the last pass left share no end, so at a's turn a piece has an end of a only if it
// had it when added: pieces in order find it by their order, others by the table of ends. Mostly
// only one end of a lies in the band and the piece after the one the line before joined has it.
void TconnectLines::JoinOlder(std::uint32_t a, std::uint32_t& next) {
    const OpenLine& line = lines[a];
    const bool in0 = InBand(Key(line.ends[0])), in1 = InBand(Key(line.ends[1]));
    if (!in0 && !in1) return;
    std::uint32_t b = NoLine;
    if (inOrder && in0 != in1) {
        // Mostly the next piece has the end, and no piece before it reaches the end.
        const TPoint end = line.ends[in0 ? 0 : 1];
        const bool at =
            next < lines.size() && (lines[next].ends[0] == end || lines[next].ends[1] == end);
        b = at && (next == older || leastX[next - older - 1] < std::int64_t(end.x()) - widest)
                ? next
                : FirstPieceAt(end, next, true);
    } else if (inOrder) {
        b = std::min(FirstPieceAt(line.ends[0], next, true),
                     FirstPieceAt(line.ends[1], next, true));
    } else if (in0 && in1) {
        b = std::min(FirstLaterAt(line.ends[0], a), FirstLaterAt(line.ends[1], a));
    } else {
        // Mostly the next piece has the end and shares no end with another piece.
        const TPoint end = line.ends[in0 ? 0 : 1];
        b = next < lines.size() && !meets[next - older] &&
                    lines[next].ends[0] != lines[next].ends[1] &&
                    (lines[next].ends[0] == end || lines[next].ends[1] == end)
                ? next
                : FirstLaterAt(end, a);
    }
    if (b == NoLine) return;
    next = b + 1;
    OpenLine& piece = lines[b];
    if (in0 != in1 && piece.Single() && !line.Single() && !CrvToLine) {
        // The piece's ends lie in the band and a's other end outside it, so the first pair that
        // matches is the one with a's end in the band, and no line can ever meet a at the other:
        // the table stays as it is.
        const TPoint end = line.ends[in0 ? 0 : 1];
        const Meet meet =
            in1 ? (piece.ends[0] == end ? AnB0 : AnBm) : (piece.ends[1] == end ? A0Bm : A0B0);
        AppendPiece(lines[a], piece, meet);
        return;
    }
    JoinInto(a, b);
}

// A finished polyline takes its storage along when its points lie in it in order from its
// start; a single piece is kept only as a chord.
void TconnectLines::Retire(OpenLine& line) {
    if (line.Single()) {
        if (CrvToLine) Wlines.push_back(Tpolyline{line.ends[0], line.ends[1]});
    } else if (!line.reversed && line.first == 0) {
        Wlines.push_back(std::move(line.points));
    } else {
        Wlines.push_back(line.Copy());
        line.points.clear();
        spare.push_back(std::move(line.points));
    }
}

// Storage for a single piece about to grow, holding its two points.
void TconnectLines::TakeSpare(OpenLine& line) {
    if (!spare.empty()) {
        line.points.swap(spare.back());
        spare.pop_back();
    } else {
        line.points.reserve(4); // room for the next two pieces
    }
    line.points.assign(line.ends, line.ends + 2);
    line.first = 0;
    line.reversed = false;
}

Tpolyline TconnectLines::OpenLine::Copy() const {
    Tpolyline copy;
    copy.reserve(std::size_t(Size()));
    for (std::ptrdiff_t i = 0; i < Size(); ++i) copy.push_back(At(i));
    return copy;
}

// The points of from, or the same read backwards, go after the points of the line but for the
// first of them, or before them but for the last: that one is the end where the two meet.
void TconnectLines::OpenLine::Attach(const OpenLine& from, bool atStart, bool backwards) {
    if (from.Single()) { // mostly a line grows by a piece, that is by one point
        if (atStart)
            PushFront(from.ends[backwards ? 1 : 0]);
        else
            PushBack(from.ends[backwards ? 0 : 1]);
        return;
    }
    const std::ptrdiff_t n = from.Size();
    auto point = [&](std::ptrdiff_t j) { return from.At(backwards ? n - 1 - j : j); };
    if (atStart)
        for (std::ptrdiff_t j = n - 2; j >= 0; --j) PushFront(point(j));
    else
        for (std::ptrdiff_t j = 1; j < n; ++j) PushBack(point(j));
}

// Leaves room before the points as long as they are, and at least room for 8. Thinning keeps a
// line short, so its storage mostly has the room already and the points only move up within it.
void TconnectLines::OpenLine::MakeRoomAtStart() {
    const std::size_t n = points.size(), room = std::max<std::size_t>(n, 8);
    if (points.capacity() < room + n) points.reserve(room + 2 * n);
    points.resize(room + n);
    std::move_backward(points.begin(), points.begin() + std::ptrdiff_t(n), points.end());
    first = std::uint32_t(room);
}

// Retires line i, not gone, when both its ends lie above cut, else thins it and moves it to place
// kept.
void TconnectLines::Settle(std::size_t i, int cut, std::size_t& kept) {
    OpenLine& line = lines[i];
    if (line.ends[0].y() < cut && line.ends[1].y() < cut) {
        Retire(line);
        return;
    }
    // A thinning that drops nothing would drop nothing again.
    if (!line.settled && !line.Single()) {
        const std::ptrdiff_t size = line.Size();
        line.Thin();
        line.settled = line.Size() == size;
    }
    if (kept != i) {
        // The record at kept holds no storage: its line was retired, joined or moved on.
        OpenLine& to = lines[kept];
        to.ends[0] = line.ends[0];
        to.ends[1] = line.ends[1];
        to.points.swap(line.points);
        to.lo = line.lo;
        to.hi = line.hi;
        to.first = line.first;
        to.reversed = line.reversed;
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
// A later line shares an end with the one looking only with the piece it was added as: an end
// that moved there with a join would have made the line it came from join the one looking, or a
// line before it. So pieces in order are looked up by their order and need no table.
// Once visited a line changes no more, as only earlier lines join into it: it is retired or
// thinned at once.
void TconnectLines::SortOut(int CutYposition) {
    const std::size_t count = lines.size();
    const bool pieces = older < count;
    if (pieces) ScanPieces();
    std::size_t kept = 0;
    std::uint32_t next = std::uint32_t(older);
    for (std::size_t a = 0; a < older; ++a) {
        if (pieces) JoinOlder(std::uint32_t(a), next);
        if (!lines[a].gone) Settle(a, CutYposition, kept);
    }
    for (std::size_t j = older; j < count; ++j) {
        const OpenLine& line = lines[j];
        // A piece mostly continues the one added just before it, which is then the first later
        // line with a shared end. The line's own entries stay in the table: a lookup only takes
        // lines after the one looking.
        if (meets[j - older] && !line.gone) {
            if (j + 1 < count && SharesEnd(line, lines[j + 1])) {
                // No line between the two looks up the next line's ends any more, so the table
                // stays as it is; the next line may share the end it takes with a later one.
                OpenLine& into = lines[j + 1];
                Join(lines[j], into, MeetOf(lines[j], into));
                meets[j + 1 - older] = 1;
            } else {
                const std::uint32_t b =
                    inOrder ? std::min(FirstPieceAt(line.ends[0], j + 1, false),
                                       FirstPieceAt(line.ends[1], j + 1, false))
                            : std::min(FirstLaterAt(line.ends[0], std::uint32_t(j)),
                                       FirstLaterAt(line.ends[1], std::uint32_t(j)));
                if (b != NoLine) JoinInto(std::uint32_t(j), b);
            }
        }
        if (!lines[j].gone) Settle(j, CutYposition, kept);
    }
    lines.erase(lines.begin() + std::ptrdiff_t(kept), lines.end());
    older = kept;
}

void TconnectLines::AllOut() {
    for (OpenLine& line : lines) {
        if (line.gone) continue;
        if (!line.Single()) line.Thin();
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
        if (!line.gone) DrawStyledPolyline(Mcanvas, line.Copy());
    MonitorPt = int(Wlines.size());
}

namespace {

// Whether Q, between the last kept point P and the next point R, is dropped: the area of the
// triangle below half the magnification, Q between P and R, and the turn under 45 degrees. In
// integers, as the coordinates are: the same as comparing 2 |cross| < magnification + 1E-9,
// dot <= -1E-9 and |cross| <= |dot| - 1E-9 in doubles.
bool Dropped(TPoint P, TPoint Q, TPoint R, int magnification) {
    // 64-bit products: coordinates reach 800000 at print magnification.
    const std::int64_t px = std::int64_t(P.x()) - Q.x(), py = std::int64_t(P.y()) - Q.y();
    const std::int64_t rx = std::int64_t(R.x()) - Q.x(), ry = std::int64_t(R.y()) - Q.y();
    const std::int64_t cross = std::llabs(px * ry - rx * py);
    const std::int64_t dot = px * rx + py * ry;
    return 2 * cross <= magnification && dot < 0 && cross < -dot;
}

// The number of points a thinning keeps, lo..hi for the next thinning, and where the points kept
// begin: at shift, when the points ahead of an unchanged rest moved up to it.
struct Thinned {
    std::ptrdiff_t size;
    Run run;
    std::ptrdiff_t shift = 0;
};

// Each middle point Q is tested against the last point kept before it and the point after it
// in the input, so a point whose test kept it, with the same point before it kept and the same
// point after it, is kept again: the run lo..hi is copied without tests when the point before
// it is kept. The test is symmetric in P and R, so a run stays valid in a reversed polyline.
// at(i) is point i of n; the points kept become points 0.. in order, or shift.. when moveHead
// allows the points before a run that reaches the end to move up to it, where they are fewer.
template <class At> Thinned ThinPoints(At at, std::ptrdiff_t n, Run known, bool moveHead) {
    const std::ptrdiff_t high = n - 1;
    const int magnification = PrintMagnification;
    std::ptrdiff_t k = 0;        // the last point written
    std::ptrdiff_t pending = -1; // a point kept by its test, if its R is still to be decided
    bool lastKept = true;        // whether the input point before i was kept
    Run run{1, 0}, best{1, 0};   // output points whose next test would keep them
    std::ptrdiff_t shift = 0;    // output point o is at(o + shift)
    auto keep = [&](std::ptrdiff_t from, std::ptrdiff_t to) {
        if (run.lo <= run.hi && from == run.hi + 1)
            run.hi = to;
        else
            run = {from, to};
        best = Longer(best, run);
    };
    for (std::ptrdiff_t i = 1; i <= high - 2; ++i) {
        if (lastKept && i >= known.lo && i <= known.hi) {
            // The last but one point is never tested: it is written after the loop.
            const std::ptrdiff_t last = std::min(known.hi, high - 2), m = last - i + 1;
            const std::ptrdiff_t d = i - (k + 1);
            if (d != 0 && moveHead && last == high - 2 && k + 1 < m) {
                // Lines growing at their start: the few new points move, not the many old ones.
                for (std::ptrdiff_t j = k; j >= 0; --j) at(j + d) = at(j);
                shift = d;
            } else if (d != 0) {
                for (std::ptrdiff_t j = 0; j < m; ++j) at(k + 1 + j) = at(i + j);
            }
            if (pending >= 0) keep(pending, pending);
            if (m > 1) keep(k + 1, k + m - 1);
            k += m;
            pending = k;
            i = last;
            continue;
        }
        lastKept = !Dropped(at(k), at(i), at(i + 1), magnification);
        if (lastKept) {
            if (pending >= 0) keep(pending, pending);
            at(++k) = at(i);
            pending = k;
        } else {
            pending = -1;
        }
    }
    if (pending >= 0) keep(pending, pending); // its R, the last but one point, always stays
    if (shift == 0) {
        at(k + 1) = at(high - 1);
        at(k + 2) = at(high);
    }
    return {k + 3, best, shift};
}

} // namespace

void ReducePolyline(Tpolyline& Line) {
    if (Line.size() <= 3) return;
    TPoint* const p = Line.data();
    const Thinned t = ThinPoints([p](std::ptrdiff_t i) -> TPoint& { return p[i]; },
                                 std::ptrdiff_t(Line.size()), Run{1, 0}, false);
    Line.resize(std::size_t(t.size));
}

// The points kept stay at the start of the line, which for a reversed line is the end of its
// storage.
void TconnectLines::OpenLine::Thin() {
    const std::ptrdiff_t n = Size();
    if (n <= 3) return;
    TPoint* const p = points.data();
    const std::ptrdiff_t end = std::ptrdiff_t(points.size()), from = first;
    const std::ptrdiff_t last = n - 3; // the middle points are 1..last
    const bool fromFirst = lo <= hi && lo <= 1;
    if (fromFirst && hi >= last) {
        lo = 1;
        hi = last;
        return;
    }
    // When the points known to stay leave one middle point untested at an end, as after a piece
    // joined there, only that point is tested, and nothing moves unless it is dropped next to
    // the last two points. Point i of the line is base[step * i].
    TPoint* const base = reversed ? p + end - 1 : p + from;
    const std::ptrdiff_t step = reversed ? -1 : 1;
    const int magnification = PrintMagnification;
    if (last == 1 || (fromFirst && hi == last - 1)) {
        TPoint* const q = base + step * last;
        lo = 1;
        hi = last;
        if (!Dropped(q[-step], q[0], q[step], magnification)) return;
        q[0] = q[step];
        q[step] = q[2 * step];
        if (reversed)
            ++first;
        else
            points.pop_back();
        hi = last >= 3 ? last - 2 : 0;
        return;
    }
    if (lo == 2 && hi >= last && !Dropped(base[0], base[step], base[2 * step], magnification)) {
        lo = 1;
        hi = last;
        return;
    }
    ThinAll();
}

// Thins the whole line, taking the points known to stay without tests.
void TconnectLines::OpenLine::ThinAll() {
    const std::ptrdiff_t n = Size();
    TPoint* const p = points.data();
    const std::ptrdiff_t end = std::ptrdiff_t(points.size()), from = first;
    const Thinned t =
        reversed ? ThinPoints([p, end](std::ptrdiff_t i) -> TPoint& { return p[end - 1 - i]; }, n,
                              Run{lo, hi}, true)
                 : ThinPoints([p, from](std::ptrdiff_t i) -> TPoint& { return p[from + i]; }, n,
                              Run{lo, hi}, true);
    if (reversed) {
        points.resize(std::size_t(end - t.shift));
        first = std::uint32_t(end - t.shift - t.size);
    } else {
        first = std::uint32_t(from + t.shift);
        points.resize(std::size_t(from + t.shift + t.size));
    }
    lo = t.run.lo;
    hi = t.run.hi;
}
