/*
 * Checks ValueRgb and ValueHsl, which turn three components into one packed real colour. The
 * expected numbers put red in the low byte, green in the middle byte and blue in the high byte, so
 * blue alone gives 255 * 65536 = 16711680. Each row is written in formula order and reversed by
 * Args before the call.
 */
#include "core/value_colours.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The library takes arguments in reverse order of the formula.
std::vector<TValue> Args(std::vector<TValue> written) {
    return {written.rbegin(), written.rend()};
}

TValue R(Extended x) {
    return RealValue(x);
}

// One table row: a failure label, the components in formula order, whether the result should be
// defined, and the packed colour if it is.
struct ColourCase {
    const char* what;
    std::vector<TValue> written;
    bool defined;
    Extended colour;
};

TEST(ValueColours, Rgb) {
    // In the limited row, red 2 is clamped to 1 and gives 255, and green -1 is clamped to 0. Blue
    // 0.5 gives 127.5, which rounds half to even to 128, hence 255 + 65536 * 128.
    const ColourCase cases[] = {
        {"red", {R(1), R(0), R(0)}, true, 255},
        {"blue", {R(0), R(0), R(1)}, true, 16711680},
        {"limited, half to even", {R(2), R(-1), R(0.5L)}, true, 255 + 65536 * 128},
        {"white", {R(1), R(1), R(1)}, true, 16777215},
        {"a point", {ComplexValue(1, 0), R(0), R(0)}, false, 0},
        {"two numbers", {R(1), R(0)}, false, 0},
        {"four numbers", {R(1), R(0), R(0), R(0)}, false, 0},
        {"undefined", {R(1), EmptyValue(1), R(0)}, false, 0},
    };
    for (const auto& c : cases) {
        // Starting from a defined real 99 makes the checks show that the routine rewrites the
        // result even when it fails.
        TValue r = R(99);
        ValueRgb(Args(c.written), r);
        EXPECT_EQ(r.effective, c.defined) << c.what;
        EXPECT_EQ(r.dimension, 1) << c.what;
        if (c.defined) {
            EXPECT_EQ(r.value, c.colour) << c.what;
        }
    }
}

TEST(ValueColours, Hsl) {
    // Hue is a fraction of a turn, so -2/3 and 7 + 1/3 both reduce to 1/3, which gives green,
    // 65280.
    const ColourCase cases[] = {
        {"red", {R(0), R(1), R(0.5L)}, true, 255},
        {"green", {R(1.0L / 3), R(1), R(0.5L)}, true, 65280},
        {"negative hue wraps", {R(-2.0L / 3), R(1), R(0.5L)}, true, 65280},
        {"whole turns wrap", {R(7 + 1.0L / 3), R(1), R(0.5L)}, true, 65280},
        {"white", {R(0.7L), R(0.3L), R(1)}, true, 16777215},
        {"black", {R(0.7L), R(0.3L), R(0)}, true, 0},
        {"a point", {R(0), ComplexValue(1, 0), R(0.5L)}, false, 0},
        {"two numbers", {R(0), R(1)}, false, 0},
        {"undefined", {EmptyValue(1), R(1), R(0.5L)}, false, 0},
    };
    for (const auto& c : cases) {
        TValue r;
        ValueHsl(Args(c.written), r);
        EXPECT_EQ(r.effective, c.defined) << c.what;
        if (c.defined) {
            EXPECT_EQ(r.value, c.colour) << c.what;
        }
    }
}

TEST(ValueColours, HslWithoutSaturationIsGrey) {
    for (Extended h : {0.0L, 0.2L, 0.5L, 0.9L}) {
        TValue r;
        // With saturation 0 every hue must give equal red, green and blue bytes.
        ValueHsl(Args({R(h), R(0), R(0.4L)}), r);
        ASSERT_TRUE(r.effective);
        const auto c = static_cast<long>(r.value);
        EXPECT_EQ(c & 0xFF, (c >> 8) & 0xFF) << static_cast<double>(h);
        EXPECT_EQ(c & 0xFF, (c >> 16) & 0xFF) << static_cast<double>(h);
        EXPECT_EQ(c & 0xFF, 102); // 0.4 * 255
    }
}

} // namespace
