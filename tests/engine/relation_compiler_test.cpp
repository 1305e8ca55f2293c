/*
 * Tests how relations (comparisons) held in TEquationFunction records are compiled. SetRelation
 * turns text into tokens in equationO. CompileEquation then fills equation with the text after
 * inlining, equationP with one zero-form equation, and subequations with one postfix condition per
 * bracketed part; andflgs records how the parts are joined. References such as C1 are inlined from
 * the global CfnFunctions slots. CompileAllEquations compiles those slots together. The cases
 * cover and/or splitting, chained comparisons, refused references, empty and unfinished text, and
 * constant lists.
 */
#include "core/document_tables.h"
#include "core/template_records.h"
#include "engine/formula_limits.h"
#include "engine/lexer.h"
#include "engine/relation_compiler.h"
#include "tests/engine/compile_support.h"
#include "tests/engine/engine_setup.h"
#include "tests/support/scripted_messages.h"

#include <gtest/gtest.h>

namespace {

// The fixture clears slots 1 to 9 at both ends, so that a relation compiled in one test cannot be
// inlined as a reference in the next.
class RelationCompilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseDefaultLocaleTokenTables();
        for (int i = 1; i <= 9; ++i) CfnFunctions[i] = TEquationFunction{};
    }
    void TearDown() override {
        for (int i = 1; i <= 9; ++i) CfnFunctions[i] = TEquationFunction{};
    }
};

// NormalizeFormulaText rewrites the text in place and yields its tokens. Only equationO and the
// locus letter X are set; every compiled form is left for CompileEquation.
void SetRelation(TEquationFunction& E, const QString& text) {
    E.LocusPointchar = QChar('X');
    std::u16string t = text.toStdU16String(), tokens;
    NormalizeFormulaText(t, tokens);
    E.equationO.TextType = QString::fromStdU16String(t);
    E.equationO.DispType = tokens;
}

// Turns tokens back into display text as UTF-8, so that expectations can be written as plain
// literals.
std::string Text(const std::u16string& tokens) {
    return QString::fromStdU16String(TokensToText(tokens)).toStdString();
}

// Two bracketed conditions split into two subequations. equationP multiplies their side
// differences and sets the product to zero, so (x^2+y^2<1) becomes (x^2+y^2-(1)).
TEST_F(RelationCompilerTest, ConditionsJoinedByAndOrAreSplit) {
    TEquationFunction E;
    SetRelation(E, QStringLiteral("(x^2+y^2<1)and(y>0)"));
    ASSERT_TRUE(CompileEquation(E));
    ASSERT_EQ(E.subequations.size(), 2u);
    EXPECT_TRUE(E.andflgs[0]);
    EXPECT_FALSE(E.andflgs[1]);
    EXPECT_EQ(Text(E.equationP.DispType), "(x^2+y^2-(1))·(y-(0))=0");
    EXPECT_EQ(E.equationP.TextType, QStringLiteral("(x^2+y^2-(1))·(y-(0))=0"));
    EXPECT_FALSE(E.equationP.ExecType.empty());
    // Each condition compiles to postfix: the difference of its sides, then 0, the relation and "1
    // -". TrailingRelationToken reads the relation out of that tail.
    EXPECT_EQ(ReadableTokens(E.subequations[0].ExecType, &E.subequations[0]),
              "x 2 ^ y 2 ^ + 1 - 0 < 1 -");
    EXPECT_EQ(ReadableTokens(E.subequations[1].ExecType, &E.subequations[1]), "y 0 - 0 > 1 -");
    EXPECT_EQ(TrailingRelationToken(E.subequations[0].ExecType), tk::Lt);
    EXPECT_EQ(TrailingRelationToken(E.subequations[1].ExecType), tk::Gt);

    // E is reused, and an or join leaves andflgs[0] false.
    SetRelation(E, QStringLiteral("(x<1)or(y<1)"));
    ASSERT_TRUE(CompileEquation(E));
    EXPECT_FALSE(E.andflgs[0]);
}

