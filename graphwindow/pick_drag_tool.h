// Picking, dragging and plotting by click: the graph window's tool in the normal mode and the
// three placing modes. Without a press the pointer shows what a press would pick; a press
// picks a point, the radius or offset of a figure, a connected figure or an end of the
// integration interval, each accepted move is written into the document and redrawn
// (DragCommit), and the release ends the drag. In the placing modes a marker follows the
// pointer and a click stores its place. The tool owns the gesture's state and the XOR marks it
// draws: each one is taken away by the tool again, also when the gesture is cancelled.
#pragma once

#include "core/document_notice.h"
#include "core/graph_mode.h"
#include "core/tvalue.h"
#include "links/data_panel_link.h"
#include "links/dialog_link.h"
#include "platform/cursors.h"

#include <QPoint>
#include <Qt>

#include <functional>
#include <memory>
#include <span>

class QMouseEvent;
class TCanvas;

// The drawing area's canvas draws XOR feedback: drawn twice, a mark vanishes.
void SetXorPen(TCanvas& c);

// What the tool asks of the window it works on. Every entry has a harmless default.
struct TPickDragHost {
    // The drawing area's screen image, and showing it after a change.
    std::function<TCanvas&()> Screen;
    std::function<void()> ScreenChanged = [] {};
    // Whether a pixel lies on the drawing area.
    std::function<bool(QPoint)> Inside = [](QPoint) { return true; };
    std::function<void(TCursor)> SetCursor = [](TCursor) {};
    // The release: the zoom preview and the drawing area's hint go.
    std::function<void()> Released = [] {};
    std::function<TGraphMode()> Mode = [] { return TGraphMode::Normal; };
    std::function<void(TGraphMode)> SetMode = [](TGraphMode) {};
    // Whether a right release opens the context menu.
    std::function<void(bool)> SetPopupOn = [](bool) {};
    // A press that zooms or pans in every mode, handed to the zoom tool.
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)> HandToZoom =
        [](Qt::MouseButton, Qt::KeyboardModifiers, int, int) {};
    // The status bar texts for the pointer at (x, y).
    std::function<void(int x, int y)> StatusHint = [](int, int) {};
    // The pointer moved without a press, at pixel row y (the palette's auto-hide).
    std::function<void(int y)> Hover = [](int) {};
    // The formula tip at (x, y) when tips are on, else hidden.
    std::function<void(int x, int y)> Tip = [](int, int) {};
    std::function<void()> Activate = [] {};
    std::function<bool()> SegmentDialogExists = [] { return false; };
    // The click is bound in place of the release (the data panel is locked).
    std::function<bool()> ClickBound = [] { return false; };
    // Where the context menu was opened.
    std::function<QPoint()> MenuAt = [] { return QPoint(); };
};

class TPickDragTool {
public:
    TPickDragTool(TPickDragHost host, DialogLink& dialogs, DataPanelLink& panel);
    ~TPickDragTool();
    TPickDragTool(const TPickDragTool&) = delete;
    TPickDragTool& operator=(const TPickDragTool&) = delete;

    // The events of the drawing area while this tool is bound to it.
    void MouseDown(const QMouseEvent& m);
    void MouseMove(const QMouseEvent& m);
    void MouseUp(const QMouseEvent& m);
    void MouseLeave() { GPaintMouseLeave(); }

