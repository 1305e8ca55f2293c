/*
 * Checks the bracket routines that the formula compiler runs over lexed token strings. They find a
 * bracket's partner, the nesting depth, a call's arguments, commas and relations at the top level,
 * and brackets that wrap a whole formula. Each text is lexed with the default locale's token
 * tables, which are set before every test. Positions are token indexes counted from 1, and 0 means
 * nothing was found.
 */
#include "engine/bracket_scan.h"
#include "engine/lexer.h"
#include "engine/token_table.h"
#include "tests/engine/engine_setup.h"

#include <gtest/gtest.h>

namespace {

class BracketScanTest : public ::testing::Test {
protected:
    void SetUp() override { UseDefaultLocaleTokenTables(); }
};

std::u16string Lex(std::u16string text) {
    std::u16string tokens;
    NormalizeFormulaText(text, tokens);
    return tokens;
}

TEST_F(BracketScanTest, MatchingBrackets) {
    // The opener at 1 closes at 7, and the one at 4 closes at 6.
    const std::u16string t = Lex(u"(a+(b))·c"); // ( a + ( b ) ) · c
    EXPECT_EQ(MatchingCloseBracket(t, 1), 7);
    EXPECT_EQ(MatchingCloseBracket(t, 4), 6);
    EXPECT_EQ(MatchingOpenBracket(t, 7), 1);
    EXPECT_EQ(MatchingOpenBracket(t, 6), 4);
    EXPECT_EQ(MatchingOpenBracket(t, 1), 0);
    EXPECT_EQ(MatchingOpenBracket(Lex(u"a)"), 2), 0);
    EXPECT_EQ(MatchingCloseBracket(Lex(u"(a+b"), 1), NoClosingBracket);
    EXPECT_EQ(MatchingCloseBracket(t, 8), NoClosingBracket); // past Length - 2
    EXPECT_EQ(BracketDelta(tk::LParen), 1);
    EXPECT_EQ(BracketDelta(tk::RParen), -1);
    EXPECT_EQ(BracketDelta(tk::x), 0);
}

// A working string of the compiler may be longer than the 10000 that stands for no match.
TEST_F(BracketScanTest, GroupsOfLongStringsCloseWhereTheyClose) {
    // The string is 1 + 9998 + 1 = 10000 tokens long, so the real closer sits at 10000, the same
    // number as no match; Unclosed looks at the string to tell the two apart.
    std::u16string t = tk::LParen + std::u16string(9998, tk::x) + tk::RParen;
    ASSERT_EQ(MatchingCloseBracket(t, 1), 10000);
    EXPECT_FALSE(Unclosed(MatchingCloseBracket(t, 1), t));
    t.pop_back();
    t += std::u16string(2, tk::x);
    EXPECT_TRUE(Unclosed(MatchingCloseBracket(t, 1), t));
    EXPECT_TRUE(Unclosed(MatchingCloseBracket(Lex(u"(a+b"), 1), Lex(u"(a+b")));
    EXPECT_FALSE(Unclosed(MatchingCloseBracket(Lex(u"(a+b)"), 1), Lex(u"(a+b)")));
}

TEST_F(BracketScanTest, NestingDepthCountsBothKindsOfBracket) {
    EXPECT_EQ(BracketDepth(Lex(u"x")), 0);
    // Round and square brackets both count: the [ inside the second group reaches depth 2.
    EXPECT_EQ(BracketDepth(Lex(u"(a)+([b]·c)")), 2);
    EXPECT_EQ(BracketDepth(Lex(u"((a")), 2);
    // A closer without its opener does not lower the depth below the start.
    EXPECT_EQ(BracketDepth(Lex(u"))(a)")), 1);
}

TEST_F(BracketScanTest, ArgumentsAtTheTopLevel) {
    const std::u16string t = Lex(u"f(a,(b,c),d)");
    // Started from the opener at 2 going forward, or from the closer at 12 going back, only the
    // commas at 4 and 10 split the call; the comma inside (b,c) does not.
    EXPECT_EQ(CountArguments(t, 2, false), 3);
    EXPECT_EQ(CountArguments(t, 12, true), 3);
    EXPECT_EQ(CountArguments(Lex(u"(a"), 1, false), 1);
    std::vector<std::u16string> args;
    int count = 0;
    SplitArguments(t, 2, args, count, 1);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(args.size(), 2u);
    EXPECT_EQ(args[0], Lex(u"a"));
    EXPECT_EQ(args[1], Lex(u"(b,c)"));
    EXPECT_EQ(NextTopLevelComma(t, 2), 4);
    // Started on the inner opener at 5, the search finds the comma at 7 inside that group.
    EXPECT_EQ(NextTopLevelComma(t, 5), 7);
    EXPECT_EQ(NextTopLevelComma(Lex(u"(a)"), 1), 0);
    EXPECT_EQ(PrevTopLevelComma(t, 11), 10);
    // From the closer at 9, the search skips its group and goes back to the comma at 4.
    EXPECT_EQ(PrevTopLevelComma(t, 9), 4);
    EXPECT_EQ(PrevTopLevelComma(t, 3), 0);
}

TEST_F(BracketScanTest, OuterBracketsAndTopLevelRelations) {
    struct Case {
        std::u16string in, out;
        bool changed;
    };
    const Case cases[] = {
        {u"((a+b))", u"a+b", true},       {u"(a)+(b)", u"(a)+(b)", false},
        {u"((a)+(b))", u"(a)+(b)", true}, {u"(sin(x)+1)", u"sin(x)+1", true},
        {u"(a)", u"(a)", false},
    };
    for (const Case& c : cases) {
        std::u16string s = Lex(c.in);
        EXPECT_EQ(StripOuterBrackets(s), c.changed);
        EXPECT_EQ(s, Lex(c.out));
    }
    // The < inside the group is skipped; the > is token 8 of ( x < 1 ) + y > 2.
    EXPECT_EQ(FindTopLevelRelation(Lex(u"(x<1)+y>2")), 8);
    EXPECT_EQ(FindTopLevelRelation(Lex(u"x and y<1")), 0);
    // The stray closer leaves the < below the top level.
    EXPECT_EQ(FindTopLevelRelation(Lex(u"x)<1")), 0);
    EXPECT_EQ(FindTopLevelRelation(Lex(u"x<")), 0); // the last token is not examined
    EXPECT_TRUE(HasTopLevelAnd(Lex(u"x<1 and y<1")));
    EXPECT_FALSE(HasTopLevelAnd(Lex(u"(x<1 and y<1)")));
}

} // namespace
