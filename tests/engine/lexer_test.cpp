/*
 * Tests of the formula lexer. NormalizeFormulaText turns typed text into a token string and
 * rewrites the text from those tokens. LexFormula does the same, and also renames tokens of a
 * given set and moves a caret. TokensToText turns tokens back into text. The fixture restores the
 * default locale token tables before and after every test, because some tests change the decimal
 * and list separators and rebuild the tables with InitTokenTables. A fixed-seed random run checks
 * that any mix of keywords and odd characters still gives tokens whose text equals the rebuilt
 * text.
 */
#include "engine/lexer.h"
#include "engine/string_pos.h"
#include "engine/token_table.h"
#include "tests/engine/engine_setup.h"
#include "tests/support/recording_services.h"

#include <gtest/gtest.h>

#include <random>

namespace {

class LexerTest : public ::testing::Test {
protected:
    void SetUp() override { UseDefaultLocaleTokenTables(); }
    // Resetting after the test as well as before it keeps a changed separator from reaching later
    // tests that run in the same process.
    void TearDown() override { UseDefaultLocaleTokenTables(); }
};

// Token names joined by "|", codes 1000+ and raw characters as they are.
std::u16string Names(const std::u16string& tokens) {
    std::u16string out;
    for (char16_t c : tokens) {
        // The separator goes only between names, so a single token gives no "|", for example {x}
        // gives "x" and {x, Plus} gives "x|+".
        if (!out.empty()) out += u"|";
        // The error marker gets its own label because it is not a table code; for example {x,
        // ErrorCode} gives "x|<error>".
        out += c == tk::ErrorCode ? u"<error>" : TokenName(c);
    }
    return out;
}

// One expectation for NormalizeFormulaText: the typed input, the text it must be rewritten to, and
// the expected tokens as Names shows them.
struct LexCase {
    std::u16string typed;
    std::u16string text;  // rebuilt text
    std::u16string names; // the token string by names
};

// The cases cover several things. Synonyms and other spellings are rewritten to one name, and runs
// of blanks are collapsed. A point followed by a letter gets an explicit component such as P.x. A
// prime after a plain variable is dropped, and three primes are cut to two. A character outside
// the 16-bit range is dropped. Digits are one token each, so "65" is 6|5 and "1.5" is three
// tokens, while ".x" is a single token. Names such as y12 stay whole, but y2x splits into y2 and
// x.
TEST_F(LexerTest, TypedTextBecomesTokensAndRebuiltText) {
    const LexCase cases[] = {
        {u"2*x", u"2\u00B7x", u"2|\u00B7|x"},
        {u"a&b", u"a\u00D7b", u"a|\u00D7|b"},
        {u"Step(a)", u"stepsize(a)", u"stepsize|(|a|)"},
        {u"step(a)", u"stepsize(a)", u"stepsize|(|a|)"},
        {u"Asin(x)", u"arcsin(x)", u"arcsin|(|x|)"},
        {u"Atan(x)", u"arctan(x)", u"arctan|(|x|)"},
        {u"Vcos(A,B)", u"Ptan(A,B)", u"Ptan|(|A|,|B|)"},
        {u"gcm(4,6)", u"gcd(4,6)", u"gcd|(|4|,|6|)"},
        {u"Igr(x,0,1,x)", u"Intgr(x,0,1,x)", u"Intgr|(|x|,|0|,|1|,|x|)"},
        {u"PRESSED(65)", u"Pressed(65)", u"Pressed|(|6|5|)"},
        {u"30degree", u"30\u00B0", u"3|0|\u00B0"},
        {u"30\uFF70", u"30\u00B0", u"3|0|\u00B0"},
        {u"2\uFF97\uFF77\u30FB3", u"2\u00D7\u00B7\u00B73", u"2|\u00D7|\u00B7|\u00B7|3"},
        {u"sol(x)", u"solv(x)", u"solv|(|x|)"},
        {u"   x  +   y", u"x + y", u"x| |+| |y"},
        {u"Px+Qr", u"P.x+Q.r", u"P|.x|+|Q|.r"},
        {u"nPr(5,2)", u"nPr(5,2)", u"nPr|(|5|,|2|)"},
        {u"nCr(5,2)", u"nCr(5,2)", u"nCr|(|5|,|2|)"},
        {u"Crad(A,B,C)", u"Crad(A,B,C)", u"Crad|(|A|,|B|,|C|)"},
        {u"Irad(A,B,C)", u"Irad(A,B,C)", u"Irad|(|A|,|B|,|C|)"},
        {u"Product(k,1,3,k)", u"Product(k,1,3,k)", u"Product|(|k|,|1|,|3|,|k|)"},
        {u"Pressed(65)", u"Pressed(65)", u"Pressed|(|6|5|)"},
        {u"QrtlC(1,2)", u"QrtlC(1,2)", u"QrtlC|(|1|,|2|)"},
        {u"True", u"True", u"True"},
        {u"Ay", u"A.y", u"A|.y"},
        {u"y12", u"y12", u"y12"},
        {u"y20", u"y20", u"y20"},
        {u"y2x", u"y2x", u"y2|x"},
        {u"y1", u"y1", u"y1"},
        {u"F(x)", u"F(x)", u"F|(|x|)"},
        {u"F+1", u"F+1", u"F|+|1"},
        {u"P(1,2)", u"P(1,2)", u"P|(|1|,|2|)"},
        {u"P+Q", u"P+Q", u"P|+|Q"},
        {u"sinh(x)", u"sinh(x)", u"sinh|(|x|)"},
        {u"arcsin x", u"arcsin x", u"arcsin| |x"},
        {u"intrF(x,1)", u"intrF(x,1)", u"intrF|(|x|,|1|)"},
        {u"areaS(1)", u"areaS(1)", u"areaS|(|1|)"},
        {u"SumC(1)", u"SumC(1)", u"SumC|(|1|)"},
        {u"CellsP(1,2)", u"CellsP(1,2)", u"CellsP|(|1|,|2|)"},
        {u"solut4(1)", u"solut4(1)", u"solut4|(|1|)"},
        {u"perpL(A)", u"perpL(A)", u"perpL|(|A|)"},
        {u"f1(x)", u"f1(x)", u"f1|(|x|)"},
        {u"a'", u"a", u"a"},
        {u"f'(x)", u"f'(x)", u"f|'|(|x|)"},
        {u"f1''(x)", u"f1''(x)", u"f1|''|(|x|)"},
        {u"f'''(x)", u"f''(x)", u"f|''|(|x|)"},
        {u"'x", u"x", u"x"},
        {u"1.5", u"1.5", u"1|.|5"},
        {u"P.x", u"P.x", u"P|.x"},
        {u"x\U0001F600+1", u"x+1", u"x|+|1"},
    };
    for (const LexCase& c : cases) {
        // The text is copied because NormalizeFormulaText rewrites its first argument in place and
        // fills the second with tokens.
        std::u16string text = c.typed, tokens;
        NormalizeFormulaText(text, tokens);
        // The typed input is converted through QString only so that a failure message shows which
        // case failed.
        EXPECT_EQ(text, c.text) << QString::fromStdU16String(c.typed).toStdString();
        EXPECT_EQ(Names(tokens), c.names) << QString::fromStdU16String(c.typed).toStdString();
    }
}

TEST_F(LexerTest, ErrorIsWrittenWithAPointComponentAsThePartSays) {
    std::u16string text = u"Error", tokens;
    NormalizeFormulaText(text, tokens);
    // This checks that "Error" is lexed as the point E with a component, with E.r found at
    // position 1 as StrCopy counts it, not as a single word.
    EXPECT_EQ(StrCopy(text, 1, 3), u"E.r");
}

TEST_F(LexerTest, UnrecognisedCharacterKeepsTheRestOfTheText) {
    std::u16string text = u"x$y+1", tokens;
    NormalizeFormulaText(text, tokens);
    EXPECT_EQ(text, u"x$y+1");
    // After an unknown character, the lexer emits ErrorCode and then the rest of the input as raw
    // characters, unlexed.
    EXPECT_EQ(tokens, (std::u16string{tk::x, tk::ErrorCode, u'$', u'y', u'+', u'1'}));
    // The raw rest is copied verbatim, never looked up as codes.
    EXPECT_EQ(TokensToText(tokens), u"x$y+1");
    // A value after ErrorCode is copied as a character even when it would be a valid code, which
    // is why 2000 comes back as itself.
    EXPECT_EQ(TokensToText(std::u16string{tk::x, tk::ErrorCode, 2000, tk::Plus}),
              (std::u16string{u'x', 2000, tk::Plus}));
    // A code such as 1001 that comes before any ErrorCode writes no text, so only x and y remain.
    EXPECT_EQ(TokensToText(std::u16string{tk::x, 1001, tk::y}), u"xy");
}

TEST_F(LexerTest, LocaleSeparatorsAreTokens) {
    // With ',' as the decimal mark and ';' as the list separator, the rebuilt tables map those
    // characters to DecimalPoint and Comma.
    DecimalSep = QChar(',');
    ListSep = QChar(';');
    InitTokenTables();
    std::u16string text = u"max(1,5;2)", tokens;
    NormalizeFormulaText(text, tokens);
    // Digit tokens are Digit0 plus the digit, and ';' becomes the same Comma token that ',' gives
    // under the default tables.
    EXPECT_EQ(tokens, (std::u16string{tk::max, tk::LParen, tk::Digit0 + 1, tk::DecimalPoint,
                                      tk::Digit0 + 5, tk::Comma, tk::Digit0 + 2, tk::RParen}));
    EXPECT_EQ(text, u"max(1,5;2)");
}

// LexFormula replaces oldName with newName only where the token for oldName is in the given set;
// here the set is a through k.
TEST_F(LexerTest, RenameChangesOnlyTokensOfTheSet) {
    TTokenSet params;
    IncludeTokenRange(params, tk::a, tk::k);
    struct Case {
        std::u16string src, oldName, newName, text;
    };
    const Case cases[] = {
        {u"a+sin(a)", u"a", u"b", u"b+sin(b)"},
        {u"a+b", u"a", u"A", u"a+b"},  // A is not a parameter: nothing changes
        {u"a+b", u"a", u"zz", u"a+b"}, // not a token at all
        {u"Pa", u"a", u"b", u"Pb"},    // the point keeps its letter
        {u"tan(t)", u"t", u"u", u"tan(u)"},
    };
    for (const Case& c : cases) {
        std::u16string src = c.src, cleaned, tokens;
        // The caret is not checked in this test; it only needs to be a valid starting position.
        int caret = 0;
        LexFormula(src, cleaned, caret, c.oldName, c.newName, params, tokens);
        // The renamed text is read back from src, which LexFormula rewrites in place; the cleaned
        // output is not checked.
        EXPECT_EQ(src, c.text) << QString::fromStdU16String(c.src).toStdString();
    }
}

// The caret moves only by edits that happen before it. For example, "x+degree" with the caret at 8
// becomes "x+°" (length 3), so the caret goes to 8 - 5 = 3. "step(a)+1" at 9 goes to 13, because
// "step(" grows by four characters. An insertion exactly at the caret, as in "Px+1" at 1, puts the
// caret after the inserted point, giving 2.
TEST_F(LexerTest, CaretFollowsOnlyEditsBeforeIt) {
    struct Case {
        std::u16string src;
        int caret, expected;
    };
    const Case cases[] = {
        {u"2*x", 3, 3},                         // same length
        {u"x+degree", 8, 3},                    // before: shrinks by 5
        {u"x+degree", 1, 1},                    // after the caret: no move
        {u"  x", 3, 1},                         // two leading blanks
        {u"Px", 2, 3},                          // P.x: the point is before the caret
        {u"Px+1", 1, 2},                        // caret at the insertion: it goes after P.
        {u"Px+Qx", 0, 0},                       // both insertions after the caret
        {u"step(a)+1", 9, 13},                  // step( becomes stepsize(
        {u"x+step(a)", 1, 1},  {u"a'+1", 4, 3}, // the dropped prime is before the caret
    };
    for (const Case& c : cases) {
        std::u16string src = c.src, cleaned, tokens;
        int caret = c.caret;
        // With an empty set and "nothing" as both names, no renaming happens, so only the
        // normalisation edits move the caret.
        LexFormula(src, cleaned, caret, u"nothing", u"nothing", TTokenSet{}, tokens);
        EXPECT_EQ(caret, c.expected) << QString::fromStdU16String(c.src).toStdString();
    }
}

TEST_F(LexerTest, TraceWritesMarkupAndSlotsReadably) {
    // The recording service captures each service call as a string, so the single trace line can
    // be read back from fake.calls.
    RecordingServices fake;
    std::u16string tokens{tk::JuxtapositionMark,
                          tk::GroupStart,
                          tk::x,
                          tk::GroupEnd,
                          tk::Caret,
                          tk::SlotCode(2),
                          tk::SlotCode(-1),
                          tk::SlotCode(23),
                          tk::NumeratorStart,
                          tk::NumeratorEnd,
                          tk::DenominatorStart,
                          tk::DenominatorEnd};
    TraceCompilePass(10, tokens);
    ASSERT_EQ(fake.calls.size(), 1u);
    // The expected line is the pass number followed by the tokens in order, written as markup: "|"
    // for juxtaposition, braces for groups, "^" for the caret, slots as their numbers or "#", and
    // the fraction bounds as brace pairs.
    EXPECT_EQ(fake.calls[0], "Trace:10:|{x}^2-1#{~~}{__}");
}

TEST_F(LexerTest, RandomInputNeverBreaksTheLexer) {
    // A fixed seed makes each of the 3000 inputs the same on every run, so a failure can be
    // reproduced.
    std::mt19937 rng(12345);
    std::vector<std::u16string> pieces;
    // Every keyword name from code 1 to KeywordCount is a possible piece, along with the odd
    // fragments below.
    for (int c = 1; c <= KeywordCount; ++c) pieces.push_back(TokenName(c));
    pieces.push_back(std::u16string(1, char16_t(0xD83D))); // a lone surrogate half
    for (const char16_t* s : {u"$", u"'", u"''", u"  ", u"\U0001F600", u"#", u"\u00E9", u"degree",
                              u"step(", u"Px", u"Tru", u"\uFF97"})
        pieces.push_back(s);
    // The distribution bounds are inclusive, so the top bound is size - 1 to stay inside pieces.
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 30);
    for (int run = 0; run < 3000; ++run) {
        std::u16string src;
        for (int n = length(rng); n > 0; --n) src += pieces[pick(rng)];
        std::u16string text = src, cleaned, tokens;
        // The caret starts halfway through the source, so edits can fall on either side of it.
        int caret = static_cast<int>(src.size()) / 2;
        LexFormula(text, cleaned, caret, u"a", u"b", ParamTokens, tokens);
        // The rebuilt text is the text of the tokens; the caret stays inside it.
        EXPECT_EQ(TokensToText(tokens), text);
        EXPECT_GE(caret, 0);
        // The caret may sit one place past the end of the rebuilt text, but never further.
        EXPECT_LE(caret, static_cast<int>(text.size()) + 1);
    }
}

} // namespace
