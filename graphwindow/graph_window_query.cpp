#include "links/graph_window_query.h"

#include "graphwindow/graph_area_form.h"

TGraphMode GraphWindowMode() {
    return GraphAreaWindow ? GraphAreaWindow->CurrentMode() : TGraphMode::Normal;
}

void SetGraphWindowMode(TGraphMode mode) {
    if (GraphAreaWindow) GraphAreaWindow->SetMode(mode);
}

void ForgetGraphMarker() {
    if (GraphAreaWindow) GraphAreaWindow->ForgetMarker();
}
