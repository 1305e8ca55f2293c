#include "dialogs/dialog_store.h"

#include "core/document_tables.h"
#include "graphwindow/graph_area_form.h"

namespace {

DialogStoreServices Defaults() {
    DialogStoreServices s;
    s.SetUsrData = [](int n, const TTarvikfunction& F) { UserFunctions[n] = F; };
    s.SetYfxData = [](int n, const TEquationFunction& E) { YfxFunctions[n] = E; };
    s.SetCfnData = [](int n, const TEquationFunction& E) { CfnFunctions[n] = E; };
    s.SetMode = [](int m) {
        if (GraphAreaWindow) GraphAreaWindow->SetMode(m);
    };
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
