/*
 * Checks the dependency queries against a small document of explicit functions, one user function,
 * a parameter defined by a formula and two points. They answer whether a formula uses a token
 * directly or through what it calls, whether a point or a curve uses one, and whether there is a
 * circular reference, with the messages shown. The fixture clears objects, parameters, hooks and
 * ThetaMode before and after each test. Formulas are built straight from postfix text with
 * Postfix, so no compile takes part.
 */
#include "core/document_options.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "engine/dependency_queries.h"
#include "engine/evaluator_hooks.h"
#include "tests/engine/engine_setup.h"
#include "tests/engine/exec_builder.h"
#include "tests/support/scripted_messages.h"

#include <gtest/gtest.h>

namespace {

// y1 = y2 + 1, y2 = a·x; f(x, y) = x + y·b; a is defined by c + 1; P = (1, 2), Q = P + (a, 0).
class DependencyTest : public ::testing::Test {
protected:
    void SetUp() override {
        UseDefaultLocaleTokenTables();
        ClearAllObjects();
        ResetParameters();
        EvalHooks() = EvaluatorHooks{};
        ThetaMode = 0;
        YfxFunctions[1].equation = Postfix("y2 1 +", "y2+1");
        YfxFunctions[2].equation = Postfix("a x ·", "ax");
        UserFunctions[1] = Postfix("x y b · +");
        Parameters[1].Defmode = true;
        Parameters[1].Defprm = Postfix("c 1 +");
        PntFunctions[1].kind = pkPoint;
        PntFunctions[1].pV = Postfix("1 2 CPS");
        PntFunctions[1].px = Postfix("1");
        PntFunctions[1].Py = Postfix("2");
        PntFunctions[2].kind = pkPoint;
        // Q is P plus (a, 0), so it depends on a and through a's definition on c. Its x reads P's
        // x as 1 1 P2.
        PntFunctions[2].pV = Postfix("P a 0 CPS +");
        PntFunctions[2].px = Postfix("1 1 P2 a +");
        PntFunctions[2].Py = Postfix("1 2 P2");
    }
    void TearDown() override {
        ClearAllObjects();
        ResetParameters();
        EvalHooks() = EvaluatorHooks{};
        ThetaMode = 0;
    }
};

struct UseCase {
    const char* token;
    const char* postfix;
    bool uses;
};

// P has its own token, tk::PointP, and is not looked up by keyword name.
char16_t TokenOf(const char* name) {
    if (QString(name) == "P") return tk::PointP;
    return static_cast<char16_t>(LookupTokenName(QString(name).toStdU16String()));
}

TEST_F(DependencyTest, FunctionUsesTokenTable) {
    // A binder's own variable inside its body is not a use, but a bound lies outside the loop and
    // counts. y1 reaches x and c through y2 = a·x and a = c+1, but never b. Inside f, x and y are
    // f's arguments, while b is still used. A literal P2 uses the point it names, 0 names none,
    // and a computed number counts as using any point.
    const UseCase cases[] = {
        {"k", "1 10 14 Sum k k · Send", false},
        {"a", "1 10 14 Sum a k · Send", true},
        {"k", "1 k 14 Sum k Send", true}, // the bound is outside the loop
        {"x", "1 solv x x · a - Send", false},
        {"a", "1 solv x x · a - Send", true},
        {"x", "0 1 -1 Intgr x Send", false},
        {"y", "0 1 -1 Intgr x y · Send", true},
        // Through explicit functions and a parameter's definition.
        {"x", "y1", true},
        {"c", "y1", true},
        {"b", "y1", false},
        // Inside a user function x and y are its own arguments.
        {"y", "0 x 0 0 0 f", false},
        {"b", "0 x 0 0 0 f", true},
        // Points by token and by a literal P(i, m), and P(0, 1) that names no point.
        {"c", "Q", true},
        {"P", "Q", true},
        {"P", "2 1 P2", true},
        {"P", "2 2 P2", true},
        {"c", "2 2 P2", false},
        {"P", "0 1 P2", false},
        {"P", "a 1 P2", true}, // a computed point number may be any point
        {"x", "a 1 P2", false},
    };
    for (const UseCase& c : cases)
        EXPECT_EQ(FunctionUsesToken(TokenOf(c.token), Postfix(c.postfix)), c.uses)
            << c.token << " in " << c.postfix;
}

TEST_F(DependencyTest, PointLettersAreFoundInTheDisplayForm) {
    TTarvikfunction F = Postfix("8 1 P2 1 +");
    // Point 8's letter appears only in the display form, since the postfix form has just the
    // number. Only that letter counts as used.
    F.DispType = std::u16string{tk::PointP + 7, tk::DotX, tk::Plus, tk::SlotCode(1)};
    EXPECT_TRUE(FunctionUsesToken(tk::PointP + 7, F));
    EXPECT_FALSE(FunctionUsesToken(tk::PointP + 8, F));
}

TEST_F(DependencyTest, ThetaInsideAUserFunctionIsItsOwnInThetaMode1) {
    // g's body uses @. In ThetaMode 1 that @ belongs to g, so the call does not use it.
    UserFunctions[2] = Postfix("x @ +");
    const TTarvikfunction call = Postfix("0 x 0 0 0 g");
    EXPECT_TRUE(FunctionUsesToken(tk::Theta, call));
    ThetaMode = 1;
    EXPECT_FALSE(FunctionUsesToken(tk::Theta, call));
}

TEST_F(DependencyTest, PointFunctionUsesTokenLooksAtCoordinatesAndBounds) {
    // Q's coordinates use a. b counts only once it becomes Q's upper bound.
    EXPECT_TRUE(PointFunctionUsesToken(tk::a, PntFunctions[2]));
    EXPECT_FALSE(PointFunctionUsesToken(tk::a + 1, PntFunctions[2]));
    PntFunctions[2].PrmHighStr = Postfix("b");
    EXPECT_TRUE(PointFunctionUsesToken(tk::a + 1, PntFunctions[2]));
}

TEST_F(DependencyTest, CurveUsesTokenFollowsTypedFormulasAndSurvivesCycles) {
    // Curves are searched through their typed display forms. Relation 1 refers to relation 2,
    // which refers back to 1 and to y3, and y3's form uses a, so a is found despite the cycle.
    // Curve 0 uses nothing.
    YfxFunctions[3].equation.DispType = std::u16string{tk::a, tk::Plus, tk::x};
    CfnFunctions[1].equationO.DispType = std::u16string{tk::C1 + 1, tk::Eq, tk::y};
    CfnFunctions[2].equationO.DispType = std::u16string{tk::C1, tk::Plus, tk::y1 + 2};
    EXPECT_TRUE(CurveUsesToken(tk::a, 1));
    EXPECT_FALSE(CurveUsesToken(tk::a + 1, 1));
    EXPECT_FALSE(CurveUsesToken(tk::a, 0));
    // A long chain through all nine relations.
    for (int i = 1; i <= 8; ++i)
        CfnFunctions[i].equationO.DispType = std::u16string{static_cast<char16_t>(tk::C1 + i)};
    CfnFunctions[9].equationO.DispType = std::u16string{tk::C1, tk::z};
    EXPECT_TRUE(CurveUsesToken(tk::z, 1));
    EXPECT_FALSE(CurveUsesToken(tk::w, 1));
}

TEST_F(DependencyTest, CycleIsRefusedWithItsMessage) {
    ScriptedMessages messages;
    YfxFunctions[2].equation = Postfix("y1 x +", "y1+x");
    // The message is a fixed text, a line break and the text given as Postfix's second argument.
    // It is shown as an error with only an OK button.
    EXPECT_TRUE(CheckCircularReference(YfxFunctions[2].equation));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0], QStringLiteral("関数の循環参照があります\ny1+x"));
    EXPECT_EQ(messages.types[0], TMsgDlgType::mtError);
    EXPECT_EQ(messages.buttons[0], unsigned(mbOK));

    // A parameter defined through itself.
    Parameters[3].Defmode = true;
    Parameters[3].Defprm = Postfix("c 1 +", "c+1");
    // Parameter 3 is defined through itself, which adds a second message.
    EXPECT_TRUE(CheckCircularReference(Parameters[3].Defprm));
    EXPECT_EQ(messages.shown.size(), 2);

    // No cycle, no message.
    Parameters[3].Defmode = false;
    YfxFunctions[2].equation = Postfix("a x ·");
    // Point number 0 and a literal reference to another point are not cycles, and no message is
    // added.
    EXPECT_FALSE(CheckCircularReference(YfxFunctions[1].equation));
    EXPECT_FALSE(CheckCircularReference(Postfix("0 1 P2 1 +")));
    EXPECT_FALSE(CheckCircularReference(Postfix("2 1 P2 Q +")));
    EXPECT_EQ(messages.shown.size(), 2);
}

