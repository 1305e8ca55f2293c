// The graph window's layout: the drawing area and every bitmap take the view size of MainScale,
// the window is laid out around the drawing area with the palette above it and the status bar
// below it, the palette's sheets merge while the window is wide enough, and the user's resize
// sets the view size.
#pragma once

#include "graphwindow/drawing_area.h"
#include "graphwindow/graph_modes.h"

#include <QSize>

#include <functional>

class QWidget;
class TGraphStatusBar;
struct DataPanelLink;
struct TToolPalette;

struct TGraphLayoutHost {
    // The gestures' bitmaps take the drawing area's new size.
    std::function<void(int width, int height)> BitmapsResized;
    std::function<TGraphMode()> Mode;
};

class TGraphLayout {
public:
    // Resizing is ignored from here until the first GResize, which the data panel's creation
    // runs once it has sized everything.
    TGraphLayout(QWidget& window, const TDrawingArea& area, TToolPalette& Tools,
                 TGraphStatusBar& status, DataPanelLink& DataPanel, TGraphLayoutHost host);

    // The drawing area and every bitmap take the view size of MainScale; the window is laid out
    // around the drawing area.
    void GResize();
    // The user's resize: the view follows the client area, clamped, and the world window is
    // kept (AreaFixed) or widened about its centre at the same scale.
    void FormResize();
    // The window's resize event: its own layouts come back as resize events; only the user's
    // sizes count.
    void WindowResized();
    // The self-hiding palette and the status bar shown or hidden over the drawing area; with
    // fitWindow the window grows or shrinks by them.
    void PaletteShown(bool show, bool fitWindow);
    int PaletteHeight() const;
    int StatusBarHeight() const;
    // The view width the bitmaps were last made for.
    int BitmapWidth() const { return Bxvh; }
    // The width from which the palette's sheets merge, at the UI scale.
    void ScaleToUI();

private:
    void gresizesub();
    void MergeTabs();
    void SplitTabs();

    QWidget& window;
    const TDrawingArea& area;
    TToolPalette& Tools;
    TGraphStatusBar& status;
    DataPanelLink& DataPanel;
    TGraphLayoutHost host;
    bool ResizeNowOn = true;
    int Bxvh = 0; // the view size the bitmaps were last made for
    int ByVh = 0;
    int ToolbuttonsWIdth = 0;
    QSize laidOutClient; // client size of the last layout; its resize event is not the user's
};
