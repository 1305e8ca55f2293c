// The parameter rows in a panel shown offscreen: which rows show and in which order, the value
// edit's keys, the step-size and step-mode buttons, the double-click into the keypad, and the
// guard that keeps a parameter inside the range of a synchronised curve.
#include "app/module_order.h"
#include "coords/scale.h"
#include "core/data_panel_services.h"
#include "core/document_options.h"
#include "core/document_reset.h"
#include "core/layer_images.h"
#include "core/message_dialog.h"
#include "datapanel/main_console.h"
#include "datapanel/panel_layout.h"
#include "datapanel/param_keypad.h"
#include "datapanel/param_panel.h"
#include "datapanel/row_menu.h"
#include "document/document_redraw.h"
#include "document/panel_state.h"
#include "document/param_values.h"
#include "document/store_routines.h"
#include "engine/compile_entry.h"
#include "engine/compiler.h"
#include "engine/eval_stop.h"
#include "graphwindow/make_graph_window.h"
#include "platform/input_state.h"
#include "platform/settings_store.h"
#include "render/set_scales.h"
#include "tests/fixtures/classroom_project.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/tap_during_evaluation.h"
#include "tests/ui/param_document.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the parameter rows of a TParamPanel, shown offscreen in a host widget, through real key,
// mouse, focus and context-menu events, and checks both the widgets and the global Parameters they
// edit. The ParamRows fixture starts a fresh parameter document and replaces the document redraw
// hook with a counter, so each test can assert exactly how many redraws an action caused. Formulas
// are compiled into functions with UseIn or SetYfxData, and ShowParamRows then decides which rows
// show and in what order. The constants are the row indices these tests use for a, b, c, t and θ.
// Tests that stop a typed formula mid-evaluation end with ForgetEvalStops.
constexpr int A = 1, B = 2, C = 3, T = 10, Theta = 13;

// Compiles text as an explicit formula into function y's equation, which puts its parameters in
// use; ASSERT_TRUE only leaves this helper on failure, so the calling test goes on with the
// failure recorded.
void UseIn(int y, const char* text) {
    TTarvikfunction& f = YfxFunctions[y].equation;
    f.TextType = QString::fromUtf8(text);
    ASSERT_TRUE(CompileFormulaText(f, KindExplicit)) << text;
}