// The chain a<x<b is rewritten in equation as two bracketed comparisons joined by and. These then
// split exactly like explicitly written ones.
TEST_F(RelationCompilerTest, ChainedComparisonsBecomeTwoConditions) {
    TEquationFunction E;
    SetRelation(E, QStringLiteral("a<x<b"));
    ASSERT_TRUE(CompileEquation(E));
    EXPECT_EQ(Text(E.equation.DispType), "(a<x)and(x<b)");
    ASSERT_EQ(E.subequations.size(), 2u);
    EXPECT_TRUE(E.andflgs[0]);
    EXPECT_EQ(ReadableTokens(E.subequations[1].ExecType, &E.subequations[1]), "x b - 0 < 1 -");
}

// Without brackets the whole text is one condition. Only the last comparison becomes a difference,
// so "y<x and x" stays on its left side.
TEST_F(RelationCompilerTest, WithoutBracketsAllConditionsAreOne) {
    TEquationFunction E;
    SetRelation(E, QStringLiteral("y<x and x<1"));
    ASSERT_TRUE(CompileEquation(E));
    ASSERT_EQ(E.subequations.size(), 1u);
    EXPECT_EQ(Text(E.equationP.DispType), "(y<x and x-(1))=0");
    // The condition ends "… and 1 -": the last comparison sits inside the difference.
    EXPECT_EQ(TrailingRelationToken(E.subequations[0].ExecType), tk::And);
}

// C1 must already be compiled when E refers to it. In equation the reference is replaced by C1's
// text in brackets.
TEST_F(RelationCompilerTest, ReferencesAreInlined) {
    SetRelation(CfnFunctions[1], QStringLiteral("y<0"));
    ASSERT_TRUE(CompileEquation(CfnFunctions[1]));
    TEquationFunction E;
    SetRelation(E, QStringLiteral("C1 or y>x"));
    ASSERT_TRUE(CompileEquation(E));
    EXPECT_EQ(Text(E.equation.DispType), "(y<0) or y>x");
    // equationO keeps the reference as a token.
    EXPECT_NE(E.equationO.DispType.find(tk::C1), std::u16string::npos);
    EXPECT_FALSE(E.equationO.ExecType.empty());
}

// With every slot empty, C1 refers to nothing. Compilation fails and leaves equation, equationP
// and subequations empty, and CheckReferences reports the reason in msg.
TEST_F(RelationCompilerTest, MissingSelfAndCircularReferencesAreRefused) {
    TEquationFunction E;
    SetRelation(E, QStringLiteral("C1 or y>x"));
    EXPECT_FALSE(CompileEquation(E));
    EXPECT_TRUE(E.equation.DispType.empty());
    EXPECT_TRUE(E.equationP.ExecType.empty());
    EXPECT_TRUE(E.subequations.empty());
    std::u16string t{tk::C1};
    QString msg;
    EXPECT_FALSE(CheckReferences(t, msg));
    EXPECT_EQ(msg, QStringLiteral("参照先の関数がありません"));

    // C1 holding "C1 or y>0": the text would grow on every sweep.
    SetRelation(CfnFunctions[1], QStringLiteral("C1 or y>0"));
    EXPECT_FALSE(CompileEquation(CfnFunctions[1]));
    // C1 and C2 referring to each other.
    SetRelation(CfnFunctions[1], QStringLiteral("C2 or y>0"));
    SetRelation(CfnFunctions[2], QStringLiteral("C1 or x>0"));
    // Compiled together, two relations that refer to each other both end without executable code.
    CompileAllEquations();
    EXPECT_TRUE(CfnFunctions[1].equation.ExecType.empty());
    EXPECT_TRUE(CfnFunctions[2].equation.ExecType.empty());
}

// Each reference copies its relation: three to the one before make each relation three times
// as long, and C9 would inline to over a hundred thousand tokens.
TEST_F(RelationCompilerTest, ReferencesInliningToMoreThanAFormulaAreRefused) {
    SetRelation(CfnFunctions[1], QStringLiteral("x<y"));
    for (int i = 2; i <= 9; ++i)
        SetRelation(CfnFunctions[i], QStringLiteral("C%1 or C%1 or C%1").arg(i - 1));
    CompileAllEquations();
    // C7 inlines to over a third of a formula's length, C8 to three times as many.
    EXPECT_GT(CfnFunctions[7].equation.DispType.size(), std::size_t(MaxFormulaLength / 3));
    EXPECT_FALSE(CfnFunctions[7].equation.ExecType.empty());
    // C8 and C9 are refused outright, with nothing inlined or compiled. C8's reference tokens,
    // still in equationO, give the too-long message.
    for (int i = 8; i <= 9; ++i) {
        EXPECT_TRUE(CfnFunctions[i].equation.DispType.empty()) << i;
        EXPECT_TRUE(CfnFunctions[i].equationP.ExecType.empty()) << i;
    }
    std::u16string t = CfnFunctions[8].equationO.DispType;
    QString msg;
    EXPECT_FALSE(CheckReferences(t, msg));
    EXPECT_EQ(msg, FormulaTooLongMessage());
}

