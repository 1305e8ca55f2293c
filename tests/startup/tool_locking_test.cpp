// The data panel in the program's windows: its panels and the graph window's tools locked in
// the picking modes, Esc, the point letter bar with its auto-scroll, the graph window's
// activation hooks with the semi-transparent mode, what the first picture unblocks, and the
// panel kept beside the graph window when the window manager reports its moves late.
#include "core/document_notice.h"
#include "core/notes_services.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "dialogs/dialog_base.h"
#include "document/panel_state.h"
#include "graphwindow/sticker_images.h"
#include "links/row_editors.h"
#include "platform/input_state.h"
#include "render/draw_cancel.h"
#include "tests/startup/program_windows_fixture.h"
#include "tests/support/fake_clock.h"

#include <QAction>
#include <QFrame>
#include <QMenu>
#include <QMoveEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int CurvePanel = 3, PointPanel = 4;

class DataPanelTools : public ProgramWindows {
protected:
    void TearDown() override {
        RowEditors().OpenPointProperty = savedOpen;
        SetCursorPosOverride(std::nullopt);
        ClearInputState();
        ClearDrawCancel();
        SemiTransparent = false;
        ProgramWindows::TearDown();
    }

    // The enabled kind panels as a string of their numbers, and the graph window's state.
    std::string EnabledPanels() const {
        std::string s;
        for (int i = 1; i <= KindPanels; ++i)
            if (console->Spanel[i]->isEnabled()) s += char('0' + i);
        return s;
    }
    bool PageShown(QWidget* sheet) const {
        return graph->Palette().PageControl->isTabVisible(
            graph->Palette().PageControl->indexOf(sheet));
    }
    // Records the point dialog requests instead of opening it.
    void RecordPointDialog() {
        savedOpen = RowEditors().OpenPointProperty;
        RowEditors().OpenPointProperty = [this](int n, int panel, bool cancelOK) {
            opened.emplace_back(n, panel, cancelOK);
        };
    }
    // The pointer at a place of the row list (viewport coordinates) on the letter bar's row.
    void PointerOnBarRow(int x) {
        QWidget* view = console->ScrollBox1->viewport();
        const int y = console->panel5b2->mapTo(view, QPoint(0, console->panel5b2->height() / 2)).y();
        SetCursorPosOverride(view->mapToGlobal(QPoint(x, y)));
    }

    // Moves the graph window and then reports the move, as the platform does later.
    void MoveGraph(QPoint to) {
        const QPoint from = graph->pos();
        graph->move(to);
        QMoveEvent moved(graph->pos(), from);
        QCoreApplication::sendEvent(graph, &moved);
    }
    // The window manager reports the data panel at `at`, a place the program asked for.
    void ReportPanelAt(QPoint at) {
        const QPoint from = console->pos();
        console->move(at);
        QMoveEvent moved(console->pos(), from);
        QCoreApplication::sendEvent(console, &moved);
    }

    std::function<void(int, int, bool)> savedOpen;
    std::vector<std::tuple<int, int, bool>> opened;
};

TEST_F(DataPanelTools, PickingModesLockThePanelsAndTheGraphTools) {
    using enum TGraphMode;
    struct Case {
        TGraphMode mode;
        const char* panels;
        bool pages; // the palette's tool pages shown
    };
    const Case cases[] = {
        {Normal, "12345678", true}, {PickFigure, "", false},    {FigureDialog, "", false},
        {Plot, "4", false},         {Normal, "12345678", true},
    };
    // The palette's pages as they are before any picking mode.
    const auto pages = [this] {
        std::string s;
        for (QWidget* sheet :
             {graph->Palette().TabSheet1, graph->Palette().TabSheet2, graph->Palette().TabSheet3})
            s += PageShown(sheet) ? '1' : '0';
        return s;
    };
    const std::string unlocked = pages();
    EXPECT_EQ(unlocked.back(), '1');
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        graph->SetMode(c.mode);
        EXPECT_EQ(EnabledPanels(), c.panels);
        EXPECT_TRUE(graph->isEnabled());
        EXPECT_EQ(pages(), c.pages ? unlocked : "000");
        EXPECT_EQ(graph->Palette().sbtnzoom->isEnabled(), c.pages);
        if (!c.pages) {
            EXPECT_EQ(graph->Palette().PageControl->currentWidget(), graph->Palette().AreaSheet);
        }
    }
    // A lock on behalf of the whole graph window.
    console->disable(true);
    EXPECT_EQ(EnabledPanels(), "");
    EXPECT_FALSE(graph->isEnabled());
    console->enable();
    EXPECT_EQ(EnabledPanels(), "12345678");
    EXPECT_TRUE(graph->isEnabled());
    EXPECT_EQ(pages(), unlocked);
}

