/*
 * Checks the two text formatters of Extended values against tables of expected strings.
 * FormatGeneral writes a value with a given count of significant digits, in fixed or exponent
 * form. FormatFixed writes a fixed count of decimals, unless the value needs an exponent. Each
 * table row is run through the formatter, and the value is printed as a double when a row fails.
 * Both formatters take an optional decimal-point character, which is tested with a comma.
 */
#include "core/float_text.h"

#include <gtest/gtest.h>

namespace {

// 1234567890123456 has 16 integer digits, more than precision 15, so it turns to exponent form and
// rounds to 1.23456789012346E15; 123456789012345 fits and stays fixed. 0.0001 stays fixed while
// 0.00001 becomes 1E-5, and 999999.5 at 6 digits rounds up to seven digits and so prints as 1E6.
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

// The value displays: 14 significant digits and 12 decimals, or 15 and 14.
TEST(FormatFixed, ExactlyDigitsDecimalsAfterOneRounding) {
    // -1e-20 rounds to zero and prints with no minus sign; 123.456789012345678 is cut to 14
    // significant digits and then padded to 12 decimals, so its last decimal is 0;
    // 99999999999999.7 rounds up to 15 digits and so falls back to exponent form like 1e15; with 0
    // decimals the halves 0.5 and 1.5 go to the even 0 and 2.
    const struct {
        Extended x;
        int precision, digits;
        const char* text;
    } cases[] = {
        {2.5L, 14, 12, "2.500000000000"},
        {0, 14, 12, "0.000000000000"},
        {-1e-20L, 14, 12, "0.000000000000"},
        {2.0L / 3, 15, 14, "0.66666666666667"},
        {-2.0L / 3, 15, 14, "-0.66666666666667"},
        {0.000001234567890123L, 14, 12, "0.000001234568"},
        {123.456789012345678L, 14, 12, "123.456789012350"},
        {12345678901234.4L, 14, 12, "12345678901234.000000000000"},
        {0.9999999999999999L, 14, 12, "1.000000000000"},
        {1e15L, 14, 12, "1E15"},
        {99999999999999.7L, 14, 12, "1E14"},
        {-1234567890123456.0L, 15, 14, "-1.23456789012346E15"},
        {0.5L, 14, 0, "0"},
        {1.5L, 14, 0, "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixed(c.x, c.precision, c.digits), c.text) << static_cast<double>(c.x);
    EXPECT_EQ(FormatFixed(-2.5L, 14, 12, u','), "-2,500000000000");
}

} // namespace
