#include "graphwindow/graph_layout.h"

#include <gtest/gtest.h>

namespace {

// The window is the drawing area (view + 1) in a four-pixel frame, with the palette above and
// the status bar below unless they hide themselves.
TEST(GraphLayout, ClientAroundTheDrawingArea) {
    const struct {
        QSize box;
        bool withPaletteAndBar;
        QSize client;
    } cases[] = {
        {{151, 151}, false, {158, 158}},
        {{151, 151}, true, {158, 158 + 60 + 20}},
        {{2501, 1601}, true, {2508, 1608 + 60 + 20}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClientForBox(c.box, c.withPaletteAndBar, 60, 20), c.client) << c.box.width();
}

// A resize at the same scale keeps the range's centre and scales its half-width.
TEST(GraphLayout, RangeAboutItsCentre) {
    const struct {
        Extended low, high, ratio, newLow, newHigh;
    } cases[] = {
        {-5, 5, 1, -5, 5},
        {-5, 5, 1.5L, -7.5L, 7.5L},
        {0, 10, 0.5L, 2.5L, 7.5L},
        {-3, 1, 2, -5, 3},
    };
    for (const auto& c : cases) {
        const TRange r = RangeAboutCentre(c.low, c.high, c.ratio);
        EXPECT_EQ(r.low, c.newLow) << double(c.low) << " " << double(c.ratio);
        EXPECT_EQ(r.high, c.newHigh) << double(c.high) << " " << double(c.ratio);
    }
}

} // namespace