// C1 refers to a higher slot and still compiles, because the referenced relation is compiled
// first.
TEST_F(RelationCompilerTest, CompilingTogetherCompilesReferencedRelationsFirst) {
    SetRelation(CfnFunctions[1], QStringLiteral("C2 and y>0"));
    SetRelation(CfnFunctions[2], QStringLiteral("x<1"));
    CompileAllEquations();
    EXPECT_FALSE(CfnFunctions[1].equation.ExecType.empty());
    EXPECT_FALSE(CfnFunctions[2].equation.ExecType.empty());
    EXPECT_EQ(Text(CfnFunctions[1].equation.DispType), "(x<1) and y>0");
}

// A text ending in "$" is refused before anything is compiled. equationO.TextType keeps the text
// as it was typed.
TEST_F(RelationCompilerTest, AnUnfinishedTextIsRefusedAtOnce) {
    TEquationFunction E;
    SetRelation(E, QStringLiteral("y<x$"));
    EXPECT_FALSE(CompileEquation(E));
    EXPECT_TRUE(E.equation.ExecType.empty());
    EXPECT_EQ(E.equationO.TextType, QStringLiteral("y<x$"));
}

// Builds (x<0)and(x<1)…and(x<16), which is seventeen conditions. Only sixteen of them get a
// subequation, and the result of CompileEquation is not checked.
TEST_F(RelationCompilerTest, AtMostSixteenConditionsAreSplit) {
    QString text;
    for (int i = 0; i < 17; ++i)
        text += (i ? QStringLiteral("and") : QString()) + QStringLiteral("(x<") +
                QString::number(i) + QStringLiteral(")");
    TEquationFunction E;
    SetRelation(E, text);
    CompileEquation(E);
    EXPECT_EQ(E.subequations.size(), 16u);
}

// Empty text counts as success and leaves every compiled form empty.
TEST_F(RelationCompilerTest, EmptyRelationsCompileToNothing) {
    TEquationFunction E;
    SetRelation(E, QString());
    EXPECT_TRUE(CompileEquation(E));
    EXPECT_TRUE(E.equation.ExecType.empty());
    EXPECT_TRUE(E.equationP.ExecType.empty());
    EXPECT_TRUE(E.subequations.empty());
}

// Code that does not end in the condition tail, such as a plain sum or a lone variable, gives 0.
TEST_F(RelationCompilerTest, TrailingRelationTokenNeedsTheConditionShape) {
    TTarvikfunction F = Compiled(QStringLiteral("x+2"), -2);
    EXPECT_EQ(TrailingRelationToken(F.ExecType), 0);
    EXPECT_EQ(TrailingRelationToken(std::u16string{tk::x}), 0);
    F = Compiled(QStringLiteral("y<x"), 0);
    EXPECT_EQ(TrailingRelationToken(F.ExecType), tk::Lt); // trailing blank ignored
}

// Constant lists compile to their numbers alone. A leading minus becomes "_", a unary minus, after
// the number; the list of two ends in CPS. The second argument matches the number of entries in
// each case.
TEST_F(RelationCompilerTest, ConstantListsCompileToNumbers) {
    TTarvikfunction F;
    std::u16string t = u"(1.5,-2)", tokens;
    NormalizeFormulaText(t, tokens);
    F.DispType = tokens;
    CompileConstantList(F, 2);
    EXPECT_EQ(ReadableTokens(F.ExecType, &F), "1.5 2 _ CPS");
    t = u"-3";
    NormalizeFormulaText(t, tokens);
    F.DispType = tokens;
    CompileConstantList(F, 1);
    EXPECT_EQ(ReadableTokens(F.ExecType, &F), "3 _");
    EXPECT_EQ(F.Lastconst, 22);
}

} // namespace