TEST_F(DependencyTest, ChainDeeperThanThirtyCountsAsCircular) {
    ScriptedMessages messages;
    // y1 -> y2 -> ... -> y20 -> f -> g -> h -> f1 -> ... -> f5: 28 formulas.
    const char* const userNames[8] = {"f", "g", "h", "f1", "f2", "f3", "f4", "f5"};
    for (int i = 1; i <= 19; ++i) YfxFunctions[i].equation = Postfix(QString("y%1 1 +").arg(i + 1));
    YfxFunctions[20].equation = Postfix("0 x 0 0 0 f");
    for (int u = 1; u <= 7; ++u)
        UserFunctions[u] = Postfix(QString("0 x 0 0 0 %1").arg(userNames[u]));
    UserFunctions[8] = Postfix("x");
    EXPECT_FALSE(CheckCircularReference(YfxFunctions[1].equation));
    // Three parameter definitions more make 31.
    UserFunctions[8] = Postfix("d");
    Parameters[4].Defmode = true;
    Parameters[4].Defprm = Postfix("m");
    Parameters[5].Defmode = true;
    Parameters[5].Defprm = Postfix("n");
    Parameters[6].Defmode = true;
    Parameters[6].Defprm = Postfix("1");
    EXPECT_TRUE(CheckCircularReference(YfxFunctions[1].equation));
    EXPECT_EQ(messages.shown.size(), 1);
}

