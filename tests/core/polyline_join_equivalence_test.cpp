// The joining of scan pieces against a plain model of it: every open polyline joined anew, every
// open polyline thinned again after each row, the ends looked up by comparing all pairs. The
// collector keeps work between rows; what it retires and leaves open must be the same, point for
// point, for random piece streams with many shared ends, turns and straight runs.
#include "core/polyline_join.h"
#include "core/start_globals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace {

// The model: the same rules without any kept state. In chord mode a joined line is the chord
// from its first to its last point, and a lone piece is finished too.
class ModelJoin {
public:
    explicit ModelJoin(bool chord = false) : chord(chord) {}

    std::vector<Tpolyline> lines, finished;

    void Add(TPoint p, TPoint q) { lines.push_back(Tpolyline{p, q}); }

    void SortOut(int cut) {
        const std::size_t count = lines.size();
        for (std::size_t a = 0; a < count; ++a)
            for (std::size_t b = a + 1; b < count; ++b)
                if (Join(a, b)) break;
        for (Tpolyline& line : lines) {
            if (line.empty()) continue;
            if (line.front().y() < cut && line.back().y() < cut) {
                if (line.size() > 2 || chord) finished.push_back(std::move(line));
                line.clear();
            } else {
                ReducePolyline(line);
            }
        }
        std::erase_if(lines, [](const Tpolyline& l) { return l.empty(); });
    }

private:
    bool chord;

    bool Join(std::size_t a, std::size_t b) {
        Tpolyline& A = lines[a];
        Tpolyline& B = lines[b];
        if (A.empty() || B.empty()) return false;
        const TPoint a0 = A.front(), an = A.back(), b0 = B.front(), bm = B.back();
        Tpolyline joined;
        if (an == b0) {
            joined = A;
            joined.insert(joined.end(), B.begin() + 1, B.end());
        } else if (an == bm) {
            joined = B;
            joined.insert(joined.end(), A.rbegin() + 1, A.rend());
        } else if (a0 == bm) {
            joined = B;
            joined.insert(joined.end(), A.begin() + 1, A.end());
        } else if (a0 == b0) {
            joined.assign(A.rbegin(), A.rend() - 1);
            joined.insert(joined.end(), B.begin(), B.end());
        } else {
            return false;
        }
        B = chord ? Tpolyline{joined.front(), joined.back()} : std::move(joined);
        A.clear();
        return true;
    }
};

// The piece from p to q, or from q to p when turned, to both joiners.
void AddBoth(TconnectLines& c, ModelJoin& m, TPoint p, TPoint q, bool turned) {
    if (turned) std::swap(p, q);
    c.Add(p, q);
    m.Add(p, q);
}

// The open polylines, without emptied slots.
std::vector<Tpolyline> Open(const TconnectLines& c) {
    std::vector<Tpolyline> open;
    for (const Tpolyline& l : c.OpenLines())
        if (!l.empty()) open.push_back(l);
    return open;
}

// Pieces between rows r and r + 1 at a few columns, so that ends meet in every orientation;
// runs of one column make straight lines to thin, changes of column make turns. Lines retire
// lag rows behind the scan, so that a long lag keeps lines open and unchanged for many rows.
// In scan order a row's pieces come in order of their least x, as a scan adds them.
void Compare(unsigned seed, int columns, int piecesPerRow, int lag, bool chord = false,
             bool scanOrder = false) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> column(0, columns), coin(0, 1), count(0, piecesPerRow);
    TconnectLines c;
    c.Init(nullptr, nullptr, false, false, chord);
    ModelJoin m(chord);
    for (int row = 0; row < 120; ++row) {
        const int n = count(random);
        std::vector<std::pair<TPoint, TPoint>> pieces;
        for (int i = 0; i < n; ++i) {
            const TPoint top(column(random), row), bottom(column(random), row + 1);
            const TPoint side(column(random), coin(random) ? row : row + 1);
            const TPoint p = coin(random) ? top : side;
            const TPoint q = coin(random) ? bottom : top;
            if (p == q) continue;
            pieces.push_back(coin(random) == 0 ? std::pair(q, p) : std::pair(p, q));
        }
        if (scanOrder)
            std::stable_sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) {
                return std::min(a.first.x(), a.second.x()) < std::min(b.first.x(), b.second.x());
            });
        for (const auto& [p, q] : pieces) AddBoth(c, m, p, q, false);
        c.SortOut(row - lag);
        m.SortOut(row - lag);
        ASSERT_EQ(c.FinishedLines(), m.finished) << "seed " << seed << " row " << row;
        ASSERT_EQ(Open(c), m.lines) << "seed " << seed << " row " << row;
    }
    c.SortOut(1 << 20);
    m.SortOut(1 << 20);
    EXPECT_EQ(c.FinishedLines(), m.finished) << "seed " << seed;
}

