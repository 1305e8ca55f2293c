/*
 * Tests the keypad's edit-line model, where a KeypadLine is text plus a selection start and
 * length, and the key table is built from the current decimal and list separators. The helpers
 * Line and Marked turn a string marked with "|" or "[...]" into such a line and back, so each case
 * reads as before and after. The separators are globals, so UseSeparators sets them and rebuilds
 * the token tables. SetUp and TearDown both restore '.' and ',', so a test that switches them
 * cannot affect the next one. Later tests cover the typing brake, which works with relexing, and
 * the trace memo that keeps the tail of a long run.
 */
#include "dialogs/calc_trace.h"
#include "dialogs/keypad_keys.h"
#include "dialogs/keypad_line.h"

#include "core/start_globals.h"
#include "engine/lexer.h"
#include "engine/token_table.h"

#include <QPlainTextEdit>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

// Both separators are assigned before InitTokenTables runs, so the rebuilt tables and any key
// table built afterwards see the new pair.
void UseSeparators(QChar Decimal, QChar List) {
    DecimalSep = Decimal;
    ListSep = List;
    InitTokenTables();
}

class KeypadLineTest : public ::testing::Test {
protected:
    void SetUp() override { UseSeparators(QChar('.'), QChar(',')); }
    void TearDown() override { UseSeparators(QChar('.'), QChar(',')); }
};

// "|" marks the caret; "[...]" a selection.
KeypadLine Line(const QString& Marked) {
    // The marked string must hold either one "|" or one "[...]" pair.
    KeypadLine L;
    L.text = Marked;
    if (qsizetype open = L.text.indexOf(u'['); open >= 0) {
        // ']' is removed before '[' because removing '[' first would shift close left by one. For
        // "a[bc]d": open = 1 and close = 4, giving "abcd" with selStart 1 and selLength 4 - 1 - 1
        // = 2.
        qsizetype close = L.text.indexOf(u']');
        L.text.remove(close, 1);
        L.text.remove(open, 1);
        L.selStart = static_cast<int>(open);
        L.selLength = static_cast<int>(close - open - 1);
    } else {
        L.selStart = static_cast<int>(L.text.indexOf(u'|'));
        L.text.remove(L.selStart, 1);
    }
    return L;
}

QString Marked(const KeypadLine& L) {
    // Only a bare caret can be written back. A selection fails this check, and the marker goes in
    // at selStart: text "ab" with selStart 1 gives "a|b".
    EXPECT_EQ(L.selLength, 0);
    QString s = L.text;
    s.insert(L.selStart, u'|');
    return s;
}

TEST_F(KeypadLineTest, KeysInsertTheirTextAndPlaceTheCaretForBothSeparators) {
    struct Case {
        QChar list;
        const char* key;
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {',', "SpeedButton111", "2|", "2(|)"},   // "()" with the caret inside
        {',', "SpeedButton111", "[x+1]", "(|)"}, // replaces the selection
        {',', "sbAbs0", "|", "[|]"},
        {',', "sbabs", "x+|", "x+abs(|)"}, // template of 1
        {',', "sbmax", "|", "max(|,)"},    // template of 2
        {';', "sbmax", "|", "max(|;)"},
        {',', "sbcase", "|", "case(|,,)"},
        {',', "sbproj", "|", "proj(|,,,,,)"},
        {',', "sbSum", "|", "Sum(|,,,)"},
        {',', "SBIntr", "|", "intr(|,,,)"}, // geometry key by its caption's name
        {';', "SBrot", "|", "rot(|;)"},
        {',', "sbLog2", "1+|", "1+log(|,)"},
        {';', "sbLog2", "1+|", "1+log(|;)"},
        {',', "sbfd2", "|", "g'(|)"},
        {',', "sbfi4", "|", "F1(|)"},
        {',', "Btnp2", "x|", "x^2 |"},
        {',', "sbElarger", "x|", "x>=|"},
        {',', "SbComma", "1|", "1,|"},
        {';', "SbComma", "1|", "1;|"},
        {';', "SbPeriod", "1|", "1,|"},
        {',', "sbtheta", "[ab]c", "@|c"},
    };
    for (const Case& c : cases) {
        // A ';' list separator is paired with ',' as the decimal separator, otherwise '.' is used.
        // This is why SbPeriod types "," when the list separator is ';'.
        UseSeparators(c.list == QChar(';') ? QChar(',') : QChar('.'), c.list);
        // Rebuilt for every case because captions and templates depend on the separators just set.
        const auto keys = KeypadKeyTable();
        const KeypadKey* key = FindKeypadKey(keys, QString::fromLatin1(c.key));
        ASSERT_NE(key, nullptr) << c.key;
        KeypadLine L = Line(QString::fromUtf8(c.before));
        PressKeypadKey(L, *key);
        EXPECT_EQ(Marked(L), QString::fromUtf8(c.after)) << c.key << " on " << c.before;
    }
}

