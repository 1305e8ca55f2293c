/*
 * Keeps one process-wide table of store services, built from the defaults on first use, whose
 * SetMode reaches the graph window.
 */
#include "dialogs/dialog_store.h"

#include "links/graph_window_query.h"

namespace {

DialogStoreServices Defaults() {
    DialogStoreServices s;
    s.SetMode = SetGraphWindowMode;
    return s;
}

} // namespace

DialogStoreServices& DialogStore() {
    static DialogStoreServices s = Defaults();
    return s;
}

void ResetDialogStore() {
    DialogStore() = Defaults();
}
