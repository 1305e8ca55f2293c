#include "core/start_globals.h"
#include "core/string_data.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// A buffer whose list holds the given lines, opened for reading.
TstringData Reading(const QStringList& lines) {
    TstringData d;
    static_cast<QStringList&>(d) = lines;
    d.open();
    return d;
}

class LocaleScope {
public:
    LocaleScope(QChar dec, QChar list) : dec_(DecimalSep), list_(ListSep) {
        DecimalSep = dec;
        ListSep = list;
    }
    ~LocaleScope() {
        DecimalSep = dec_;
        ListSep = list_;
    }

private:
    QChar dec_, list_;
};

TEST(StringData, WritingJoinsTokensWithOneBlank) {
    TstringData d;
    d.write("a");
    d.write(std::int32_t(2));
    d.write(true);
    d.writeln();
    d.write(QString()); // an empty token on an empty line adds nothing
    d.write("x");
    d.write(QString()); // after a token it leaves a trailing blank
    d.write("y");
    d.writeln();
    d.writeln(); // an empty line
    d.write(Extended(2.5));
    d.write(Extended(1e-7));
    d.write(false);
    d.WriteTab("t");
    d.writeln();
    TTarvikfunction f;
    f.TextType = QStringLiteral("2·x×3+30°");
    f.ExecType = u"zz";
    d.writeln(f);
    EXPECT_EQ(static_cast<const QStringList&>(d),
              (QStringList{"a 2 1", "x  y", "", "2.5 1E-7 0\tt", "2*x&3+30degree"}));
    EXPECT_TRUE(d.wstr.isEmpty());
    d.write("pending");
    d.Clear();
    EXPECT_TRUE(d.isEmpty());
    EXPECT_TRUE(d.wstr.isEmpty());
}

TEST(StringData, ReadingNumbersKeepsTargetOnBadTokens) {
    TstringData d = Reading({"  12 x", "2 x 300 -1 1.5", "7"});
    std::int32_t i = 5;
    d.read(i);
    EXPECT_EQ(i, 12);
    EXPECT_EQ(d.Rest(), u"x");
    d.read(i);
    EXPECT_EQ(i, 12); // x is no integer, and it is consumed
    EXPECT_TRUE(d.Rest().isEmpty());
    d.read(i);
    EXPECT_EQ(i, 12); // nothing left

    d.readln();
    bool b = false;
    d.read(b);
    EXPECT_TRUE(b); // 2 is true
    d.read(b);
    EXPECT_TRUE(b); // x keeps the value
    std::uint8_t byte = 0;
    d.read(byte);
    EXPECT_EQ(byte, 0); // 300 is out of range: not converted, not wrapped to 44
    d.read(byte);
    EXPECT_EQ(byte, 0); // nor is -1
    d.read(i);
    EXPECT_EQ(i, 12); // 1.5 is no integer
    d.readln();
    d.readln(i);
    EXPECT_EQ(i, 7);
    EXPECT_TRUE(d.AtEnd());
    d.readln(i); // reading past the end gives empty lines
    EXPECT_EQ(i, 7);
    EXPECT_TRUE(d.CurrentLine().isEmpty());
    // Reading leaves the list as it was, so a reader can share it with its owner.
    EXPECT_EQ(static_cast<const QStringList&>(d), (QStringList{"  12 x", "2 x 300 -1 1.5", "7"}));
}

TEST(StringData, ReadingReals) {
    struct Case {
        const char* token;
        Extended expected;
    };
    const Case cases[] = {{"2.5", 2.5L}, {"-1E-7", -1e-7L}, {"+3", 3},  {"1e5000", 0},
                          {"inf", 0},    {"nan", 0},        {"2,5", 0}, {"", 0}};
    for (const Case& c : cases) {
        TstringData d = Reading({QString::fromUtf8(c.token)});
        Extended x = 0;
        d.read(x);
        EXPECT_EQ(x, c.expected) << c.token;
    }
    LocaleScope comma(u',', u';');
    TstringData d = Reading({"2,5 1.25"});
    Extended x = 0;
    d.read(x);
    EXPECT_EQ(x, 2.5L);
    d.read(x);
    EXPECT_EQ(x, 1.25L); // normalised text reads in any locale
}

TEST(StringData, ReadingTextAndCharacters) {
    TstringData d = Reading({"  abc \tdef", " t", ""});
    QString s;
    d.read(s);
    EXPECT_EQ(s, QStringLiteral("abc"));
    EXPECT_EQ(d.Rest(), u"def");
    d.readln(s);
    EXPECT_EQ(s, QStringLiteral("def"));
    QChar c = u'q';
    d.read(c);
    EXPECT_EQ(c, QChar(u' ')); // no blank is skipped
    d.readln();
    d.read(c);
    EXPECT_EQ(c, QChar(u' ')); // an empty line leaves it
}

