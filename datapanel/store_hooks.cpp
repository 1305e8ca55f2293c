/*
 * Holds the process-wide store-routine hooks, built on first call. The defaults defer to the graph
 * window while it exists. ResetStoreHooks restores the defaults after a window or test has
 * replaced them.
 */
#include "datapanel/store_hooks.h"

#include "coords/scale.h"
#include "core/document_tables.h"
#include "core/layer_images.h"
#include "graphwindow/graph_area_form.h"
#include "render/set_scales.h"

namespace {

StoreRoutineHooks Defaults() {
    StoreRoutineHooks h;
    h.SetPntfunction = [](int no, const TValue& pos, TPointFunction& pfun) {
        if (GraphAreaWindow)
            GraphAreaWindow->SetPntfunction(no, pos, pfun);
        else
            pfun = PntFunctions[no];
    };
    h.Redraw = [] { SetScales(*MainScale, LImage); };
    return h;
}

} // namespace

StoreRoutineHooks& StoreHooks() {
    static StoreRoutineHooks hooks = Defaults();
    return hooks;
}

void ResetStoreHooks() {
    StoreHooks() = Defaults();
}
