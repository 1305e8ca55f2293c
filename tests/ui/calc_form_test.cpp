/*
 * Drives the calculator form with simulated button clicks, key presses, mouse drags and
 * enter/leave events. Each test checks what the form shows: the edit line with its caret, the
 * result box, the clipboard, the hint bar, the trace memo and the preview picture. Every test gets
 * a new form built after StartEvaluationTest. TearDown destroys the form first and then resets
 * Dialogs() to a default DialogServices. Some tests change globals such as the separators, LogMode
 * and FunctionArea before building or showing the form, because captions and hints are read from
 * them.
 */
#include "dialogs/calc_form.h"

#include "core/dialog_services.h"
#include "core/value_modes.h"
#include "dialogs/calc_trace.h"
#include "engine/compile_entry.h"
#include "engine/lexer.h"
#include "core/registry_settings.h"
#include "tests/engine/engine_setup.h"
#include "tests/support/scripted_messages.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolButton>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// Key presses as the edit line receives them from the keyboard (its filters run first).
void Type(QWidget* W, const QString& Text) {
    // Each character becomes one KeyPress whose key code is the upper-case letter and whose text
    // is the character itself, so "x" arrives as Qt::Key_X with text "x". No release is sent.
    // sendEvent delivers it straight to the widget, so filters installed on it see it first.
    for (QChar c : Text) {
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(W, &press);
    }
}
void Press(QWidget* W, int Key) {
    // Carries no text, which suits control keys such as Escape.
    QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &press);
}
// A left-button drag of Dx pixels on the widget.
void Drag(QWidget* W, int Dx) {
    // Global positions for the move and release are the start's global position plus Dx rather
    // than mapToGlobal(to). The global travel therefore stays exactly Dx even if the widget moves
    // under the pointer during the drag.
    const QPoint from(5, 5), to(5 + Dx, 5);
    QMouseEvent press(QEvent::MouseButtonPress, from, W->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &press);
    // During the move the triggering button is NoButton while LeftButton stays in the held-buttons
    // state, which is how a drag is reported.
    QMouseEvent move(QEvent::MouseMove, to, W->mapToGlobal(from) + QPoint(Dx, 0), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &move);
    // On release the triggering button is LeftButton and no buttons remain held.
    QMouseEvent release(QEvent::MouseButtonRelease, to, W->mapToGlobal(from) + QPoint(Dx, 0),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(W, &release);
}

class CalcFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before the form is constructed, so the form is built after the evaluation setup.
        StartEvaluationTest();
        form = std::make_unique<TCalcForm>();
    }
    void TearDown() override {
        form.reset();
        Dialogs() = DialogServices{};
    }
    // The edit line with "|" at the caret.
    QString Marked() const {
        QString s = form->Editcalc->text();
        // For example, text "1/3" with the caret at 3 gives "1/3|".
        s.insert(form->Editcalc->cursorPosition(), u'|');
        return s;
    }
    void Click(const QString& Name) {
        auto* b = form->findChild<QPushButton*>(Name);
        // An ASSERT in a void helper returns from Click only, not from the test; the button name
        // is printed on failure.
        ASSERT_NE(b, nullptr) << Name.toStdString();
        b->click();
    }
    std::unique_ptr<TCalcForm> form;
};