TEST_F(KeypadLineTest, SeparatorsSwapInCaptionsAndHints) {
    UseSeparators(QChar(','), QChar(';'));
    const auto keys = KeypadKeyTable();
    // With ',' as the decimal separator, list separators in captions become ';' and decimal points
    // become ','. The swapped hints expected here also begin with "|", while the plain hint below
    // does not.
    EXPECT_EQ(FindKeypadKey(keys, QStringLiteral("sbLog2"))->caption, QStringLiteral("log( ; )"));
    EXPECT_EQ(FindKeypadKey(keys, QStringLiteral("SbComma"))->caption, QStringLiteral(";"));
    EXPECT_EQ(FindKeypadKey(keys, QStringLiteral("SbPeriod"))->caption, QStringLiteral(","));
    EXPECT_EQ(FindKeypadKey(keys, QStringLiteral("sbfrac"))->hint,
              QStringLiteral("|小数部分：frc(3,2)=0,2 ; frc(-3,2)=0,8"));
    EXPECT_EQ(FindKeypadKey(keys, QStringLiteral("SBMid"))->hint,
              QStringLiteral("|中点：mid(A;B)，分点：mid(A;B;m;n)"));

    UseSeparators(QChar('.'), QChar(','));
    const auto plain = KeypadKeyTable();
    EXPECT_EQ(FindKeypadKey(plain, QStringLiteral("sbfrac"))->hint,
              QStringLiteral("小数部分：frc(3.2)=0.2 , frc(-3.2)=0.8"));
    EXPECT_EQ(FindKeypadKey(plain, QStringLiteral("sbLog2"))->caption, QStringLiteral("log( , )"));
}

