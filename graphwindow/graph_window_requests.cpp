/*
 * Forwards other windows' requests to the graph window held by GraphAreaWindow, and each request
 * does nothing (or returns 0 or null) while that global is null. Most requests pass straight on to
 * one part of the window: status bar, caption, palette, pick, zoom or background. The last three
 * hand out the link structs that live inside the window, so their pointers stay usable only while
 * that window exists.
 */
#include "links/graph_window_requests.h"

#include "coords/scale.h"
#include "core/document_options.h"
#include "graphwindow/graph_area_form.h"

#include <QTabWidget>
#include <QToolButton>

namespace graph_window {

void SetStatus() {
    if (GraphAreaWindow) GraphAreaWindow->SetStatus();
}

void setcaption() {
    if (GraphAreaWindow) GraphAreaWindow->Caption().setcaption();
}

void PlaceDialogBesideArea(QWidget* Form) {
    if (GraphAreaWindow) GraphAreaWindow->PlaceDialogBesideArea(Form);
}

void SetStatusHint(const QString& hint) {
    if (GraphAreaWindow) GraphAreaWindow->Status().SetHint(hint);
}

void LockTools() {
    if (GraphAreaWindow) GraphAreaWindow->Palette().LockTools();
}

void UnlockTools() {
    if (GraphAreaWindow) GraphAreaWindow->Palette().UnlockTools();
}

void SetToolDown(TGraphToolButton Button, bool Down) {
    if (!GraphAreaWindow) return;
    const TToolPalette& t = GraphAreaWindow->Palette();
    QToolButton* b = nullptr;
    // Only the three named buttons map to a palette button; any other value leaves b null and no
    // button changes.
    switch (Button) {
    case TGraphToolButton::tbAxisOn: b = t.tbAxisOn; break;
    case TGraphToolButton::sbYvalue: b = t.sbYvalue; break;
    case TGraphToolButton::sbIvalue: b = t.sbIvalue; break;
    }
    if (b) b->setChecked(Down);
}

void SetConnectToolEnabled(bool On) {
    if (GraphAreaWindow && GraphAreaWindow->Palette().tbconnect)
        GraphAreaWindow->Palette().tbconnect->setEnabled(On);
}

void ResetForNewProject() {
    TGraphAreaForm* g = GraphAreaWindow;
    if (!g) return;
    // These palette buttons are used without null checks, so this request needs the palette to
    // have been built.
    g->Palette().tbCurveon->setChecked(false);
    g->Palette().tbscaleon->setChecked(false);
    g->Palette().tbdraggableview->setChecked(DraggableView);
    // The zoom point goes to the centre of MainScale's world window; for example, x from -5 to 15
    // gives zoompointX 5.
    g->Zoom().zoompointX = (MainScale->x.High + MainScale->x.Low) / 2;
    g->Zoom().zoompointY = (MainScale->y.High + MainScale->y.Low) / 2;
    // The mode is reset after the palette buttons so that SetMode sees their new states.
    g->SetMode(TGraphMode::Normal);
    g->Pick().lastpoint1 = 8;
}

void HidePalette() {
    if (GraphAreaWindow && GraphAreaWindow->Palette().PageControl)
        GraphAreaWindow->Palette().PageControl->hide();
}

int nextpoint(int id1) {
    return GraphAreaWindow ? GraphAreaWindow->Pick().nextpoint(id1) : 0;
}

void SetBGReported(const QString& filename) {
    if (GraphAreaWindow) GraphAreaWindow->Background().SetBGReported(filename);
}

void SetBGStretChMode() {
    if (GraphAreaWindow) GraphAreaWindow->Background().SetBGStretChMode();
}

// The links are members of the window, so these pointers become invalid once GraphAreaWindow is
// destroyed.
GraphWindowCalls* Calls() {
    return GraphAreaWindow ? &GraphAreaWindow->Links().Calls : nullptr;
}

DialogLink* DialogWindows() {
    return GraphAreaWindow ? &GraphAreaWindow->Links().DialogWindows : nullptr;
}

DataPanelLink* DataPanel() {
    return GraphAreaWindow ? &GraphAreaWindow->Links().DataPanel : nullptr;
}

} // namespace graph_window
