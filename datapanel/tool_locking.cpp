// The data panel's half of the tool locking around the graph window's picking modes, and its
// call of the graph window's half.
#include "datapanel/main_console.h"
#include "links/graph_window_query.h"
#include "links/graph_window_requests.h"
#include "links/row_editors.h"

#include <QFrame>

namespace {

constexpr int PointPanel = 4; // holds the plot button and the letter bar

// Every kind panel but `open` (0: none) is disabled.
void LockPanels(TMainConsole& console, int open) {
    for (int i = 1; i <= KindPanels; ++i) console.Spanel[i]->setEnabled(i == open);
}

} // namespace

void TMainConsole::disable(bool origin) {
    const TGraphMode mode = RowEditors().GetMode();
    if (mode == TGraphMode::Plot && !origin) {
        disable2();
        return;
    }
    LockPanels(*this, mode == TGraphMode::Plot ? PointPanel : 0);
    if (!graph) return;
    if (origin)
        graph->setEnabled(false);
    else if (IsLockedMode(GraphWindowMode()))
        graph_window::LockTools();
}

void TMainConsole::disable2() {
    LockPanels(*this, PointPanel);
    graph_window::LockTools();
}

void TMainConsole::enable() {
    for (int i = 1; i <= KindPanels; ++i) Spanel[i]->setEnabled(true);
    graph_window::UnlockTools();
}
