// The graph window, the application's main window: the tool palette above the drawing area,
// the status bar below it. It keeps the drawing area and the layer bitmaps at the size of the
// view, shows layer 0, names the project in its caption, places dialogs beside the graph and
// asks before a modified project is closed.
#pragma once

#include "core/document_notice.h"
#include "core/formula_records.h"
#include "core/tvalue.h"
#include "graphwindow/background_picture.h"
#include "graphwindow/free_pen_tool.h"
#include "graphwindow/graph_modes.h"
#include "graphwindow/tool_palette.h"
#include "graphwindow/touch_mouse.h"
#include "graphwindow/touch_pinch.h"
#include "graphwindow/zoom_pan.h"
#include "links/data_panel_link.h"
#include "links/dialog_link.h"
#include "links/graph_window_calls.h"
#include "platform/bitmap.h"

#include <QMainWindow>
#include <QPoint>
#include <QString>

#include <memory>
#include <optional>
#include <span>

class QLabel;
class QMouseEvent;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolBar;
class TGraphPopupMenu;
class TMarkupMenu;
class TPaintBox;
class TStickerImages;

class TGraphAreaForm final : public QMainWindow {
public:
    TGraphAreaForm();
    ~TGraphAreaForm() override;
    TGraphAreaForm(const TGraphAreaForm&) = delete;
    TGraphAreaForm& operator=(const TGraphAreaForm&) = delete;

    // Layout: the drawing area and every bitmap take the view size of MainScale; the form is
    // laid out around the drawing area.
    void GResize();
    // The user's resize: the view follows the client area, clamped, and the world window is
    // kept (AreaFixed) or widened about its centre at the same scale.
    void FormResize();
    // Copies layer 0 into the drawing area's screen image (inverted on the inverted display).
    void GPaintPaint();
    void setcaption();
    void setInitCaption();
    // Keeps a dialog on the screen and clear of the graph window.
    void PlaceDialogBesideArea(QWidget* Form);
    // The drawing area's canvas draws XOR feedback.
    void SetXorPen();
    // A click on the status bar trims the data panel to end above it.
    void SBarClick();
    // Whether the window may close; the settings are written whatever the answer.
    bool FormCloseQuery();
    void FormActivate();
    void FormMouseEnter();

    // The hit tests of the functions and relations over MainScale.
    int OnYfxNo(Extended px, Extended py, Extended& rx, Extended& ry, Extended nearL);
    int OnCfnNo(Extended px, Extended py, Extended& rx, Extended& ry, Extended nearL);
    bool OnCfnNo3(const TEquationFunction& cfunc, Extended px, Extended py, Extended& rx,
                  Extended& ry);
    bool Setcfnpos(const TEquationFunction& cfunc, Extended& rx, Extended& ry);
    // Snaps the drag position (x, y) of Sno or SCclNo; the world position goes to RevicePosX
    // and REviceposY, the keys to Bshift. Placing: a position that belongs to no point.
    void ReviseDragPos(int& x, int& y, Qt::KeyboardModifiers Shift, bool Placing);

    void SetStatus();

    // The free pen (free_pen_tool.cpp): the pen tool button and the eraser button, and the
    // tool as it stands.
    void tbfreepenClick(bool down);
    void sbFEraserClick();
    const TFreePenTool& PenTool() const { return *penTool; }
    // The zoom and pan tool (zoom_pan.h): the zoom tool's drags and the gestures that zoom or
    // pan in every mode, the double click, the wheel and the pinch.
    TZoomTool& Zoom() { return *zoomTool; }

    // The background picture (background_picture.cpp): loading from a file (a missing file
    // hides the picture; an unreadable one throws, keeping the picture), for callers that cannot
    // take the error (reported, no background left), from the clipboard; the stretch mode's
    // glyph; the menus' and buttons' handlers (Sender: a stretch item or sbStretch).
    void SetBG(const QString& filename);
    void SetBGReported(const QString& filename);
    void SetBGStretChMode();
    void mnBGFileClick();
    void mnBGClipClick();
    void NwidthClick(QObject* Sender);
    void SBBimageOffClick();

