/*
 * Tests rounding and truncation of Extended values, their range-checked conversions to 32-bit
 * integers, and BoundedArray, an array indexed from a lower to an upper bound. Round sends halves
 * to the even neighbour, while Trunc and Int go toward zero. NaN and infinity pass through Round
 * as they are.
 */
#include "core/bounded_array.h"
#include "core/numeric.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct RoundCase {
    Extended x;
    Extended round;
    Extended trunc;
};

TEST(Rounding, HalvesGoToEvenAndTruncGoesTowardZero) {
    // 1e18 + 0.5 is still exact in a 64-bit mantissa, so the last row tests a half at a large
    // magnitude, which goes to the even 1e18.
    const RoundCase cases[] = {
        {0.5L, 0, 0},
        {1.5L, 2, 1},
        {2.5L, 2, 2},
        {-0.5L, 0, 0},
        {-1.5L, -2, -1},
        {-2.5L, -2, -2},
        {2.4999L, 2, 2},
        {2.5001L, 3, 2},
        {-2.7L, -3, -2},
        {7.0L, 7, 7},
        {1e18L + 0.5L, 1e18L, 1e18L},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Round(c.x), c.round) << double(c.x);
        EXPECT_EQ(Trunc(c.x), c.trunc) << double(c.x);
        EXPECT_EQ(Int(c.x), c.trunc) << double(c.x);
    }
}

TEST(Rounding, NonFiniteValuesStayUndefined) {
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    const Extended inf = std::numeric_limits<Extended>::infinity();
    EXPECT_TRUE(std::isnan(Round(nan)));
    EXPECT_EQ(Round(inf), inf);
    std::int32_t out = 42;
    // Failed conversions leave the output untouched, as the preset 42 shows at the end.
    EXPECT_FALSE(RoundToInt32(nan, out));
    EXPECT_FALSE(RoundToInt32(inf, out));
    EXPECT_FALSE(TruncToInt32(-inf, out));
    EXPECT_EQ(out, 42);
}

TEST(Rounding, Int32ConversionIsRangeChecked) {
    std::int32_t out = 0;
    EXPECT_TRUE(RoundToInt32(2147483647.4L, out));
    EXPECT_EQ(out, 2147483647);
    EXPECT_FALSE(RoundToInt32(2147483647.5L, out)); // rounds to 2^31
    // Truncation toward zero keeps -2147483648.9 at the minimum, while -2147483649 is out of
    // range.
    EXPECT_TRUE(TruncToInt32(-2147483648.9L, out));
    EXPECT_EQ(out, -2147483647 - 1);
    EXPECT_FALSE(TruncToInt32(-2147483649.0L, out));
    // RoundChecked throws std::range_error when the rounded value does not fit, and TruncChecked
    // returns the value truncated toward zero.
    EXPECT_THROW(RoundChecked(1e10L), std::range_error);
    EXPECT_EQ(TruncChecked(-3.9L), -3);
}

TEST(BoundedArray, NaturalRangeAndBadIndexThrows) {
    BoundedArray<int, -1, 14> params;
    // Bounds -1 to 14 hold 16 elements, and index -1 is the first, as begin() shows. Indexes
    // outside the bounds throw std::out_of_range, also on a const array.
    EXPECT_EQ(params.size(), 16u);
    params[-1] = 7;
    params[14] = 9;
    EXPECT_EQ(params[-1], 7);
    EXPECT_EQ(params[14], 9);
    EXPECT_EQ(*params.begin(), 7);
    EXPECT_THROW(params[-2], std::out_of_range);
    EXPECT_THROW(params[15], std::out_of_range);

    const BoundedArray<int, 1, 22> points{};
    EXPECT_EQ(points[1], 0);
    EXPECT_THROW(points[0], std::out_of_range);
    EXPECT_THROW(points[23], std::out_of_range);
}

} // namespace