TEST_F(KeypadLineTest, TheTableNamesEveryKeyOnce) {
    const auto keys = KeypadKeyTable();
    // Compares every key's name with every other name, so a duplicate fails once for each of its
    // copies.
    for (const KeypadKey& k : keys) {
        int count = 0;
        for (const KeypadKey& other : keys) count += other.name == k.name;
        EXPECT_EQ(count, 1) << k.name.toStdString();
    }
    // Digits, separators, operators, variables, points, parameters and the geometry keys.
    for (const char* name : {"SpeedButton131", "snpnt22", "sbp13", "SBProduct", "sbAreaS",
                             "sbIproduct", "btnLx", "sbfdd4"})
        EXPECT_NE(FindKeypadKey(keys, QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(FindKeypadKey(keys, QStringLiteral("snpnt15"))->hint, QStringLiteral("原点"));
    // LogKeyHint is given the log key's argument count: 2 and 1 expect different hints.
    EXPECT_EQ(LogKeyHint(2), QStringLiteral("自然対数"));
    EXPECT_EQ(LogKeyHint(1), QStringLiteral("常用対数"));
}

TEST_F(KeypadLineTest, ComplexModeSwapsTheConjugateKeyForInnerProductAndDeterminant) {
    const struct {
        const char* key;
        bool withComplex, without;
    } cases[] = {
        {"sbconjugate", true, false},
        {"sbIproduct", false, true},
        {"sbdet", false, true},
        {"sbabs", true, true},
    };
    for (const auto& c : cases) {
        // The second argument switches complex mode: the conjugate key shows only with it, the
        // inner-product and determinant keys only without it, and abs shows in both.
        EXPECT_EQ(KeypadKeyVisible(QString::fromLatin1(c.key), true), c.withComplex) << c.key;
        EXPECT_EQ(KeypadKeyVisible(QString::fromLatin1(c.key), false), c.without) << c.key;
    }
    // SendKeyCaption's expected captions for the argument pairs used here: two differ only in the
    // flag, and two only in the number.
    EXPECT_EQ(SendKeyCaption(true, -5), QStringLiteral("定義終了"));
    EXPECT_EQ(SendKeyCaption(false, -5), QStringLiteral("挿入"));
    EXPECT_EQ(SendKeyCaption(false, 0), QStringLiteral("閉じる"));
}

TEST_F(KeypadLineTest, BackSpaceAndDeleteWithAndWithoutSelection) {
    struct Case {
        const char* before;
        bool backward;
        const char* after;
    };
    // A backspace at the start and a delete at the end change nothing, and with a selection both
    // keys remove just the selection.
    const Case cases[] = {
        {"ab|c", true, "a|c"},   {"ab|c", false, "ab|"},  {"|abc", true, "|abc"},
        {"abc|", false, "abc|"}, {"a[bc]d", true, "a|d"}, {"a[bc]d", false, "a|d"},
        {"|", true, "|"},
    };
    for (const Case& c : cases) {
        KeypadLine L = Line(QString::fromUtf8(c.before));
        DeleteAtCaret(L, c.backward);
        EXPECT_EQ(Marked(L), QString::fromUtf8(c.after))
            << c.before << (c.backward ? " BS" : " Del");
    }
    KeypadLine L = Line(QStringLiteral("a|b"));
    // MoveCaret clamps to the text: two steps left from 1 stop at 0, and five steps right from 0
    // stop at the length, 2.
    MoveCaret(L, -1);
    MoveCaret(L, -1);
    EXPECT_EQ(Marked(L), QStringLiteral("|ab"));
    MoveCaret(L, 5);
    EXPECT_EQ(Marked(L), QStringLiteral("ab|"));
}

// Types Keys one by one as the edit line would: the brake may swallow a key, every other key
// changes the text and is relexed.
int TypeAndCountSwallowed(KeypadLine& L, TypingBrake& Brake, const QString& Keys) {
    int swallowed = 0;
    for (QChar c : Keys) {
        // The brake is asked before the key is inserted. A swallowed key is neither inserted nor
        // lexed, so the brake's state changes only through the relex of keys that went in.
        if (Brake.SwallowKey(c)) {
            ++swallowed;
            continue;
        }
        InsertKeypadText(L, QString(c));
        QString textType;
        std::u16string tokens;
        // The whole line is relexed after every inserted key, as the edit line does; the produced
        // text and tokens are thrown away.
        LexKeypadLine(L, textType, tokens, Brake);
    }
    return swallowed;
}

TEST_F(KeypadLineTest, UnrecognisedTypingLosesEveryFourthKeyUntilTheTextLexesAgain) {
    KeypadLine L;
    TypingBrake Brake;
    // Text that lexes cleanly is never braked.
    EXPECT_EQ(TypeAndCountSwallowed(L, Brake, QStringLiteral("sin(x)+1")), 0);
    EXPECT_EQ(L.text, QStringLiteral("sin(x)+1"));

    // Four unrecognised characters are let through; from the fifth on every fourth key vanishes.
    EXPECT_EQ(TypeAndCountSwallowed(L, Brake, QStringLiteral("####")), 0);
    EXPECT_EQ(TypeAndCountSwallowed(L, Brake, QStringLiteral("#")), 0);
    const int swallowed = TypeAndCountSwallowed(L, Brake, QStringLiteral("############"));
    // 12 more keys lose 3, so the text ends with 5 + 12 - 3 = 14 '#' after the formula.
    EXPECT_EQ(swallowed, 3);
    EXPECT_EQ(L.text, QStringLiteral("sin(x)+1") + QString(5 + 12 - swallowed, u'#'));

    // The rhythm counts from the lexer's error token: after a valid formula and five
    // unrecognised characters, the next two keys go in and the third is swallowed.
    L = KeypadLine{};
    // The brake keeps its count across lines, so it is reset together with the line.
    Brake = TypingBrake{};
    ASSERT_EQ(TypeAndCountSwallowed(L, Brake, QStringLiteral("sin(x)+1#####")), 0);
    EXPECT_EQ(TypeAndCountSwallowed(L, Brake, QStringLiteral("##")), 0);
    EXPECT_EQ(TypeAndCountSwallowed(L, Brake, QStringLiteral("#")), 1);

    // Cleared again, typing goes through in full.
    L = KeypadLine{};
    QString textType;
    std::u16string tokens;
    // Relexing an empty line clears the error count, after which nothing is swallowed.
    LexKeypadLine(L, textType, tokens, Brake);
    EXPECT_EQ(Brake.InputErrorCount, 0);
    EXPECT_EQ(TypeAndCountSwallowed(L, Brake, QStringLiteral("1+2")), 0);
}

TEST_F(KeypadLineTest, RelexingShowsAliasesAndKeepsTheCaret) {
    KeypadLine L = Line(QStringLiteral("sin(x|)"));
    TypingBrake Brake;
    QString textType;
    std::u16string tokens;
    // Relexing leaves the caret at position 5 and the display text unchanged for a formula with no
    // aliases. The tokens must match what NormalizeFormulaText gives for the same text.
    LexKeypadLine(L, textType, tokens, Brake);
    EXPECT_EQ(Marked(L), QStringLiteral("sin(x|)"));
    EXPECT_EQ(textType, QStringLiteral("sin(x)"));
    std::u16string expected;
    std::u16string text = u"sin(x)";
    NormalizeFormulaText(text, expected);
    EXPECT_EQ(tokens, expected);
}

TEST_F(KeypadLineTest, TheTraceMemoKeepsTheLastLinesOfAWholeRun) {
    std::u16string text = u"x+1", tokens;
    NormalizeFormulaText(text, tokens);
    QPlainTextEdit memo;
    ConnectCalcTrace(memo);
    // 100000 passes with the memo connected, each traced as "index:text".
    for (int i = 0; i < 100000; ++i) TraceCompilePass(i, tokens);
    DisconnectCalcTrace();
    // The hidden memo is filled from the kept lines when it is shown.
    EXPECT_EQ(CalcTraceText().size(), CalcTraceLines);
    FillCalcTraceMemo(memo);
    EXPECT_EQ(memo.document()->blockCount(), CalcTraceLines);
    EXPECT_EQ(memo.document()->firstBlock().text(),
              QStringLiteral("%1:x+1").arg(100000 - CalcTraceLines));
    EXPECT_EQ(memo.document()->lastBlock().text(), QStringLiteral("99999:x+1"));
}

} // namespace