    // Modes: the mode switch, the mode in use, the pointer handlers of a mode, the status bar
    // texts, leaving the drawing area, the palette's sheet change, and the graph window's part
    // of the tool locking of the data panel (LockTools in the locked modes; UnlockTools).
    void SetMode(TGraphMode Mode1);
    TGraphMode CurrentMode() const { return Zmode; }
    // The marker of the placing modes goes off the view: the next move draws none.
    void ForgetMarker() { lastpointpos = QPoint(-100, -100); }
    void SetMouseIvent(TGraphMode mode);
    void StatusHintForMode(int x, int y);
    // The view range in the status bar, as the last redraw wrote it; the redraw shows it when
    // the range changed, a zoom gesture's end always (it replaces the zoom factors).
    QString ViewRangeText() const;
    void ShowViewRange();
    void GPaintMouseLeave();
    void PageControlChange();
    void LockTools();
    void UnlockTools();
    // The palette's auto-hide on hover over the drawing area, for the handler set in use.
    void AutoHidePalette(TPointerSet set, int y);
    // The four tick spacing buttons (Tag 1..4); alt: Shift or Ctrl held or the right button.
    void TickStepButtons(int Tag, bool alt);
    // Keys of the graph window, seen before any of its controls; true when the key is used up.
    bool FormKeyDown(int Key, Qt::KeyboardModifiers Shift, bool autoRepeat);
    void FormKeyUp(int Key);
    // The context menu: what lies under (endposX, endposY) and which items it shows.
    void PopupMenuGraphPopup();

