/*
 * Tests the number helpers: tolerant comparison and sign, powers and logarithms of two, flag bits
 * and ordering. It also tests conversion of a float to a 32-bit fraction, parsing text into
 * Extended with a chosen decimal point, and parsing integer text with rounding and an error
 * message. Outputs are preset to marker values such as 99, 42, 7 and 123, so each row shows what a
 * call writes when it succeeds and when it fails. ScriptedMessages catches the error message that
 * bad integer text raises.
 */
#include "core/number_utils.h"
#include "core/start_globals.h"

#include "tests/support/scripted_messages.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(NumberUtils, Tests) {
    // The tolerances lie between the rows: 1 + 1E-10 is equal but 1 + 2E-9 is not, and -9E-12 is
    // near zero but 1E-11 is not.
    EXPECT_TRUE(NearlyEqual(1, 1 + 1E-10));
    EXPECT_FALSE(NearlyEqual(1, 1 + 2E-9));
    EXPECT_FALSE(IsNearZero(1E-11L));
    EXPECT_TRUE(IsNearZero(-9E-12L));
    // Negative zero has sign 0, yet even -1E-300 has sign -1.
    EXPECT_EQ(FloatSign(-0.0L), 0);
    EXPECT_EQ(FloatSign(-1E-300L), -1);
    EXPECT_EQ(FloatSign(3), 1);
    EXPECT_EQ(PowerOfTwo(10), 1024);
    EXPECT_EQ(PowerOfTwo(-1), 0); // 0.5 to the even neighbour
    EXPECT_EQ(PowerOfTwo(30), 1 << 30);
    // 2^31 does not fit a 32-bit int, so PowerOfTwo throws std::range_error.
    EXPECT_THROW(PowerOfTwo(31), std::range_error);
    EXPECT_EQ(Log2Round(0), 0);
    EXPECT_EQ(Log2Round(1), 0);
    // 0 gives 0 rather than failing, and 1000 gives 10 since log2 1000 is about 9.97.
    EXPECT_EQ(Log2Round(1000), 10);
    EXPECT_EQ(Log2Round(3), 2); // log₂3 = 1.58
    // HasFlags needs every bit of the mask: 0b1001 lacks bit 1 of 0b0011.
    EXPECT_TRUE(HasFlags(0b1011, 0b0011));
    EXPECT_FALSE(HasFlags(0b1001, 0b0011));
    int v = 1;
    OrFlags(v, 4);
    EXPECT_EQ(v, 5);
    Extended a = 1, b = 2;
    OrderDescending(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    int i = 3, j = 3;
    // With equal values nothing changes.
    OrderDescendingInt(i, j);
    EXPECT_EQ(i, 3);
}

TEST(NumberUtils, FloatToFraction) {
    struct Case {
        Extended x;
        bool ok;
        std::int32_t num, den;
    };
    const Extended inf = std::numeric_limits<Extended>::infinity();
    // Each failing row expects 0/1 in place of the preset 99/99, so a failure still writes the
    // outputs.
    const Case cases[] = {
        {0.75L, true, 3, 4},
        {-1.5L, true, -3, 2},
        {0.1L + 1E-12L, true, 1, 10}, // the tiny remainder is dropped
        {0, true, 0, 1},
        {7, true, 7, 1},
        {355.0L / 113, true, 355, 113},
        {std::sqrt(2.0L), false, 0, 1}, // does not end within 35 terms
        {2147483647.0L, true, 2147483647, 1},
        {2147483648.0L, false, 0, 1},        // 2³¹ does not fit
        {1.0L / 2147483647, true, 0, 1},     // below 1E-9: counts as 0
        {3.0L / 2147483651.0L, false, 0, 1}, // denominator beyond 32 bits
        {2147483651.0L / 3, false, 0, 1},    // numerator beyond 32 bits
        {inf, false, 0, 1},
        {std::numeric_limits<Extended>::quiet_NaN(), false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.x));
        std::int32_t num = 99, den = 99;
        EXPECT_EQ(FloatToFraction(c.x, num, den), c.ok);
        EXPECT_EQ(num, c.num);
        EXPECT_EQ(den, c.den);
    }
}

TEST(NumberUtils, ValExtended) {
    struct Case {
        const char* s;
        QChar point;
        int code;
        Extended x;
    };
    const Case cases[] = {
        {"1.5", u'.', 0, 1.5L}, {" -2.5e3 ", u'.', 0, -2500},
        {"+.5", u'.', 0, 0.5L}, {"1E+2", u'.', 0, 100},
        {"1,5", u',', 0, 1.5L}, {"1.5", u',', 1, 0},
        {"1,5", u'.', 1, 0},    {"", u'.', 1, 0},
        {"abc", u'.', 1, 0},    {"inf", u'.', 1, 0},
        {"nan", u'.', 1, 0},    {"0x10", u'.', 1, 0},
        {"1e5000", u'.', 1, 0}, {"+-1", u'.', 1, 0},
        {"1e", u'.', 1, 0},     {"１２", u'.', 1, 0}, // full-width digits are no number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        Extended x = 42;
        int code = 7;
        ValExtended(QString::fromUtf8(c.s), x, code, c.point);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(x, c.x);
    }
    const Extended tenth = 0.1L; // all 64 bits of the mantissa
    Extended x = 0;
    int code = 1;
    // Parsing "0.1" must give exactly the value of the literal 0.1L.
    ValExtended("0.1", x, code, u'.');
    EXPECT_EQ(x, tenth);
}

TEST(NumberUtils, StrToRoundedIntAndValidateIntEdit) {
    ScriptedMessages messages;
    struct Case {
        const char* s;
        bool ok;
        std::int32_t n;
        const char* after;
    };
    // 2147483647.4 rounds to the 32-bit maximum and passes, while -2147483648.6 rounds below the
    // minimum and fails.
    const Case cases[] = {
        {"2.5", true, 2, "2.5"}, // halves to even; the text stays as typed
        {"3.5", true, 4, "3.5"},
        {"-7", true, -7, "-7"},
        {"abc", false, 123, "123"},
        {"1e20", false, 123, "123"}, // out of the 32-bit range counts as no number
        {"2147483647.4", true, 2147483647, "2147483647.4"},
        {"-2147483648.6", false, 123, "123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        messages.shown.clear();
        QString s = c.s;
        std::int32_t n = 123;
        EXPECT_EQ(StrToRoundedInt(s, n), c.ok);
        EXPECT_EQ(n, c.n);
        EXPECT_EQ(s, QString(c.after));
        // Each failure shows the invalid-number message once, and a success shows none.
        EXPECT_EQ(messages.shown, c.ok ? QStringList{} : QStringList{"数値の形式が不正です"});
    }

    QLineEdit edit;
    edit.setText("x");
    std::int32_t n = 600;
    // On failure the kept value 600 is written back as the edit's text; on success 799.6 rounds to
    // 800 into n.
    EXPECT_FALSE(ValidateIntEdit(edit, n));
    EXPECT_EQ(edit.text(), "600");
    edit.setText("799.6");
    EXPECT_TRUE(ValidateIntEdit(edit, n));
    EXPECT_EQ(n, 800);
}

} // namespace
