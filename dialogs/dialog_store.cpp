#include "dialogs/dialog_store.h"

#include "document/store_routines.h"
#include "links/graph_window_query.h"

namespace {

DialogStoreServices Defaults() {
    DialogStoreServices s;
    s.SetUsrData = [](int n, const TTarvikfunction& F) { ::SetUsrData(n, F); };
    s.SetYfxData = [](int n, const TEquationFunction& E) { ::SetYfxData(n, E); };
    s.SetCfnData = [](int n, const TEquationFunction& E) { ::SetCfnData(n, E); };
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