TEST_F(DataPanelTools, EscReturnsToModeZeroUnlessADrawingIsBrokenOff) {
    graph->SetMode(TGraphMode::Plot);
    QTest::keyClick(console, Qt::Key_Escape);
    EXPECT_EQ(graph->CurrentMode(), TGraphMode::Normal);
    EXPECT_EQ(EnabledPanels(), "12345678");

    graph->SetMode(TGraphMode::Plot);
    SetKeyDown(vk::Escape, true);
    ASSERT_TRUE(IsDrawCancelled(true));
    SetKeyDown(vk::Escape, false);
    QTest::keyClick(console, Qt::Key_Escape);
    EXPECT_EQ(graph->CurrentMode(), TGraphMode::Plot);
    ClearDrawCancel();
    graph->SetMode(TGraphMode::Normal);
}

// A letter opens the point dialog on its slot for the panel the bar sits in; the pointer
// entering the curves panel takes the bar there.
TEST_F(DataPanelTools, LetterBarOpensThePointDialogForItsPanel) {
    RecordPointDialog();
    console->AddButton[PointPanel]->click(); // the plot button puts the bar in the points panel
    EXPECT_EQ(graph->CurrentMode(), TGraphMode::Plot);
    ASSERT_TRUE(console->panel5b2->isVisible());
    EXPECT_TRUE(console->SBP[1]->isVisible()); // P is free
    EXPECT_FALSE(console->SBP[A]->isVisible());
    console->SBP[1]->click();
    graph->SetMode(TGraphMode::Normal);

    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(console->Spanel[CurvePanel], &enter);
    EXPECT_EQ(console->panel5b2->parentWidget(), console->Spanel[CurvePanel]);
    EXPECT_TRUE(console->panel5b2->isVisible());
    EXPECT_EQ(console->LetterBarTag(), 2);
    console->SBP[2]->click();
    EXPECT_EQ(opened, (std::vector<std::tuple<int, int, bool>>{{1, 3, true}, {2, 2, true}}));

    // Over the empty scroll box the bar hides.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), console->ScrollContent->mapToGlobal(QPointF(5, 5)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(console->ScrollContent, &move);
    EXPECT_FALSE(console->panel5b2->isVisible());
}

// Near the left edge the row list steps 5 pixels every 30 ms down to 0; near the right edge 5
// pixels and a 50 ms pause.
TEST_F(DataPanelTools, LetterBarScrollsWithTheClock) {
    FakeClock clock;
    console->MoveLetterBar(PointPanel);
    ASSERT_TRUE(console->panel5b2->isVisible());
    QScrollBar* h = console->ScrollBox1->horizontalScrollBar();
    ASSERT_GE(h->maximum(), 12);
    h->setValue(12);
    PointerOnBarRow(Scaled(30) - 10);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(console->panel5b2, &enter);
    EXPECT_TRUE(console->LetterBarTimer->isActive());
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        console->LetterBarScrollStep();
        console->LetterBarScrollStep(); // no time passed: no step
        seen.push_back(h->value());
        clock.Advance(30);
    }
    EXPECT_EQ(seen, (std::vector<int>{7, 2, 0, 0, 0, 0}));
    EXPECT_FALSE(console->LetterBarTimer->isActive());

    PointerOnBarRow(console->ScrollBox1->viewport()->width() - 5);
    QCoreApplication::sendEvent(console->panel5b2, &enter);
    seen.clear();
    for (int i = 0; i < 4; ++i) {
        console->LetterBarScrollStep();
        seen.push_back(h->value());
        clock.Advance(30);
    }
    EXPECT_EQ(seen, (std::vector<int>{5, 5, 10, 10}));
    // The pointer off the bar's row stops it.
    SetCursorPosOverride(console->mapToGlobal(QPoint(-50, -50)));
    console->LetterBarScrollStep();
    EXPECT_FALSE(console->LetterBarTimer->isActive());
}

