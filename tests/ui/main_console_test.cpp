// The data panel window made offscreen beside a graph window: its panels after creation, the
// reset of a new document, its picture, and the splash and about box.
#include "app/module_order.h"
#include "core/data_panel_services.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/letter_tables.h"
#include "core/message_form.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "core/window_offsets.h"
#include "data_panel_fixture.h"
#include "datapanel/main_console.h"
#include "datapanel/param_panel.h"
#include "datapanel/prm_list.h"
#include "datapanel/version_form.h"
#include "document/panel_state.h"
#include "graphwindow/graph_area_form.h"
#include "platform/clock.h"
#include "platform/settings_store.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Counts the version windows still shown. Posted deferred deletions are flushed first, so a splash
// that closed itself with a deferred delete has already left the top-level list before the count
// is taken.
int OpenVersionWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<Tversion*>(w) && w->isVisible()) ++n;
    return n;
}

using MainConsoleWindow = DataPanelFixture;

// Checks the panels right after creation. Panels 1 to 7 lie end to end with no gaps, and the
// hidden panel 8 takes no room.
TEST_F(MainConsoleWindow, CreationStacksSevenPanelsInOrder) {
    EXPECT_TRUE(console->isVisible());
    EXPECT_TRUE(console->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(console->windowTitle(), QStringLiteral("データパネル"));
    EXPECT_EQ(graph->Links().DataPanel.Window, console.get());
    // Running sum of the heights above the current panel. Panel 1 starts at 0, panel 2 at panel
    // 1's height, and so on. The final sum must equal the height of the scroll content.
    int top = 0;
    const char* captions[] = {"関数", "関係式", "曲線", "基本図形", "パラメータ", "関数定義", "ノート"};
    // Spanel and PanelLabel are indexed from 1, while the caption array starts at 0, hence
    // captions[i - 1].
    for (int i = 1; i <= 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(console->Spanel[i]->isVisible());
        EXPECT_EQ(console->Spanel[i]->y(), top);
        EXPECT_GT(console->Spanel[i]->height(), 0);
        EXPECT_EQ(console->PanelLabel[i]->text(), QString::fromUtf8(captions[i - 1]));
        top += console->Spanel[i]->height();
    }
    // Panel 8 exists but stays hidden in a new window, so it is left out of the sum.
    EXPECT_FALSE(console->Spanel[8]->isVisible());
    EXPECT_EQ(console->ScrollContent->height(), top);
    // The add counters of the function, curve and user panels all start at 1.
    EXPECT_EQ(console->AddYfxNo, 1);
    EXPECT_EQ(console->AddCfnNo, 1);
    EXPECT_EQ(console->AddUsrNo, 1);
    EXPECT_FALSE(console->panel5b2->isVisible());
    // The point panel's add button is a checkable toggle. Panel 5 has no add button, so its entry
    // is nullptr.
    EXPECT_EQ(console->AddButton[4]->text(), QStringLiteral("点を打つ"));
    EXPECT_TRUE(console->AddButton[4]->isCheckable());
    EXPECT_EQ(console->AddButton[5], nullptr);
    // 36 is the normal-mode row height; the presentation test below expects it to double to 72.
    EXPECT_EQ(PanelRowHeight, 36);
    EXPECT_EQ(PrintFormOffset, QPoint(340, 60));
    EXPECT_EQ(CalcFormOffset, QPoint(220, 60));
    // The point property offset sits just below the tool bar, so its vertical part equals the tool
    // bar's height.
    EXPECT_EQ(PntPropertyOffset, QPoint(0, console->ToolBar1->height()));
    // The splash goes once it has been shown for 500 ms.
    const std::uint64_t built = TickCount64();
    while (OpenVersionWindows() > 0 && TickCount64() - built < 1000) Delay(10);
    // The poll above gives up after 1000 ms, twice the splash's 500 ms. A splash that never closes
    // fails here instead of hanging the run.
    EXPECT_EQ(OpenVersionWindows(), 0);

    const QDir dir(QCoreApplication::applicationDirPath());
    // The picture is saved beside the test executable. ASSERT makes a failed save fail the test.
    ASSERT_TRUE(console->grab().save(dir.filePath(QStringLiteral("data_panel_empty.png"))));
}

// The creation takes the view size from the graph window's monitor, or the stored one.
TEST_F(MainConsoleWindow, StartViewSizeFollowsTheMonitorOrTheStoredSize) {
    // The expected side comes from the graph window's monitor. For example, a 1040 px work area
    // with 40 px of frame leaves a client of 1000. Taking away a 22 px status bar and 8 more gives
    // 970, which is under the 1600 cap.
    const GraphWindowServices& g = GraphAreaForm();
    const int client = g.MonitorWorkAreaHeight() - g.NonClientHeight();
    const int expected = std::min(1600, client - g.StatusBarHeight() - 8);
    EXPECT_EQ(GraphHeight, expected);
    EXPECT_EQ(GraphWidth, expected);

    // The console is destroyed before the setting is written, so the new console reads the stored
    // size while it is being built.
    console.reset();
    // A stored width of 3000 comes out as 1600, while the height still follows the monitor.
    Settings().WriteInteger(QStringLiteral("Option\\ScaleX"), QStringLiteral("VHigh"), 3000);
    console = std::make_unique<TMainConsole>(graph.get());
    EXPECT_EQ(GraphWidth, 1600);
    EXPECT_EQ(GraphHeight, expected);
}

TEST_F(MainConsoleWindow, ArrangementFollowsThePanelState) {
    // Sort keys for panels 1 to 8. In ascending order they give 6 (0), 7 (50), 8 (60), 2 and 4
    // (both 100), 3 (4001), 1 (5000) and 5 (9000).
    const std::int32_t keys[] = {5000, 100, 4001, 100, 9000, 0, 50, 60};
    for (int i = 1; i <= KindPanels; ++i) {
        PanelState.SpanelTop[i] = keys[i - 1];
        // Every panel is made visible except 7, and this includes panel 8, which is normally
        // hidden.
        PanelState.SpanelVisible[i] = i != 7;
    }
    NotifyDocument(TDocumentChange::DocumentReplaced); // as after an undo
    // The key order without the hidden panel 7. For the tie at 100, panel 2 comes before panel 4.
    // The hidden panel takes no height.
    const int order[] = {6, 8, 2, 4, 3, 1, 5};
    int top = 0;
    for (int i : order) {
        EXPECT_EQ(console->Spanel[i]->y(), top) << i;
        top += console->Spanel[i]->height();
    }
    EXPECT_FALSE(console->Spanel[7]->isVisible());

    // formInit goes back to the default layout: panel 8 hidden again, panel 1 on top, and 6 above
    // 7.
    console->formInit();
    EXPECT_FALSE(console->Spanel[8]->isVisible());
    EXPECT_EQ(console->Spanel[1]->y(), 0);
    EXPECT_LT(console->Spanel[6]->y(), console->Spanel[7]->y());
}

// Every change made here to slot text, row order, row visibility and the add counter must be
// undone by init.
TEST_F(MainConsoleWindow, NewDocumentResetsRowsAndSlots) {
    YfxFunctions[3].equation.TextType = QStringLiteral("x^2");
    PanelState.YfxRows.order[3] = 1;
    PanelState.PointRows.DataVisible[5] = false;
    console->AddYfxNo = 4;
    console->init();
    EXPECT_TRUE(YfxFunctions[3].equation.TextType.isEmpty());
    EXPECT_EQ(PanelState.YfxRows.order[3], 0);
    EXPECT_TRUE(PanelState.PointRows.DataVisible[5]);
    EXPECT_EQ(console->AddYfxNo, 1);
}

TEST_F(MainConsoleWindow, PointRowTopFollowsTheDisplayOrder) {
    PntFunctions[1].kind = pkPoint;
    PntFunctions[2].kind = pkPoint;
    PanelState.PointRows.order[1] = 2;
    PanelState.PointRows.order[2] = 1;
    // Row tops follow the display order, not the slot number. Slot 2 has order 1 and comes first,
    // and slot 1 lies below it. An unused slot gives 0.
    const int first = MainConsole().PointRowTop(2);
    EXPECT_GT(first, 0);
    EXPECT_GT(MainConsole().PointRowTop(1), first);
    EXPECT_EQ(MainConsole().PointRowTop(3), 0); // empty slot
    // Puts the point slots and their order back to a new document's state for the tests that
    // follow.
    console->init();
}

TEST_F(MainConsoleWindow, PresentationModeWidensAndThickens) {
    struct Case {
        bool presentation;
        int width, rowHeight, lineWidth, markSize;
    };
    // Normal mode is 330 px wide with 36 px rows. Presentation mode is 1.4 times as wide (462)
    // with rows twice as high (72), and lines and point marks each one unit thicker.
    const Case cases[] = {{true, 462, 72, 4, 5}, {false, 330, 36, 3, 4}};
    for (const Case& c : cases) {
        PresentationMode = c.presentation;
        // The global sizes are applied first; only then does the console lay itself out again with
        // them.
        ApplyPresentationSizes();
        console->ApplyPanelFontSize();
        EXPECT_EQ(console->width(), c.width);
        EXPECT_EQ(PanelRowHeight, c.rowHeight);
        EXPECT_EQ(YfxFunctions[1].Lwidth, c.lineWidth); // an empty slot takes the new default
        EXPECT_EQ(CfnFunctions[9].Lwidth, c.lineWidth);
        EXPECT_EQ(PntFunctions[2].PWidth, c.markSize);
        EXPECT_EQ(PntFunctions[2].Caption, QString(PointLetters[2]));
        // Every control of a parameter row, the step-size buttons last, lies on the panel.
        QCoreApplication::processEvents();
        // Right edge of the scroll viewport in console coordinates. Each of the 14 parameter rows
        // must end at or left of it.
        const QWidget* view = console->ScrollBox1->viewport();
        const int viewRight = view->mapTo(console.get(), QPoint(view->width(), 0)).x();
        for (int i = 1; i <= 14; ++i) {
            const QToolButton* last = console->Params->PrmList[i]->btnDup;
            EXPECT_LE(last->mapTo(console.get(), QPoint(last->width(), 0)).x(), viewRight)
                << "parameter row " << i;
        }
    }
    // A slot in use keeps its own width.
    YfxFunctions[2].equation.TextType = QStringLiteral("sin(x)");
    // Slot 2 is put in use with a width of 1. Switching to presentation mode must not overwrite
    // that width with the new default.
    YfxFunctions[2].Lwidth = 1;
    PresentationMode = true;
    ApplyPresentationSizes();
    console->ApplyPanelFontSize();
    EXPECT_EQ(YfxFunctions[2].Lwidth, 1);
    // Normal sizes are restored so that later tests start from them.
    PresentationMode = false;
    ApplyPresentationSizes();
}

// Closing the console closes the graph window instead; the console itself stays shown.
TEST_F(MainConsoleWindow, ClosingClosesTheGraphWindowInstead) {
    graph->show();
    console->close();
    EXPECT_TRUE(console->isVisible());
    EXPECT_FALSE(graph->isVisible());
}

TEST(VersionWindow, SplashClosesWhenDeactivated) {
    ShowSplash();
    ASSERT_TRUE(version);
    EXPECT_TRUE(version->isVisible());
    // The splash is frameless and stays on top. It shows Image1, while the about box below shows
    // Image2 instead.
    EXPECT_TRUE(version->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(version->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(version->Image1->isVisibleTo(version));
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(version, &deactivate);
    EXPECT_EQ(OpenVersionWindows(), 0);
    // version is checked as a guarded pointer, so false here means the window was deleted, not
    // just hidden.
    EXPECT_FALSE(version); // freed
}

// A message that comes up while the splash has the focus takes the focus from it, and the splash
// closes for good; the message stays until it is answered.
TEST(VersionWindow, AMessageOverTheSplashOutlivesIt) {
    ShowSplash();
    ASSERT_TRUE(version);
    version->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(version));
    bool shownAfterTheSplash = false;
    // ShowMsgForm blocks in the message's own event loop. This zero-time timer therefore runs
    // inside that loop, with the message as the active modal widget.
    QTimer::singleShot(0, [&shownAfterTheSplash] {
        auto* form = dynamic_cast<TMsgForm*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        QTest::qWait(50); // the splash's close runs meanwhile
        shownAfterTheSplash = !version && form->isVisible();
        // Clicking Button1 answers the message and lets ShowMsgForm return mrOk.
        form->Button1->click();
    });
    EXPECT_EQ(ShowMsgForm(QStringLiteral("背景の画像がありません"), TMsgDlgType::mtWarning, mbOK),
              mrOk);
    EXPECT_TRUE(shownAfterTheSplash);
    EXPECT_EQ(OpenVersionWindows(), 0);
}

// The windows are built while the splash shows; it stays for 500 ms from its showing, closed
// by the message loop when the build ends sooner, at once when it ends later.
TEST(VersionWindow, SplashStaysHalfASecondWhileTheWindowsAreBuilt) {
    const std::uint64_t start = TickCount64();
    ShowSplash();
    // ShowSplash must return quickly, well under the 500 ms the splash stays.
    EXPECT_LT(TickCount64() - start, 400u); // no wait before the build
    EndSplash();
    // EndSplash came before 500 ms had passed, so the splash stays. It is closed later by the
    // message loop, which the poll below drives for up to 2000 ms.
    EXPECT_EQ(OpenVersionWindows(), 1);
    while (OpenVersionWindows() > 0 && TickCount64() - start < 2000) Delay(10);
    EXPECT_EQ(OpenVersionWindows(), 0);
    EXPECT_GE(TickCount64() - start, 500u);

    ShowSplash();
    // This time more than 500 ms pass before EndSplash, so EndSplash closes the splash at once,
    // with no waiting.
    Delay(520);
    ASSERT_TRUE(version);
    EndSplash();
    EXPECT_EQ(OpenVersionWindows(), 0);
}

TEST(VersionWindow, AboutBoxOpenedTwiceLeavesOneWindow) {
    ShowAboutBox();
    // A guarded copy of the first about box. A second ShowAboutBox deletes it and leaves exactly
    // one window.
    const QPointer<Tversion> first = version;
    ShowAboutBox();
    EXPECT_EQ(OpenVersionWindows(), 1);
    EXPECT_FALSE(first);
    ASSERT_TRUE(version);
    EXPECT_FALSE(version->Image1->isVisibleTo(version));
    EXPECT_TRUE(version->Image2->isVisibleTo(version));
    const QDir dir(QCoreApplication::applicationDirPath());
    EXPECT_TRUE(version->grab().save(dir.filePath(QStringLiteral("about_box.png"))));
    // ReleaseSplash closes the about box just as it closes the splash.
    ReleaseSplash();
    EXPECT_EQ(OpenVersionWindows(), 0);
}

TEST(VersionWindow, DraggingTheBodyMovesTheWindow) {
    ShowAboutBox();
    ASSERT_TRUE(version);
    const QPoint start = version->pos();
    // The press is at (40, 40) and the move at (70, 25), a drag of (30, -15). The window must move
    // by exactly that amount.
    const QPointF inside(40, 40);
    QMouseEvent press(QEvent::MouseButtonPress, inside, version->mapToGlobal(inside),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(version, &press);
    const QPointF moved(70, 25);
    QMouseEvent move(QEvent::MouseMove, moved, version->mapToGlobal(moved), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(version, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, moved, version->mapToGlobal(moved),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(version, &release);
    EXPECT_EQ(version->pos(), start + QPoint(30, -15));
    // nowdown is cleared on release, so later moves no longer drag the window.
    EXPECT_FALSE(version->nowdown);
    ReleaseSplash();
}

} // namespace
