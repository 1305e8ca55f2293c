/*
 * Tests of turning the text of a number field into a value. EvaluateNumberText, and its wrappers
 * for a line edit and an editable combo box, compile the text and store the result. On success the
 * text is replaced by the value. On failure the old value is kept and written back as the text,
 * and a message is shown only when requested. ShowCalcResult is tested through the Dialogs()
 * hooks, which receive the result text and the bitmap to draw into. The fixture starts evaluation
 * with parameter a set to 2, and its TearDown resets parameters, token tables and dialog services
 * so that no test affects the next.
 */
#include "core/dialog_services.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "engine/calc_result.h"
#include "engine/number_text.h"
#include "engine/token_table.h"
#include "platform/bitmap.h"
#include "tests/engine/engine_setup.h"
#include "tests/support/scripted_messages.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class NumberFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartEvaluationTest();
        // The cases a^10 = 1024 and =2*a = 4 depend on this value.
        Parameters[1].value = 2; // a
    }
    void TearDown() override {
        ResetParameters();
        UseDefaultLocaleTokenTables();
        Dialogs() = DialogServices{};
    }
};

// A plain number keeps its typed text, including a leading "=" and surrounding blanks. A computed
// value is written with 12 significant digits and a three-digit exponent, for example 10^20
// becomes "1E020". Every failure restores V = 7 and writes "7".
TEST_F(NumberFieldsTest, NumbersAndFormulasOfAField) {
    const struct Case {
        const char* typed;
        bool ok;
        double value;       // V afterwards (V starts at 7)
        const char* text;   // S afterwards
        bool message;
    } cases[] = {
        {"3", true, 3, "3", false},
        {"=3", true, 3, "=3", false}, // a number keeps its text, with its "="
        {" -1.5e2 ", true, -150, " -1.5e2 ", false},
        {"2/3", true, 0.666666666667, "0.666666666667", false},
        {"=2/3", true, 0.666666666667, "0.666666666667", false},
        {"a^10", true, 1024, "1024", false},
        {"y=a+1", true, 3, "3", false}, // compiled as an explicit function
        {"Pi", true, 3.14159265359, "3.14159265359", false},
        {"10^20", true, 1E20, "1E020", false},
        {"1/3*10^(-7)", true, 1 / 3.0 * 1E-7, "3.33333333333E-008", false},
        {"2^100", true, 1267650600228229401496703205376.0, "1.26765060023E030", false},
        // No value: V stays, the text shows it, the message only when asked for.
        {"x+1", false, 7, "7", true},
        {"1/0", false, 7, "7", true},
        {"sqrt(-1)", false, 7, "7", true},
        {"1+", false, 7, "7", true},
        {"(", false, 7, "7", true},
        {"", false, 7, "7", true},
        {"=", false, 7, "7", true},
        {"1$", false, 7, "7", true},
        {"10^5000", false, 7, "7", true},
    };
    // Each case runs with the message turned on and turned off, which shows that the text and
    // value do not depend on it and that only the message does.
    for (bool show : {true, false}) {
        for (const Case& c : cases) {
            ScriptedMessages msgs;
            QString s = QString::fromUtf8(c.typed);
            Extended v = 7;
            EXPECT_EQ(EvaluateNumberText(s, v, show), c.ok) << c.typed;
            // The tolerance is relative to the expected value, for example 1024 * 1E-12 for a^10;
            // no case expects 0, so the tolerance is never zero.
            EXPECT_NEAR(double(v), c.value, std::fabs(c.value) * 1E-12) << c.typed;
            EXPECT_EQ(s, QString::fromUtf8(c.text)) << c.typed;
            const QStringList expected{QStringLiteral("数値の形式が不正です")};
            // The message is expected once, and only when it is requested and the case fails;
            // ScriptedMessages collects whatever would have been shown.
            EXPECT_EQ(msgs.shown, show && c.message ? expected : QStringList()) << c.typed;
        }
    }
}

