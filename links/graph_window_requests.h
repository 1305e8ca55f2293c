// What the data panel, the dialogs and the start-up ask the graph window to do, and the tables
// of the graph window that they fill, without its class. While no graph window exists every
// request does nothing (nextpoint finds no slot) and every table is null.
#pragma once

class QString;
class QWidget;
struct DataPanelLink;
struct DialogLink;
struct GraphWindowCalls;

// The palette's tool buttons that other windows put up or down.
enum class TGraphToolButton { tbAxisOn, sbYvalue, sbIvalue };

namespace graph_window {

// Resets the window for a new or freshly opened document.
void SetStatus();
// Names the project in the caption.
void setcaption();
// Keeps a dialog on the screen and clear of the graph window.
void PlaceDialogBesideArea(QWidget* Form);
// The hint panel of the status bar shows `hint`.
void SetStatusHint(const QString& hint);
// The graph window's part of the tool locking of the data panel.
void LockTools();
void UnlockTools();
void SetToolDown(TGraphToolButton Button, bool Down);
// The data panel's figure button and the connect tool are enabled together.
void SetConnectToolEnabled(bool On);
// A new project: snapping onto curves and the grid up, the frame drag as DraggableView says,
// the zoom centre in the middle of the view, the normal mode, plotting from slot 8 again.
void ResetForNewProject();
// A palette that hides itself is hidden before the graph is captured as a picture.
void HidePalette();
// A free point slot, searched from id1; 0 when all are in use.
int nextpoint(int id1);
// The background picture from a file; an unreadable file is reported and leaves none.
void SetBGReported(const QString& filename);
// The stretch button shows the stretch mode BGMode.
void SetBGStretChMode();

// The graph window's tables of what it asks of the others.
GraphWindowCalls* Calls();
DialogLink* DialogWindows();
DataPanelLink* DataPanel();

} // namespace graph_window
