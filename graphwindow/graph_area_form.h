// The graph window, the application's main window: the tool palette above the drawing area,
// the status bar below it. It keeps the drawing area and the layer bitmaps at the size of the
// view, shows layer 0, names the project in its caption, places dialogs beside the graph and
// asks before a modified project is closed.
#pragma once

#include "core/document_notice.h"
#include "core/formula_records.h"
#include "core/tvalue.h"
#include "graphwindow/background_picture.h"
#include "graphwindow/data_panel_link.h"
#include "graphwindow/dialog_link.h"
#include "graphwindow/free_pen_tool.h"
#include "graphwindow/graph_modes.h"
#include "graphwindow/graph_window_calls.h"
#include "graphwindow/tool_palette.h"
#include "graphwindow/touch_mouse.h"
#include "graphwindow/touch_pinch.h"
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

// Pending wheel and touch zoom: whether the next wheel notch starts a new gesture, the pending
// world window, the wheel delta added up in this gesture, and the pixel of the wheel centre or
// of the pinch start.
struct TWheelRec {
    bool WheelStart = true;
    Extended NewXLow = 0;
    Extended NewYLow = 0;
    Extended NewXHigh = 0;
    Extended NewYHigh = 0;
    int WheelSum = 0;
    int CenterX = 0;
    int CenterY = 0;
};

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

    // Zoom and pan (zoom_pan.cpp): the zoom tool's gestures, which the other modes start with a
    // right, middle or Shift+left press; the double click that centres the view on the
    // pointer; the wheel, whose notches add up to one zoom committed by TimerWheel. The
    // previews show a stretched copy of the picture on MImage; only a commit redraws.
    void ZoomMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void ZoomMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void ZoomMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void GPaintDblClick(QPoint at);
    // MousePos on the screen; only a wheel over the drawing area zooms.
    void FormMouseWheel(Qt::KeyboardModifiers Shift, int WheelDelta, QPoint MousePos);
    void WheelZoomStep(QPoint P, int WheelDelta, int Divisor);
    // Commits the pending wheel or touch zoom.
    void TimerWheelTimer();
    // MImage shows the picture stretched by (fx, fy) about pixel (cx, cy).
    void ZoomPreview(Extended cx, Extended cy, Extended fx, Extended fy);
    // MImage over the drawing area with a copy of the current picture.
    void PreparePreviewImage();

    // Touch (graph_touch.cpp): a two-finger pinch zooms and pans like the wheel, previewed on
    // MImage and committed when a finger lifts or by TimerWheel.
    void WMTouch(const TTouchRecords& records);
    // The pending window for a stretch by (fx, fy) about pixel P, and its preview.
    void GesturePreview(QPointF P, Extended fx, Extended fy);
    // The drawing area takes touch events when a touch screen reports two points or more.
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
    bool dblclickON = false;
    int Ymode = 0;    // what a press drags (0 nothing, 1 an object, 3 and 4 interval ends)
    int Zoomtype = 0; // the zoom tool's gesture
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
    QPoint lastpointpos{-100, -100};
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
    TWheelRec wheelRec;
    TPinchGesture pinch;
    TTouchMouse touchMouse; // one finger as the left button while no pinch is on
    int shiftX = 0; // pan offset added with Shift during a zoom drag
    int shiftY = 0;
    int MovX = 0; // sign of the first substantial movement of a zoom drag, 0 until then
    int movY = 0;
    Extended zoompointX = 0; // world coordinates of the last zoom centre
    Extended zoompointY = 0;
    QTimer* TimerWheel = nullptr; // runs while a wheel or touch zoom is pending
    static constexpr int WheelCommitMs =
        700; // a pending zoom commits this long after its last step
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

    // The zoom handler set, the double click and the wheel timer.
    void FillZoomHandlers();
    // The zoom tool without a press: the gesture the pointer would start, its cursor and marks.
    void ZoomHover(Qt::KeyboardModifiers Shift, int X, int Y);
    // The preview of the gesture under way.
    void DrawZoomPreview(Qt::KeyboardModifiers Shift, int X, int Y);
    // The zoom-out centre from zoompointX, zoompointY, kept 45 pixels inside the view.
    void FixZoomOutCentre();
    // MImage shows the source rectangle stretched onto the destination (pixels of the drawing
    // area, cut to it), framed, with a cross at a pixel of the drawing area when given.
    void ShowPreview(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                     std::optional<QPoint> cross);
    // After a gesture begun outside the zoom tool: the mode's own handlers again.
    void BindModeHandlers();
    TBitmap previewSource;  // the picture the previews stretch
    TBitmap previewPicture; // what MImage shows
    bool previewTransparent = false; // white shows the background picture through
};

// The one graph window while it exists, else null.
extern TGraphAreaForm* GraphAreaWindow;