TEST_F(DependencyTest, ComputedPointNumberIsRefusedOrAskedWithAlt) {
    // A computed point number could reach any point, so by default it is treated as circular.
    const TTarvikfunction F = Postfix("a 1 P2", "P(a,1)");
    {
        ScriptedMessages messages;
        EXPECT_TRUE(CheckCircularReference(F));
        EXPECT_EQ(messages.shown[0], QStringLiteral("関数の循環参照があります\nP(a,1)"));
    }
    // While Alt is held the check asks instead of refusing: answering OK ignores the possible
    // cycle and answering No refuses it.
    EvalHooks().AltDown = [] { return true; };
    {
        ScriptedMessages ignore(mrOk);
        EXPECT_FALSE(CheckCircularReference(F));
        ASSERT_EQ(ignore.shown.size(), 1);
        EXPECT_EQ(ignore.shown[0],
                  QStringLiteral("循環参照の可能性があります\n無視しますか\nP(a,1)"));
        EXPECT_EQ(ignore.types[0], TMsgDlgType::mtWarning);
        EXPECT_EQ(ignore.buttons[0], unsigned(mbOK | mbNo));
    }
    {
        ScriptedMessages refuse(mrNo);
        EXPECT_TRUE(CheckCircularReference(F));
    }
}

} // namespace