// Rows of cells as a scan traces them: each cell of a row, from left to right, may add a piece
// between two points of its corners, or two pieces, or a piece of one point, so that pieces of
// neighbouring cells chain along a row and lines grow at either end.
void CompareCells(unsigned seed, int cells, int lag) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> kind(0, 9), corner(0, 3);
    TconnectLines c;
    c.Init(nullptr, nullptr, false, false, false);
    ModelJoin m;
    for (int row = 0; row < 50; ++row) {
        for (int x = 0; x < cells; ++x) {
            const TPoint corners[4] = {{x, row}, {x + 1, row}, {x, row + 1}, {x + 1, row + 1}};
            const int k = kind(random);
            for (int piece = 0; piece < (k >= 8 ? 2 : k >= 4 ? 1 : 0); ++piece) {
                const int i = corner(random), j = k == 9 && piece == 0 ? i : corner(random);
                AddBoth(c, m, corners[i], corners[j], false);
            }
        }
        c.SortOut(row - lag);
        m.SortOut(row - lag);
        ASSERT_EQ(c.FinishedLines(), m.finished) << "seed " << seed << " row " << row;
        ASSERT_EQ(Open(c), m.lines) << "seed " << seed << " row " << row;
    }
}

// Curves that each grow by one piece a row, stepping a few columns sideways, with pieces of
// either direction, so that lines grow at their back, at their front and turned round; at print
// magnification thinning also drops points a little off the line, whose neighbours then change.
void CompareWalks(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> step(-3, 3), coin(0, 1);
    TconnectLines c;
    c.Init(nullptr, nullptr, false, false, false);
    ModelJoin m;
    std::vector<int> x{0, 100, 200, 300};
    for (int row = 0; row < 80; ++row) {
        for (int& at : x) {
            const TPoint p(at, row), q(at += step(random), row + 1);
            AddBoth(c, m, p, q, coin(random) == 0);
        }
        c.SortOut(row - 1);
        m.SortOut(row - 1);
        ASSERT_EQ(Open(c), m.lines) << "seed " << seed << " row " << row;
    }
}

} // namespace

TEST(PolylineJoinEquivalence, CurvesGrowingRowByRowMatchThePlainModel) {
    struct Guard {
        ~Guard() { PrintMagnification = 1; }
    } guard;
    for (int magnification : {1, 4, 16}) {
        PrintMagnification = magnification;
        for (unsigned seed = 1; seed <= 30; ++seed) CompareWalks(seed);
    }
}

TEST(PolylineJoinEquivalence, RandomPieceStreamsMatchThePlainModel) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        Compare(seed, 6, 5, 1);   // crowded: ends meet in every pairing
        Compare(seed, 60, 12, 1); // sparse: long lines with straight runs and turns
    }
}

TEST(PolylineJoinEquivalence, PiecesInScanOrderMatchThePlainModel) {
    // Rows whose pieces come in order of their least x, narrow or wide, crowded or not; also as
    // chords and with lines waiting many rows.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        Compare(seed, 6, 5, 1, false, true);
        Compare(seed, 60, 20, 1, false, true);
        Compare(seed, 20, 8, 20, seed % 2 == 0, true);
    }
}

TEST(PolylineJoinEquivalence, CellsTracedRowByRowMatchThePlainModel) {
    // Long chains of pieces within a row, lines growing at both ends and turning round.
    for (unsigned seed = 1; seed <= 15; ++seed)
        for (int lag : {1, 10}) CompareCells(seed, 24, lag);
}

TEST(PolylineJoinEquivalence, ChordsMatchThePlainModel) {
    // Region boundaries join into chords; lines that wait for many rows keep their ends.
    for (unsigned seed = 1; seed <= 20; ++seed)
        for (int lag : {1, 20}) Compare(seed, 6, 5, lag, true);
}

TEST(PolylineJoinEquivalence, LinesLeftOpenMatchThePlainModelWhenPrinting) {
    // Lines retiring far behind the scan stay open and unchanged for many rows, on screen and at
    // print magnification, where thinning drops points off the line too.
    struct Guard {
        ~Guard() { PrintMagnification = 1; }
    } guard;
    for (int magnification : {1, 16}) {
        PrintMagnification = magnification;
        for (unsigned seed = 1; seed <= 10; ++seed) Compare(seed, 60, 6, 20);
    }
}

TEST(PolylineJoinEquivalence, LongZigzagBoundariesMatchThePlainModel) {
    // The dense boundary of the benchmark: strips whose left edges step every seven rows.
    TconnectLines c;
    c.Init(nullptr, nullptr, false, false, false);
    ModelJoin m;
    for (int row = 0; row < 200; ++row) {
        for (int s = 0; s < 8; ++s) {
            const int left = 4 * s + ((row / 7) % 2), right = 4 * s + 2;
            c.Add({left, row}, {left, row + 1});
            m.Add({left, row}, {left, row + 1});
            c.Add({right, row + 1}, {right, row});
            m.Add({right, row + 1}, {right, row});
        }
        c.SortOut(row);
        m.SortOut(row);
        ASSERT_EQ(Open(c), m.lines) << "row " << row;
    }
}
