// Auto-repeat of the parameter step buttons on the fake clock: the times of the steps while a
// button is held, the pointer's offset and height, what stops a repeat, the flag that keeps a
// second repeat out, the touch gestures on the button and step-size panels, and a long repeat
// of a traced point that must not grow the undo store or the after-image history.
#include "app/module_order.h"
#include "core/data_panel_services.h"
#include "core/document_options.h"
#include "core/document_reset.h"
#include "core/input_queries.h"
#include "core/message_dialog.h"
#include "core/start_globals.h"
#include "core/undo_stores.h"
#include "datapanel/param_panel.h"
#include "datapanel/param_repeat.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/set_color_form.h"
#include "document/document_redraw.h"
#include "document/panel_state.h"
#include "document/param_values.h"
#include "engine/compile_entry.h"
#include "platform/input_state.h"
#include "platform/settings_store.h"
#include "render/after_image_ring.h"
#include "script/macro_interpreter.h"
#include "tests/fixtures/classroom_project.h"
#include "tests/support/fake_clock.h"
#include "tests/ui/param_document.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointingDevice>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int A = 1;

QPointingDevice* TouchScreen() {
    static QPointingDevice* device = QTest::createTouchDevice();
    return device;
}

class ParamRepeat : public ::testing::Test {
protected:
    void SetUp() override {
        StartParameterDocument();
        savedRedraw = DocumentRedraw();
        DocumentRedraw() = [this] {
            steps.push_back(TickCount64() - start);
            values.push_back(Parameters[A].value);
        };
        host = std::make_unique<QWidget>();
        host->resize(420, 300);
        params = new TParamPanel(host.get(), nullptr, &busy);
        TTarvikfunction& f = YfxFunctions[1].equation;
        f.TextType = QStringLiteral("a*x");
        ASSERT_TRUE(CompileFormulaText(f, KindExplicit));
        params->ShowParamRows();
        params->SetparameterDisp();
        host->show();
        QApplication::setActiveWindow(host.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        start = TickCount64();
    }
    void TearDown() override {
        host.reset();
        DocumentRedraw() = savedRedraw;
        ClearAllObjects();
        ResetParameters();
    }

    TPrmList& Row() { return *params->PrmList[A]; }
    TParamRepeat& Repeat() { return *params->Repeat; }
    // Moves the clock one millisecond at a time up to t after the start, polling as the timer
    // would.
    void RunTo(std::uint64_t t) {
        while (TickCount64() - start < t) {
            clock.Advance(1);
            Repeat().Poll();
        }
    }
    // A point of the button panel in the increase button's coordinates: `halves` half panel
    // widths right of the panel's middle, `heights` half heights below it.
    QPoint OnUp(qreal halves, qreal heights) {
        const QWidget* panel = Row().prmpanel;
        const QPoint p(int(panel->width() / 2 * (1 + halves)), int(panel->height() / 2 * (1 + heights)));
        return Row().BtnUp->mapFrom(panel, p);
    }

    FakeClock clock;
    std::uint64_t start = 0;
    std::function<void()> savedRedraw;
    std::vector<std::uint64_t> steps;
    std::vector<Extended> values;
    bool busy = false;
    std::unique_ptr<QWidget> host;
    TParamPanel* params = nullptr;
};

TEST_F(ParamRepeat, HoldingTheIncreaseButtonStepsOnTheClock) {
    RepeatInterval = 80;
    QTest::mousePress(Row().BtnUp, Qt::LeftButton, {}, OnUp(0.5, 0));
    EXPECT_TRUE(busy);
    EXPECT_TRUE(Row().BtnUp->isDown());
    RunTo(1400);
    EXPECT_EQ(steps, (std::vector<std::uint64_t>{0, 500, 1000, 1080, 1160, 1240, 1320, 1400}));
    EXPECT_NEAR(double(values.back()), 1.8, 1e-15); // eight steps of 0.1 from 1

    // Three half-widths aside the interval halves, four quarter it. A pass reads the pointer and
    // waits the interval the pass before it read, so a move shows in the second wait after it.
    QTest::mouseMove(Row().BtnUp, OnUp(3, 0));
    EXPECT_TRUE(Row().BtnUp->isDown()); // the button keeps its state off its own area
    steps.clear();
    RunTo(1640);
    EXPECT_EQ(steps, (std::vector<std::uint64_t>{1480, 1560, 1600, 1640}));
    QTest::mouseMove(Row().BtnUp, OnUp(4, 0));
    steps.clear();
    RunTo(1760);
    EXPECT_EQ(steps, (std::vector<std::uint64_t>{1680, 1720, 1740, 1760}));

    QTest::mouseRelease(Row().BtnUp, Qt::LeftButton, {}, OnUp(4, 0));
    EXPECT_FALSE(Repeat().Running());
    EXPECT_FALSE(busy);
    EXPECT_FALSE(Row().BtnUp->isDown());
    EXPECT_FALSE(Row().BtnDwn->isDown());
    steps.clear();
    RunTo(3000);
    EXPECT_TRUE(steps.empty());
}

TEST_F(ParamRepeat, PointerHeightChoosesTheFactorAndItsSideTheDirection) {
    Parameters[A].value = 10;
    QTest::mousePress(Row().BtnUp, Qt::LeftButton, {}, OnUp(0.5, 0));
    ASSERT_EQ(values, (std::vector<Extended>{10.1L}));
    // Four half-heights above: twice the step.
    QTest::mouseMove(Row().BtnUp, OnUp(0.5, -4));
    RunTo(500);
    EXPECT_NEAR(double(values.back()), 10.3, 1e-12);
    // Left of the middle and five half-heights below: decreasing by a fifth of the step.
    QTest::mouseMove(Row().BtnUp, OnUp(-0.5, 5));
    RunTo(1000);
    EXPECT_NEAR(double(values.back()), 10.28, 1e-12);
    EXPECT_TRUE(Row().BtnDwn->isDown());
    EXPECT_FALSE(Row().BtnUp->isDown());
    QTest::mouseRelease(Row().BtnUp, Qt::LeftButton, {}, OnUp(-0.5, 5));
    EXPECT_FALSE(Row().BtnDwn->isDown());
}

TEST_F(ParamRepeat, AMissedReleaseOrLostActivationStops) {
    // The release arrives at another widget (the button lost the pointer grab).
    QTest::mousePress(Row().BtnDwn, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(Repeat().Running());
    QTest::mouseRelease(host.get(), Qt::LeftButton, {}, QPoint(400, 290));
    EXPECT_FALSE(Repeat().Running());
    EXPECT_FALSE(Row().BtnDwn->isDown());
    EXPECT_FALSE(busy);

    QTest::mousePress(Row().BtnDwn, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(Repeat().Running());
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(host.get(), &deactivate);
    EXPECT_FALSE(Repeat().Running());
    EXPECT_FALSE(busy);
    RunTo(2000);
    EXPECT_EQ(steps.size(), 2u);
}

TEST_F(ParamRepeat, StepSizeTextComesFirstAndAReleaseDuringItsMessageStepsOnce) {
    Row().Cbdelta->setText(QStringLiteral("0.5"));
    QTest::mouseClick(Row().BtnUp, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(values, (std::vector<Extended>{1.5L}));

    // The button comes up while the message about a bad text is shown.
    Row().Cbdelta->setText(QStringLiteral("1/"));
    int messages = 0;
    SetMsgBoxResponder([&](const QString&, TMsgDlgType, TMsgDlgButtons) {
        ++messages;
        QTest::mouseRelease(Row().BtnUp, Qt::LeftButton, {}, QPoint(2, 2));
        return int(mrOk);
    });
    QTest::mousePress(Row().BtnUp, Qt::LeftButton, {}, QPoint(2, 2));
    SetMsgBoxResponder(nullptr);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(values, (std::vector<Extended>{1.5L, 2}));
    EXPECT_FALSE(Repeat().Running());
    EXPECT_FALSE(busy);
    EXPECT_FALSE(Row().BtnUp->isDown());
}

TEST_F(ParamRepeat, APressWhileAStepIsDrawingIsIgnored) {
    busy = true; // a repeat or a gesture is stepping
    Row().BtnUp->click();
    QTest::mousePress(Row().BtnDwn, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(Repeat().Running());
    QTest::mouseRelease(Row().BtnDwn, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(busy); // not ours to clear

    busy = false;
    Row().BtnUp->click(); // a click is a press and a release: one step
    EXPECT_EQ(values, (std::vector<Extended>{1.1L}));
    EXPECT_FALSE(Repeat().Running());
    EXPECT_FALSE(busy);

    // A press arriving from inside the step (a nested event loop) does not start another.
    steps.clear();
    DocumentRedraw() = [this] {
        steps.push_back(0);
        if (steps.size() == 1) Row().BtnDwn->click();
    };
    QTest::mousePress(Row().BtnUp, Qt::LeftButton, {}, OnUp(0.5, 0));
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_TRUE(Repeat().Running());
    QTest::mouseRelease(Row().BtnUp, Qt::LeftButton, {}, OnUp(0.5, 0));
}

// The step's drawing looks at the keys as a long drawing does, under its own watch, until the
// user stops it: a tap of Esc or F1 whose press and release come in together, or a window
// closing (the graph window's close asks the work to stop, then closes once it has ended). The
// stop ends the stepping too, with the button still held; the close goes on once the step has
// ended. A tap of Esc between two steps ends the stepping as well.
TEST_F(ParamRepeat, ATapOrACloseWhileTheButtonIsHeldEndsTheStepping) {
    enum class Stop { TapEscape, TapF1, Close, TapBetweenSteps };
    const struct {
        Stop stop;
        const char* what;
    } stops[] = {{Stop::TapEscape, "a tap of Esc in a drawing"},
                 {Stop::TapF1, "a tap of F1 in a drawing"},
                 {Stop::Close, "a close in a drawing"},
                 {Stop::TapBetweenSteps, "a tap of Esc between two steps"}};
    for (const auto& s : stops) {
        SCOPED_TRACE(s.what);
        steps.clear();
        bool closed = false;
        bool drawingStopped = false;
        DocumentRedraw() = [&, this] {
            steps.push_back(TickCount64() - start);
            if (s.stop == Stop::TapBetweenSteps || steps.size() > 1) return;
            const AbortKeyWatch drawing;
            if (s.stop == Stop::Close) {
                StopWatchedWorkThen([&] { closed = true; });
            } else {
                const Qt::Key key = s.stop == Stop::TapF1 ? Qt::Key_F1 : Qt::Key_Escape;
                for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
                    QCoreApplication::postEvent(host.get(), new QKeyEvent(t, key, {}));
            }
            for (int look = 0; look < 100 && !drawingStopped; ++look) {
                clock.Advance(50);
                drawingStopped = AbortKeyDown();
            }
        };
        QTest::mousePress(Row().BtnUp, Qt::LeftButton, {}, OnUp(0.5, 0));
        if (s.stop == Stop::TapBetweenSteps) {
            RunTo(TickCount64() - start + 600);
            ASSERT_EQ(steps.size(), 2u);
            QTest::keyClick(host.get(), Qt::Key_Escape);
        } else {
            EXPECT_TRUE(drawingStopped);
            EXPECT_EQ(closed, s.stop == Stop::Close);
        }
        EXPECT_FALSE(Repeat().Running());
        EXPECT_FALSE(busy);
        EXPECT_FALSE(Row().BtnUp->isDown());
        const std::size_t stepped = steps.size();
        RunTo(TickCount64() - start + 3000);
        EXPECT_EQ(steps.size(), stepped);
        QTest::mouseRelease(Row().BtnUp, Qt::LeftButton, {}, OnUp(0.5, 0));
        // The keys the drawing's looks held back reach the windows, as the event loop would
        // deliver them after the drawing.
        QCoreApplication::sendPostedEvents();
    }
}

TEST_F(ParamRepeat, TouchOnTheButtonPanelShowsTheIndicatorAndSteps) {
    const QPointer<TFmSetColor> savedPicker = FmSetColor;
    TFmSetColor picker;
    FmSetColor = &picker;
    RepeatInterval = 80;
    QWidget* panel = Row().prmpanel;
    const auto at = [&](qreal halves) {
        return panel->mapTo(host.get(), QPoint(int(panel->width() / 2 * (1 + halves)), panel->height() / 2));
    };
    QTest::touchEvent(host.get(), TouchScreen()).press(0, at(0.5), host.get());
    EXPECT_EQ(values, (std::vector<Extended>{1.1L}));
    EXPECT_TRUE(busy);
    EXPECT_TRUE(picker.isVisible());
    EXPECT_TRUE(picker.SpeedIndicator()->isVisible());

    QTest::touchEvent(host.get(), TouchScreen()).move(0, at(0.6), host.get());
    EXPECT_EQ(values.size(), 1u); // the interval has not passed
    clock.Advance(80);
    QTest::touchEvent(host.get(), TouchScreen()).move(0, at(-0.5), host.get());
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values.back(), 1); // left of the middle: down
    EXPECT_TRUE(Row().BtnDwn->isDown());

    QTest::touchEvent(host.get(), TouchScreen()).release(0, at(-0.5), host.get());
    EXPECT_FALSE(busy);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_FALSE(Row().BtnDwn->isDown());
    FmSetColor = savedPicker;
}

TEST_F(ParamRepeat, SwipeOnTheStepSizePanelPressesItsButtons) {
    QWidget* panel = Row().prmpanelD;
    const auto at = [&](int x, int y) { return panel->mapTo(host.get(), QPoint(x, y)); };
    const int w = panel->width(), h = panel->height();
    const auto swipe = [&](QPoint from, QPoint to) {
        QTest::touchEvent(host.get(), TouchScreen()).press(0, at(from.x(), from.y()), host.get());
        QTest::touchEvent(host.get(), TouchScreen()).move(0, at(to.x(), to.y()), host.get());
        QTest::touchEvent(host.get(), TouchScreen()).release(0, at(to.x(), to.y()), host.get());
    };
    ASSERT_EQ(Parameters[A].Delta, 0.1L);
    swipe({w / 2, h - 1}, {w / 2, -2 * h}); // up
    EXPECT_EQ(Parameters[A].Delta, 0.2L);
    swipe({w / 2, 0}, {w / 2 + 2, 3 * h}); // down
    EXPECT_EQ(Parameters[A].Delta, 0.1L);
    swipe({w / 4, h / 2}, {w / 4, h / 2}); // a tap on the down button
    EXPECT_EQ(Parameters[A].Delta, 0.05L);
    swipe({0, h / 2}, {3 * w, h / 2}); // sideways: nothing
    EXPECT_EQ(Parameters[A].Delta, 0.05L);
    EXPECT_EQ(Parameters[A].value, 1);
    EXPECT_EQ(params->PrmList[A]->Cbdelta->text(), QStringLiteral("0.05"));
}

TEST(ParamRepeatLong, AThousandStepsKeepTheStoresBounded) {
    SetSettingsStore(std::make_unique<MemorySettingsStore>());
    InitializeModules();
    // P = (a, 1) leaves a trace at every step.
    classroom::Start(64, 40);
    classroom::Point(1, QStringLiteral("a"), QStringLiteral("1"), false).PAImage = true;
    classroom::MarkEverything();
    const int savedCapacity = MaxAimgN0;
    MaxAimgN0 = 40;
    Bpnt.Init();
    FakeClock clock;
    bool busy = false;
    QWidget host;
    auto* params = new TParamPanel(&host, nullptr, &busy);
    params->ShowParamRows();
    params->SetparameterDisp();
    host.show();
    SetScales(*MainScale, LImage);
    const int undoEntries = BackUpData.lastpt;
    TPrmList& row = *params->PrmList[classroom::ParamA];

    row.BtnUp->click(); // one step
    const int afterOne = Bpnt.Count();
    QTest::mousePress(row.BtnUp, Qt::LeftButton, {}, QPoint(2, 2));
    for (int k = 1; k < 1000; ++k) {
        clock.Advance(500);
        params->Repeat->Poll();
    }
    QTest::mouseRelease(row.BtnUp, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_NEAR(double(Parameters[classroom::ParamA].value), 1 + 100.1, 1e-9);

    EXPECT_EQ(BackUpData.lastpt, undoEntries);
    EXPECT_LE(Bpnt.Count(), afterOne + Bpnt.Capacity());
    EXPECT_EQ(Bpnt.Count(), Bpnt.Capacity()); // full, and no more

    MaxAimgN0 = savedCapacity;
    Bpnt.Init();
    classroom::Clear();
}

} // namespace
