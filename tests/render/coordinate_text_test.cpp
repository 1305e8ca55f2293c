/*
 * Tests for the texts written for coordinates: FormatNumberText turns a value into text using an
 * axis's decimal count, the decimal separator and the DragSnapped state; PixelNumberText does the
 * same for the world value of a pixel; FormatPointText fast-compiles such a text into a function
 * that EvaluateAtX can run. A Locale object sets the separators and rebuilds the token tables for
 * as long as it lives. The evaluating tests call StartEvaluationTest after creating their Locale
 * and then set the separators and token tables again.
 */
#include "core/start_globals.h"
#include "engine/evaluator.h"
#include "engine/token_table.h"
#include "render/coordinate_text.h"
#include "coords/scale_sub.h"
#include "tests/engine/compile_support.h"
#include "tests/engine/engine_setup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

namespace {

// The '.' or ',' locale for the length of a test.
struct Locale {
    // The list separator becomes ';' when the decimal is ',' so that a point text such as "( 1,5;
    // -2,25)" still splits into two numbers.
    explicit Locale(QChar decimal) {
        DecimalSep = decimal;
        ListSep = decimal == QChar(',') ? QChar(';') : QChar(',');
        InitTokenTables();
    }
    // Restores the default token tables and clears DragSnapped, which the table test sets case by
    // case, so the next test starts unsnapped.
    ~Locale() {
        UseDefaultLocaleTokenTables();
        DragSnapped = false;
    }
};

// Only sigfigure is set, because it is the decimal count the formatter reads; the table's -3 turns
// 2.5 into " 2", the same text as zero decimals with halving to even.
ScaleSubT AxisWithDecimals(int d) {
    ScaleSubT a;
    a.sigfigure = d;
    return a;
}

constexpr Extended Inf = std::numeric_limits<Extended>::infinity();
constexpr Extended NaN = std::numeric_limits<Extended>::quiet_NaN();

} // namespace

// Positive texts begin with a space where negatives begin with '-'. A snapped axis shows two more
// decimals, so 2 gives "1.2500", and no text has more than 9 decimals. Digits -1 means any width:
// 8 pads " 1.25" with spaces to 8 characters, and 3 cuts "-1.25" to "-1.".
TEST(CoordinateText, NumberTextTable) {
    struct Case {
        int sigfigure;
        bool snapped;
        int digits;
        char decimal;
        Extended x;
        const char* text;
    };
    const Case cases[] = {
        {2, false, -1, '.', 1.25L, " 1.25"},
        {2, false, -1, '.', -0.5L, "-0.50"},
        {2, true, -1, '.', 1.25L, " 1.2500"},
        {2, false, -1, ',', 1.25L, " 1,25"},
        {2, false, -1, ',', -1234.5L, "-1234,50"},
        {0, false, -1, '.', 7.5L, " 8"},              // halves to even
        {2, false, -1, '.', 0.125L, " 0.12"},         // halves to even
        {2, false, -1, '.', 0.375L, " 0.38"},
        {2, false, -1, '.', 1E-18L, " 0.00"},         // below 1E-17 counts as 0
        {2, false, -1, '.', -9E-18L, " 0.00"},
        {2, false, -1, '.', 1E-8L, " 0.000000010"},   // 9 decimals, no exponent
        {2, false, -1, ',', -1E-7L, "-0,000000100"},
        {2, false, -1, '.', -1E-12L, " 0.000000000"}, // no "-0"
        {2, false, -1, '.', 1E10L, " 10000000000.00"},
        {1, false, -1, '.', -1.5E12L, "-1500000000000.0"},
        {9, false, -1, '.', 123456789012345678.5L, " 123456789012345678.5"}, // 20 characters
        {9, false, -1, '.', 12345678901234567890.0L, " 12345678901234567890"},
        {2, false, -1, '.', 1E20L, " 1*10^(20)"},
        {2, false, -1, ',', -7.77E25L, "-7,77*10^(25)"},
        {12, false, -1, '.', 0.1L, " 0.100000000"},   // at most 9 decimals
        {8, true, -1, '.', 0.1L, " 0.100000000"},
        {-3, false, -1, '.', 2.5L, " 2"},
        {2, false, -1, '.', NaN, " 0.00"},
        {2, false, -1, '.', Inf, " 0.00"},
        {2, false, 8, '.', 1.25L, " 1.25   "},
        {2, false, 3, '.', -1.25L, "-1."},
    };
    // Each case builds its own Locale, so its separators and token tables hold only while its text
    // is checked.
    for (const Case& c : cases) {
        Locale locale{QChar(c.decimal)};
        DragSnapped = c.snapped;
        EXPECT_EQ(FormatNumberText(AxisWithDecimals(c.sigfigure), c.digits, c.x).toStdString(),
                  c.text)
            << double(c.x) << " at " << c.sigfigure;
    }
}

