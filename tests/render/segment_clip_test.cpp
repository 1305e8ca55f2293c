#include "coords/scale.h"
#include "core/start_globals.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

// 600 x 600 pixels showing -10..10 on both axes: world (0, 0) is pixel (300, 300).
std::unique_ptr<ScaleT> View() {
    auto s = std::make_unique<ScaleT>();
    s->x.Identity = QChar('x');
    s->y.Identity = QChar('y');
    for (ScaleSubT* a : {&s->x, &s->y}) {
        a->VHigh = 600;
        a->SetArea(-10, 10);
        a->SetRatio();
    }
    return s;
}

void ExpectPoint(const TpointE& p, Extended x, Extended y, const char* what) {
    EXPECT_NEAR(double(p.x), double(x), 1e-9) << what;
    EXPECT_NEAR(double(p.y), double(y), 1e-9) << what;
}

Extended Slope(const TpointE& a, const TpointE& b) {
    return (b.y - a.y) / (b.x - a.x);
}

bool WithinDrawableRange(const TpointE& p) {
    return std::fabs(p.x) < 100000 && std::fabs(p.y) < 100000;
}

constexpr Extended NaN = std::numeric_limits<Extended>::quiet_NaN();
constexpr Extended Inf = std::numeric_limits<Extended>::infinity();

} // namespace

TEST(SegmentClip, SegmentsInsideOrNearTheViewAreOnlyMapped) {
    auto s = View();
    TpointE a, b;
    EXPECT_TRUE(s->GetWtoVSegE(1, a, b, -1, 2, 3, -4));
    ExpectPoint(a, 270, 240, "start");
    ExpectPoint(b, 390, 420, "end");
    // Outside the view but within the clamp: unchanged.
    EXPECT_TRUE(s->GetWtoVSegE(1, a, b, -100, 0, 100, 5));
    ExpectPoint(a, -2700, 300, "start");
    ExpectPoint(b, 3300, 150, "end");
}

TEST(SegmentClip, HugeSegmentKeepsItsTrueSlope) {
    auto s = View();
    TpointE a, b;
    // World slope 2 is pixel slope -2; clamping the far end to (100000, -100000) would bend it
    // to -1.
    ASSERT_TRUE(s->GetWtoVSegE(1, a, b, 0, 0, 1E12L, 2E12L));
    ExpectPoint(a, 300, 300, "start");
    EXPECT_NEAR(double(Slope(a, b)), -2, 1e-9);
    EXPECT_GT(b.x, 600); // reaches beyond the view
    EXPECT_LT(b.y, 0);
    EXPECT_TRUE(WithinDrawableRange(b));
    // Both ends far away, the line through the view off its centre.
    ASSERT_TRUE(s->GetWtoVSegE(1, a, b, -1E12L + 1, -3E12L, 1E12L + 1, 3E12L));
    EXPECT_NEAR(double(Slope(a, b)), -3, 1e-9);
    EXPECT_LT(a.x, 0);
    EXPECT_GT(b.x, 600);
    EXPECT_TRUE(WithinDrawableRange(a) && WithinDrawableRange(b));
    // The drawn line passes through world (1, 0), pixel (330, 300).
    EXPECT_NEAR(double(a.y + (330 - a.x) * Slope(a, b)), 300, 1e-4);
    // Infinite ends are clamped and stay drawable.
    ASSERT_TRUE(s->GetWtoVSegE(1, a, b, 0, 0, Inf, 0));
    EXPECT_TRUE(WithinDrawableRange(a) && std::isfinite(b.x) && std::isfinite(b.y));
}

TEST(SegmentClip, InvisibleSegmentsStayClampedOutsideTheView) {
    auto s = View();
    TpointE a, b;
    // Both ends left of the view.
    ASSERT_TRUE(s->GetWtoVSegE(1, a, b, -1E9L, 0, -1E12L, 1E12L));
    EXPECT_LT(std::max(a.x, b.x), 0);
    EXPECT_TRUE(std::fabs(a.y) <= 100000 && std::fabs(b.y) <= 100000);
    // A line far from the view, not on one side of it: both ends right of the view.
    ASSERT_TRUE(s->GetWtoVSegE(1, a, b, -1E9L, 1E9L + 100, 1E9L, -1E9L + 100));
    EXPECT_EQ(a.x, 1200);
    EXPECT_EQ(b.x, 1200);
    // An undefined end draws nothing visible.
    ASSERT_TRUE(s->GetWtoVSegE(1, a, b, NaN, 0, 1, 1));
    EXPECT_EQ(a.x, 1200);
    EXPECT_EQ(b.x, 1200);
}

