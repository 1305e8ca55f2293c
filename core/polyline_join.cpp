#include "core/polyline_join.h"

#include "core/start_globals.h"
#include "core/styled_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>

namespace {

std::uint64_t Key(TPoint p) {
    return (std::uint64_t(std::uint32_t(p.x())) << 32) | std::uint32_t(p.y());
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
    lines.push_back(Tpolyline{p1, p2});
}

// Joins lines[a] into lines[b] at the first of the four end pairs that match; slot a empties.
bool TconnectLines::Join(std::size_t a, std::size_t b) {
    Tpolyline& A = lines[a];
    Tpolyline& B = lines[b];
    if (A.empty() || B.empty()) return false;
    const TPoint a0 = A.front(), an = A.back(), b0 = B.front(), bm = B.back();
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
    } else if (an == bm) {
        B.insert(B.end(), A.rbegin() + 1, A.rend());
    } else if (a0 == bm) {
        B.insert(B.end(), A.begin() + 1, A.end());
    } else if (a0 == b0) {
        B.insert(B.begin(), A.rbegin(), A.rend() - 1);
    } else {
        return false;
    }
    A.clear();
    return true;
}

// Each line a, in order, joins into the first later line that shares an end with it. The ends
// are indexed so that a row of k open lines costs about k lookups instead of k * k comparisons.
void TconnectLines::JoinPass() {
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> ends;
    ends.reserve(lines.size() * 2);
    auto index = [&](std::size_t i) {
        if (lines[i].empty()) return;
        ends[Key(lines[i].front())].push_back(i);
        if (lines[i].back() != lines[i].front()) ends[Key(lines[i].back())].push_back(i);
    };
    auto unindex = [&](std::size_t i) {
        if (lines[i].empty()) return;
        for (std::uint64_t k : {Key(lines[i].front()), Key(lines[i].back())}) {
            auto it = ends.find(k);
            if (it == ends.end()) continue;
            auto& v = it->second;
            v.erase(std::remove(v.begin(), v.end(), i), v.end());
        }
    };
    for (std::size_t i = 0; i < lines.size(); ++i) index(i);

    const std::size_t count = lines.size();
    for (std::size_t a = 0; a < count; ++a) {
        if (lines[a].empty()) continue;
        std::size_t best = count;
        for (std::uint64_t k : {Key(lines[a].front()), Key(lines[a].back())}) {
            auto it = ends.find(k);
            if (it == ends.end()) continue;
            for (std::size_t b : it->second)
                if (b > a && b < best) best = b;
        }
        if (best == count) continue;
        unindex(a);
        unindex(best);
        Join(a, best);
        index(best);
    }
}

void TconnectLines::SortOut(int CutYposition) {
    JoinPass();
    for (Tpolyline& line : lines) {
        if (line.empty()) continue;
        if (line.front().y() < CutYposition && line.back().y() < CutYposition) {
            if (line.size() > 2 || CrvToLine) Wlines.push_back(std::move(line));
            line.clear();
        } else {
            ReducePolyline(line);
        }
    }
    const auto open =
        std::count_if(lines.begin(), lines.end(), [](const Tpolyline& l) { return !l.empty(); });
    if (open == 0) return;
    std::erase_if(lines, [](const Tpolyline& l) { return l.empty(); });
}

void TconnectLines::AllOut() {
    for (Tpolyline& line : lines) {
        if (!line.empty() && (line.size() > 2 || CrvToLine)) {
            ReducePolyline(line);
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
    for (const Tpolyline& line : lines)
        if (!line.empty()) DrawStyledPolyline(Mcanvas, line);
    MonitorPt = int(Wlines.size());
}

void ReducePolyline(Tpolyline& Line) {
    if (Line.size() <= 3) return;
    const TPoint last = Line.back();
    const std::ptrdiff_t high = Line.High();
    const double limit = PrintMagnification + 1E-9;
    std::ptrdiff_t k = 1;
    for (std::ptrdiff_t j = 2; j <= high - 1; ++j) {
        const TPoint P = Line[k - 1], Q = Line[k], R = Line[j];
        // 64-bit products: coordinates reach 800000 at print magnification.
        const std::int64_t px = std::int64_t(P.x()) - Q.x(), py = std::int64_t(P.y()) - Q.y();
        const std::int64_t rx = std::int64_t(R.x()) - Q.x(), ry = std::int64_t(R.y()) - Q.y();
        const std::int64_t cross = std::llabs(px * ry - rx * py);
        const std::int64_t dot = px * rx + py * ry;
        const bool drop = 2.0 * double(cross) < limit && double(dot) <= -1E-9 &&
                          double(cross) <= double(std::llabs(dot)) - 1E-9;
        if (!drop) ++k;
        Line[k] = R;
    }
    Line[k + 1] = last;
    Line.resize(std::size_t(k + 2));
}