    // Pointer handlers of the drawing area in the normal and the placing modes: hover, pick,
    // drag, release
    // (pointer_handlers.cpp).
    void GImageMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int x, int y);
    void GImageMouseMove(Qt::KeyboardModifiers Shift, int x, int y);
    void GImageMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int x, int y);
    // The marker of the placing modes at lastpointpos (XOR: drawn twice it vanishes).
    void setXpos();
    // The XOR highlight of the point pno, or of the circle or line cno.
    void ShowDragFeedback(int pno, int cno);
    // The XOR line of a dragged end of the integration interval at endposX.
    void DrawIntervalMarker();
    void ResetPick();
    // The pointer's position over the drawing area in world coordinates (value x, Ivalue y).
    TValue MouseIsV() const;
    // The formula tip CoImage for the object under pixel (x, y); hidden over nothing.
    void ShowFormulaTip(int x, int y);

    // Writes the dragged position into the document and redraws (drag_commit.cpp).
    void DragCommit(int x, int y);
    // The plain text of point Pno in its data-panel row while the drag lasts.
    void showequationOnDragPoint(int Pno);
    // Live texts while the press lasts, typeset rows after it; a leading 0 is skipped.
    void ShowDraggedPoints(std::span<const int> list);

    // Plotting by click (plot_click.cpp). The click of the drawing area, at pixel `at`: comes
    // before the mouse-up logic, for a press and a release both inside the drawing area.
    void GPaintClick(QPoint at, Qt::KeyboardModifiers Shift);
    // A free point slot, searched from id1 (from lastpoint1 outside 1..21); 0 when all are in use.
    int nextpoint(int id1);
    // Stores point PntNo at pixel (x, y), or a copy of the point under the marker.
    void plot(int PntNo, int x, int y);
    // The context menu's letter item Tag (1..22): that point where the menu was opened.
    void P1Click(int Tag);

    // Touch (graph_touch.cpp): one finger works as the left button, two pinch with the zoom
    // tool. The drawing area takes touch events when a touch screen reports two points or more.
    void RegisterTouch();
    // The drawing area's touch events, and mouse events made of touches during a pinch; true
    // when the event was taken.
    bool TouchEventOnPaint(QEvent* e);
    // One finger's step as left-button mouse events on the drawing area.
    void TouchAsMouse(const TTouchMouseStep& step);

    // Components.
    QTabWidget* PageControl = nullptr;
    QWidget* AreaSheet = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QToolBar* panelarea = nullptr;
    QToolBar* panelarea1 = nullptr;
    QToolBar* panelscale = nullptr;
    QToolBar* TbAimage = nullptr;
    QWidget* panelTool = nullptr;
    QToolBar* TBGraph = nullptr;
    QWidget* Shape1 = nullptr;
    TPaintBox* GPaint = nullptr;
    QLabel* MImage = nullptr;
    QStatusBar* SBar = nullptr;
    QLabel* SBarPanel0 = nullptr; // pointer position
    QLabel* SBarPanel1 = nullptr; // hint or view range

    TToolPalette Tools;
    TBackgroundTools Background;
    // The sticker images over the drawing area (MemoList).
    std::unique_ptr<TStickerImages> MemoList;
    TGraphPopupMenu* PopupMenuGraph = nullptr;
    // The markup menu of the text controls of other windows (pmMemo).
    TMarkupMenu* MarkupMenu = nullptr;

    // The data panel beside the graph.
    DataPanelLink DataPanel;
    // The data panel, dialogs and keypad as the modes, palette, menu and keys use them.
    GraphWindowCalls Calls;

    // The pointer handlers of each mode, and those bound to the drawing area now.
    TPointerHandlerSets PointerSets;
    TPointerHandlers GPaintHandlers;
    std::function<void(QMouseEvent&)> GPaintOnClick;    // bound while the data panel is locked
    std::function<void(QMouseEvent&)> GPaintOnDblClick; // in every mode
    bool GPaintPopupOn = true;                          // a right click opens PopupMenuGraph
    // The point dialog and the integral window as the pointer handlers use them.
    DialogLink DialogWindows;
    QLabel* CoImage = nullptr; // the formula tip

    // Fields.
    QString titlecaption;
    QString shownViewRange; // the range text the status bar showed last
    bool ResizeNowOn = false;
    bool keydown = false;
    int Ymode = 0;           // what a press drags (0 nothing, 1 an object, 3 and 4 interval ends)
    bool xorpointon = false; // the hover mark of the placing modes is on the screen
    int endposX = 0; // the last pointer position seen by the pointer handlers
    int endposY = 0;
    // What lay under the pointer when the context menu opened.
    int SnoMn = 0, SegNoMn = 0, YfxNoMn = 0, CfnNoMn = 0, CrvnoMn = 0;
    int Bxvh = 0; // view size the bitmaps were last made for
    int ByVh = 0;
    int ToolbuttonsWIdth = 0;
    int lastpoint1 = 8;
    // Plotting continues from the point the document stored last.
    std::unique_ptr<TDocumentObserver> pointStored;
    QPoint Bmousepos{-10, -10};
    Qt::KeyboardModifiers Bshift;
    int Sno = -1;    // the dragged point, circle centre or line
    int SCclNo = -1; // the figure whose radius or line offset is dragged
    int segno = 0;   // the connected figure dragged as a whole
    TValue RevicePosX; // the world position of the last revised drag position
    TValue REviceposY;
    int startposx = 0; // the position last committed during the drag
    int startposy = 0;
    int LastEffectiveX = 0; // the last accepted position
    int LastEffectiveY = 0;
    int segx = 0; // where the next move of a connected figure is measured from
    int segy = 0;
    bool DragCommitted = false; // the document was rewritten since the press
    TTouchMouse touchMouse;     // one finger as the left button while no pinch is on
    TBitmap Imgbackup2;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TGraphMode Zmode = TGraphMode::Normal; // written by SetMode alone
    QPoint lastpointpos{-100, -100};       // where the marker of the placing modes stands
    // Hands an event of the drawing area to the bound pointer handlers; true when used up.
    bool DispatchPointer(QEvent* e);
    // Gives the keys for this window or any of its controls to FormKeyDown and FormKeyUp first;
    // true when the key is used up.
    bool PreviewKey(QObject* receiver, QEvent* e);
    void InstallKeyPreview();
    QObject* keyPreview = nullptr; // removed first when the window goes
    void FormCreate();
    void gresizesub();
    void MergeTabs();
    void SplitTabs();
    void FillServices();
    int PaletteHeight() const;
    int StatusBarHeight() const;

    QSize laidOutClient; // client size of the last layout; its resize event is not the user's
    bool dragSnapshot = false;    // the drag took its undo snapshot
    bool pressInside = false;     // the left button went down inside the drawing area
    // The handler set of the normal and the placing modes for SetMouseIvent.
    void FillPointerHandlers();
    // The free pen tool with its handler set, the pen's buttons and the stroke services.
    void FillFreePenHandlers();
    std::unique_ptr<TFreePenTool> penTool;
    // The background sheet's menus and the picture service; the paste button's source and the
    // stretch glyph as after creation.
    void FillBackgroundTools();
    void ResetBackgroundTools();
    // The point rows as the drag reaches them, and the store routines' point move.
    void FillPanelLinks();
    // The one-axis constraint of a point: one coordinate written, the other evaluated.
    void ConstrainOneAxis(int& x, int& y);
    // The undo snapshot of a drag, taken once before its first change of the document.
    void TakeDragSnapshot();
    // The normal mode without a press: what a press would pick, the cursor and the tip.
    void Hover(int x, int y);
    // The end of a drag (release or a second button): the last accepted position committed
    // when it is new, the rows typeset, the project marked modified after any commit.
    void FinishDrag(int x, int y);
    // A position placed by the pointer belongs to no draggable point.
    bool Placing();

    // The zoom tool with its handler set and the double click.
    void FillZoomHandlers();
    // After a gesture begun outside the zoom tool: the mode's own handlers again.
    void BindModeHandlers();
    std::unique_ptr<TZoomTool> zoomTool;
    friend class TZoomTool;
};

// The one graph window while it exists, else null.
extern TGraphAreaForm* GraphAreaWindow;