TEST_F(CalcFormTest, KeysFromTheTableEditTheLineAndTheCalculationFillsTheResultBox) {
    EXPECT_FALSE(form->isVisible());
    // Input methods are off on the edit line, so typed characters reach it only as key events.
    EXPECT_FALSE(form->Editcalc->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(form->Pages->count(), 4);
    // Every key of the table has its button.
    for (const char* name : {"SpeedButton126", "sbLog2", "sbp1", "snpnt1", "sbf1", "SbCcentr"})
        EXPECT_NE(form->findChild<QPushButton*>(QString::fromLatin1(name)), nullptr) << name;

    // The key names say nothing about what they insert; the expected "1/3|" shows the combined
    // result of these three clicks.
    Click(QStringLiteral("SpeedButton126"));
    Click(QStringLiteral("SpeedButton114"));
    Click(QStringLiteral("SpeedButton128"));
    EXPECT_EQ(Marked(), QStringLiteral("1/3|"));
    Click(QStringLiteral("BtnCalc"));
    // The quotient is shown with 15 significant digits.
    EXPECT_EQ(form->EditCheck->text(), QStringLiteral("0.333333333333333"));
    Click(QStringLiteral("BtnCopy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("0.333333333333333"));

    // BS and Del at the caret and on a selection; a template puts the caret inside.
    Click(QStringLiteral("BtnBS"));
    EXPECT_EQ(Marked(), QStringLiteral("1/|"));
    form->Editcalc->setCursorPosition(0);
    // With the caret at 0, backspace has nothing before it and leaves the line unchanged.
    Click(QStringLiteral("BtnBS"));
    EXPECT_EQ(Marked(), QStringLiteral("|1/"));
    Click(QStringLiteral("BtnDel"));
    EXPECT_EQ(Marked(), QStringLiteral("|/"));
    // A template key over a selection replaces the whole selection and puts the caret at its first
    // argument.
    form->Editcalc->selectAll();
    Click(QStringLiteral("sbLog2"));
    EXPECT_EQ(Marked(), QStringLiteral("log(|,)"));

    // An undefined value leaves the box empty.
    form->Editcalc->setText(QStringLiteral("x+1"));
    // An undefined variable clears the result box instead of leaving the previous
    // "0.333333333333333" in it.
    Click(QStringLiteral("BtnCalc"));
    EXPECT_EQ(form->EditCheck->text(), QString());
}

TEST_F(CalcFormTest, TypedUnrecognisedTextIsBrakedAndEscAsksBeforeHiding) {
    form->show();
    Type(form->Editcalc, QStringLiteral("1+2"));
    EXPECT_EQ(form->Editcalc->text(), QStringLiteral("1+2"));
    Type(form->Editcalc, QString(17, u'#'));
    // This is the number of "#" kept beyond the 3 characters of "1+2". The form accepts only part
    // of the 17 unrecognised characters, and the test allows any count from 11 to 16.
    const qsizetype kept = form->Editcalc->text().size() - 3;
    EXPECT_LT(kept, 17);
    EXPECT_GT(kept, 10);

    {
        // Answers the next message box with cancel and records its text. The Escape must raise
        // exactly the expected prompt and leave the form and its text as they were.
        ScriptedMessages cancel(mrCancel);
        Press(form->Editcalc, Qt::Key_Escape);
        ASSERT_EQ(cancel.shown, QStringList{QStringLiteral("入力を中断します")});
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->Editcalc->text().startsWith(QStringLiteral("1+2#")));
    }
    // With OK as the answer, Escape hides the form.
    ScriptedMessages ok(mrOk);
    Press(form->Editcalc, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(CalcFormTest, ComplexModeAltAndTheTraceMemo) {
    auto hidden = [&](const char* name) {
        return form->findChild<QPushButton*>(QString::fromLatin1(name))->isHidden();
    };
    // Complex mode shows sbconjugate and hides sbdet.
    form->ApplyComplexMode(true);
    EXPECT_FALSE(hidden("sbconjugate"));
    EXPECT_TRUE(hidden("sbdet"));
    // Showing follows the mode of the document.
    ComplexMode = false;
    form->show();
    EXPECT_TRUE(hidden("sbconjugate"));
    EXPECT_FALSE(hidden("sbdet"));
    form->hide();

    // The pointer over a key shows its hint.
    QPushButton* key = form->findChild<QPushButton*>(QStringLiteral("sbLog2"));
    QEvent enter(QEvent::Enter);
    // Enter is sent to the button directly, without any real pointer movement.
    QCoreApplication::sendEvent(key, &enter);
    EXPECT_EQ(form->hintbar->text(), QStringLiteral("(底,真数)"));
    // ...and leaving it clears the bar.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(key, &leave);
    EXPECT_TRUE(form->hintbar->text().isEmpty());

    // Alt held at showing reveals the trace memo and enables the size grip; no modifier hides the
    // memo again.
    form->ApplyShowModifiers(Qt::AltModifier);
    EXPECT_FALSE(form->Memo2->isHidden());
    EXPECT_TRUE(form->isSizeGripEnabled());
    form->ApplyShowModifiers(Qt::NoModifier);
    EXPECT_TRUE(form->Memo2->isHidden());

    // The memo is capped at the same line count that the trace store keeps.
    EXPECT_EQ(form->Memo2->maximumBlockCount(), CalcTraceLines);
    // These services are routed to this form: a trace line lands in CalcTraceText, the result text
    // goes to EditCheck, and the equal image is the form's own picture.
    Dialogs().AppendCalcTrace(QStringLiteral("pass 1"));
    EXPECT_EQ(CalcTraceText().back(), QStringLiteral("pass 1"));
    Dialogs().SetCalcResultText(QStringLiteral("42"));
    EXPECT_EQ(form->EditCheck->text(), QStringLiteral("42"));
    EXPECT_EQ(Dialogs().CalcEqualImage(), &form->Picture());
}

TEST_F(CalcFormTest, ThePreviewTypesetsAndDragsWithinItsLimits) {
    form->show();
    Type(form->Editcalc, QStringLiteral("sqrt(1+1/(1+1/x))"));
    // The snapshot is saved next to the test binary for viewing only; nothing compares it.
    form->grab().save(QDir(QCoreApplication::applicationDirPath())
                          .filePath(QStringLiteral("calc_form.png")));
    EXPECT_EQ(form->EqualImage->x(), 1);

    // A long formula runs past the panel: dragged left it stops with the picture's right edge at
    // the panel's, dragged right never beyond x = 1.
    form->Editcalc->setText(QString(60, u'1') + QStringLiteral("+") + QString(60, u'2'));
    QWidget* image = form->EqualImage;
    const int panel = form->PanelImage->width();
    // A drag of 5000 pixels left overshoots, and the image clamps so that its right edge meets the
    // panel's width.
    Drag(image, -5000);
    EXPECT_EQ(image->x() + image->width(), panel);
    Drag(image, 9000);
    EXPECT_EQ(image->x(), 1);
}

} // namespace

namespace {

TEST_F(CalcFormTest, TheMemoShowsTheKeptTraceAndFollowsItWhileShown) {
    TTarvikfunction F;
    F.TextType = QStringLiteral("sin(x)+1");
    // The 3000 compiles produce far more trace lines than the store keeps, so only the newest
    // CalcTraceLines remain.
    for (int i = 0; i < 3000; ++i) CompileFormulaText(F, -1);
    EXPECT_EQ(CalcTraceText().size(), CalcTraceLines);
    form->show();
    form->ApplyShowModifiers(Qt::AltModifier);
    EXPECT_EQ(form->Memo2->document()->blockCount(), CalcTraceLines);
    EXPECT_TRUE(form->Memo2->document()->lastBlock().text().startsWith(QStringLiteral("20:")));
    // A pass traced while the memo is shown appears as its last line, and the block count still
    // stays at the cap.
    TraceCompilePass(10, F.DispType);
    EXPECT_EQ(form->Memo2->document()->blockCount(), CalcTraceLines);
    EXPECT_TRUE(form->Memo2->document()->lastBlock().text().startsWith(QStringLiteral("10:")));
    form->hide();
}

TEST_F(CalcFormTest, WithTheSemicolonListSeparatorTheWindowsKeysFollowIt) {
    // The form is rebuilt after the separators change because the key captions and hints are read
    // when it is constructed. InitTokenTables must run before that.
    form.reset();
    DecimalSep = QChar(',');
    ListSep = QChar(';');
    InitTokenTables();
    form = std::make_unique<TCalcForm>();
    auto key = [&](const char* name) {
        return form->findChild<QPushButton*>(QString::fromLatin1(name));
    };
    EXPECT_EQ(key("SbComma")->text(), QStringLiteral(";"));
    EXPECT_EQ(key("SbPeriod")->text(), QStringLiteral(","));
    EXPECT_EQ(key("sbLog2")->text(), QStringLiteral("log( ; )"));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(key("sbfrac"), &enter);
    // The hint's numbers use the comma decimal separator and the semicolon list separator.
    EXPECT_EQ(form->hintbar->text(), QStringLiteral("小数部分：frc(3,2)=0,2 ; frc(-3,2)=0,8"));
    key("sbmax")->click();
    key("SpeedButton126")->click();
    key("SbPeriod")->click();
    key("SpeedButton127")->click();
    key("SbComma")->click();
    key("SpeedButton127")->click();
    // SbPeriod inserted the decimal comma, SbComma inserted the ";" list separator, and the caret
    // sits after the last key typed.
    EXPECT_EQ(Marked(), QStringLiteral("max(1,2;2|;)"));
    form->Editcalc->clear();
    key("SpeedButton126")->click();
    key("SbPeriod")->click();
    key("SpeedButton127")->click();
    key("BtnCalc")->click();
    // The result is formatted with the comma decimal separator.
    EXPECT_EQ(form->EditCheck->text(), QStringLiteral("1,2"));
    UseDefaultLocaleTokenTables();
}

TEST_F(CalcFormTest, ShowingSetsTheSendKeyTheLogHintAndTheAreaKey) {
    // LogMode and FunctionArea are saved here and restored at the end of the test.
    const auto logMode = LogMode;
    const bool area = FunctionArea;
    LogMode = 2;
    FunctionArea = true;
    form->show();
    EXPECT_EQ(form->btnSendTo->text(), QStringLiteral("閉じる"));
    EXPECT_TRUE(form->sbShowArea->isChecked());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("関数電卓"));
    QEvent enter(QEvent::Enter);
    // The hint of SBLog follows LogMode, which is 2 here.
    QCoreApplication::sendEvent(form->findChild<QPushButton*>(QStringLiteral("SBLog")), &enter);
    EXPECT_EQ(form->hintbar->text(), QStringLiteral("自然対数"));
    // The area key writes straight through to the global FunctionArea.
    form->sbShowArea->click();
    EXPECT_FALSE(FunctionArea);
    form->hide();
    LogMode = logMode;
    FunctionArea = area;
}

} // namespace
