/*
 * Checks the text FormulaNumberText gives for numbers: at most fifteen significant digits, very
 * small and non-finite values written as zero, very large ones as a power of ten, a fixed count of
 * decimals when one is asked for, and the locale's decimal separator.
 */
#include "engine/formula_number.h"

#include "tests/engine/engine_setup.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(FormulaNumberText, FifteenDigitsWithoutAnExponentAndTheLocaleSeparator) {
    UseDefaultLocaleTokenTables();
    struct Case {
        Extended x;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {1.0L / 3, -1, "0.333333333333333"},
        {-2.5L, -1, "-2.5"},
        {1500, -1, "1500"},
        {1E-20L, -1, "0"},
        {-9E-18L, -1, "0"},
        {3E-16L, -1, "0.0000000000000003"},
        {1.23456789012345678E17L, -1, "123456789012346000"},
        {1.5E25L, -1, "1.5*10^(25)"},
        {-1.5E-300L, -1, "0"},
        {std::numeric_limits<Extended>::quiet_NaN(), -1, "0"},
        {std::numeric_limits<Extended>::infinity(), 2, "0.00"},
        {2.0L / 3, 3, "0.667"},
        {-0.0001L, 2, "0.00"},
        {123456789012.5L, 12, "123456789012.5000000"}, // cut at 20 characters
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormulaNumberText(c.x, c.decimals), QString::fromLatin1(c.text))
            << static_cast<double>(c.x) << " " << c.decimals;

    // The separator is global state, so it is set back to a point afterwards for the tests that
    // follow.
    DecimalSep = QChar(',');
    EXPECT_EQ(FormulaNumberText(0.25L), QStringLiteral("0,25"));
    EXPECT_EQ(FormulaNumberText(0.25L, 3), QStringLiteral("0,250"));
    DecimalSep = QChar('.');
}

} // namespace
