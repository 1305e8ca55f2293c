/*
 * Checks that CalculateKeypadFormula reports a formula's value through the dialog services rather
 * than through a widget. SetUp sends the result text into box and hands out picture as the image
 * to draw on. TearDown puts back empty services, so hooks that capture this fixture do not outlive
 * it. Formula builds an uncompiled function from typed text, and InkColumns measures how wide the
 * drawn result came out.
 */
#include "dialogs/keypad_calculation.h"

#include "core/dialog_services.h"
#include "engine/lexer.h"
#include "platform/bitmap.h"
#include "tests/engine/engine_setup.h"
#include "tests/support/scripted_messages.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace {

class KeypadCalculationTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartEvaluationTest();
        Dialogs().SetCalcResultText = [this](const QString& s) { box = s; };
        Dialogs().CalcEqualImage = [this] { return &picture; };
    }
    void TearDown() override { Dialogs() = DialogServices{}; }

    TTarvikfunction Formula(const char16_t* Text) {
        TTarvikfunction F;
        std::u16string text = Text;
        // NormalizeFormulaText fills DispType from the text and may rewrite the text, so TextType
        // takes the text as it stands afterwards.
        NormalizeFormulaText(text, F.DispType);
        F.TextType = QString::fromStdU16String(text);
        return F;
    }
    // Columns of the picture with ink.
    int InkColumns() const {
        // Skips the outermost column and row on each side, and the break counts each column at
        // most once, so a 600-wide picture gives at most 598. Alpha is masked off, so only the
        // colour decides.
        int n = 0;
        for (int x = 1; x < picture.Width() - 1; ++x)
            for (int y = 1; y < picture.Height() - 1; ++y)
                if ((picture.Image().pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                    ++n;
                    break;
                }
        return n;
    }

    // Starts non-empty, so an empty box after a case shows the result was written as empty rather
    // than left alone.
    QString box = QStringLiteral("before");
    TBitmap picture{600, 60};
};

TEST_F(KeypadCalculationTest, ValuesGoToTheBoxAndUndefinedLeavesItEmpty) {
    ScriptedMessages messages;
    struct Case {
        const char16_t* text;
        const char* box;
    };
    const Case cases[] = {
        {u"1/3", "0.333333333333333"},
        {u"2^10", "1024"},
        {u"(1,2)+(3,4)", "(4,6)"},
        {u"Sqrt(-1)", ""},
        {u"x+1", ""}, // x is undefined outside a function
    };
    for (const Case& c : cases) {
        TTarvikfunction F = Formula(c.text);
        // An undefined value still counts as a successful calculation: the call returns true and
        // writes an empty box.
        EXPECT_TRUE(CalculateKeypadFormula(F, KeypadSources{}));
        EXPECT_EQ(box, QString::fromUtf8(c.box));
    }
    // Supplying x through the sources makes the same text defined, so 2 + 1 gives "3".
    KeypadSources at2;
    at2.x = RealValue(2);
    TTarvikfunction F = Formula(u"x+1");
    EXPECT_TRUE(CalculateKeypadFormula(F, at2));
    EXPECT_EQ(box, QStringLiteral("3"));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(KeypadCalculationTest, ARefusedFormulaShowsTheMessageAndKeepsTheResult) {
    ScriptedMessages messages;
    box = QStringLiteral("5");
    // An incomplete formula is refused: the call returns false, exactly one message is shown, and
    // the earlier box text stays.
    TTarvikfunction F = Formula(u"1+");
    EXPECT_FALSE(CalculateKeypadFormula(F, KeypadSources{}));
    EXPECT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(box, QStringLiteral("5"));
}

TEST_F(KeypadCalculationTest, APairWithExponentsIsTypesetNumberByNumber) {
    TTarvikfunction F = Formula(u"(1.5*10^20,2*10^30)");
    EXPECT_TRUE(CalculateKeypadFormula(F, KeypadSources{}));
    EXPECT_EQ(box.count(u'E'), 2) << box.toStdString();
    const int pair = InkColumns();
    // Saved beside the test executable for inspection by eye; nothing reads it back.
    picture.Image().save(QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("keypad_pair_result.png")));
    // Each number becomes a power of ten: the plain pair typesets far narrower.
    TTarvikfunction plain = Formula(u"(1,2)");
    EXPECT_TRUE(CalculateKeypadFormula(plain, KeypadSources{}));
    EXPECT_LT(2 * InkColumns(), pair);
}

} // namespace
