/*
 * Checks the steps around compilation: splitting a point's text into x and y texts and joining
 * them back, rewriting a formula according to the version text passed with it, turning E exponents
 * into powers of ten, recognising constant formulas, renaming a name with recompilation, and
 * building the token string used for drawing. Each test resets the locale token tables before and
 * after it runs, so a test that changes the separators cannot affect the next one.
 */
#include "engine/compile_entry.h"
#include "engine/display_form.h"
#include "engine/lexer.h"
#include "tests/engine/compile_support.h"
#include "tests/engine/engine_setup.h"
#include "tests/support/scripted_messages.h"

#include <gtest/gtest.h>

namespace {

class CompileEntryTest : public ::testing::Test {
protected:
    void SetUp() override { UseDefaultLocaleTokenTables(); }
    void TearDown() override { UseDefaultLocaleTokenTables(); }
};

TEST_F(CompileEntryTest, PointTextsSplitAndCombine) {
    struct Case {
        const char* pV;
        const char* px;
        const char* py;
    };
    // A pair (u,v) splits at its top-level comma, and the blank after that comma stays in y. Any
    // other text, including a sum of pairs, is wrapped whole as (text).x and (text).y. An empty
    // point gives empty parts.
    const Case cases[] = {
        {"(1,(2,3))", "1", "(2,3)"},
        {"A", "(A).x", "(A).y"},
        {"(a,b)+(1,2)", "((a,b)+(1,2)).x", "((a,b)+(1,2)).y"},
        {"(x+1, y)", "x+1", " y"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        TPointFunction P;
        P.pV.TextType = QString::fromUtf8(c.pV);
        // With false the texts flow from the whole-point text pV into px and Py.
        SyncPointFunctionText(P, false);
        EXPECT_EQ(P.px.TextType, QString::fromUtf8(c.px)) << c.pV;
        EXPECT_EQ(P.Py.TextType, QString::fromUtf8(c.py)) << c.pV;
    }
    // With true the direction is reversed. Matching (A).x and (A).y collapse back to A, even when
    // y has blanks around it. Any other pair of texts is joined as (x,y). Two empty parts give an
    // empty point.
    TPointFunction P;
    P.px.TextType = QStringLiteral("(A).x");
    P.Py.TextType = QStringLiteral(" (A).y ");
    SyncPointFunctionText(P, true);
    EXPECT_EQ(P.pV.TextType, QStringLiteral("A"));
    P.px.TextType = QStringLiteral("(A).x+(B).x");
    P.Py.TextType = QStringLiteral("(A).y");
    SyncPointFunctionText(P, true);
    EXPECT_EQ(P.pV.TextType, QStringLiteral("((A).x+(B).x,(A).y)"));
    P.px.TextType.clear();
    P.Py.TextType.clear();
    SyncPointFunctionText(P, true);
    EXPECT_TRUE(P.pV.TextType.isEmpty());
}

TEST_F(CompileEntryTest, LegacyFormulasAreConvertedByVersion) {
    struct Case {
        const char* text;
        const char* version;
        const char* converted;
    };
    // For the 1.6 text a bare Q becomes @ and Qx becomes Q.x, while the 1.7 text leaves Q alone.
    // The 2.3 text renames pas, Max and Min, and the 2.4 text leaves Max as typed.
    const Case cases[] = {
        {"Q+1", "Tarvik/win 1.6", "@+1"},
        {"Qx+Q", "Tarvik/win 1.6", "Q.x+@"},
        {"Q+1", "Tarvik/win 1.7", "Q+1"},
        {"pas(A,B)+Max(1,2)+Min(3,4)", "Tarvik/win 2.3", "path(A,B)+max(1,2)+min(3,4)"},
        {"Max(1,2)", "Tarvik/win 2.4", "Max(1,2)"},
    };
    for (const Case& c : cases) {
        TTarvikfunction F;
        F.TextType = QString::fromUtf8(c.text);
        ConvertLegacyFormula(F, -2, QString::fromUtf8(c.version));
        EXPECT_EQ(F.TextType, QString::fromUtf8(c.converted)) << c.text;
    }
}

TEST_F(CompileEntryTest, ExponentsBecomePowersOfTen) {
    // Only a mantissa directly followed by E and an exponent is rewritten, and the exponent's sign
    // stays inside the brackets, so 2E+3 becomes 2*10^(+3). A bare E+1 has no mantissa and is left
    // unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"1.5E-7", "1.5*10^(-7)"},
        {"2E20", "2*10^(20)"},
        {"(1.5E-7,2E+3)", "(1.5*10^(-7),2*10^(+3))"},
        {"0.25", "0.25"},
        {"(1,2)", "(1,2)"},
        {"E+1", "E+1"},
    };
    for (const auto& [in, out] : cases) {
        QString s = QString::fromUtf8(in);
        ExponentToPower(s);
        EXPECT_EQ(s, QString::fromUtf8(out)) << in;
    }
}

TEST_F(CompileEntryTest, ConstantFormulasAreNumbersOrNegatedNumbers) {
    // Only a single number or a negated number counts as constant. A sum of two numbers, a
    // variable and an empty formula do not.
    EXPECT_TRUE(IsConstantFunction(Compiled(QStringLiteral("-3.5"), -2)));
    EXPECT_TRUE(IsConstantFunction(Compiled(QStringLiteral("12"), -2)));
    EXPECT_FALSE(IsConstantFunction(Compiled(QStringLiteral("2+3"), -2)));
    EXPECT_FALSE(IsConstantFunction(Compiled(QStringLiteral("a"), -2)));
    EXPECT_FALSE(IsConstantFunction(Compiled(QString(), -2)));
}

TEST_F(CompileEntryTest, RenameRecompilesWithMessagesAndTellsWhetherTheTextChanged) {
    // A local copy of the shared parameter token set, handed to each rename.
    TTokenSet params = ParamTokens;
    TTarvikfunction F = Compiled(QStringLiteral("a+sin(a)"), -2);
    // Renaming rewrites every occurrence in the text and recompiles, so the postfix string follows
    // the new name. The result is true only when the text changed, so an absent name or an empty
    // formula gives false.
    EXPECT_TRUE(RenameInFunction(F, -2, QStringLiteral("a"), QStringLiteral("b"), params));
    EXPECT_EQ(F.TextType, QStringLiteral("b+sin(b)"));
    EXPECT_EQ(ReadableTokens(F.ExecType, &F), "b b sin +");
    EXPECT_FALSE(RenameInFunction(F, -2, QStringLiteral("c"), QStringLiteral("d"), params));
    TTarvikfunction empty;
    EXPECT_FALSE(RenameInFunction(empty, -2, QStringLiteral("a"), QStringLiteral("b"), params));
}

TEST_F(CompileEntryTest, DrawingTextMarksGroupsAndKeepsTheErrorTail) {
    struct Case {
        const char* typed;
        const char* drawing;
    };
    // Codes from 946 up are printed by number. Digits and decimal points come out as separate
    // tokens, and only brackets that were actually typed appear.
    const Case cases[] = {
        {"1/2x", "#953 1 #952 / #951 2 x #950"},
        {"x^2", "#948 x ^ 2 #955"},
        {"x^2/3", "#953 #948 x ^ 2 #955 #952 / #951 3 #950"}, // the power stacks whole
        {"Sqrt(x)", "#948 Sqrt x #954"},
        {"sin x", "#948 sin x #949"},
        {"[x]", "#948 [ x ] #949"},
        {"PQ", "#948 #947 P Q #946 #949"},
        {"[PQ]", "#948 #948 P Q #949 #949"},
        {"(1,2)", "#948 ( 1 , 2 ) #949"},
        {"x!", "#948 x ! #949"},
        {"12.5+a", "1 2 . 5 + a"},
        // A formula being typed: only the brackets typed are drawn, however many are open.
        {"sin(x)", "#948 sin ( x ) #949"},
        {"sin(x", "#948 sin ( x"},
        {"sin(cos(x", "#948 sin ( #948 cos ( x"},
        {"exp(x", "#948 exp ( x"},
        {"2sin(x+1", "2 #948 sin ( x + 1"},
    };
    for (const Case& c : cases) {
        // NormalizeFormulaText rewrites text in place and fills tokens with its display form.
        std::u16string text = QString::fromUtf8(c.typed).toStdU16String(), tokens;
        NormalizeFormulaText(text, tokens);
        DisplayTextForDrawing(tokens);
        EXPECT_EQ(ReadableTokens(tokens, nullptr), c.drawing) << c.typed;
        // Neither the juxtaposition mark nor the pair token used by the compiler may survive into
        // the drawing form.
        for (char16_t t : tokens) {
            EXPECT_NE(t, tk::JuxtapositionMark);
            EXPECT_NE(t, tk::CPS);
        }
    }
    // An unreadable $ ends the tokens: after x+1 come a blank and the error code, and then the
    // rest of the text as raw characters.
    std::u16string text = u"x+1$y", tokens;
    NormalizeFormulaText(text, tokens);
    DisplayTextForDrawing(tokens);
    EXPECT_EQ(tokens, (std::u16string{tk::x, tk::Plus, tk::Digit0 + 1, tk::Blank, tk::ErrorCode,
                                      u'$', u'y'}));
}

} // namespace
