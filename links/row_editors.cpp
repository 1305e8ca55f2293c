/*
 * Builds the single row-editor table on first use, wiring its mode entries to the graph window.
 */
#include "links/row_editors.h"

#include "links/graph_window_query.h"

TRowEditors& RowEditors() {
    // The lambda runs once, on the first call; later calls return the same table.
    static TRowEditors editors = [] {
        TRowEditors e;
        e.GetMode = GraphWindowMode;
        e.SetMode = SetGraphWindowMode;
        return e;
    }();
    return editors;
}
