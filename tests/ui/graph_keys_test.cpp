// The graph window's keys, sent to one of its controls: the window sees them first.
#include "tests/ui/graph_modes_fixture.h"

#include "engine/compile_entry.h"
#include "engine/evaluator.h"
#include "render/draw_cancel.h"

namespace {

// A held Ctrl+Z repeats as release and press pairs marked as repeats: one undo per press.
TEST_F(GraphModes, HeldCommandKeyRunsOncePerPress) {
    RecordCalls();
    Key(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i) {
        Key(QEvent::KeyRelease, Qt::Key_Z, Qt::ControlModifier, true);
        Key(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, true);
    }
    EXPECT_EQ(Count("Undo"), 1);
    Key(QEvent::KeyRelease, Qt::Key_Z, Qt::ControlModifier);
    Key(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Count("Undo"), 2);
    // The release went to a window the command opened: the next press still runs.
    Key(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Count("Undo"), 3);
    Key(QEvent::KeyRelease, Qt::Key_Z, Qt::ControlModifier);

    // Each command letter, and the plain letters pass on.
    calls.clear();
    for (const int key : {Qt::Key_Y, Qt::Key_S, Qt::Key_O, Qt::Key_P, Qt::Key_C}) {
        Key(QEvent::KeyPress, key, Qt::ControlModifier);
        Key(QEvent::KeyRelease, key, Qt::ControlModifier);
    }
    Key(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier);
    EXPECT_EQ(calls, (std::vector<std::string>{"Redo", "Save", "Open", "Print", "CopyGraph"}));
}

// Keys that come while a computation takes in the input run their commands only once it is over,
// as the program's filter of the input sees them before the window does then.
TEST_F(GraphModes, KeysDuringAComputationWaitForItsEnd) {
    form.reset();
    InstallInputStateFilter();
    form = std::make_unique<TGraphAreaForm>();
    RecordCalls();
    form->SetMode(TGraphMode::Zoom);
    const auto post = [this](QEvent::Type type, int key, Qt::KeyboardModifiers mods) {
        QCoreApplication::postEvent(form->Palette().sbSquare, new QKeyEvent(type, key, mods));
    };
    for (const int key : {Qt::Key_Z, Qt::Key_O}) {
        post(QEvent::KeyPress, key, Qt::ControlModifier);
        post(QEvent::KeyRelease, key, Qt::ControlModifier);
    }
    post(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    post(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    PumpInputStateNow();
    EXPECT_EQ(Count("Undo"), 0);
    EXPECT_EQ(Count("Open"), 0);
    EXPECT_EQ(form->CurrentMode(), TGraphMode::Zoom);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(Count("Undo"), 1);
    EXPECT_EQ(Count("Open"), 1);
    EXPECT_EQ(form->CurrentMode(), TGraphMode::Normal);
}

// Alt with an arrow goes to the data panel; other arrows stay with the control.
TEST_F(GraphModes, AltArrowsGoToTheDataPanel) {
    RecordCalls();
    for (const int key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down})
        Key(QEvent::KeyPress, key, Qt::AltModifier);
    Key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "PanelKeyDown " + std::to_string(Qt::Key_Left),
                         "PanelKeyDown " + std::to_string(Qt::Key_Up),
                         "PanelKeyDown " + std::to_string(Qt::Key_Right),
                         "PanelKeyDown " + std::to_string(Qt::Key_Down)}));
    // Keys of other windows are not the graph window's.
    QWidget other;
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
    QCoreApplication::sendEvent(&other, &e);
    EXPECT_EQ(calls.size(), 4u);
}

// Esc returns to mode 0 unless the last drawing was cut short; a stop of a formula computed
// outside a drawing (a hit test, a value) keeps no mode. Ctrl+M switches the pen on and off.
TEST_F(GraphModes, EscAndThePenKey) {
    form->SetMode(TGraphMode::Zoom);
    Key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(form->CurrentMode(), TGraphMode::Normal);

    TTarvikfunction sum;
    sum.TextType = QStringLiteral("Sum(k,1,1000000,k)");
    ASSERT_TRUE(CompileFormulaText(sum, -2));
    form->SetMode(TGraphMode::Plot);
    SetPictureCutShort(true);
    Key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(form->CurrentMode(), TGraphMode::Plot);
    SetPictureCutShort(false);
    Key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(form->CurrentMode(), TGraphMode::Normal);

    form->SetMode(TGraphMode::Plot);
    // Input still pending is taken in first: a window event left by an earlier test could
    // otherwise release the key held here at the formula's first look.
    PumpInputStateNow();
    SetKeyDown(vk::Escape, true);
    TValue r;
    EXPECT_EQ(EvaluateAtX(sum, RealValue(0), false, 0, r), EvalOutcome::Stopped);
    EXPECT_FALSE(r.effective);
    SetKeyDown(vk::Escape, false);
    Key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(form->CurrentMode(), TGraphMode::Normal);
    ForgetEvalStops();

    Key(QEvent::KeyPress, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(form->CurrentMode(), TGraphMode::FreePen);
    EXPECT_TRUE(form->Palette().tbfreepen->isChecked());
    Key(QEvent::KeyPress, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(form->CurrentMode(), TGraphMode::Normal);
}

} // namespace