TEST(SegmentClip, StraightLinesRunFromBorderToBorder) {
    auto s = View();
    TpointE a, b;
    ASSERT_TRUE(s->GetWtoVSegE(2, a, b, 0, 0, 1, 1));
    ExpectPoint(a, 0, 600, "entry");
    ExpectPoint(b, 600, 0, "exit");
    ASSERT_TRUE(s->GetWtoVSegE(2, a, b, 1, 1, 0, 0)); // ordered from the first point
    ExpectPoint(a, 600, 0, "entry");
    ExpectPoint(b, 0, 600, "exit");
    ASSERT_TRUE(s->GetWtoVSegE(2, a, b, -1E12L, -1E12L, 1E12L, 1E12L));
    EXPECT_NEAR(double(Slope(a, b)), -1, 1e-9);
    EXPECT_TRUE(WithinDrawableRange(a) && WithinDrawableRange(b));
    EXPECT_FALSE(s->GetWtoVSegE(2, a, b, 0, 20, 1, 20)); // above the view
    EXPECT_FALSE(s->GetWtoVSegE(2, a, b, 11, 0, 11, 1)); // right of it, vertical
    EXPECT_FALSE(s->GetWtoVSegE(2, a, b, 1, 1, 1, 1));   // no direction
    EXPECT_FALSE(s->GetWtoVSegE(2, a, b, NaN, 1, 2, 1)); // undefined
}

TEST(SegmentClip, RaysStartWhereTheyEnterOrWhereTheyStand) {
    auto s = View();
    TpointE a, b;
    ASSERT_TRUE(s->GetWtoVSegE(9, a, b, 0, 0, 1, 0)); // starts inside: keeps its start
    ExpectPoint(a, 300, 300, "start");
    ExpectPoint(b, 600, 300, "exit");
    ASSERT_TRUE(s->GetWtoVSegE(9, a, b, -20, 0, -19, 0)); // starts left, runs right
    ExpectPoint(a, 0, 300, "entry");
    ExpectPoint(b, 600, 300, "exit");
    EXPECT_FALSE(s->GetWtoVSegE(9, a, b, -20, 0, -21, 0)); // runs away from the view
    EXPECT_FALSE(s->GetWtoVSegE(9, a, b, 0, 20, 1, 20));   // misses it
    // A far start keeps the ray's direction.
    ASSERT_TRUE(s->GetWtoVSegE(9, a, b, -1E12L, -1E11L, 0, 0));
    EXPECT_NEAR(double(Slope(a, b)), -0.1, 1e-9);
    EXPECT_LT(a.x, 0);
    EXPECT_TRUE(WithinDrawableRange(a) && WithinDrawableRange(b));
}

TEST(SegmentClip, TypeFiveLimitsEachCoordinateToTheView) {
    auto s = View();
    TpointE a, b;
    ASSERT_TRUE(s->GetWtoVSegE(5, a, b, -20, 0.01L, 20, 5));
    ExpectPoint(a, -1, 300, "start");
    ExpectPoint(b, 601, 150, "end");
}

TEST(SegmentClip, MagnifiedOutputUsesTheLargerArea) {
    auto s = View();
    PrintMagnification = 4;
    TpointE a, b;
    const bool line = s->GetWtoVSegE(2, a, b, 0, 0, 1, 1);
    const bool far = s->GetWtoVSegE(1, a, b, 0, 0, 1E12L, 2E12L);
    const TpointE farEnd = b;
    PrintMagnification = 1;
    ASSERT_TRUE(line);
    ASSERT_TRUE(far);
    EXPECT_NEAR(double(Slope(a, farEnd)), -2, 1e-9);
    ExpectPoint(a, 1200, 1200, "start");
    EXPECT_GT(farEnd.x, 2400);
}

TEST(EdgePoint, CrossingsOfTheOutputBorder) {
    auto s = View();
    TpointE q1, q2;
    ASSERT_TRUE(s->getEdgePoint({300, 100}, {300, 200}, q1, q2)); // vertical at W / 2
    ExpectPoint(q1, 300, 0, "q1");
    ExpectPoint(q2, 300, 600, "q2");
    ASSERT_TRUE(s->getEdgePoint({300, 200}, {300, 100}, q1, q2)); // exchanged when going up
    ExpectPoint(q1, 300, 600, "q1");
    ExpectPoint(q2, 300, 0, "q2");
    ASSERT_TRUE(s->getEdgePoint({300, 300}, {301, 310}, q1, q2)); // steep: top and bottom
    ExpectPoint(q1, 270, 0, "q1");
    ExpectPoint(q2, 330, 600, "q2");
    ASSERT_TRUE(s->getEdgePoint({100, 50}, {200, 50}, q1, q2));
    ExpectPoint(q1, 0, 50, "q1");
    ExpectPoint(q2, 600, 50, "q2");
    EXPECT_FALSE(s->getEdgePoint({5, 5}, {5, 5}, q1, q2));
    EXPECT_FALSE(s->getEdgePoint({-1, 5}, {-1, 9}, q1, q2));
    EXPECT_FALSE(s->getEdgePoint({0, 700}, {10, 701}, q1, q2));
    EXPECT_FALSE(s->getEdgePoint({0, 0}, {Inf, 1}, q1, q2));
}

TEST(SegmentClip, RoundedEnds) {
    auto s = View();
    TPoint a, b;
    ASSERT_TRUE(s->GetWtoVSeg(1, a, b, 0.01L, 0, 1E12L, 2E12L));
    EXPECT_EQ(a, (TPoint{300, 300}));
    EXPECT_EQ(b, (TPoint{837, -773})); // 300 + 1200 (1, -2) / sqrt 5
    EXPECT_FALSE(s->GetWtoVSeg(2, a, b, 0, 20, 1, 20));
    EXPECT_EQ(s->WtoV(1, 1), (TPoint{330, 270}));
    EXPECT_EQ(s->WtoV(1E9L, -1E9L), (TPoint{100000, 100000}));
}
