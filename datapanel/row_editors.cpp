#include "datapanel/row_editors.h"

#include "graphwindow/graph_area_form.h"

TRowEditors& RowEditors() {
    static TRowEditors editors = [] {
        TRowEditors e;
        e.GetMode = [] { return GraphAreaWindow ? GraphAreaWindow->Zmode : 0; };
        e.SetMode = [](int mode) {
            if (GraphAreaWindow) GraphAreaWindow->SetMode(mode);
        };
        return e;
    }();
    return editors;
}
