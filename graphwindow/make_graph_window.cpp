/*
 * Builds the graph window as a TGraphAreaForm and hands it, owned by the caller, out as a plain
 * QWidget.
 */
#include "graphwindow/make_graph_window.h"

#include "graphwindow/graph_area_form.h"

std::unique_ptr<QWidget> MakeGraphWindow() {
    return std::make_unique<TGraphAreaForm>();
}
