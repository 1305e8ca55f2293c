/*
 * Connects the graph window's tool buttons to the toggles of the value and integral windows, and
 * lets the graph's pointer ask whether an integral limit may be dragged and then move it. Each
 * closure looks the integral window up through FormIvalue when it is called, so with no window the
 * queries answer false and the setters do nothing.
 */
#include "dialogs/value_window_links.h"

#include "dialogs/dialog_globals.h"
#include "dialogs/integral_window.h"
#include "dialogs/value_window.h"
#include "links/dialog_link.h"
#include "links/graph_window_calls.h"

namespace {

TFormIvalue* IntegralWindow() {
    return static_cast<TFormIvalue*>(FormIvalue.data());
}

} // namespace

void LinkValueWindows(GraphWindowCalls& Calls, DialogLink& Link) {
    Calls.ToggleIntegralWindow = ToggleIntegralWindow;
    Calls.ToggleValueWindow = ToggleValueWindow;
    Link.IntervalStartDraggable = [] {
        const TFormIvalue* w = IntegralWindow();
        return w && w->Sdraggable();
    };
    Link.IntervalEndDraggable = [] {
        const TFormIvalue* w = IntegralWindow();
        return w && w->Edraggable();
    };
    Link.SetIntervalS = [](Extended x) {
        if (TFormIvalue* w = IntegralWindow()) w->SetIntervalS(x);
    };
    Link.SetIntervalE = [](Extended x) {
        if (TFormIvalue* w = IntegralWindow()) w->SetIntervalE(x);
    };
}
