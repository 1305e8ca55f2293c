// The data panel's half of the tool locking around the graph window's picking modes, and its
// call of the graph window's half.
#include "datapanel/main_console.h"
#include "datapanel/row_editors.h"
#include "graphwindow/graph_area_form.h"
#include "graphwindow/graph_modes.h"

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
    auto* form = dynamic_cast<TGraphAreaForm*>(graph.data());
    if (!form) return;
    if (origin)
        form->setEnabled(false);
    else if (IsLockedMode(form->CurrentMode()))
        form->LockTools();
}

void TMainConsole::disable2() {
    LockPanels(*this, PointPanel);
    if (auto* form = dynamic_cast<TGraphAreaForm*>(graph.data())) form->LockTools();
}

void TMainConsole::enable() {
    for (int i = 1; i <= KindPanels; ++i) Spanel[i]->setEnabled(true);
    if (auto* form = dynamic_cast<TGraphAreaForm*>(graph.data())) form->UnlockTools();
}
