// What the other windows ask of the graph window through links/: nothing happens and nothing is
// reached while no graph window exists, and each request reaches the window that does.
#include "links/graph_window_query.h"
#include "links/graph_window_requests.h"
#include "tests/ui/graph_modes_fixture.h"

#include <QLabel>

namespace {

// Adds nothing to GraphModes, so these tests run over the same window and document as the other
// mode tests.
class GraphWindowRequests : public GraphModes {};

TEST_F(GraphWindowRequests, WithoutAWindowNothingIsReached) {
    // With the form gone there is no graph window, so each request below must return without
    // reaching a widget, and each query must give its empty or default answer.
    form.reset();
    QWidget dialog;
    graph_window::SetStatus();
    graph_window::setcaption();
    graph_window::PlaceDialogBesideArea(&dialog);
    graph_window::SetStatusHint(QStringLiteral("hint"));
    graph_window::LockTools();
    graph_window::UnlockTools();
    graph_window::SetToolDown(TGraphToolButton::tbAxisOn, true);
    graph_window::SetConnectToolEnabled(false);
    graph_window::ResetForNewProject();
    graph_window::HidePalette();
    // With no window, nextpoint answers 0 here.
    EXPECT_EQ(graph_window::nextpoint(-2), 0);
    EXPECT_EQ(graph_window::Calls(), nullptr);
    EXPECT_EQ(graph_window::DialogWindows(), nullptr);
    EXPECT_EQ(graph_window::DataPanel(), nullptr);
    EXPECT_EQ(GraphWindowWidget(), nullptr);
    EXPECT_TRUE(GraphWindowFrame().isNull());
    EXPECT_FALSE(GraphToolBarColor().isValid());
    EXPECT_EQ(GraphWindowMode(), TGraphMode::Normal);
}

TEST_F(GraphWindowRequests, EachToolButtonGoesUpAndDown) {
    const struct {
        TGraphToolButton button;
        QToolButton* shown;
    } cases[] = {
        {TGraphToolButton::tbAxisOn, form->Palette().tbAxisOn},
        {TGraphToolButton::sbYvalue, form->Palette().sbYvalue},
        {TGraphToolButton::sbIvalue, form->Palette().sbIvalue},
    };
    for (const auto& c : cases) {
        for (bool down : {true, false}) {
            // Every button is first set opposite to the requested state, so only the requested one
            // may change; one that moved a neighbour would fail the check after.
            for (const auto& other : cases) other.shown->setChecked(!down);
            graph_window::SetToolDown(c.button, down);
            for (const auto& other : cases)
                EXPECT_EQ(other.shown->isChecked(), &other == &c ? down : !down)
                    << static_cast<int>(c.button) << " " << down;
        }
    }
    // Checked both ways, since a single call could pass just by matching the starting state.
    graph_window::SetConnectToolEnabled(false);
    EXPECT_FALSE(form->Palette().tbconnect->isEnabled());
    graph_window::SetConnectToolEnabled(true);
    EXPECT_TRUE(form->Palette().tbconnect->isEnabled());
}

// A new project leaves the zoom tool and the plotting slot where a fresh window has them.
TEST_F(GraphWindowRequests, ANewProjectPutsModeAndPlottingBack) {
    // Each value the reset should restore is first moved off its fresh value: the zoom mode,
    // lastpoint1, the zoom point (3, -2) and the view.
    form->SetMode(TGraphMode::Zoom);
    form->Pick().lastpoint1 = 3;
    form->Zoom().zoompointX = 3;
    form->Zoom().zoompointY = -2;
    MainScale->SetArea(LImage, -4, -1, 2, 5, true);
    graph_window::ResetForNewProject();
    EXPECT_EQ(GraphWindowMode(), TGraphMode::Normal);
    EXPECT_EQ(graph_window::nextpoint(-2), 8);
    // The zoom point goes to the centre of the current range, read back from MainScale; for -4..2
    // by -1..5 as set, that is (-1, 2).
    EXPECT_EQ(form->Zoom().zoompointX, (MainScale->x.High + MainScale->x.Low) / 2);
    EXPECT_EQ(form->Zoom().zoompointY, (MainScale->y.High + MainScale->y.Low) / 2);
}

} // namespace