class ParamRows : public ::testing::Test {
protected:
    // The window must be active before the tests move the focus and send keys, or hasFocus would
    // not report what a user would see.
    void SetUp() override {
        StartParameterDocument();
        savedRedraw = DocumentRedraw();
        // From here on a redraw only counts, so the tests can tell an applied value, which redraws
        // once, from a focus move or a kept text, which does not.
        DocumentRedraw() = [this] { ++redraws; };
        host = std::make_unique<QWidget>();
        host->resize(420, 500);
        params = new TParamPanel(host.get(), nullptr);
        // paramInit builds the rows before the host is shown, so the first layout already has
        // them.
        params->paramInit();
        host->show();
        QApplication::setActiveWindow(host.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    }
    // The host goes first, so the panel it holds is gone before the redraw hook and the global
    // state are restored; Ctrl is released because the Ctrl test leaves it down.
    void TearDown() override {
        host.reset();
        DocumentRedraw() = savedRedraw;
        // A default keypad drops test lambdas that capture locals such as caption, so they cannot
        // run after their test.
        ParamKeypad() = TParamKeypad{};
        SetKeyDown(vk::Control, false);
        ClearAllObjects();
        ResetParameters();
    }

    // A row counts as shown when its letter button is not hidden; hidden rows still exist in
    // PrmList.
    QLineEdit* Edit(int i) { return params->PrmList[i]->Ebox; }
    bool Shown(int i) { return !params->PrmList[i]->Letter->isHidden(); }

    std::function<void()> savedRedraw;
    // Counts calls of the replacement redraw hook since SetUp or the last reset by a test.
    int redraws = 0;
    std::unique_ptr<QWidget> host;
    TParamPanel* params = nullptr;
};

TEST_F(ParamRows, UsedParametersGetRowsInTheOrderTheyCameIntoUse) {
    // ShowParamRows runs between the two formulas so c comes into use before a and b; the order is
    // first use, not letter.
    UseIn(1, "c*x");
    params->ShowParamRows();
    UseIn(2, "a+b*x");
    params->ShowParamRows();
    EXPECT_TRUE(Shown(A) && Shown(B) && Shown(C));
    EXPECT_FALSE(Shown(4));
    EXPECT_EQ(params->ShownCount(), 3);
    // c first, then a and b appended after it, whatever their letters.
    EXPECT_EQ(params->PrmsorderList[1], C);
    EXPECT_EQ(params->PrmsorderList[2], A);
    EXPECT_EQ(params->PrmsorderList[3], B);
    // A zero ends the shown rows in PrmsorderList.
    EXPECT_EQ(params->PrmsorderList[4], 0);
    // Rows lay out top to bottom in PrmsorderList order, so the letter buttons' y positions grow
    // along it: c, then a, then b.
    EXPECT_LT(params->PrmList[C]->Letter->y(), params->PrmList[A]->Letter->y());
    EXPECT_LT(params->PrmList[A]->Letter->y(), params->PrmList[B]->Letter->y());

    // c no longer used: its row goes, the others move up, and c becomes free.
    Parameters[C].variable = false;
    UseIn(1, "x");
    params->ShowParamRows();
    EXPECT_FALSE(Shown(C));
    EXPECT_TRUE(Parameters[C].variable);
    EXPECT_EQ(PanelState.ParamRows.order[C], 0);
    EXPECT_EQ(params->PrmsorderList[1], A);
    EXPECT_EQ(params->PrmsorderList[2], B);

    // Storing a formula decides the rows again.
    DocumentRedraw() = [] {};
    // SetYfxData updates the rows itself, with no ShowParamRows call; d, row 4, takes the third
    // place after a and b.
    TEquationFunction rec = DefaultEquation;
    rec.equation.TextType = QStringLiteral("d*x");
    ASSERT_TRUE(CompileFormulaText(rec.equation, KindExplicit));
    SetYfxData(3, rec);
    EXPECT_TRUE(Shown(4));
    EXPECT_EQ(params->PrmsorderList[3], 4);

    // A reload rebuilds the values shown as well.
    Parameters[A].value = 4;
    // DocReloading is set only around the notification, so it is handled as a reload that rewrites
    // the value texts from Parameters, and a's edit reads 4.
    MainConsole().DocReloading = true;
    NotifyObjects(TRowKind::Param);
    MainConsole().DocReloading = false;
    EXPECT_EQ(Edit(A)->text(), QStringLiteral("4"));
    ResetDocumentRedraw();
}

TEST_F(ParamRows, ThetaOfARelationAndTheAxisLetterGetNoRow) {
    // "@" is θ in the formula text; with ThetaMode 0 the relation uses it as a parameter, so it
    // gets a row.
    ThetaMode = 0;
    classroom::Relation(1, "x^2+y^2=@", 0, 0);
    params->ShowParamRows();
    EXPECT_TRUE(Shown(Theta));
    ThetaMode = 1; // θ is the point's polar angle in a relation
    params->ShowParamRows();
    EXPECT_FALSE(Shown(Theta));
    UseIn(2, "@*x"); // but still the parameter in a function
    params->ShowParamRows();
    EXPECT_TRUE(Shown(Theta));

    UseIn(1, "t*x");
    // The letter set as the x axis's variable letter gets no row even though t*x uses it; the
    // letter is put back to x before the check so no later test sees t.
    MainScale->x.variableLetter = QChar('t');
    params->ShowParamRows();
    MainScale->x.variableLetter = QChar('x');
    EXPECT_FALSE(Shown(T));
}

TEST_F(ParamRows, AltUpAndDownWalkTheShownRowsOnly) {
    UseIn(1, "a+b+c");
    // b is in use but hidden, so it takes no place in PrmsorderList and a and c fill the first
    // two.
    PanelState.ParamRows.DataVisible[B] = false; // hidden by the user
    params->ShowParamRows();
    ASSERT_FALSE(Shown(B));
    EXPECT_EQ(params->PrmsorderList[1], A);
    EXPECT_EQ(params->PrmsorderList[2], C);
    EXPECT_EQ(params->PrmsorderList[3], 0);

    Edit(A)->setFocus();
    // Alt+Up and Alt+Down walk PrmsorderList without wrapping: the first and the last row keep the
    // focus.
    QTest::keyClick(Edit(A), Qt::Key_Up, Qt::AltModifier);
    EXPECT_TRUE(Edit(A)->hasFocus()); // the first row keeps the focus
    QTest::keyClick(Edit(A), Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(Edit(C)->hasFocus()); // over the hidden row
    QTest::keyClick(Edit(C), Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(Edit(C)->hasFocus());
    QTest::keyClick(Edit(C), Qt::Key_Up, Qt::AltModifier);
    EXPECT_TRUE(Edit(A)->hasFocus());
    // Moving the focus between rows never redraws.
    EXPECT_EQ(redraws, 0);

    // Alt+Right adds the step, 0.1 by default, so 1 becomes 1.1, compared with a tolerance since
    // 0.1 has no exact binary form; Alt+Left takes it back to 1, and each step redraws once, two
    // in all.
    QTest::keyClick(Edit(A), Qt::Key_Right, Qt::AltModifier);
    EXPECT_NEAR(double(Parameters[A].value), 1.1, 1e-15);
    QTest::keyClick(Edit(A), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Parameters[A].value, 1);
    EXPECT_EQ(redraws, 2);
    EXPECT_TRUE(Edit(A)->hasFocus());
}

TEST_F(ParamRows, RowMenuHidesARowAndTheOthersCloseUp) {
    UseIn(1, "a+b+c");
    params->ShowParamRows();
    int menuRow = 0;
    // The menu hook is replaced by a recorder, so the context event only reports its row and no
    // menu opens.
    params->RowMenu = [&menuRow](int i, const QPoint&) { menuRow = i; };
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2),
                            Edit(B)->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(Edit(B), &click);
    EXPECT_EQ(menuRow, B);

    TRowMenu menu;
    // Prepared for parameter row b, the row menu keeps its erase item hidden.
    menu.Prepare(TRowKind::Param, B);
    EXPECT_FALSE(menu.nErase->isVisible());
    menu.nHideDataClick();
    EXPECT_FALSE(Shown(B));
    EXPECT_EQ(params->ShownCount(), 2);
    EXPECT_EQ(params->PrmsorderList[1], A);
    EXPECT_EQ(params->PrmsorderList[2], C);
    // After b is hidden, c closes up into the second place and sits at the top PrmRowTop gives for
    // place 2.
    EXPECT_EQ(params->PrmList[C]->Letter->y(), PrmRowTop(2, params->RowHeight()));
}

TEST_F(ParamRows, TypedValueIsBlueUntilEnterAppliesIt) {
    UseIn(1, "a*x");
    params->ShowParamRows();
    Edit(A)->setFocus();
    Edit(A)->selectAll();
    // Typing marks the row changed, both in the any-row flag Prmchanged[0] and in a's own, and
    // turns the text blue while the value stays 1.
    QTest::keyClicks(Edit(A), "1/8");
    EXPECT_TRUE(MainConsole().Prmchanged[0]);
    EXPECT_TRUE(MainConsole().Prmchanged[A]);
    EXPECT_EQ(Edit(A)->palette().color(QPalette::Text), QColor(Qt::blue));
    EXPECT_EQ(Parameters[A].value, 1);

    // Enter computes 1/8 as 0.125, shows it, turns the text black, clears both marks and redraws
    // once.
    QTest::keyClick(Edit(A), Qt::Key_Return);
    EXPECT_EQ(Parameters[A].value, 0.125L);
    EXPECT_EQ(Edit(A)->text(), QStringLiteral("0.125"));
    EXPECT_EQ(Edit(A)->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_FALSE(MainConsole().Prmchanged[0]);
    EXPECT_FALSE(MainConsole().Prmchanged[A]);
    EXPECT_EQ(redraws, 1);
}

TEST_F(ParamRows, LeavingTheEditAppliesOnlyAnEditedText) {
    UseIn(1, "a+b");
    params->ShowParamRows();
    Parameters[A].value = 1.0L / 3;
    // SetparameterDisp writes a rounded text of 1/3 into a's edit.
    params->SetparameterDisp();
    Edit(A)->setFocus();
    // Leaving an edit whose text was never changed does not read it back, so the exact 1/3 stays
    // and nothing redraws.
    Edit(B)->setFocus(); // the shown text is rounded; reading it back would move the value
    EXPECT_EQ(Parameters[A].value, 1.0L / 3);
    EXPECT_EQ(redraws, 0);

    Edit(B)->selectAll();
    QTest::keyClicks(Edit(B), "2*3");
    // A changed text is applied when the edit loses focus: "2*3" gives b the value 6 and one
    // redraw.
    Edit(A)->setFocus();
    EXPECT_EQ(Parameters[B].value, 6);
    EXPECT_EQ(redraws, 1);
}

TEST_F(ParamRows, TextThatIsNoNumberIsReportedAndChangesNothing) {
    UseIn(1, "a*x");
    params->ShowParamRows();
    // ScriptedMessages records every message text instead of showing a dialog.
    ScriptedMessages messages;
    Edit(A)->setFocus();
    Edit(A)->selectAll();
    QTest::keyClicks(Edit(A), "1/");
    // "1/" is not a number: exactly one message is recorded, the value stays 1, the edit returns
    // to "1" and nothing redraws.
    QTest::keyClick(Edit(A), Qt::Key_Return);
    EXPECT_EQ(messages.shown, QStringList{QStringLiteral("数値の形式が不正です")});
    EXPECT_EQ(Parameters[A].value, 1);
    EXPECT_EQ(Edit(A)->text(), QStringLiteral("1"));
    EXPECT_EQ(redraws, 0);
}

// A formula typed as the value and stopped by Esc held while it computes: the value, the typed
// text and its blue stay, and no message comes. Enter once the key is up computes it in full.
TEST_F(ParamRows, TypedFormulaStoppedKeepsItsText) {
    UseIn(1, "a*x");
    params->ShowParamRows();
    ScriptedMessages messages;
    Edit(A)->setFocus();
    Edit(A)->selectAll();
    QTest::keyClicks(Edit(A), "Sum(k,1,5000,k)");
    {
        // The fake clock moves 10 on each look; the first look made while an evaluation is running
        // posts a single Esc press with no release, so the key stays down.
        FakeClock clock;
        bool pressed = false;
        clock.AdvanceOnEachLook(10, [&](std::uint64_t) {
            if (pressed || eval_stop::Depth == 0) return;
            pressed = true;
            QCoreApplication::postEvent(Edit(A),
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
        });
        QTest::keyClick(Edit(A), Qt::Key_Return);
        // A step of 0 with no callback stops the advance before the clock and the captured flag go
        // out of scope.
        clock.AdvanceOnEachLook(0);
        EXPECT_TRUE(pressed);
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
    EXPECT_EQ(Parameters[A].value, 1);
    EXPECT_EQ(Edit(A)->text(), QStringLiteral("Sum(k,1,5000,k)"));
    EXPECT_EQ(Edit(A)->palette().color(QPalette::Text), QColor(Qt::blue));
    EXPECT_EQ(redraws, 0);

    // The press the computation held back reaches the edit, then the key goes up.
    QCoreApplication::processEvents();
    QTest::keyRelease(Edit(A), Qt::Key_Escape);
    QTest::keyClick(Edit(A), Qt::Key_Return);
    // Sum(k,1,5000,k) is 5000·5001/2, 12502500.
    EXPECT_EQ(Parameters[A].value, 12502500);
    EXPECT_EQ(Edit(A)->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(redraws, 1);
    // The stop seen would cut the next test's drawing short.
    ForgetEvalStops();
}

// A formula typed as the value is computed under the watch of Esc and F1: a tap, its press and
// release both between two looks at the keys, stops it, and the typed text stays, blue. Neither
// a redraw nor leaving the edit computes it again or takes its mark; Enter in the row does.
TEST_F(ParamRows, ATappedTypedFormulaWaitsForEnter) {
    UseIn(1, "a*x");
    params->ShowParamRows();
    ScriptedMessages messages;
    // Each round restores a to 1, its shown text and the redraw count, so Esc and F1 are checked
    // from the same start.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_F1}) {
        SCOPED_TRACE(key == Qt::Key_Escape ? "Esc" : "F1");
        Parameters[A].value = 1;
        params->ShowParameter();
        redraws = 0;
        Edit(A)->setFocus();
        Edit(A)->selectAll();
        QTest::keyClicks(Edit(A), "Sum(k,1,5000,k)");
        {
            FakeClock clock;
            bool tapped = false;
            clock.AdvanceOnEachLook(10, [&](std::uint64_t) {
                if (tapped || eval_stop::Depth == 0) return;
                tapped = true;
                // A press and a release posted in one look make a tap: the key is already up once
                // the events are handled, yet the evaluation still stops.
                for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                    QCoreApplication::postEvent(Edit(A), new QKeyEvent(t, key, {}));
            });
            QTest::keyClick(Edit(A), Qt::Key_Return);
            clock.AdvanceOnEachLook(0);
            EXPECT_TRUE(tapped);
        }
        QCoreApplication::processEvents();
        const auto stillTyped = [this] {
            EXPECT_EQ(Parameters[A].value, 1);
            EXPECT_EQ(Edit(A)->text(), QStringLiteral("Sum(k,1,5000,k)"));
            EXPECT_EQ(Edit(A)->palette().color(QPalette::Text), QColor(Qt::blue));
            EXPECT_EQ(redraws, 0);
        };
        stillTyped();

        // SetScales takes the drawing path, which must neither compute the typed formula nor clear
        // its blue.
        SetScales(*MainScale, LImage);
        stillTyped();
        Edit(A)->clearFocus();
        stillTyped();

        Edit(A)->setFocus();
        // Only Enter in the row computes the formula in full: 12502500, black text and one redraw.
        QTest::keyClick(Edit(A), Qt::Key_Return);
        EXPECT_EQ(Parameters[A].value, 12502500);
        EXPECT_EQ(Edit(A)->palette().color(QPalette::Text), QColor(Qt::black));
        EXPECT_EQ(redraws, 1);
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
    // The stop seen would cut the next test's drawing short.
    ForgetEvalStops();
}

// A formula typed as the step is computed under the same watch: a tap stops it, and the typed
// text stays, blue, the step as it was. Leaving the box does not compute it again, also once the
// stop key is up; Enter does.
TEST_F(ParamRows, ATappedStepFormulaStaysTypedAndMarked) {
    // No formula is compiled here; a's row still exists in PrmList and its step edit Cbdelta is
    // used.
    params->ShowParamRows();
    ScriptedMessages messages;
    QLineEdit* step = params->PrmList[A]->Cbdelta;
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_F1}) {
        SCOPED_TRACE(key == Qt::Key_Escape ? "Esc" : "F1");
        // Each round starts from a step of 0.5, set through the panel so the step edit shows it.
        params->SetStep(A, 0.5L);
        step->setFocus();
        step->selectAll();
        QTest::keyClicks(step, "Sum(k,1,5000,k)");
        EXPECT_TRUE(TapDuringEvaluation(step, key, 10,
                                        [step] { QTest::keyClick(step, Qt::Key_Return); }));
        const auto stillTyped = [&] {
            EXPECT_EQ(Parameters[A].Delta, 0.5L);
            EXPECT_EQ(step->text(), QStringLiteral("Sum(k,1,5000,k)"));
            EXPECT_EQ(step->palette().color(QPalette::Text), QColor(Qt::blue));
        };
        stillTyped();
        step->clearFocus();
        stillTyped();
        // Left again once the stop key's release has come: nothing is computed.
        QCoreApplication::processEvents();
        // The stop key's release has been handled, so a computation started now would not be
        // stopped by it.
        ASSERT_FALSE(IsKeyDown(VirtualKeyOfQtKey(key)));
        {
            bool computed = false;
            FakeClock clock;
            // computed turns true if any look at the clock happens while an evaluation is running
            // during the focus-out.
            clock.AdvanceOnEachLook(10, [&](std::uint64_t) { computed |= eval_stop::Depth > 0; });
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(step, &out);
            EXPECT_FALSE(computed);
        }
        stillTyped();

        step->setFocus();
        QTest::keyClick(step, Qt::Key_Return);
        // Enter computes the step formula as 12502500 and turns the text black.
        EXPECT_EQ(Parameters[A].Delta, 12502500);
        EXPECT_EQ(step->palette().color(QPalette::Text), QColor(Qt::black));
    }
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.shown.join(u'|').toStdString();
    // The stop seen would cut the next test's drawing short.
    ForgetEvalStops();
}

TEST_F(ParamRows, MessageThatTakesTheFocusDoesNotApplyTheTextAgain) {
    UseIn(1, "a+b");
    params->ShowParamRows();
    int messages = 0;
    // The responder moves the focus into a's edit and out again during the first two messages; one
    // message in all shows that this focus-out does not apply the bad text again.
    SetMsgBoxResponder([&](const QString&, TMsgDlgType, TMsgDlgButtons) {
        // The focus comes back to the edit and leaves it again while the message shows.
        if (++messages < 3) {
            Edit(A)->setFocus();
            Edit(B)->setFocus();
        }
        return int(mrOk);
    });
    Edit(A)->setFocus();
    Edit(A)->selectAll();
    QTest::keyClicks(Edit(A), "1/");
    Edit(B)->setFocus();
    SetMsgBoxResponder(nullptr);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(Parameters[A].value, 1);
    // After the message the change mark on a is cleared and the value stays 1.
    EXPECT_FALSE(MainConsole().Prmchanged[A]);
}

TEST_F(ParamRows, StepSizeButtonsAndStepMode) {
    UseIn(1, "a*x");
    params->ShowParamRows();
    TPrmList& row = *params->PrmList[A];
    // One step up takes the step from 0.1 to 0.2, shown as "0.2"; at 1000 the up button leaves it,
    // as the down button leaves 0.0001.
    row.btnDup->click();
    EXPECT_EQ(Parameters[A].Delta, 0.2L);
    EXPECT_EQ(row.Cbdelta->text(), QStringLiteral("0.2"));
    Parameters[A].Delta = 1000;
    row.btnDup->click();
    EXPECT_EQ(Parameters[A].Delta, 1000);
    Parameters[A].Delta = 0.0001L;
    row.BtnDDwn->click();
    EXPECT_EQ(Parameters[A].Delta, 0.0001L);

    Parameters[A].Delta = 0.5L;
    // Switching to × mode adds 1 to the step, 0.5 becoming 1.5; switching back to + takes the 1
    // off again, so the check allows rounding.
    row.btndelta->click();
    EXPECT_FALSE(Parameters[A].Dsum);
    EXPECT_EQ(row.btndelta->text(), QStringLiteral("×"));
    EXPECT_EQ(Parameters[A].Delta, 1.5L);
    row.btndelta->click();
    EXPECT_TRUE(Parameters[A].Dsum);
    EXPECT_EQ(row.btndelta->text(), QStringLiteral("+"));
    EXPECT_NEAR(double(Parameters[A].Delta), 0.5, 1e-18);

    row.Cbdelta->setFocus();
    row.Cbdelta->selectAll();
    // Enter in the step edit computes "1/4" as a step of 0.25.
    QTest::keyClicks(row.Cbdelta, "1/4");
    QTest::keyClick(row.Cbdelta, Qt::Key_Return);
    EXPECT_EQ(Parameters[A].Delta, 0.25L);
    QString caption;
    // The keypad is replaced by a recorder that takes the caption and returns 0.5 as the new step.
    ParamKeypad().SetValuePlus = [&caption](const QString& c, const QFont&, Extended& v, QLineEdit*,
                                            TColor) {
        caption = c;
        v = 0.5L;
    };
    QTest::mouseDClick(row.Cbdelta, Qt::LeftButton);
    EXPECT_EQ(caption, QStringLiteral("Stepsize="));
    EXPECT_EQ(Parameters[A].Delta, 0.5L);
    params->SetStep(A, 0.25L);
    // With a step of 0.25 the value goes 1, 1.25, 1; only these two value steps redraw, so the
    // step changes above drew nothing.
    row.BtnUp->click();
    EXPECT_EQ(Parameters[A].value, 1.25L);
    row.BtnDwn->click();
    EXPECT_EQ(Parameters[A].value, 1);
    EXPECT_EQ(redraws, 2);
}

TEST_F(ParamRows, StepWithCtrlTakesATenth) {
    UseIn(1, "a*x");
    params->ShowParamRows();
    SetKeyDown(vk::Control, true);
    // Ctrl held takes a tenth of the step 0.1, so one step up gives 1.01, shown as "1.01".
    IncParameter(A, 1, 1.0L);
    EXPECT_NEAR(double(Parameters[A].value), 1.01, 1e-15);
    EXPECT_EQ(Edit(A)->text(), QStringLiteral("1.01"));
}

TEST_F(ParamRows, DoubleClickDefinesTheParameterByAFormula) {
    UseIn(1, "a*x+b");
    params->ShowParamRows();
    Parameters[B].value = 2;
    ParamKeypad().SetPrmValue = [](const QAbstractButton&, int, TTarvikfunction& f, Extended& v, TColor) {
        f.TextType = QStringLiteral("b+1");
        ASSERT_TRUE(CompileFormulaText(f, KindExpression));
        v = 3;
    };
    QTest::mouseDClick(Edit(A), Qt::LeftButton);
    EXPECT_TRUE(Parameters[A].Defmode);
    EXPECT_EQ(Parameters[A].Defprm.TextType, QStringLiteral("b+1"));
    EXPECT_EQ(Parameters[A].value, 3);
    TPrmList& row = *params->PrmList[A];
    // A defined row shows its definition image, makes the value edit read-only and hides the step
    // buttons and the step edit.
    EXPECT_FALSE(row.ImgDef->isHidden());
    EXPECT_TRUE(row.Ebox->isReadOnly());
    EXPECT_TRUE(row.prmpanel->isHidden());
    EXPECT_TRUE(row.Cbdelta->isHidden());
    EXPECT_EQ(redraws, 1);
    // The grabbed host is saved as an image next to the test program.
    EXPECT_TRUE(host->grab().save(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("param_rows.png"))));

    // A plain number makes it free again.
    ParamKeypad().SetPrmValue = [](const QAbstractButton&, int, TTarvikfunction& f, Extended& v, TColor) {
        // The function is reset first so nothing of b+1 is left in it; a plain number makes a free
        // again.
        f = TTarvikfunction{};
        f.TextType = QStringLiteral("5");
        ASSERT_TRUE(CompileFormulaText(f, KindExpression));
        v = 5;
    };
    QTest::mouseDClick(Edit(A), Qt::LeftButton);
    EXPECT_FALSE(Parameters[A].Defmode);
    EXPECT_EQ(Parameters[A].value, 5);
    EXPECT_TRUE(row.ImgDef->isHidden());
    EXPECT_FALSE(row.prmpanel->isHidden());
}

TEST_F(ParamRows, RefusedCircularDefinitionRestoresTheParameter) {
    UseIn(1, "a*x");
    params->ShowParamRows();
    Parameters[A].value = 2;
    const Tparam before = Parameters[A];
    // a+1 refers to a itself, so the definition is refused with a message and a returns to its
    // former state, the keypad's 7 unused.
    ParamKeypad().SetPrmValue = [](const QAbstractButton&, int, TTarvikfunction& f, Extended& v, TColor) {
        f.TextType = QStringLiteral("a+1");
        ASSERT_TRUE(CompileFormulaText(f, KindExpression));
        v = 7; // what the keypad computed from the refused formula
    };
    ScriptedMessages messages;
    QTest::mouseDClick(Edit(A), Qt::LeftButton);
    EXPECT_FALSE(messages.shown.isEmpty());
    EXPECT_FALSE(Parameters[A].Defmode);
    EXPECT_TRUE(Parameters[A].Defprm.TextType.isEmpty());
    EXPECT_EQ(Parameters[A].value, before.value);
}

TEST_F(ParamRows, ResetCommandStartsEveryParameterAgain) {
    UseIn(1, "a*x");
    params->ShowParamRows();
    Parameters[A].value = 5;
    Parameters[A].Delta = 2;
    Parameters[A].Dsum = false;
    RepeatInterval = 7;
    // The change flags are cleared first, so the checks below show the reset itself marked the
    // values changed.
    ClearChangeFlags();
    params->paramInitPlus();
    EXPECT_EQ(Parameters[A].value, 1);
    EXPECT_EQ(Parameters[A].Delta, 0.1L);
    EXPECT_TRUE(Parameters[A].Dsum);
    EXPECT_EQ(RepeatInterval, RepeatIntervalBase);
    EXPECT_EQ(Edit(A)->text(), QStringLiteral("1"));
    EXPECT_EQ(params->PrmList[A]->btndelta->text(), QStringLiteral("+"));
    EXPECT_EQ(params->PrmList[A]->Cbdelta->text(), QStringLiteral("0.1"));
    EXPECT_TRUE(IsValuesChanged());
    // θ's token is among the changed names though only a is in use, so the reset marks every
    // parameter.
    EXPECT_TRUE(InTokenSet(ChangedNames, ParamTokenCodes[Theta]));
    EXPECT_EQ(redraws, 1);
}

TEST_F(ParamRows, LetterButtonFixesTheParameter) {
    UseIn(1, "a*x");
    params->ShowParamRows();
    TPrmList& row = *params->PrmList[A];
    // Clicking the letter fixes a: its edit turns read-only and its step panel hides; a second
    // click frees it again.
    row.Letter->click();
    EXPECT_FALSE(Parameters[A].variable);
    EXPECT_TRUE(row.Ebox->isReadOnly());
    EXPECT_TRUE(row.prmpanel->isHidden());
    // A fixed parameter opens no keypad, so the double-click applies nothing and redraws nothing.
    QTest::mouseDClick(Edit(A), Qt::LeftButton); // no keypad while fixed
    EXPECT_EQ(redraws, 0);
    row.Letter->click();
    EXPECT_TRUE(Parameters[A].variable);
    EXPECT_FALSE(row.Ebox->isReadOnly());
    EXPECT_FALSE(row.prmpanel->isHidden());
}

TEST_F(ParamRows, SynchronisedCurveKeepsTheParameterInItsRange) {
    // Point function 11 becomes a parametric curve in t, synchronised with the parameter, with
    // range 0 to 5.
    TPointFunction& curve = PntFunctions[11];
    curve.kind = pkParametricCurve;
    curve.prmChar = QChar('t');
    curve.prmsync = true;
    MainScale->Pntvalue[11].prmLow = RealValue(0);
    MainScale->Pntvalue[11].prmHigh = RealValue(5);
    Parameters[T].value = 4.95L;
    Parameters[T].Delta = 0.1L;

    // 4.95 plus the step 0.1 is 5.05, past the range's top, so t stops at 5; another step from 5
    // stays at 5.
    IncParameter(T, 1, 1.0L);
    EXPECT_EQ(Parameters[T].value, 5);
    EXPECT_FALSE(TrySetParam(T, 5.1L));
    EXPECT_EQ(Parameters[T].value, 5);
    IncParameter(T, 1, 1.0L);
    EXPECT_EQ(Parameters[T].value, 5);
    // Below the range t is set to its bottom, 0, and the edit shows "0".
    EXPECT_TRUE(TrySetParam(T, -1));
    EXPECT_EQ(Parameters[T].value, 0);
    EXPECT_EQ(Edit(T)->text(), QStringLiteral("0"));

    // A parameter defined by a formula is not clamped; a value that is no number is not taken.
    Parameters[T].Defmode = true;
    EXPECT_TRUE(TrySetParam(T, 9));
    EXPECT_EQ(Parameters[T].value, 9);
    EXPECT_FALSE(TrySetParam(T, std::numeric_limits<Extended>::quiet_NaN()));
    EXPECT_EQ(Parameters[T].value, 9);

    // The step size reaches the synchronised curve.
    params->SetStep(T, 0.05L);
    EXPECT_EQ(curve.prmD, 0.05L);
    EXPECT_EQ(params->PrmList[T]->Cbdelta->text(), QStringLiteral("0.05"));
}

TEST(ParamRowsInDataPanel, AltArrowOutsideTheEditsFocusesTheFirstRow) {
    // A full console with its graph window is built over fresh settings and modules, so the
    // Alt+Down handled is the console's own.
    SetSettingsStore(std::make_unique<MemorySettingsStore>());
    InitializeModules();
    {
        const std::unique_ptr<QWidget> graph = MakeGraphWindow();
        TMainConsole console(graph.get());
        // b and c come into use in one formula, and b's row is the one the test expects to be
        // first.
        TEquationFunction rec = DefaultEquation;
        rec.equation.TextType = QStringLiteral("c+b");
        ASSERT_TRUE(CompileFormulaText(rec.equation, KindExplicit));
        SetYfxData(1, rec);
        QApplication::setActiveWindow(&console);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&console));
        QLineEdit* first = console.Params->PrmList[B]->Ebox;
        ASSERT_FALSE(first->hasFocus());
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
        // With no value edit focused, Alt+Down sent to the console moves the focus to the first
        // shown row.
        QApplication::sendEvent(&console, &down);
        EXPECT_TRUE(first->hasFocus());
        console.Params->PrmList[C]->Ebox->setFocus();
        QApplication::sendEvent(&console, &down); // a value edit has the focus: nothing
        EXPECT_TRUE(console.Params->PrmList[C]->Ebox->hasFocus());
    }
    // Settings and modules are made fresh again after the console is gone, so later tests do not
    // start from its state.
    SetSettingsStore(std::make_unique<MemorySettingsStore>());
    InitializeModules();
}

} // namespace
