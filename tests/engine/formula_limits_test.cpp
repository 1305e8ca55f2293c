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

// Compiled as the keypad does, showing its message.
bool KeypadCompile(const QString& text) {
    TTarvikfunction F;
    std::u16string t = text.toStdU16String(), tokens;
    NormalizeFormulaText(t, tokens);
    F.TextType = QString::fromStdU16String(t);
    F.DispType = tokens;
    return CompileFunction(F, KindExpression, true, -1);
}

QString Nested(int depth, const QString& inner = QStringLiteral("x")) {
    return QString(depth, u'(') + inner + QString(depth, u')');
}

// "x+x+...": Length characters that end with "xx" or "x".
QString SumOfLength(int length) {
    return QStringLiteral("x+").repeated(length / 2 - 1) + QString(2 + length % 2, u'x');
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