TEST_F(NumberFieldsTest, LocaleDecimalSeparator) {
    DecimalSep = QChar(',');
    // With ',' as the decimal mark, ';' must separate function arguments, as in max(1,5;1/4).
    ListSep = QChar(';');
    InitTokenTables();
    QString s = QStringLiteral("1,5");
    Extended v = 0;
    EXPECT_TRUE(EvaluateNumberText(s, v, false));
    EXPECT_EQ(v, 1.5L);
    s = QStringLiteral("max(1,5;1/4)");
    EXPECT_TRUE(EvaluateNumberText(s, v, false));
    // The result is rewritten with the locale's decimal mark, so 1.5 becomes "1,5".
    EXPECT_EQ(s, QStringLiteral("1,5"));
}

TEST_F(NumberFieldsTest, EditAndComboReceiveTheRewrittenText) {
    QLineEdit edit(QStringLiteral("1/4"));
    Extended v = 0;
    EXPECT_TRUE(EvaluateEditText(edit, v, false));
    EXPECT_EQ(v, 0.25L);
    EXPECT_EQ(edit.text(), QStringLiteral("0.25"));
    edit.setText(QStringLiteral("x"));
    ScriptedMessages msgs;
    EXPECT_FALSE(EvaluateEditText(edit, v, true));
    // On failure, the field gets back the text of the value it held before, not the text that was
    // typed.
    EXPECT_EQ(edit.text(), QStringLiteral("0.25"));
    EXPECT_EQ(msgs.shown, QStringList{QStringLiteral("数値の形式が不正です")});

    QComboBox combo;
    combo.setEditable(true);
    // The leading "=" marks a formula, and a = 2 from SetUp makes the result 4.
    combo.setCurrentText(QStringLiteral("=2*a"));
    EXPECT_TRUE(EvaluateComboText(combo, v, false));
    EXPECT_EQ(v, 4);
    EXPECT_EQ(combo.currentText(), QStringLiteral("4"));
}

TEST_F(NumberFieldsTest, CalcResultWritesTheBoxAndTypesetsThePicture) {
    QString box;
    TBitmap picture(240, 40);
    // The hooks capture the text sent to the result box and supply the bitmap that the result is
    // drawn into.
    Dialogs().SetCalcResultText = [&](const QString& s) { box = s; };
    Dialogs().CalcEqualImage = [&] { return &picture; };
    auto ink = [&] {
        int n = 0;
        for (int y = 1; y < picture.Height() - 1; ++y)
            for (int x = 1; x < picture.Width() - 1; ++x)
                n += (picture.Image().pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return n;
    };
    const struct {
        TValue value;
        const char* box;
    } cases[] = {
        {RealValue(2.5L), "2.5"},
        {RealValue(1.0L / 3), "0.333333333333333"},
        {RealValue(-1.5E-7L), "-1.5E-7"},
        {ComplexValue(1, -2), "(1,-2)"},
        {EmptyValue(1), "Error"},
    };
    for (const auto& c : cases) {
        // The bitmap is filled black before each call, so a white pixel near the top shows that
        // ShowCalcResult painted the background itself.
        picture.Fill(clBlack);
        ShowCalcResult(c.value);
        // The box uses more digits than a field (1/3 gives 15 threes), writes a complex value as
        // "(re,im)", and writes an empty value as "Error".
        EXPECT_EQ(box, QString::fromUtf8(c.box));
        EXPECT_GT(ink(), 20) << c.box;
        EXPECT_EQ(picture.Image().pixel(picture.Width() / 2, 2) & 0xFFFFFF, 0xFFFFFFu) << c.box;
    }
    // The exponent is written as a power of ten; the picture is kept for a reader to check.
    ShowCalcResult(RealValue(-1.5E-7L));
    // The image is saved next to the test binary so a person can look at how the exponent is
    // typeset.
    const QString path = QDir(QCoreApplication::applicationDirPath())
                             .filePath(QStringLiteral("calc_result.png"));
    EXPECT_TRUE(picture.Image().save(path));
    // Without a keypad nothing is drawn and nothing fails.
    Dialogs().CalcEqualImage = [] { return static_cast<TBitmap*>(nullptr); };
    ShowCalcResult(RealValue(1));
    EXPECT_EQ(box, QStringLiteral("1"));
}

} // namespace