    // Hover, pick, drag and release at pixels of the drawing area.
    void GImageMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int x, int y);
    void GImageMouseMove(Qt::KeyboardModifiers Shift, int x, int y);
    void GImageMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int x, int y);
    // Leaving the drawing area takes the marker of the placing modes away.
    void GPaintMouseLeave();
    // Esc, a focus loss or a mode change: a drag under way ends at its last accepted position
    // as at a second button (an interval end is not set), and every mark of the tool goes.
    void Cancel();
    // Layer 0 was copied onto the screen: no mark of the tool is on it any more.
    void ScreenRepainted();

    // The marker of the placing modes at lastpointpos, or the point Sno highlighted.
    void setXpos();
    // The XOR highlight of the point pno, or of the circle or line cno.
    void ShowDragFeedback(int pno, int cno);
    // The XOR line of a dragged end of the integration interval at endposX.
    void DrawIntervalMarker();
    void ResetPick();
    // Snaps the drag position (x, y) of Sno or SCclNo; the world position goes to RevicePosX
    // and REviceposY, the keys to Bshift. Placing: a position that belongs to no point. False
    // when a stop (Esc, F1) cut an evaluation of the revision short: it found no place.
    bool ReviseDragPos(int& x, int& y, Qt::KeyboardModifiers Shift, bool Placing);

    // Writes the dragged position into the document and redraws (drag_commit.cpp).
    void DragCommit(int x, int y);
    // The plain text of point Pno in its data-panel row while the drag lasts.
    void showequationOnDragPoint(int Pno);
    // Live texts while the press lasts, typeset rows after it; a leading 0 is skipped.
    void ShowDraggedPoints(std::span<const int> list);

    // Plotting by click (plot_click.cpp). The click of the drawing area, at pixel `at`: comes
    // before the mouse-up logic, for a press and a release both inside the drawing area.
    void GPaintClick(QPoint at, Qt::KeyboardModifiers Shift);
    // A free point slot, searched from id1 (from the point stored last outside 1..21); 0 when
    // all are in use.
    int nextpoint(int id1);
    // Stores point PntNo at pixel (x, y), or a copy of the point under the marker.
    void plot(int PntNo, int x, int y);
    // The context menu's letter item Tag (1..22): that point where the menu was opened.
    void P1Click(int Tag);

    // The figure dialog's pick: the point under the marker and what a press drags.
    void SetVertexPick(int sno, int ymode);
    // The marker of the placing modes goes off the view: the next move draws none.
    void ForgetMarker() { lastpointpos = QPoint(-100, -100); }

    // What a press drags: 0 nothing, 1 an object, 3 and 4 the interval's ends.
    int Ymode = 0;
    // The marker of the placing modes is on the screen.
    bool xorpointon = false;
    int Sno = -1;      // the dragged point, circle centre or line; the point under the marker
    int SCclNo = -1;   // the figure whose radius or line offset is dragged
    int segno = 0;     // the connected figure dragged as a whole
    TValue RevicePosX; // the world position of the last revised drag position
    TValue REviceposY;
    Qt::KeyboardModifiers Bshift; // the keys of the last revised position
    int startposx = 0;            // the position last committed during the drag
    int startposy = 0;
    int LastEffectiveX = 0; // the last accepted position
    int LastEffectiveY = 0;
    int segx = 0; // where the next move of a connected figure is measured from
    int segy = 0;
    int endposX = 0; // the last position the drag saw
    int endposY = 0;
    bool DragCommitted = false;      // the document was rewritten since the press
    QPoint lastpointpos{-100, -100}; // where the marker of the placing modes stands
    // Plotting continues from the point the document stored last.
    int lastpoint1 = 8;

private:
    // The normal mode without a press: what a press would pick, the cursor and the tip.
    void Hover(int x, int y);
    // The end of a drag (release or a second button): the last accepted position committed
    // when it is new, the rows typeset, the project marked modified after any commit.
    void FinishDrag(int x, int y);
    // The revision of a dragged position; a stopped one keeps the last accepted position and
    // gives false.
    bool ReviseDragged(int& x, int& y, Qt::KeyboardModifiers Shift);
    // The one-axis constraint of a point: one coordinate written, the other evaluated.
    void ConstrainOneAxis(int& x, int& y);
    // A position refused or not found: the drag stays where it was last accepted.
    void KeepLastAccepted(int& x, int& y);
    // The undo snapshot of a drag, taken once before its first change of the document.
    void TakeDragSnapshot();
    // A position placed by the pointer belongs to no draggable point.
    bool Placing();
    // The line of the dragged interval end at endposX, kept as on the screen.
    void ShowIntervalMarker();
    // The marks on the screen taken away again.
    void HideMarker();
    void HideDragFeedback();
    void HideIntervalMarker();
    // The pen of the line of the interval's start or end.
    void SetIntervalPen(bool start);

    TPickDragHost host;
    std::unique_ptr<TDocumentObserver> pointStored; // follows lastpoint1
    DialogLink& dialogs;
    DataPanelLink& panel;
    bool pressed = false;      // this tool's press is under way
    bool dragSnapshot = false; // the drag took its undo snapshot
    bool pressInside = false;  // the left button went down inside the drawing area
    // The marks on the screen and where they were drawn.
    int markSno = -1;
    QPoint markAt{-100, -100};
    bool feedbackOn = false;
    int feedbackPno = 0;
    int feedbackCno = 0;
    bool intervalOn = false;
    bool intervalStart = false;
    int intervalAt = 0;
};
