// The graph window, the application's main window: the tool palette above the drawing area,
// the status bar below it. It keeps the drawing area and the layer bitmaps at the size of the
// view, shows layer 0, names the project in its caption, places dialogs beside the graph and
// asks before a modified project is closed.
#pragma once

#include "core/document_notice.h"
#include "core/formula_records.h"
#include "core/tvalue.h"
#include "graphwindow/background_picture.h"
#include "graphwindow/drawing_area.h"
#include "graphwindow/free_pen_tool.h"
#include "graphwindow/graph_caption.h"
#include "graphwindow/graph_keys.h"
#include "graphwindow/graph_modes.h"
#include "graphwindow/graph_status_bar.h"
#include "graphwindow/graph_touch.h"
#include "graphwindow/graph_window_links.h"
#include "graphwindow/graph_window_layout.h"
#include "graphwindow/pick_drag_tool.h"
#include "graphwindow/tool_palette.h"
#include "graphwindow/touch_pinch.h"
#include "graphwindow/zoom_pan.h"
#include "platform/bitmap.h"

#include <QMainWindow>
#include <QPoint>
#include <QString>

#include <memory>
#include <optional>
#include <span>

class QLabel;
class QMouseEvent;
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

    // The layout (graph_window_layout.h): the drawing area and every bitmap at the view size,
    // the window around them, and the user's resize.
    TGraphLayout& Layout() { return *layout; }
    // The drawing area's parts: the frame, the paint box, the zoom preview and the formula tip.
    const TDrawingArea& Area() const { return area; }
    // Copies layer 0 into the drawing area's screen image (inverted on the inverted display).
    void GPaintPaint();
    // Keeps a dialog on the screen and clear of the graph window.
    void PlaceDialogBesideArea(QWidget* Form);
    // Whether the window may close; the settings are written whatever the answer.
    bool FormCloseQuery();
    void FormActivate();
    void FormMouseEnter();

    void SetStatus();

    // The free pen tool as it stands (free_pen_tool.h).
    const TFreePenTool& PenTool() const { return pen->Tool(); }
    // The zoom and pan tool (zoom_pan.h): the zoom tool's drags and the gestures that zoom or
    // pan in every mode, the double click, the wheel and the pinch.
    TZoomTool& Zoom() { return *zoomTool; }

    // The background picture and the background sheet's handlers (background_picture.h).
    TBackgroundPicture& Background() { return *background; }

    // Modes: the mode switch, the mode in use, the pointer handlers of a mode (the palette locks
    // the tools in the locked modes).
    void SetMode(TGraphMode Mode1);
    TGraphMode CurrentMode() const { return Zmode; }
    void SetMouseIvent(TGraphMode mode);

    // The pick, drag and plot tool of the normal and the placing modes (pick_drag_tool.h).
    TPickDragTool& Pick() { return *pickTool; }
    // The formula tip CoImage for the object under pixel (x, y); hidden over nothing.
    void ShowFormulaTip(int x, int y);

    // The status bar (graph_status_bar.h): the pointer's position and the hint or view range;
    // the redraw shows the range when it changed, a zoom gesture's end always (it replaces the
    // zoom factors).
    TGraphStatusBar& Status() { return *status; }
    // The caption (graph_caption.h): the open project's name, or the first caption.
    TGraphCaption& Caption() { return *caption; }

    // Touch on the drawing area (graph_touch.h).
    TGraphTouch& Touch() { return *touch; }

    // The tool palette's sheets and buttons.
    TToolPalette& Palette() { return Tools; }
    // The sticker images over the drawing area.
    TStickerImages& Stickers() { return *MemoList; }
    // The context menu of the drawing area, and the markup menu of the text controls of other
    // windows (pmMemo).
    struct TMenus {
        TGraphPopupMenu* PopupMenuGraph = nullptr;
        TMarkupMenu* MarkupMenu = nullptr;
    };
    TMenus& Menus() { return menus; }
    // The context menu of the drawing area, filled for and opened at a screen position.
    void PopupGraphMenu(QPoint Global);
    // The data panel, dialogs and keypad as the graph window reaches them.
    TGraphWindowLinks& Links() { return links; }

    // The pointer handlers of each mode, and those bound to the drawing area now.
    TPointerBinding& Pointer() { return pointer; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TGraphMode Zmode = TGraphMode::Normal; // written by SetMode alone
    TDrawingArea area;
    TToolPalette Tools;
    std::unique_ptr<TStickerImages> MemoList;
    TMenus menus;
    TGraphWindowLinks links;
    TPointerBinding pointer;
    // Hands an event of the drawing area to the bound pointer handlers; true when used up.
    bool DispatchPointer(QEvent* e);
    // The keys of the window and its controls, seen before the controls get them; removed first
    // when the window goes.
    std::unique_ptr<TGraphKeys> keys;
    void FormCreate();
    void FillServices();

    // The pick tool with the handler set of the normal and the placing modes.
    void FillPointerHandlers();
    std::unique_ptr<TPickDragTool> pickTool;
    // The free pen tool with its handler set, the pen's buttons and the stroke services.
    std::unique_ptr<TFreePenButtons> pen;
    std::unique_ptr<TBackgroundPicture> background;
    // The point rows as the drag reaches them, and the store routines' point move.
    void FillPanelLinks();

    // The zoom tool with its handler set and the double click.
    void FillZoomHandlers();
    // After a gesture begun outside the zoom tool: the mode's own handlers again.
    void BindModeHandlers();
    std::unique_ptr<TZoomTool> zoomTool;
    friend class TZoomTool;
    std::unique_ptr<TGraphTouch> touch;
    std::unique_ptr<TGraphStatusBar> status;
    std::unique_ptr<TGraphCaption> caption;
    std::unique_ptr<TGraphLayout> layout;
};

// The one graph window while it exists, else null.
extern TGraphAreaForm* GraphAreaWindow;
