/*
 * Builds the mode accessors once, on first call. While no graph window exists they report Normal
 * and ignore mode changes.
 */
#include "datapanel/row_editors.h"

#include "graphwindow/graph_area_form.h"

TRowEditors& RowEditors() {
    static TRowEditors editors = [] {
        TRowEditors e;
        e.GetMode = [] {
            return GraphAreaWindow ? GraphAreaWindow->CurrentMode() : TGraphMode::Normal;
        };
        e.SetMode = [](TGraphMode mode) {
            if (GraphAreaWindow) GraphAreaWindow->SetMode(mode);
        };
        return e;
    }();
    return editors;
}
