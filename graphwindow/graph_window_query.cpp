/*
 * Answers other windows' questions about the graph window through the global GraphAreaWindow;
 * while it is null, each query returns a default: Normal mode, a null widget, an empty rect or an
 * invalid colour.
 */
#include "links/graph_window_query.h"

#include "graphwindow/graph_area_form.h"

#include <QToolBar>

TGraphMode GraphWindowMode() {
    return GraphAreaWindow ? GraphAreaWindow->CurrentMode() : TGraphMode::Normal;
}

void SetGraphWindowMode(TGraphMode mode) {
    if (GraphAreaWindow) GraphAreaWindow->SetMode(mode);
}

void ForgetGraphMarker() {
    if (GraphAreaWindow) GraphAreaWindow->Pick().ForgetMarker();
}

QWidget* GraphWindowWidget() {
    return GraphAreaWindow;
}

QRect GraphWindowFrame() {
    return GraphAreaWindow ? GraphAreaWindow->frameGeometry() : QRect();
}

QColor GraphToolBarColor() {
    // An absent panel area also gives an invalid QColor, so callers can test the result with
    // isValid().
    if (!GraphAreaWindow || !GraphAreaWindow->Palette().panelarea) return QColor();
    return GraphAreaWindow->Palette().panelarea->palette().color(QPalette::Window);
}
