// The pieces one cell of the sign grid contributes to a relation's curve, case by case, at a
// magnification of 16 so that the interpolated crossings are visible.
#include "render/cell_contour.h"

#include "core/start_globals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    const char* name;
    Extended tl, tr, bl, br;
    std::vector<std::vector<int>> pieces; // x1, y1, x2, y2 in output pixels
};

std::int8_t Sign(Extended v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

std::vector<std::vector<int>> Pieces(const Case& c) {
    TconnectLines lines;
    lines.Init(nullptr, nullptr, false, false, false);
    const Extended top[2] = {c.tl, c.tr}, bottom[2] = {c.bl, c.br};
    const CellCorners k{top, bottom, Sign(c.tl), Sign(c.tr), Sign(c.bl), Sign(c.br)};
    DrawCellContour(lines, 0, 0, k);
    std::vector<std::vector<int>> out;
    for (const Tpolyline& p : lines.OpenLines())
        out.push_back({p.front().x(), p.front().y(), p.back().x(), p.back().y()});
    return out;
}

} // namespace

TEST(CellContour, PiecesFollowTheCaseTable) {
    PrintMagnification = 16; // the cell spans 0..16 in both directions
    const Case cases[] = {
        // Saddles: the diagonal with the larger product keeps its corners cut off.
        {"saddle, TL and BR cut", 1, -1, -1, 2, {{8, 0, 0, 8}, {5, 16, 16, 5}}},
        {"saddle, TR and BL cut", 1, -1, -1, 0.5L, {{8, 0, 16, 11}, {11, 16, 0, 8}}},
        {"saddle tie", 1, -1, -1, 1, {{8, 0, 16, 8}, {8, 16, 0, 8}}},
        {"one corner differs", -1, 1, 3, 1, {{8, 0, 0, 4}}},
        {"bottom edge crossed", -1, 1, -1, 3, {{4, 16, 8, 0}}},
        {"top and bottom differ", 1, 1, -1, -3, {{0, 8, 16, 4}}},
        // One zero corner.
        {"zero, one corner against two", 0, 1, 1, -1, {{8, 16, 16, 8}}},
        {"zero, crossing to the bottom", 0, 1, -1, 1, {{8, 16, 0, 0}}},
        {"zero, crossing to the right", 0, -1, 1, 1, {{0, 0, 16, 8}}},
        {"touch, largest opposite", 0, 1, 2, 3, {}},
        {"touch towards the smallest", 0, 3, 2, 1, {{0, 0, 16, 16}}},
        // Two zero corners: the left and top edges belong to the neighbouring cells.
        {"zeros on the top edge", 0, 0, 1, -1, {{8, 16, 8, 0}}},
        {"zeros on the bottom edge", 1, 1, 0, 0, {{0, 16, 16, 16}}},
        {"zeros on the left edge", 0, 1, 0, -1, {{0, 8, 16, 8}}},
        {"zeros on the right edge", 1, 0, 1, 0, {{16, 0, 16, 16}}},
        {"zeros on a diagonal", 0, 1, -1, 0, {{0, 0, 16, 16}}},
        {"zeros on the other diagonal", 1, 0, 0, -1, {{16, 0, 0, 16}}},
        // Three and four zeros.
        {"three zeros, BR non-zero", 0, 0, 0, 1, {{0, 16, 16, 0}}},
        {"three zeros, TR non-zero", 0, 1, 0, 0, {{16, 16, 0, 0}}},
        {"four zeros", 0, 0, 0, 0, {{0, 16, 16, 16}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Pieces(c), c.pieces) << c.name;
    PrintMagnification = 1;
}

TEST(CellContour, InterpolationStaysOnTheEdge) {
    PrintMagnification = 16;
    EXPECT_EQ(CellInterpolate(1, -3), 4);
    EXPECT_EQ(CellInterpolate(2, 2), 8);   // equal ends: the middle
    EXPECT_EQ(CellInterpolate(0, 0), 8);
    // No crossing between the ends: t is limited to 0..1.
    EXPECT_EQ(CellInterpolate(1, 2), 0);
    EXPECT_EQ(CellInterpolate(-1, -2), 0);
    EXPECT_EQ(CellInterpolate(2, 1), 16);
    PrintMagnification = 1;
    EXPECT_EQ(CellInterpolate(1, -3), 0);
    EXPECT_EQ(CellInterpolate(1, -1), 0);  // 0.5 rounds to the even neighbour
    EXPECT_EQ(CellInterpolate(3, -1), 1);
}

// On screen a crossing lies on the nearer end of its edge: the pieces take the same end as
// CellInterpolate, also where the fraction is a half, just past it, or the difference overflows.
TEST(CellContour, OnScreenCrossingsTakeTheEndCellInterpolateGives) {
    PrintMagnification = 1;
    const std::pair<Extended, Extended> edges[] = {
        {1, -1},        {1, -0.99999999999999999L}, {1, -1.0000000000000000001L},
        {3, -1},        {1, -3},                    {-2, 1e-30L},
        {1e4930L, -1e4930L}, {-1e-4000L, 1e4000L},  {2, -2},
    };
    for (const auto& [top, bottom] : edges) {
        const Case c{"left to right", top, top, bottom, bottom, {}};
        const int y = CellInterpolate(top, bottom);
        EXPECT_EQ(Pieces(c), (std::vector<std::vector<int>>{{0, y, 1, y}}))
            << static_cast<double>(top) << " " << static_cast<double>(bottom);
    }
}