TEST(StringData, TokensTextAndCharactersShareOneLine) {
    // Numbers, a text up to its TAB and single characters read one after another along a line.
    TstringData d = Reading({QStringLiteral("7 \x01 name \x02\t 2.5 XY"), "next"});
    std::int32_t i = 0;
    QString s;
    Extended x = 0;
    QChar c;
    d.read(i);
    d.read(s);
    d.read(x);
    d.read(c);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(s, QStringLiteral("name")); // blanks and control characters trimmed
    EXPECT_EQ(x, 2.5L);
    EXPECT_EQ(c, QChar(u'X'));
    EXPECT_EQ(d.Rest(), u"Y");
    d.readln(); // the next line is read from its start
    d.readln(s);
    EXPECT_EQ(s, QStringLiteral("next"));
}

TEST(StringData, LongTextAfterNumbersIsKeptWhole) {
    const QString longText(20000, u'1');
    TstringData d = Reading({QStringLiteral("3 ") + longText});
    std::int32_t n = 0;
    d.read(n);
    QString s;
    d.read(s);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(s.size(), 20000);
}

TEST(StringData, EmptyBlockMarksAndReadUntil) {
    TstringData d = Reading({"a", "----------", "b", "c"});
    EXPECT_FALSE(d.empty());
    EXPECT_FALSE(d.EqualBlockStr());
    d.readUntil(QStringLiteral("--------"));
    EXPECT_EQ(d.Rest(), u"b"); // the dashes were consumed
    d.readln();
    EXPECT_TRUE(d.empty()); // one line left counts as empty
    TstringData e = Reading({"--------x"});
    EXPECT_TRUE(e.EqualBlockStr());
}

TEST(StringData, PeriodConversionBothWays) {
    LocaleScope comma(u',', u';');
    TstringData d = Reading({"tag 2,5", "[Don't Edit] 3,14", "h2", "h3", "2,5 (1,5;2)", "x;"});
    d.changeperiodfrom();
    EXPECT_EQ(d[0], QStringLiteral("tag 2,5")); // the version tag is never touched
    EXPECT_EQ(d[1], QStringLiteral("[Don't Edit] 3.14"));
    EXPECT_EQ(d[4], QStringLiteral("2.5 (1.5,2)"));
    EXPECT_EQ(d[5], QStringLiteral("x;")); // the last character stays
    d.append(QStringLiteral("1.05 x"));
    d.changeperiodto();
    EXPECT_EQ(d[4], QStringLiteral("2,5 (1,5;2)"));
    EXPECT_EQ(d[6], QStringLiteral("1,05 x")); // a point before 0 converts too

    TstringData old = Reading({"tag", "[Don't Edit] 3,14", "h2", "h3", "2.5"});
    old.changeperiodto(); // written unnormalised: left alone
    EXPECT_EQ(old[4], QStringLiteral("2.5"));
}

TEST(StringData, RoundTripThroughTheLocale) {
    LocaleScope comma(u',', u';');
    TstringData d;
    d.write(Extended(-0.125));
    d.write(std::int32_t(-7));
    d.writeln();
    EXPECT_EQ(d[0], QStringLiteral("-0,125 -7"));
    d.open();
    Extended x = 0;
    std::int32_t i = 0;
    d.read(x);
    d.read(i);
    EXPECT_EQ(x, -0.125L);
    EXPECT_EQ(i, -7);
}

TEST(StringData, RealTextThresholdsAndNonFiniteValues) {
    struct Case {
        Extended value;
        const char* text;
    };
    const Case cases[] = {{0.00001L, "0.00001"},
                          {0.000001L, "1E-6"},
                          {-0.000012L, "-0.000012"},
                          {123456789012345.0L, "123456789012345"},
                          {1234567890123456.0L, "1.23456789012346E15"},
                          {1.0L / 3, "0.333333333333333"}};
    for (const Case& c : cases) {
        TstringData d;
        d.writeln(c.value);
        EXPECT_EQ(d[0], QString::fromUtf8(c.text));
    }
    TstringData d;
    const Extended inf = std::numeric_limits<Extended>::infinity();
    d.write(std::numeric_limits<Extended>::quiet_NaN());
    d.write(inf, 10);
    d.write(-inf, inf);
    d.writeln();
    EXPECT_EQ(d[0], QStringLiteral("0 10 0")); // every real written reads back
}

TEST(StringData, SeparatorConversionLeavesFreeTextAlone) {
    LocaleScope comma(u',', u';');
    TstringData d;
    d.writeln(QStringLiteral("tag"));
    d.write(QStringLiteral("[Don't Edit]"));
    d.writeln(Extended(3.14));
    d.write(Extended(2.5));
    d.writelnText(QStringLiteral("Hello, world; 1,5"));
    d.writelnText(QStringLiteral("a,b;c"));
    d.writeln(QStringLiteral("f(1,5;2)"));
    d.changeperiodfrom();
    EXPECT_EQ(static_cast<const QStringList&>(d),
              (QStringList{"tag", "[Don't Edit] 3.14", "2.5 Hello, world; 1,5", "a,b;c",
                           "f(1.5,2)"}));
}

} // namespace
