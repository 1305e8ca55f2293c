/*
 * Tests ChangeMemoLetter, which rewrites a typed label into the text that is shown. Value markers
 * are replaced by their evaluated number in braces, polynomial markers are expanded, tags become
 * control codes, and spacing around "=" is tidied. Each case sets parameter a, calls
 * ChangeMemoLetter with -2 and compares the whole output string. The fixture starts the evaluator
 * and forces real mode, and restores the saved ComplexMode afterwards.
 */
#include "core/document_tables.h"
#include "core/value_modes.h"
#include "render/label_markup.h"
#include "tests/engine/engine_setup.h"

#include <gtest/gtest.h>

namespace {

class LabelMarkup : public ::testing::Test {
protected:
    // The evaluator is started first, so the parameter table exists before any case sets a.
    void SetUp() override {
        StartEvaluationTest();
        savedComplex_ = ComplexMode;
        ComplexMode = false;
    }
    void TearDown() override { ComplexMode = savedComplex_; }

    static void SetA(Extended v) { Parameters[1].value = v; }

private:
    bool savedComplex_ = false;
};

// Builds a string from raw UTF-16 code units, for writing expected control codes.
QString Codes(std::initializer_list<char16_t> codes) {
    QString s;
    for (char16_t c : codes) s += QChar(c);
    return s;
}

struct MarkupCase {
    const char* label;
    Extended a; // value of the parameter a
    QString typed;
    QString expected;
};

TEST_F(LabelMarkup, ValueMarkers) {
    // After + or - the value brings its own sign; a coefficient of 1 before a letter or bracket
    // vanishes and -1 leaves a bare minus. Places after "|" default to 5 when absent, negative or
    // not a number, are clamped to 18, and 0 gives "{2}" for 2.5. A failure prints " error " and
    // drops the sign.
    const MarkupCase cases[] = {
        {"added sign, negative", -2, "x+!{a|3}", "x{-2}"},
        {"added sign, positive", 2, "x+!{a|3}", "x{+2}"},
        {"subtracted negative", -2, "x-!{a|3}", "x{+2}"},
        {"coefficient one vanishes", 1, "!{a|3}x", "{}x"},
        {"coefficient minus one", -1, "!{a|3}x", "{-}x"},
        {"coefficient kept", 1.5, "!{a|3}x", "{1.5}x"},
        {"coefficient after a bracket", 1, "!{a}(x+1)", "{}(x+1)"},
        {"one not before a letter", 1, "!{a}+2", "{1}+2"},
        {"added sign on a coefficient", 1, "y=x+!{a}x", "y=x{+}x"},
        {"tiny value rounds to zero", 0.004, "!{a|2}", "{0}"},
        {"small value kept", 0.04, "!{a|2}", "{0.04}"},
        {"five digits by default", 1 / 3.0L, "!{a}", "{0.33333}"},
        {"negative digits count as five", 1 / 3.0L, "!{a|-3}", "{0.33333}"},
        {"digits that are no number", 1 / 3.0L, "!{a|x}", "{0.33333}"},
        {"huge digits are clamped to 18", 1 / 3.0L, "!{a|100000}", "{0.333333333333333333}"},
        {"digits beyond any integer", 1 / 3.0L, "!{a|99999999999999999999999}",
         "{0.333333333333333333}"},
        {"zero digits: one significant digit", 2.5, "!{a|0}", "{2}"},
        {"undefined value", 0, "!{1/0}", " error "},
        {"sign lost on error", 0, "x+!{1/0}", "x error "},
        {"no expression", 0, "!{}", " error "},
        {"does not compile", 0, "!{2+*}", " error "},
        {"unclosed marker takes the rest", -2, "!{a", "{-2}"},
        {"a bar after the marker stays", 3, "!{a}|3", "{3}|3"},
        {"echo marker", 0, "!!{2+3|3}", "{2+3={5}}"},
        {"echo without digits", 7, "v=!!{a}", "v={a={7}}"},
        {"two markers", 2, "!{a}, !{a*a}", "{2}, {4}"},
        {"pair with comma", 0, "!{(2,-1)}", "{(2,-1)}"},
    };
    for (const MarkupCase& c : cases) {
        SetA(c.a);
        // The whole output string must match, not just the number.
        EXPECT_EQ(ChangeMemoLetter(c.typed, -2), c.expected) << c.label;
    }
}

TEST_F(LabelMarkup, NumbersUseTheDecimalSeparatorInForce) {
    SetA(1.5);
    // The separator is restored before the check, so a failure does not leave the comma in force
    // for later tests.
    DecimalSep = QChar(',');
    const QString text = ChangeMemoLetter(QStringLiteral("!{a}"), -2);
    DecimalSep = QChar('.');
    EXPECT_EQ(text, QStringLiteral("{1,5}"));
}

TEST_F(LabelMarkup, ComplexValues) {
    // TearDown restores the saved mode afterwards.
    ComplexMode = true;
    const std::pair<QString, QString> cases[] = {
        {"!{2-i}", "{2-i}"}, {"!{3i}", "{3i}"},     {"!{i}", "{i}"},
        {"!{-i}", "{-i}"},   {"!{1+2i}", "{1+2i}"}, {"!{i*i}", "{-1}"},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(ChangeMemoLetter(typed, -2), expected) << typed.toStdString();
}

TEST_F(LabelMarkup, PolynomialMarkers) {
    // Expansion prints terms in descending powers; "x^7" gives nothing, "sin(x)" drops the marker,
    // and places after "|" work as in value markers.
    const std::pair<QString, QString> cases[] = {
        {"?{x^3-x}", "{x^3-x}"},
        {"?{(x+1)^2}", "{x^2+2x+1}"},
        {"?{5}", "{5}"},
        {"?{0}", "{0}"},
        {"?{-x^2+x/3|2}", "{-x^2+0.33x}"},
        {"?{x^2/3|100000}", "{0.333333333333333333x^2}"},
        {"y=?{sin(x)}!", "y=!"},
        {"?{x^7}", ""},
        {"?{x^2} |3", "{x^2} |3"},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(ChangeMemoLetter(typed, -2), expected) << typed.toStdString();
}

TEST_F(LabelMarkup, TagsBecomeControlCodes) {
    // Tags in any case become codes; colour names and "#" colours become 0x11 plus six hex digits,
    // and closing colour tags become 0x10. Unknown tags, capital V{} and an unfinished colour stay
    // as typed, and runs of spaces shrink to one.
    const std::pair<QString, QString> cases[] = {
        {"<b>x</B>", Codes({0x0A, u'x', 0x0B})},
        {"<B><i></I><u></U><normal>", Codes({0x0A, 0x0C, 0x0D, 0x0E, 0x0F, 0x09})},
        {"<S><SUB></sub><SUP></Sup></s>", Codes({0x13, 0x17, 0x14, 0x18, 0x14, 0x14})},
        {"<L></L>", Codes({0x12, 0x14})},
        {"<v>AB</V>", Codes({0x15, u'A', u'B', 0x16})},
        {"<upper>AB</upper>", Codes({0x1B, u'A', u'B', 0x1C})},
        {"<symbol>p</Symbol>", Codes({0x19, u'p', 0x1A})},
        {"<frac>1|2</frac>", Codes({0x1F, u'1', u'|', u'2', u'}'})},
        {"~F{1|2}", Codes({0x1F, u'1', u'|', u'2', u'}'})},
        {"<red>a</RED>", Codes({0x11}) + "FF0000a" + Codes({0x10})},
        {"<Blue><BLACK><green><purple><syan><gray>",
         Codes({0x11}) + "0000FF" + Codes({0x11}) + "000000" + Codes({0x11}) + "00C000" +
             Codes({0x11}) + "D000D0" + Codes({0x11}) + "00C0C0" + Codes({0x11}) + "808080"},
        {"</blue></color>", Codes({0x10, 0x10})},
        {"<color = #00ff00>x", Codes({0x11}) + "00ff00x"},
        {"<COLOR=#123456>", Codes({0x11}) + "123456"},
        {"<Color=#12", "<Color=#12"},
        {"v{AB}", Codes({0x15, u'A', u'B', 0x16})},
        {"v{AB", Codes({0x15, u'A', u'B', 0x16})},
        {"upper{AB}C", Codes({0x1B, u'A', u'B', 0x1C, u'C'})},
        {"V{AB}", "V{AB}"},
        {"a  =   b", "a = b"},
        {"Color = #1, x = #2", "Color=#1, x =#2"},
        {"<q>x</q>", "<q>x</q>"},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(ChangeMemoLetter(typed, -2), expected) << typed.toStdString();
}

TEST(LabelMarkupRounding, RoundTinyToZero) {
    // Values under half a unit in the last place become 0 whatever their sign; with the places
    // clamped to 18, 1e-19 still vanishes while 1e-17 is kept.
    EXPECT_EQ(RoundTinyToZero(0.004L, 2), 0);
    EXPECT_EQ(RoundTinyToZero(-0.004L, 2), 0);
    EXPECT_EQ(RoundTinyToZero(0.01L, 2), 0.01L);
    EXPECT_EQ(RoundTinyToZero(0.5L, 0), 0);
    EXPECT_EQ(RoundTinyToZero(1e-19L, 100000), 0);
    EXPECT_EQ(RoundTinyToZero(1e-17L, 100000), 1e-17L);
}

} // namespace
