// Hiding and showing the data panel's tool bar and kind panels, and showing hidden rows again.
#include "core/document_notice.h"
#include "core/document_tables.h"
#include "datapanel/main_console.h"
#include "datapanel/object_rows.h"
#include "document/panel_state.h"

#include <QToolBar>

namespace {

// Sets every flag in DataVisible, entries of unused kinds included; the caller sends the notice
// and rearranges.
template <int Rows> void ShowRows(TRowListState<Rows>& rows) {
    rows.DataVisible.fill(true);
}

// A point whose kind lies in the range pkPolarCurve..pkPointSequence counts as a curve, which is
// how areas 3 and 4 split the points.
bool IsCurve(int n) {
    const int kind = PntFunctions[n].kind;
    return kind >= pkPolarCurve && kind <= pkPointSequence;
}

} // namespace

// k 0 stands for the tool bar, which has no SpanelVisible entry; any other k is a kind panel, and
// the panels are laid out again.
void TMainConsole::SetPanelShown(int k, bool shown) {
    if (k == 0) {
        ShowToolBar(shown);
        return;
    }
    PanelState.SpanelVisible[k] = shown;
    ArrangePanels();
}

void TMainConsole::Nsall1Click() {
    ShowToolBar(true);
    for (int k = 1; k <= KindPanels; ++k) PanelState.SpanelVisible[k] = true;
    ArrangePanels();
}

// areano 0 unhides every kind; other values unhide one, each sending its own notice, and an areano
// that matches no branch only rearranges. For example, with areano 4, a point whose kind is a
// curve gives IsCurve true, which is not equal to (4 == 3), so that point stays hidden.
void TMainConsole::SetDataCanVisible(int areano) {
    const bool all = areano == 0;
    if (all || areano == 1) {
        ShowRows(PanelState.YfxRows);
        NotifyObjects(TRowKind::Yfx);
    }
    if (all || areano == 2) {
        ShowRows(PanelState.CfnRows);
        NotifyObjects(TRowKind::Cfn);
    }
    if (all || areano == 3 || areano == 4) {
        for (int n = 1; n <= MaxPoints; ++n)
            if (all || IsCurve(n) == (areano == 3)) PanelState.PointRows.DataVisible[n] = true;
        NotifyObjects(TRowKind::Point);
    }
    if (all || areano == 5) {
        ShowRows(PanelState.ParamRows);
        NotifyObjects(TRowKind::Param);
    }
    if (all || areano == 6) {
        ShowRows(PanelState.UserRows);
        NotifyObjects(TRowKind::Usr);
    }
    if (all || areano == 8) {
        // ObjectRows may be absent; the notice is sent either way.
        if (ObjectRows) ObjectRows->SegDataVisible.fill(true);
        NotifyObjects(TRowKind::Seg);
    }
    ArrangePanels();
}
