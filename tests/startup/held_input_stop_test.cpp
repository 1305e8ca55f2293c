// A stop with input held behind it. While a cell's formula computes, the user clicks another cell
// or presses Down, and types a key; then a tap of Esc, or a close of the note window or of the
// graph window, stops the work. The stop ends the work and whatever the held input would start:
// nothing is computed afterwards, the stopped cell keeps the formula as typed and no value, and
// the typed key lands nowhere. Each row runs in a process of its own, under the sanitizers.
#include "core/message_dialog.h"
#include "engine/eval_stop.h"
#include "links/row_editors.h"
#include "notes/doc_form.h"
#include "notes/table_grid.h"
#include "platform/input_state.h"
#include "script/table_model.h"
#include "tests/startup/program_windows_fixture.h"
#include "tests/support/fake_clock.h"
#include "tests/support/hang_guard.h"

#include <gmock/gmock.h>

#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <string>
#include <tuple>

namespace {

const QString Slow = QStringLiteral("=max(Sum(k,1,1000000000,k),1)");
const QString Quit = QStringLiteral("このまま終了してもよろしいですか");

enum class Stop { Tap, NoteWindowClose, GraphWindowClose };
enum class Held { ClickOnAnotherCellAndAKey, DownAndAKey };

// The stopped cell, and the cell the held click or Down goes to.
constexpr int Col = 1, Row = 2;
constexpr int OtherCol = 2, OtherRow = 3;

class HeldInputStop : public ProgramWindows,
                      public ::testing::WithParamInterface<std::tuple<Stop, Held>> {
protected:
    void SetUp() override {
        ProgramWindows::SetUp();
        // A button an earlier test left recorded as down, its release never delivered.
        ClearInputState();
    }
    void TearDown() override {
        SetMsgBoxResponder(nullptr);
        CloseDocForm();
        ProgramWindows::TearDown();
    }

    QWidget* Focus() const {
        return grid->Editor() ? static_cast<QWidget*>(grid->Editor()) : grid;
    }

    static void PostKey(QObject* to, Qt::Key key, const QString& text = {}) {
        for (const QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(to, new QKeyEvent(t, key, {}, text));
    }

    void PostHeldInput(Held held) {
        QWidget* focus = Focus();
        if (held == Held::ClickOnAnotherCellAndAKey) {
            const QPoint at =
                grid->visualRect(grid->Model().index(OtherRow - 1, OtherCol - 1)).center();
            QWidget* view = grid->viewport();
            for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                QCoreApplication::postEvent(
                    view, new QMouseEvent(t, at, view->mapToGlobal(at), Qt::LeftButton,
                                          t == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                        : Qt::NoButton,
                                          Qt::NoModifier));
        } else {
            PostKey(focus, Qt::Key_Down);
        }
        PostKey(focus, Qt::Key_9, QStringLiteral("9"));
    }

    void PostStop(Stop stop) {
        if (stop == Stop::Tap) {
            PostKey(Focus(), Qt::Key_Escape);
            return;
        }
        // The window manager's close, as the close box sends it.
        QWidget* window = stop == Stop::GraphWindowClose ? static_cast<QWidget*>(graph)
                                                         : static_cast<QWidget*>(NoteWindow());
        QMetaObject::invokeMethod(
            window->windowHandle(), [w = window->windowHandle()] { w->close(); },
            Qt::QueuedConnection);
    }

    TStringGrid* grid = nullptr;
};

TEST_P(HeldInputStop, TheStopEndsWhatTheHeldInputWouldStart) {
    const Stop stop = std::get<0>(GetParam());
    const Held held = std::get<1>(GetParam());
    graph->show();
    RowEditors().ShowDocForm();
    TdocForm& note = *NoteWindow();
    note.pagecontrol1->setCurrentWidget(note.TabSheet2);
    grid = note.StringGrid1;
    grid->setFocus();
    grid->SetCurrent(Col, Row);
    for (const QChar ch : Slow) QTest::keyClicks(Focus(), ch);
    ASSERT_NE(grid->Editor(), nullptr);
    ProjectModified = true;

    QStringList asked;
    SetMsgBoxResponder([&](const QString& s, TMsgDlgType, TMsgDlgButtons) {
        asked << s;
        return s == Quit ? mrCancel : mrOk;
    });
    bool stopped = false;
    bool workOver = false;
    bool computedAfterTheStop = false;
    FakeClock clock;
    clock.AdvanceOnEachLook(10, [&](std::uint64_t) {
        if (eval_stop::Depth == 0) return;
        if (workOver) {
            // Work started by what was held: noted, and stopped so that the test goes on.
            computedAfterTheStop = true;
            StopWatchedWorkThen([] {});
            return;
        }
        if (stopped) return;
        stopped = true;
        PostHeldInput(held);
        PostStop(stop);
    });
    {
        const HangGuard guard("the stopped cell");
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            QTest::keyClick(Focus(), Qt::Key_Return);
            loop.quit();
        });
        loop.exec();
        workOver = true;
        // What the stop let through comes now, and a held close with it.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    clock.AdvanceOnEachLook(0);
    ASSERT_TRUE(stopped) << "nothing was computed";
    EXPECT_FALSE(computedAfterTheStop);
    EXPECT_EQ(asked.count(Quit), stop == Stop::GraphWindowClose ? 1 : 0)
        << asked.join(u'|').toStdString();
    EXPECT_TRUE(graph->isVisible());
    EXPECT_FALSE(IsKeyDown(vk::LButton));
    if (stop == Stop::NoteWindowClose) {
        EXPECT_FALSE(NoteWindow() && NoteWindow()->isVisible());
    } else {
        // No value in the stopped cell, which holds at most its formula, nor the typed key
        // anywhere.
        EXPECT_THAT(grid->Model().Text(Col, Row).trimmed().toStdString(),
                    ::testing::AnyOf("", Slow.toStdString()));
        EXPECT_EQ(grid->Model().Text(OtherCol, OtherRow).trimmed(), QString());
        EXPECT_EQ(grid->Model().Text(Col, Row + 1).trimmed(), QString());
        ASSERT_TRUE(NoteWindow() && NoteWindow()->isVisible());
        ASSERT_NE(grid->Editor(), nullptr) << "the stopped cell's editor";
        EXPECT_EQ(grid->Col(), Col);
        EXPECT_EQ(grid->Row(), Row);
        EXPECT_EQ(grid->Editor()->text().toStdString(), Slow.toStdString());
    }
    ForgetEvalStops();
}

std::string RowName(const ::testing::TestParamInfo<std::tuple<Stop, Held>>& info) {
    const auto [stop, held] = info.param;
    const char* stops[] = {"Tap", "NoteWindowClose", "GraphWindowClose"};
    return std::string(stops[int(stop)]) +
           (held == Held::DownAndAKey ? "WithDownAndAKey" : "WithAClickOnAnotherCellAndAKey");
}

INSTANTIATE_TEST_SUITE_P(, HeldInputStop,
                         ::testing::Combine(::testing::Values(Stop::Tap, Stop::NoteWindowClose,
                                                              Stop::GraphWindowClose),
                                            ::testing::Values(Held::ClickOnAnotherCellAndAKey,
                                                              Held::DownAndAKey)),
                         RowName);

} // namespace
