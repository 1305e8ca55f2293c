#include "core/float_text.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatGeneral, ShortestOfFixedAndExponentForm) {
    const struct {
        Extended x;
        int precision;
        const char* text;
    } cases[] = {
        {0, 15, "0"},
        {1, 15, "1"},
        {-2.5L, 15, "-2.5"},
        {0.1L, 15, "0.1"},
        {1.0L / 3, 15, "0.333333333333333"},
        {2.0L / 3, 15, "0.666666666666667"},
        {123456789012345.0L, 15, "123456789012345"},
        {1234567890123456.0L, 15, "1.23456789012346E15"},
        {1e20L, 15, "1E20"},
        {0.0001L, 15, "0.0001"},
        {0.00001L, 15, "1E-5"},
        {-1.5e-7L, 15, "-1.5E-7"},
        {1e-4000L, 15, "1E-4000"},
        {1500, 15, "1500"},
        {3.14159265358979L, 6, "3.14159"},
        {1234567, 6, "1.23457E6"},
        {999999.5L, 6, "1E6"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatGeneral(c.x, c.precision), c.text) << static_cast<double>(c.x);
}

TEST(FormatGeneral, DecimalPointCanBeChosen) {
    EXPECT_EQ(FormatGeneral(-0.25L, 15, u','), "-0,25");
    EXPECT_EQ(FormatGeneral(2.5e30L, 15, u','), "2,5E30");
}

} // namespace
