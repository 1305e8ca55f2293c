#include "dialogs/value_window_links.h"

#include "dialogs/dialog_globals.h"
#include "dialogs/integral_window.h"
#include "dialogs/value_window.h"
#include "graphwindow/graph_area_form.h"

namespace {

TFormIvalue* IntegralWindow() {
    return static_cast<TFormIvalue*>(FormIvalue.data());
}

} // namespace

void LinkValueWindows(TGraphAreaForm& Graph) {
    Graph.Calls.ToggleIntegralWindow = ToggleIntegralWindow;
    Graph.Calls.ToggleValueWindow = ToggleValueWindow;
    DialogLink& link = Graph.DialogWindows;
    link.IntervalStartDraggable = [] {
        const TFormIvalue* w = IntegralWindow();
        return w && w->Sdraggable();
    };
    link.IntervalEndDraggable = [] {
        const TFormIvalue* w = IntegralWindow();
        return w && w->Edraggable();
    };
    link.SetIntervalS = [](Extended x) {
        if (TFormIvalue* w = IntegralWindow()) w->SetIntervalS(x);
    };
    link.SetIntervalE = [](Extended x) {
        if (TFormIvalue* w = IntegralWindow()) w->SetIntervalE(x);
    };
}
