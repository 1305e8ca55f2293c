// Joining scan pieces into polylines, retiring and thinning them.
#include "core/polyline_join.h"
#include "core/start_globals.h"
#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

namespace {

Tpolyline Line(std::initializer_list<TPoint> pts) {
    return Tpolyline(pts);
}

struct MagnificationGuard {
    ~MagnificationGuard() { PrintMagnification = 1; }
};

} // namespace

TEST(PolylineJoin, ThreePiecesJoinIntoOnePolylineOrOneChord) {
    for (bool chord : {false, true}) {
        TconnectLines c;
        c.Init(nullptr, nullptr, false, false, chord);
        c.Add({0, 0}, {1, 0});
        c.Add({2, 0}, {1, 0});
        c.Add({2, 0}, {3, 1});
        c.SortOut(10); // joined, then retired: every end lies above the cut
        ASSERT_EQ(c.FinishedLines().size(), 1u);
        if (chord)
            EXPECT_EQ(c.FinishedLines()[0], Line({{0, 0}, {3, 1}}));
        else
            EXPECT_EQ(c.FinishedLines()[0], Line({{0, 0}, {1, 0}, {2, 0}, {3, 1}}));
    }
}

TEST(PolylineJoin, TheFourEndPairs) {
    struct Case {
        Tpolyline a, b, joined;
    } table[] = {
        {Line({{0, 0}, {1, 1}}), Line({{1, 1}, {2, 5}}), Line({{0, 0}, {1, 1}, {2, 5}})},
        {Line({{0, 0}, {1, 1}}), Line({{2, 5}, {1, 1}}), Line({{2, 5}, {1, 1}, {0, 0}})},
        {Line({{1, 1}, {0, 0}}), Line({{2, 5}, {1, 1}}), Line({{2, 5}, {1, 1}, {0, 0}})},
        {Line({{1, 1}, {0, 0}}), Line({{1, 1}, {2, 5}}), Line({{0, 0}, {1, 1}, {2, 5}})},
    };
    for (const Case& k : table) {
        TconnectLines c;
        c.Init(nullptr, nullptr, false, false, false);
        c.Add(k.a[0], k.a[1]);
        c.Add(k.b[0], k.b[1]);
        c.SortOut(-100); // nothing retires
        ASSERT_EQ(c.OpenLines().size(), 1u);
        EXPECT_EQ(c.OpenLines()[0], k.joined);
    }
}

TEST(PolylineJoin, RetiringDropsLoneSegmentsExceptInChordMode) {
    for (bool chord : {false, true}) {
        TconnectLines c;
        c.Init(nullptr, nullptr, false, false, chord);
        c.Add({0, 0}, {5, 1});   // above the cut, alone
        c.Add({0, 20}, {5, 30}); // one end at or below the cut: stays open
        c.SortOut(20);
        EXPECT_EQ(c.FinishedLines().size(), chord ? 1u : 0u);
        ASSERT_EQ(c.OpenLines().size(), 1u);
        EXPECT_EQ(c.OpenLines()[0][0], TPoint(0, 20));
    }
}

TEST(PolylineJoin, PiecesOfACircleJoinIntoOneClosedPolyline) {
    // The pieces of a circle's outline found row by row, in scan order, as a relation scan
    // yields them: each piece from the previous to the next boundary point of a row band.
    const int n = 72;
    std::vector<TPoint> ring;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * M_PI * i / n;
        ring.emplace_back(int(std::lround(50 + 40 * std::cos(t))),
                          int(std::lround(50 + 40 * std::sin(t))));
    }
    std::vector<std::pair<TPoint, TPoint>> pieces;
    for (int i = 0; i < n; ++i) pieces.emplace_back(ring[i], ring[(i + 1) % n]);
    std::stable_sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) {
        return std::min(a.first.y(), a.second.y()) < std::min(b.first.y(), b.second.y());
    });
    TBitmap canvas(100, 100);
    TconnectLines c;
    c.Init(&canvas.Canvas(), nullptr, false, false, false);
    std::size_t k = 0;
    for (int row = 0; row <= 100; ++row) {
        while (k < pieces.size() && std::min(pieces[k].first.y(), pieces[k].second.y()) <= row) {
            c.Add(pieces[k].first, pieces[k].second);
            ++k;
        }
        c.SortOut(row - 1);
    }
    c.SortOut(1000);
    ASSERT_EQ(c.FinishedLines().size(), 1u);
    const Tpolyline& loop = c.FinishedLines()[0];
    EXPECT_EQ(loop.front(), loop.back());
    c.AllOut();
    EXPECT_TRUE(c.FinishedLines().empty());
    EXPECT_EQ(canvas.Canvas().GetPixel(90, 50), clBlack);
    EXPECT_EQ(canvas.Canvas().GetPixel(50, 50), clWhite);
}

