/*
 * Checks the compiler from typed text to postfix strings, comparing against golden forms. It also
 * covers the text and display forms left behind, constant slot use, syntax and argument checks
 * with their messages, nesting of binders, formulas tied to a point, and a random robustness run.
 * Compiled goes through CompileFormulaText and shows no message. KeypadCompile normalizes the text
 * itself, fills the display form and calls CompileFunction with messages on, so only that path
 * puts anything into ScriptedMessages. Every refused compile must leave ExecType empty.
 */
#include "engine/argument_checks.h"
#include "engine/compiler.h"
#include "engine/display_form.h"
#include "engine/lexer.h"
#include "tests/engine/compile_support.h"
#include "tests/engine/engine_setup.h"
#include "tests/support/scripted_messages.h"

#include <gtest/gtest.h>

#include <random>

namespace {

class CompilerTest : public ::testing::Test {
protected:
    void SetUp() override { UseDefaultLocaleTokenTables(); }
    void TearDown() override { UseDefaultLocaleTokenTables(); }
};

// One golden case: the typed text, the kind handed to the compiler, and the expected postfix read
// back with blanks kept.
struct Golden {
    const char* typed;
    int kind;
    const char* exec; // blanks shown as ␣
};

TEST_F(CompilerTest, TypedFormulasCompileToTheirPostfixForms) {
    // Each expected string here ends in a blank token. The minus of a leading term subtracts from
    // SZERO, while a minus on a number becomes _ applied after the power, so -2^2 is 2 2 ^ _. A
    // point part is point number then part number: A is 8, parts 1 and 2 are x and y, and 0 is the
    // whole point. Binders put their bounds and the slot of their variable (x as -1, k 14, n 6)
    // before the keyword, with the body between it and Send. A relation of kind 0 compares its
    // last comparison against 0 and then subtracts 1.
    const Golden cases[] = {
        // implicit multiplication and precedence
        {"2x", -2, "2 x · ␣"},
        {"2(x+1)", -2, "2 x 1 + · ␣"},
        {"x(x+1)", -2, "x x 1 + · ␣"},
        {"a+b+c", -2, "a b + c + ␣"},
        {"x-y-z", -2, "x y - z - ␣"},
        {"2·3+4", -2, "2 3 · 4 + ␣"},
        {"2+3×4", -2, "2 3 4 × + ␣"},
        {"a mod b", -2, "a b mod ␣"},
        {"x=1 or x>2 and x<3", -2, "x 1 = x 2 > x 3 < and or ␣"},
        // signs
        {"-x^2", -2, "SZERO x 2 ^ - ␣"},
        {"-2^2", -2, "2 2 ^ _ ␣"},
        {"(-2)^2", -2, "2 _ 2 ^ ␣"},
        {"x^(-2)", -2, "x 2 _ ^ ␣"},
        {"+x", -2, "SZERO x + ␣"},
        // grouping of the display form
        {"1/2x", -2, "1 2 x · / ␣"},
        {"1/2 x", -2, "1 2 / x · ␣"},
        {"2x/3y", -2, "2 x · 3 y · / ␣"},
        {"a/b/c", -2, "a b / c / ␣"},
        {"x^2y", -2, "x 2 y · ^ ␣"},
        {"2x^2", -2, "2 x 2 ^ · ␣"},
        {"2^3^2", -2, "2 3 2 ^ ^ ␣"},
        {"sin x^2", -2, "x 2 ^ sin ␣"},
        {"sin x cos x", -2, "x sin x cos · ␣"},
        {"sin^2(x)", -2, "2 x sin % ␣"},
        {"sin^2 x", -2, "2 x sin % ␣"},
        {"Sqrt(2)x", -2, "2 x · Sqrt ␣"},
        {"x!", -2, "x ! ␣"},
        {"[x]", -2, "x abs ␣"},
        {"log(2,8)", -2, "2 8 log ␣"},
        {"log 8", -2, "8 log ␣"},
        {"a<x<b", -2, "a x < x b < and ␣"},
        // points, pairs and their parts
        {"(1,2)", -2, "1 2 CPS ␣"},
        {"PQ", -2, "Q P - ␣"},
        {"A.x", -2, "8 1 P ␣"},
        {"Ay", -2, "8 2 P ␣"},
        {"P(3)", -2, "3 0 P ␣"},
        {"O.r", -2, "22 3 P ␣"},
        // functions with argument lists
        {"max(a,b,c)", -2, "a b c 3 max ␣"},
        {"intr(a,b,c,d)", -2, "a b c d 4 intr ␣"},
        {"case(x<0,-1,x>0,1)", -2, "x 0 < x 0 > 2 execno 1 _ 1 False 4 caseno ␣"},
        {"case(x<0,-1,1)", -2, "x 0 < 1 execno 1 _ 1 3 caseno ␣"},
        {"Cells(3)", -2, "3 1 Cells ␣"},
        {"gcd(4,6)", -2, "4 6 gcd ␣"},
        {"stepsize(a)", -2, "1 stepsize ␣"},
        // user functions and primes
        {"f(x)", -2, "0 x 0 0 0 f ␣"},
        {"f'(x,y)", -2, "1 x y 0 0 f ␣"},
        {"g''(x)", -2, "2 x 0 0 0 g ␣"},
        {"F(x)", -2, "3 x 0 0 0 f ␣"},
        {"f2(x)", -2, "0 x 0 0 0 f2 ␣"},
        // binders
        {"Sum(k,1,10,k^2)", -2, "1 10 14 Sum k 2 ^ Send ␣"},
        {"Product(n,1,5,n)", -2, "1 5 6 Product n Send ␣"},
        {"Intgr(x,0,1,x^2)", -2, "0 1 -1 Intgr x 2 ^ Send ␣"},
        {"solv(x^2-2)", -2, "1 solv x 2 ^ 2 - Send ␣"},
        {"solv(x^2-2,3)", -2, "3 solv x 2 ^ 2 - Send ␣"},
        {"cof(2,(x+1)^3)", -2, "2 cof x 1 + 3 ^ Send ␣"},
        {"intrF(x^2,2)", -2, "1 solv x 2 ^ 2 = Send x 2 ^ CPS ␣"},
        // polar variables
        {"r", -2, "x y 2 len ␣"},
        // explicit functions drop a leading y=, with or without blanks
        {"y=2x", -1, "2 x · ␣"},
        {"y = 2x", -1, "2 x · ␣"},
        {"y2+1", -1, "y2 1 + ␣"},
        // relations: trailing blank after the final 1 -
        {"x^2+y^2=1", 0, "x 2 ^ y 2 ^ + 1 - 0 = 1 - ␣"},
        {"y<x", 0, "y x - 0 < 1 - ␣"},
        {"y<x and x<1", 0, "y x < x 1 - 0 < and 1 - ␣"},
        // numbers
        {"1.5", -2, "1.5 ␣"},
        {".5", -2, "0.5 ␣"},
        {"12+12", -2, "12 12 + ␣"},
    };
    // Blanks are kept in the readable form so the trailing blank token is part of each comparison.
    for (const Golden& g : cases)
        EXPECT_EQ(ExecOf(QString::fromUtf8(g.typed), g.kind, true), g.exec)
            << g.typed << " kind " << g.kind;
}

TEST_F(CompilerTest, TextAndDisplayFormAfterCompiling) {
    // The text is rewritten along with the postfix form. intrF becomes the pair it compiles to, an
    // explicit function loses its y=, and leading blanks are dropped while sqrt and cbrt are
    // capitalised. An empty text gives an empty string with Lastconst 0, and kind -4 is refused.
    TTarvikfunction F = Compiled(QStringLiteral("intrF(x^2,2)"), -2);
    EXPECT_EQ(F.TextType, QStringLiteral("(solv(x^2=2,1),x^2)"));
    F = Compiled(QStringLiteral("y = 2x"), -1);
    EXPECT_EQ(F.TextType, QStringLiteral("2x"));
    F = Compiled(QStringLiteral("  sqrt(x)+cbrt(8)"), -2);
    EXPECT_EQ(F.TextType, QStringLiteral("Sqrt(x)+Cbrt(8)"));
    F = Compiled(QString(), -2);
    EXPECT_TRUE(F.ExecType.empty());
    EXPECT_EQ(F.Lastconst, 0);
    bool ok = false;
    F = Compiled(QStringLiteral("x"), -4, &ok);
    EXPECT_FALSE(ok);
}

TEST_F(CompilerTest, ConstantSlotsHoldEachDistinctNumberOnce) {
    TTarvikfunction F = Compiled(QStringLiteral("2.5x+2.5+100+7"), -2);
    // Slots 0..22 and -1 already hold their own numbers, so 7 uses slot 7. Each new number takes
    // the next free slot from 23, and the second 2.5 reuses slot 23, giving 2.5→23 and 100→24. A
    // formula with no new number leaves Lastconst at 22.
    EXPECT_EQ(F.Lastconst, 24);
    EXPECT_EQ(F.ConstList[23], QStringLiteral("2.5"));
    EXPECT_EQ(F.ConstList[24], QStringLiteral("100"));
    EXPECT_EQ(F.constvalueList[23].value, 2.5L);
    EXPECT_TRUE(F.constvalueList[24].effective);
    EXPECT_EQ(F.ConstList[7], QStringLiteral("7"));
    EXPECT_EQ(F.ConstList[-1], QStringLiteral("-1"));
    EXPECT_EQ(F.constvalueList[-1].value, -1.0L);
    F = Compiled(QStringLiteral("x"), -2);
    EXPECT_EQ(F.Lastconst, 22);
}

// Compiles the way keypad input is compiled: normalize the text, store it with its display tokens,
// then compile with messages shown. A refusal must also leave ExecType empty.
bool KeypadCompile(const QString& text, int kind = -2) {
    TTarvikfunction F;
    std::u16string t = text.toStdU16String(), tokens;
    NormalizeFormulaText(t, tokens);
    F.TextType = QString::fromStdU16String(t);
    F.DispType = tokens;
    bool ok = CompileFunction(F, kind, true, -1);
    if (!ok) {
        EXPECT_TRUE(F.ExecType.empty()) << text.toStdString();
    }
    return ok;
}

// 28 distinct numbers outside 0..22 fill slots 23..50.
QString ManyNumbers(int count) {
    // For example, ManyNumbers(3) gives 100+101+102.
    QString s;
    for (int k = 0; k < count; ++k)
        s += (k ? QStringLiteral("+") : QString()) + QString::number(100 + k);
    return s;
}

TEST_F(CompilerTest, TooManyConstantsOnlyWhenANewNumberFindsNoSlot) {
    ScriptedMessages msgs;
    bool ok = false;
    Compiled(ManyNumbers(28), -2, &ok);
    EXPECT_TRUE(ok);
    // Tokens after the 28th number, and numbers already seen, still compile.
    Compiled(QStringLiteral("(") + ManyNumbers(28) + QStringLiteral(")+100+x+5"), -2, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(msgs.shown.isEmpty());
    // A 29th distinct number is refused; only a compile that shows its errors says why.
    TTarvikfunction F = Compiled(ManyNumbers(29), -2, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(F.ExecType.empty());
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_FALSE(KeypadCompile(ManyNumbers(29)));
    EXPECT_EQ(msgs.shown, QStringList{QStringLiteral("定数が多すぎます")});
}

TEST_F(CompilerTest, SyntaxChecksRefuseWithTheirMessages) {
    struct Case {
        const char* typed;
        const char* message; // empty: compiles
    };
    // Each case compiles with messages on. Exactly the expected message, or none, must be shown,
    // and ok is true exactly when no message is expected. Twenty digits pass while twenty-one are
    // refused. x2 is refused but 2x is accepted, and x^-2 is refused while x^(-2) compiles. The
    // last case gets the same message as the $ case.
    const Case cases[] = {
        {"+x", ""},
        {"-x", ""},
        {"*x", "式の最初が適切ではありません"},
        {"!x", "式の最初が適切ではありません"},
        {"x+", "式の最後が適切ではありません"},
        {"sin", "式の最後が適切ではありません"},
        {"x!", ""},
        {"(x", "\")\"が足りません"},
        {"sin(x", "\")\"が足りません"},
        {"exp(2x", "\")\"が足りません"},
        {"x)", "\")\"が多すぎます"},
        {")x(", "\"(\"と\")\"が対応していません"},
        {"x^-2", "二項演算子が不正な位置にあります"},
        {"2·+3", "二項演算子が不正な位置にあります"},
        {"x^(-2)", ""},
        {"sin!", "右関数が不正な位置にあります"},
        {"x2", "数値が不正な位置にあります"},
        {"(x)3", "数値が不正な位置にあります"},
        {"2x", ""},
        {"1.2.3", "小数点が不正な位置にあります"},
        {"123456789012345678901", "数値が長すぎます．(20字以内に)"},
        {"12345678901234567890", ""},
        {".5", ""},
        {"stepsize(a)", ""},
        {"stepsize(2)", "\"stepsize\"のパラメータが正しくありません"},
        {"stepsize a", ""}, // the display form brackets the operand: stepsize(a)
        {"Sum(2,1,10,x)", "\"Sum\"のパラメータが正しくありません"},
        {"Product(x+1,1,10,x)", "\"Product\"のパラメータが正しくありません"},
        {"Sum(z,1,10,z)", "\"Sum\"のパラメータが正しくありません"},
        {"Intgr(Pi,0,1,x)", "\"Intgr\"のパラメータが正しくありません"},
        {"x$y", "入力が完了していません"},
        // A full-width character, as typed with the input method on, is named.
        {"（ｘ＋１）＾２", "全角文字\"（\"は読み取れません"},
        {"x^2＋1", "全角文字\"＋\"は読み取れません"},
        {"2x　+1", "全角文字\"　\"は読み取れません"},
        {"x+ｱ", "入力が完了していません"},
    };
    for (const Case& c : cases) {
        ScriptedMessages msgs;
        bool ok = KeypadCompile(QString::fromUtf8(c.typed));
        QString expected = QString::fromUtf8(c.message);
        EXPECT_EQ(ok, expected.isEmpty()) << c.typed;
        EXPECT_EQ(msgs.shown, expected.isEmpty() ? QStringList() : QStringList{expected})
            << c.typed;
    }
}

TEST_F(CompilerTest, SilentCompileNeverShowsAMessage) {
    ScriptedMessages msgs;
    bool ok = true;
    // Each of these texts is refused by the silent path with no message at all. The two keypad
    // compiles that follow each show one message naming the function whose argument count is
    // wrong.
    for (const char* typed :
         {"*x", "(x", "x2", "1.2.3", "stepsize(2)", "x$y", "det(a,b,c)", "Sum(k,1,10)"}) {
        TTarvikfunction F = Compiled(QString::fromUtf8(typed), -2, &ok);
        EXPECT_FALSE(ok) << typed;
        EXPECT_TRUE(F.ExecType.empty()) << typed;
    }
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_FALSE(KeypadCompile(QStringLiteral("Sum(k,1,10)")));
    EXPECT_FALSE(KeypadCompile(QStringLiteral("cof(1,2,x)")));
    EXPECT_EQ(msgs.shown, (QStringList{QStringLiteral("Sum関数もしくは演算子の引数が足りません"),
                                       QStringLiteral("cof関数もしくは演算子の引数が多すぎます")}));
}

TEST_F(CompilerTest, BindersNestInsideBindersOfTheSameKind) {
    ScriptedMessages msgs;
    // An inner binder may use the outer variable in its bounds, as in Sum(n,1,k,n).
    for (const char* typed : {"Sum(k,1,3,Sum(n,1,k,n))", "Intgr(t,0,1,Intgr(u,0,t,t*u))",
                              "Product(k,1,3,Product(n,1,k,n)+Sum(n,1,k,n))",
                              "cof(2,cof(3,x^2))", "Sum(k,1,2,Sum(n,1,k,Sum(m,1,n,m)))"})
        EXPECT_TRUE(KeypadCompile(QString::fromUtf8(typed))) << typed;
    // The inner Sum reads 1 k 6 with n in slot 6. The first Send closes the inner Sum and the
    // second closes the outer one.
    EXPECT_EQ(ExecOf(QStringLiteral("Sum(k,1,3,Sum(n,1,k,n))")),
              "1 3 14 Sum 1 k 6 Sum n Send Send");
    // The inner Sum has only three arguments, and the message names it.
    EXPECT_FALSE(KeypadCompile(QStringLiteral("Sum(k,1,3,Sum(n,1,n))")));
    EXPECT_EQ(msgs.shown, QStringList{QStringLiteral("Sum関数もしくは演算子の引数が足りません")});
}

TEST_F(CompilerTest, ArgumentCountsAreCheckedInEveryCompile) {
    {
        ScriptedMessages msgs;
        // Too many and too few arguments give these generic messages, and four arguments to intr
        // are accepted silently.
        EXPECT_FALSE(KeypadCompile(QStringLiteral("det(a,b,c)")));
        EXPECT_EQ(msgs.shown, QStringList{QStringLiteral("関数もしくは演算子の引数が多すぎます")});
    }
    {
        ScriptedMessages msgs;
        EXPECT_FALSE(KeypadCompile(QStringLiteral("Ptan(A)")));
        EXPECT_EQ(msgs.shown, QStringList{QStringLiteral("関数もしくは演算子の引数が足りません")});
    }
    {
        ScriptedMessages msgs;
        EXPECT_TRUE(KeypadCompile(QStringLiteral("intr(a,b,c,d)")));
        EXPECT_TRUE(msgs.shown.isEmpty());
    }
    // A user function takes at most four values; the silent compile refuses more too.
    bool ok = true;
    TTarvikfunction F = Compiled(QStringLiteral("f(1,2,3,4,5)"), -2, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(F.ExecType.empty());
    Compiled(QStringLiteral("f(1,2,3,4)"), -2, &ok);
    EXPECT_TRUE(ok);
}

QString MaxOf(int count) {
    QString args;
    for (int k = 0; k < count; ++k)
        args += (k ? QStringLiteral(",") : QString()) + QStringLiteral("a");
    return QStringLiteral("max(") + args + QStringLiteral(")");
}

TEST_F(CompilerTest, ArgumentCountsStopAtTwentyTwo) {
    // The argument count sits three tokens from the end, before max and the trailing blank, and 22
    // is stored as constant slot 22.
    TTarvikfunction F = Compiled(MaxOf(22), -2);
    ASSERT_GE(F.ExecType.size(), 3u);
    EXPECT_EQ(F.ExecType[F.ExecType.size() - 3], tk::SlotCode(22));
    // More arguments than the count can carry would leave values on the evaluator's stack.
    bool ok = true;
    F = Compiled(MaxOf(30), -2, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(F.ExecType.empty());
}

TEST_F(CompilerTest, PointDefinitionsReferToTheirOwnPoint) {
    // Point 1 is P: x, y and r of its definition are its own coordinates.
    EXPECT_EQ(ExecOf(QStringLiteral("(x+1,y)"), 1), "1 1 P 1 + 1 2 P CPS");
    EXPECT_EQ(ExecOf(QStringLiteral("(solv(x^2-2),0)"), 1), "1 solv x 2 ^ 2 - Send 0 CPS");
}

TEST_F(CompilerTest, RelationsTiedToAPointUseItAsTheRunningPoint) {
    TTarvikfunction F;
    F.TextType = QStringLiteral("A.x+Y.y<1");
    std::u16string t = F.TextType.toStdU16String(), tokens;
    NormalizeFormulaText(t, tokens);
    F.DispType = tokens;
    // Kind 0 tied to point 8, the point A of the goldens, turns A.x into x and Y.y into w.
    ASSERT_TRUE(CompileFunction(F, 0, false, 8));
    EXPECT_EQ(ReadableTokens(F.ExecType, &F), "x w + 1 - 0 < 1 -");
}

// Every operator of a compiled string finds its operands and one value remains.
bool WellFormed(const TTarvikfunction& F) {
    return !CheckArgumentCounts(F, false);
}

TEST_F(CompilerTest, RandomTokenSequencesNeverBreakTheCompiler) {
    ScriptedMessages msgs;
    // A fixed seed makes every run draw the same 1500 texts.
    std::mt19937 rng(2024);
    std::vector<std::u16string> pieces;
    // The pieces are every keyword name plus common fragments. Each fragment is added six times so
    // it is drawn about as often as the keywords as a whole.
    for (int c = 1; c <= KeywordCount; ++c) pieces.push_back(TokenName(c));
    for (const char16_t* s : {u"(", u")", u"x", u"2", u"+", u"(x,y)", u"[", u"]", u" ", u"1.5"})
        for (int k = 0; k < 6; ++k) pieces.push_back(s);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(1, 14);
    // Kinds from -3 to 3, including kinds the compiler refuses.
    std::uniform_int_distribution<int> kind(-3, 3);
    int compiled = 0;
    for (int run = 0; run < 1500; ++run) {
        std::u16string text;
        for (int n = length(rng); n > 0; --n) text += pieces[pick(rng)];
        bool ok = false;
        TTarvikfunction F = Compiled(QString::fromStdU16String(text), kind(rng), &ok);
        // A compiled string must pass the argument-count check. It must also contain no bracket,
        // comma, case, intrF, NORM or VEC token, all of which the compiler rewrites away.
        if (ok && !F.ExecType.empty()) {
            ++compiled;
            EXPECT_TRUE(WellFormed(F)) << QString::fromStdU16String(text).toStdString();
            for (char16_t c : F.ExecType)
                EXPECT_TRUE(c != tk::LParen && c != tk::RParen && c != tk::Comma && c != tk::Case &&
                            c != tk::intrF && c != tk::NORM && c != tk::VEC)
                    << QString::fromStdU16String(text).toStdString();
        }
        if (!ok) {
            EXPECT_TRUE(F.ExecType.empty());
        }
        // Preparing the drawing form of any display form, even one left by a refused text, must
        // not break.
        std::u16string drawing = F.DispType;
        DisplayTextForDrawing(drawing);
    }
    // Guards against a sample so broken that almost nothing compiles and nothing is checked.
    EXPECT_GT(compiled, 40);
}

} // namespace
