// The connected-figure dialog in the program's windows: the data panel's figure button and the
// graph window's connect tool open it on a new figure, and every way out but OK takes the new
// figure away again; clicks on the graph reach its vertex box.
#include "core/dialog_services.h"
#include "core/message_dialog.h"
#include "core/segment_records.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/segment_dialog.h"
#include "tests/startup/program_windows_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

// Index of the figure button among the data panel's add buttons, used by every test in this file.
constexpr int FigurePanel = 8;

class SegDialogWindows : public ProgramWindows {
protected:
    QToolButton* FigureButton() const { return console->AddButton[FigurePanel]; }
};

TEST_F(SegDialogWindows, EveryWayOutButOkTakesTheNewFigureAway) {
    // The dialog's new figure goes in the slot after the last one, so with before = 4 it is
    // Data[5].
    const int before = SegmentItems.lastno;
    struct Way {
        const char* name;
        std::function<void(TSegProperty&)> leave;
    };
    // Each way leaves the same open dialog; the last two never touch it and go through the graph
    // window instead.
    const Way ways[] = {
        {"cancel", [](TSegProperty& d) { d.btncancel->click(); }},
        {"Esc", [](TSegProperty& d) { QTest::keyClick(d.Edit2, Qt::Key_Escape); }},
        {"close box", [](TSegProperty& d) { d.close(); }},
        {"mode change", [this](TSegProperty&) { graph->SetMode(TGraphMode::Normal); }},
        {"second press", [this](TSegProperty&) { graph->Palette().tbconnect->click(); }},
    };
    // Each pass starts from the figure count and button state the previous pass had to restore, so
    // one failing way shows up under its own trace name.
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        FigureButton()->click();
        TSegProperty* d = OpenSegmentDialog();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(graph->CurrentMode(), TGraphMode::FigureDialog);
        EXPECT_EQ(SegmentItems.lastno, before + 1);
        // Two picks in a row fill the vertices in order, so B ends in the second vertex slot.
        graph->Links().DialogWindows.SegInsertVertex(QStringLiteral("A"));
        graph->Links().DialogWindows.SegInsertVertex(QStringLiteral("B"));
        EXPECT_EQ(SegmentItems.Data[before + 1].vertex[2], B);
        w.leave(*d);
        // After leaving, no dialog is found, which shows the dialog was closed rather than hidden.
        EXPECT_EQ(OpenSegmentDialog(), nullptr);
        EXPECT_FALSE(Dialogs().SegPropertyOpen);
        // The count is back to before, so the new figure is taken away, not just left empty.
        EXPECT_EQ(SegmentItems.lastno, before);
        EXPECT_EQ(graph->CurrentMode(), TGraphMode::Normal);
        // An unpressed button means the next pass's click opens a fresh dialog.
        EXPECT_FALSE(FigureButton()->isChecked());
    }
}

// The connect tool, two vertices picked on the graph and OK: the segment stays, and the
// project counts as modified.
TEST_F(SegDialogWindows, ConnectToolThenOkKeepsTheFigure) {
    const int before = SegmentItems.lastno;
    graph->Palette().tbconnect->click();
    TSegProperty* d = OpenSegmentDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(graph->CurrentMode(), TGraphMode::FigureDialog);
    EXPECT_TRUE(graph->Links().Calls.SegmentDialogExists());
    graph->Links().DialogWindows.SegInsertVertex(QStringLiteral("A"));
    graph->Links().DialogWindows.SegInsertVertex(QStringLiteral("B"));
    // The vertex box shows the picked names joined in pick order.
    EXPECT_EQ(graph->Links().DialogWindows.SegVertexText(), QStringLiteral("AB"));
    d->BtnOK->click();
    EXPECT_EQ(OpenSegmentDialog(), nullptr);
    ASSERT_EQ(SegmentItems.lastno, before + 1);
    const Tsegment& s = SegmentItems.Data[before + 1];
    EXPECT_EQ(s.SegType, 1);
    EXPECT_EQ(s.vertex[1], A);
    EXPECT_EQ(s.vertex[2], B);
    EXPECT_TRUE(ProjectModified);
    EXPECT_EQ(graph->CurrentMode(), TGraphMode::Normal);
}

// With 30 figures the button warns and opens nothing.
TEST_F(SegDialogWindows, FullListOpensNothing) {
    // Fills every slot from the first free one up to MaxSegments, so with lastno = 0 and
    // MaxSegments = 30 it fills Data[1] to Data[30].
    for (int i = SegmentItems.lastno; i < MaxSegments; ++i) {
        SegmentItems.Data[i + 1].SegType = 1;
        SegmentItems.Data[i + 1].vertex[1] = A;
        SegmentItems.Data[i + 1].vertex[2] = B;
    }
    SegmentItems.lastno = MaxSegments;
    // Copied so the check at the end shows that the full list's last slot was left unchanged.
    const Tsegment last = SegmentItems.Data[MaxSegments];
    int warnings = 0;
    // Counts the warnings and answers OK, so no real message box blocks the test.
    SetMsgBoxResponder([&warnings](const QString&, TMsgDlgType, TMsgDlgButtons) {
        ++warnings;
        return mrOk;
    });
    graph->Palette().tbconnect->click();
    // Cleared right after the click, so the tests that follow see the program's own message boxes.
    SetMsgBoxResponder(nullptr);
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(OpenSegmentDialog(), nullptr);
    EXPECT_EQ(graph->CurrentMode(), TGraphMode::Normal);
    EXPECT_EQ(SegmentItems.lastno, MaxSegments);
    EXPECT_TRUE(SegmentItems.Data[MaxSegments] == last);
}

} // namespace