TEST(PolylineJoin, AllOutDrawsLongPiecesAndDropsLoneSegments) {
    TBitmap g(20, 20), a(20, 20);
    TconnectLines c;
    c.Init(&g.Canvas(), &a.Canvas(), true, false, false);
    c.Add({1, 1}, {10, 1});
    c.Add({1, 5}, {5, 5});
    c.Add({5, 5}, {10, 8});
    c.SortOut(0); // joins the second and third, retires nothing
    c.AllOut();
    EXPECT_EQ(g.Canvas().GetPixel(3, 1), clWhite);
    EXPECT_EQ(g.Canvas().GetPixel(3, 5), clBlack);
    EXPECT_EQ(a.Canvas().GetPixel(3, 5), clBlack);
    EXPECT_TRUE(c.OpenLines().empty());
}

TEST(ReducePolyline, DropsNearlyCollinearPointsAndKeepsTurns) {
    MagnificationGuard guard;
    Tpolyline line = Line({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}});
    ReducePolyline(line);
    EXPECT_EQ(line, Line({{0, 0}, {3, 0}, {4, 1}}));
    Tpolyline back = Line({{0, 0}, {5, 0}, {4, 0}, {9, 0}, {10, 0}}); // turns back at (5, 0)
    ReducePolyline(back);
    EXPECT_EQ(back.size(), 5u);
    Tpolyline bend = Line({{0, 0}, {3, 0}, {6, 1}, {9, 0}, {12, 0}});
    ReducePolyline(bend);
    EXPECT_EQ(bend.size(), 5u); // doubled area 6 at magnification 1: kept
    PrintMagnification = 16;
    ReducePolyline(bend);
    EXPECT_EQ(bend, Line({{0, 0}, {6, 1}, {9, 0}, {12, 0}}));
    // Print coordinates near 800000 must not overflow the products.
    Tpolyline far = Line({{-800000, -800000}, {0, 0}, {800000, 800000}, {800000, 800001}, {0, 5}});
    ReducePolyline(far);
    EXPECT_EQ(far, Line({{-800000, -800000}, {800000, 800000}, {800000, 800001}, {0, 5}}));
}

TEST(ReducePolyline, AreaAndTurnLimits) {
    // The middle point Q of P, Q, R, S is tested against P and R: dropped when twice the area of
    // P Q R is at most the magnification, Q lies between P and R, and the turn is under 45
    // degrees; each limit at its value and one step past it.
    struct Case {
        int magnification;
        TPoint p, q, r;
        bool dropped;
    } cases[] = {
        {1, {0, 0}, {1, 0}, {2, 0}, true},   // straight
        {1, {0, 0}, {1, 0}, {2, 1}, false},  // doubled area 1 above 1
        {4, {0, 0}, {2, 0}, {4, 1}, true},   // doubled area 4 at 4
        {4, {0, 0}, {3, 0}, {6, 1}, false},  // doubled area 6 above 4
        {16, {0, 0}, {1, 0}, {3, 1}, true},  // turn under 45 degrees
        {16, {0, 0}, {1, 0}, {2, 1}, false}, // turn of 45 degrees
        {16, {0, 0}, {1, 0}, {1, 1}, false}, // right angle: Q not between P and R
        {16, {0, 0}, {1, 0}, {1, 0}, false}, // R on Q
    };
    MagnificationGuard guard;
    for (const Case& c : cases) {
        PrintMagnification = c.magnification;
        const TPoint s = c.r + TPoint(5, 9);
        Tpolyline line = Line({c.p, c.q, c.r, s});
        ReducePolyline(line);
        EXPECT_EQ(line, c.dropped ? Line({c.p, c.r, s}) : Line({c.p, c.q, c.r, s}))
            << "magnification " << c.magnification << " Q " << c.q.x() << "," << c.q.y() << " R "
            << c.r.x() << "," << c.r.y();
    }
}