// 400 pixels over -5..5 is 40 pixels per unit, so pixel 300 is -5 + 300/40 = 2.5 and pixel 0 is
// -5; the span of 10 gives the axis 2 decimals.
TEST(CoordinateText, PixelTextIsTheWorldValueOfThePixel) {
    ScaleSubT a;
    a.Identity = QChar('x');
    a.VHigh = 400;
    a.SetArea(-5, 5);
    a.SetRatio();
    ASSERT_EQ(a.sigfigure, 2);
    EXPECT_EQ(PixelNumberText(300, a, -1), QStringLiteral(" 2.50"));
    EXPECT_EQ(PixelNumberText(0, a, -1), QStringLiteral("-5.00"));
}

// Every text written for a formula compiles back, through the fast compile and through the
// lexer, to the value it came from within half its last decimal; it never holds an exponent.
TEST(CoordinateText, TextsCompileBackToTheirValues) {
    const Extended values[] = {0,       1.25L,   -0.5L,      3.14159265358979L, -2.718281828L,
                               1E-8L,   -3E-9L,  1E-18L,     123456.789L,       -9.99999E9L,
                               1E10L,   4.2E12L, -7.77E15L,  1E20L,             0.005L,
                               123456789012345678.9L,    -7.77E25L,  1E300L};
    for (char decimal : {'.', ','}) {
        Locale locale{QChar(decimal)};
        StartEvaluationTest();
        DecimalSep = QChar(decimal);
        ListSep = decimal == ',' ? QChar(';') : QChar(',');
        InitTokenTables();
        for (int d : {0, 2, 5, 9})
            for (Extended x : values) {
                const QString text = FormatNumberText(AxisWithDecimals(d), -1, x);
                EXPECT_FALSE(text.contains(QChar('E')) || text.contains(QChar('e')))
                    << text.toStdString();
                // Between 1E-17 and 1E-7 the text always has 9 decimals, and below 1E-17 it is
                // zero. For d = 0 and x = 1.25 the tolerance is 0.5 + 1.25E-14. The relative term
                // absorbs digits lost in large values such as 1E20, written as a mantissa times
                // 10^(20).
                const int decimals = std::fabs(x) <= 1E-7L && std::fabs(x) >= 1E-17L ? 9 : d;
                const Extended tolerance =
                    0.5L * std::pow(10.0L, -decimals) + std::fabs(x) * 1E-14L;
                const Extended expected = std::fabs(x) < 1E-17L ? 0 : x;

                TTarvikfunction F;
                F.TextType = text;
                ASSERT_TRUE(FormatPointText(F, 1));
                TValue r;
                std::ignore = EvaluateAtX(F, EmptyValue(1), false, 0, r);
                ASSERT_TRUE(r.effective) << text.toStdString();
                EXPECT_LE(std::fabs(r.value - expected), tolerance)
                    << text.toStdString() << " from " << double(x);

                // Reading the text twice inside brackets, through the lexer, checks that a ','
                // decimal does not clash with the list separator and that each half evaluates to
                // the value.
                bool ok = false;
                const TTarvikfunction G = Compiled(QStringLiteral("(") + text + ListSep +
                                                       text + QStringLiteral(")"),
                                                   -2, &ok);
                ASSERT_TRUE(ok) << text.toStdString();
                std::ignore = EvaluateAtX(G, EmptyValue(1), false, 0, r);
                ASSERT_TRUE(r.effective && r.dimension == 2) << text.toStdString();
                EXPECT_LE(std::fabs(r.value - expected), tolerance) << text.toStdString();
                EXPECT_LE(std::fabs(r.Ivalue - expected), tolerance) << text.toStdString();
            }
    }
}

TEST(CoordinateText, FastCompileOfAPointAndOfStrayCharacters) {
    Locale locale{QChar(',')};
    StartEvaluationTest();
    DecimalSep = QChar(',');
    ListSep = QChar(';');
    InitTokenTables();
    TTarvikfunction F;
    F.TextType = QStringLiteral("( 1,5; -2,25)");
    ASSERT_TRUE(FormatPointText(F, 2));
    TValue r;
    std::ignore = EvaluateAtX(F, EmptyValue(2), false, 0, r);
    ASSERT_TRUE(r.effective);
    EXPECT_EQ(r.dimension, 2);
    EXPECT_EQ(r.value, 1.5L);
    EXPECT_EQ(r.Ivalue, -2.25L);
    // Characters that are no part of a number text are dropped.
    F.TextType = QStringLiteral(" 2E3x");
    ASSERT_TRUE(FormatPointText(F, 1));
    std::ignore = EvaluateAtX(F, EmptyValue(1), false, 0, r);
    ASSERT_TRUE(r.effective);
    EXPECT_EQ(r.value, 23);
}
