// The limits on one formula's length and nesting: formulas at them compile, one step past them
// they are refused with their message, and the hostile texts of mailed projects are refused at
// once with their text kept whole.
#include "engine/compiler.h"
#include "engine/formula_limits.h"
#include "engine/lexer.h"
#include "tests/engine/compile_support.h"
#include "tests/engine/engine_setup.h"
#include "tests/support/scripted_messages.h"

#include <gtest/gtest.h>

namespace {

class FormulaLimitsTest : public ::testing::Test {
protected:
    void SetUp() override { UseDefaultLocaleTokenTables(); }
};

// Compiled as the keypad does, showing its message; a refused text stays as typed.
bool KeypadCompile(const QString& text) {
    TTarvikfunction F;
    std::u16string t = text.toStdU16String(), tokens;
    NormalizeFormulaText(t, tokens);
    F.TextType = QString::fromStdU16String(t);
    F.DispType = tokens;
    const bool ok = CompileFunction(F, KindExpression, true, -1);
    if (!ok) {
        EXPECT_TRUE(F.TextType == text) << text.size();
    }
    return ok;
}

QString Nested(int depth, const QString& inner = QStringLiteral("x")) {
    return QString(depth, u'(') + inner + QString(depth, u')');
}

// "x+x+...": Length characters that end with "xx" or "x".
QString SumOfLength(int length) {
    return QStringLiteral("x+").repeated(length / 2 - 1) + QString(2 + length % 2, u'x');
}

// intrF(intrF(...(Inner, 1)..., 1), Last): each call expands to twice its first argument, its
// second and nine tokens more.
QString NestedIntersections(int depth, const QString& inner, const QString& last) {
    return QStringLiteral("intrF(").repeated(depth) + inner +
           QStringLiteral(",1)").repeated(depth - 1) + u',' + last + u')';
}

TEST_F(FormulaLimitsTest, LengthAndNestingAreRefusedOneStepPastTheirLimits) {
    struct Case {
        QString typed;
        QString message; // empty: compiles
    };
    const int deep = MaxFormulaNesting;
    const Case cases[] = {
        {SumOfLength(MaxFormulaLength), QString()},
        {SumOfLength(MaxFormulaLength + 1), FormulaTooLongMessage()},
        // typed brackets
        {Nested(deep), QString()},
        {Nested(deep + 1), FormulaTooDeepMessage()},
        // grouping the notation implies: each exponent is the group of the one before
        {QStringLiteral("x^").repeated(deep) + u'x', QString()},
        {QStringLiteral("x^").repeated(deep + 1) + u'x', FormulaTooDeepMessage()},
        // intrF calls expanded: nine around x come to 5621 + Last tokens; ten around x to 11254,
        // past a formula's length and within the working string's
        {NestedIntersections(9, QStringLiteral("x"), SumOfLength(MaxFormulaLength - 5621)),
         QString()},
        {NestedIntersections(9, QStringLiteral("x"), SumOfLength(MaxFormulaLength - 5620)),
         FormulaTooLongMessage()},
        {NestedIntersections(10, QStringLiteral("x"), QStringLiteral("1")), FormulaTooLongMessage()},
    };
    ASSERT_EQ(SumOfLength(MaxFormulaLength).size(), MaxFormulaLength);
    for (const Case& c : cases) {
        ScriptedMessages msgs;
        EXPECT_EQ(KeypadCompile(c.typed), c.message.isEmpty()) << c.typed.size();
        EXPECT_EQ(msgs.shown, c.message.isEmpty() ? QStringList() : QStringList{c.message})
            << c.typed.size();
    }
    EXPECT_EQ(FormulaTooLongMessage(), QStringLiteral("式が長すぎます．(8000字以内に)"));
}

TEST_F(FormulaLimitsTest, HostileTextsAreRefusedQuietlyAndKeptWhole) {
    const QString sinOpen = QStringLiteral("sin(");
    const QString texts[] = {
        Nested(10000),
        Nested(100000),
        QString(100000, u'('),
        sinOpen.repeated(100000),
        QStringLiteral("x+").repeated(500000),
        QString(10 * 1024 * 1024, u'x'),
        // Each call copies its first argument twice: 40 of them would copy it 2^40 times.
        QStringLiteral("intrF(").repeated(40) + u'x' + QStringLiteral(",1)").repeated(40),
    };
    ScriptedMessages msgs;
    for (const QString& text : texts)
        for (int kind : {KindExplicit, KindRelation, 3}) {
            bool ok = true;
            const TTarvikfunction F = Compiled(text, kind, &ok);
            EXPECT_FALSE(ok) << text.size() << " kind " << kind;
            EXPECT_TRUE(F.ExecType.empty());
            EXPECT_TRUE(F.TextType == text) << text.size() << " kind " << kind;
        }
    EXPECT_TRUE(msgs.shown.isEmpty());
}

} // namespace