TEST_F(DataPanelTools, GraphPointerEntryHidesTheBarAndScrollsBack) {
    console->MoveLetterBar(PointPanel);
    console->ScrollBox1->horizontalScrollBar()->setValue(30);
    ASSERT_TRUE(console->panel5b2->isVisible());
    graph->FormMouseEnter();
    EXPECT_FALSE(console->panel5b2->isVisible());
    EXPECT_EQ(console->ScrollBox1->horizontalScrollBar()->value(), 0);
}

// Activations in turn: with the item on, the graph's makes the panel translucent without its
// row list and the panel's own brings both back; with the item off nothing changes.
TEST_F(DataPanelTools, SemiTransparentModeFollowsTheActivations) {
    ASSERT_NE(console->nTransparent, nullptr);
    EXPECT_EQ(console->nTransparent->text(), QStringLiteral("データパネルの半透明化"));
    EXPECT_EQ(console->Show1->title(), QStringLiteral("表示(&V)"));
    console->nTransparent->trigger();
    EXPECT_TRUE(SemiTransparent);
    EXPECT_TRUE(console->nTransparent->isChecked());
    QEvent activation(QEvent::ActivationChange);
    for (int round = 0; round < 2; ++round) {
        graph->FormActivate();
        EXPECT_NEAR(FormOpacity(console), 100.0 / 255.0, 1e-9);
        EXPECT_TRUE(console->ScrollBox1->isHidden());
        console->activateWindow();
        QApplication::setActiveWindow(console);
        QCoreApplication::sendEvent(console, &activation);
        EXPECT_EQ(FormOpacity(console), 1.0);
        EXPECT_FALSE(console->ScrollBox1->isHidden());
    }
    graph->FormActivate();
    console->nTransparent->trigger(); // off: the panel shows again at once
    EXPECT_FALSE(SemiTransparent);
    EXPECT_EQ(FormOpacity(console), 1.0);
    EXPECT_FALSE(console->ScrollBox1->isHidden());
    graph->FormActivate();
    EXPECT_EQ(FormOpacity(console), 1.0);
    EXPECT_FALSE(console->ScrollBox1->isHidden());
}

// Without after-images the first picture still ends the start-up: stickers are laid out and
// the data panel follows the graph window.
TEST_F(DataPanelTools, TheFirstPictureEndsTheStartUp) {
    EXPECT_FALSE(StartingUp);
    MemoLines = QStringList{QStringLiteral("docked note")};
    PanelState.StickerDocked[1] = true;
    NotifyDocument(TDocumentChange::NotesRead);
    Notes().RefreshStickers(true);
    EXPECT_EQ(graph->Stickers().Control(1)->parentWidget(), console->Spanel[7]);

    // Both windows side by side on the screen, then the graph window moved by 40 pixels.
    graph->show();
    graph->resize(300, 300);
    MoveGraph(QPoint(20, 20));
    const QPoint panelAt = console->pos();
    MoveGraph(QPoint(60, 20));
    EXPECT_EQ(console->pos(), panelAt + QPoint(40, 0));
}

// The graph window moved twice in quick succession, as a drag of its corner moves it: the window
// manager's report of the data panel's first place comes after the program asked for the second.
// That report is no move of the user's, and the panel stays beside the graph window.
TEST_F(DataPanelTools, ALateReportOfThePanelsEarlierPlaceKeepsItBesideTheGraph) {
    graph->show();
    graph->resize(300, 300);
    MoveGraph(QPoint(20, 20));
    const QPoint start = console->pos();
    MoveGraph(QPoint(60, 20));
    const QPoint earlier = console->pos();
    MoveGraph(QPoint(100, 20));
    const QPoint beside = console->pos();
    ASSERT_EQ(earlier, start + QPoint(40, 0));
    ASSERT_EQ(beside, start + QPoint(80, 0));

    ReportPanelAt(earlier);
    EXPECT_EQ(console->pos(), beside) << "data panel at x " << console->x() << ", not " << beside.x();
    EXPECT_FALSE(graph->frameGeometry().intersects(console->frameGeometry()));
    // Its own report of the place it stands at changes nothing.
    ReportPanelAt(beside);
    EXPECT_EQ(console->pos(), beside);
}

} // namespace
