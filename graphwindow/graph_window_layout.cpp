/*
 * Lays out the graph window around the drawing area, with the tool palette above, the status bar
 * below and a frame between them. GResize follows the main scale's pixel size: it resizes the
 * image widgets and layers, then fits the window through gresizesub, which also merges or splits
 * the palette tabs by width. FormResize goes the other way: it turns a user resize into a new
 * pixel size and area, then calls GResize. ResizeNowOn keeps the two from feeding into each other,
 * and laidOutClient lets WindowResized tell this code's own resizes from the user's.
 */
#include "graphwindow/graph_window_layout.h"

#include "coords/scale.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/layer_images.h"
#include "core/registry_settings.h"
#include "core/ui_scale.h"
#include "graphwindow/graph_layout.h"
#include "graphwindow/graph_status_bar.h"
#include "graphwindow/paint_box.h"
#include "graphwindow/tool_palette.h"
#include "links/data_panel_link.h"
#include "render/view_history.h"

#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

TGraphLayout::TGraphLayout(QWidget& window, const TDrawingArea& area, TToolPalette& Tools,
                           TGraphStatusBar& status, DataPanelLink& DataPanel,
                           TGraphLayoutHost host)
    : window(window), area(area), Tools(Tools), status(status), DataPanel(DataPanel),
      host(std::move(host)) {}

int TGraphLayout::PaletteHeight() const {
    return Tools.PageControl->height();
}

int TGraphLayout::StatusBarHeight() const {
    return status.Bar()->height();
}

void TGraphLayout::ScaleToUI() {
    // Client width at or above which the palette tabs are merged; gresizesub compares against it.
    ToolbuttonsWIdth = Scaled(504);
}

// Bxvh and ByVh hold the size the bitmaps were last made for. Only a change of VHigh rebuilds the
// image and layers, while the placement below runs every time. Each image is one pixel larger than
// VHigh, so VHigh 640 gives width 641.
void TGraphLayout::GResize() {
    ResizeNowOn = true;
    const int W = MainScale->x.VHigh;
    const int H = MainScale->y.VHigh;
    const bool sizeChanged = W != Bxvh || H != ByVh;
    if (sizeChanged) {
        area.MImage->setPixmap(QPixmap());
        area.MImage->resize(W + 1, H + 1);
        host.BitmapsResized(W + 1, H + 1);
    }
    // With ControlPalette set, no palette sits on top, so the box is 4 px from the top edge;
    // otherwise it is 4 px below the palette.
    const int top = ControlPalette ? 4 : PaletteHeight() + 4;
    area.GPaint->SetBoxSize(W + 1, H + 1);
    area.GPaint->move(4, top);
    area.MImage->move(4, top);
    gresizesub();
    if (sizeChanged) {
        // The layers are made anew, empty until the next redraw, which also recomputes every
        // relation raster.
        for (int i = 0; i <= LastLayer; ++i) LImage[i].SetSize(W + 1, H + 1);
        for (int i = 1; i <= MaxCfn; ++i) RegionImageValid(CfnImage[i]) = 0;
        Bxvh = W;
        ByVh = H;
    }
    ResizeNowOn = false;
}

void TGraphLayout::gresizesub() {
    // Read before the window is resized, so the data panel is moved only when the width really
    // changed.
    const int oldWidth = window.width();
    // laidOutClient records the size asked for here, so WindowResized finds the resulting resize
    // matches it and does not start FormResize.
    const QSize client = ClientForBox(area.GPaint->size(), !ControlPalette, PaletteHeight(),
                                      StatusBarHeight());
    const int cw = client.width();
    const int ch = client.height();
    laidOutClient = client;
    window.resize(cw, ch);
    // The aligned controls: the palette on top, the status bar at the bottom, the frame between.
    Tools.PageControl->setGeometry(0, 0, cw, PaletteHeight());
    status.Bar()->setGeometry(0, ch - StatusBarHeight(), cw, StatusBarHeight());
    const int frameTop = ControlPalette ? 0 : PaletteHeight();
    const int frameBottom = ControlPalette ? ch : ch - StatusBarHeight();
    area.Shape1->setGeometry(0, frameTop, cw, frameBottom - frameTop);
    area.Shape1->lower();
    Tools.panelarea->move(0, Tools.panelarea->y());
    Tools.panelarea1->move(Tools.panelarea->x() + Tools.panelarea->width() + 2, Tools.panelarea1->y());
    // panelscale outside AreaSheet means the tabs are split now. The tabs are merged once the
    // window is wide enough and split when it is too narrow; nothing happens when the layout
    // already fits the width.
    const bool split = Tools.panelscale->parentWidget() != Tools.AreaSheet;
    if (cw >= ToolbuttonsWIdth && split)
        MergeTabs();
    else if (cw < ToolbuttonsWIdth && !split)
        SplitTabs();
    // The data panel moves only if its left edge is at or beyond the window's x plus Bxvh less
    // 100. With the window at x 50 and Bxvh 600, a panel at x 550 moves, while one at x 500 stays.
    if (cw != oldWidth && DataPanel.Window &&
        window.x() + Bxvh - 100 <= DataPanel.Window->frameGeometry().x())
        DataPanel.SetPosition();
}

// Moves panelscale and panelTool next to the tools on AreaSheet and TabSheet3, hides the now-empty
// TabSheet2 and TabSheet1, and renames the tabs that received them.
void TGraphLayout::MergeTabs() {
    // Read before any tab is hidden, so the page chosen below depends on the page that was
    // showing.
    QWidget* current = Tools.PageControl->currentWidget();
    Tools.panelscale->setParent(Tools.AreaSheet);
    Tools.panelscale->move(Tools.panelarea1->x() + Tools.panelarea1->width() + 2, Tools.panelscale->y());
    Tools.panelscale->show();
    Tools.PageControl->setTabVisible(Tools.PageControl->indexOf(Tools.TabSheet2), false);
    Tools.PageControl->setTabText(Tools.PageControl->indexOf(Tools.AreaSheet), QStringLiteral("  領域 / 目盛  "));
    Tools.panelTool->setParent(Tools.TabSheet3);
    Tools.panelTool->move(Tools.TbAimage->x() + Tools.TbAimage->width() + 2, Tools.panelTool->y());
    Tools.panelTool->show();
    Tools.PageControl->setTabVisible(Tools.PageControl->indexOf(Tools.TabSheet1), false);
    Tools.PageControl->setTabText(Tools.PageControl->indexOf(Tools.TabSheet3), QStringLiteral("  背景 / ﾂｰﾙ  "));
    // A sheet that was showing hands over to the sheet that now holds its tools.
    if (current == Tools.TabSheet2)
        Tools.PageControl->setCurrentWidget(Tools.AreaSheet);
    else if (current == Tools.TabSheet1)
        Tools.PageControl->setCurrentWidget(Tools.TabSheet3);
    else
        Tools.PageControl->setCurrentWidget(current);
}

// Reverses MergeTabs: each panel goes back to the left edge of its own tab, and the tabs show
// again. In FreePen mode, TabSheet1, which holds panelTool again, is brought forward.
void TGraphLayout::SplitTabs() {
    Tools.panelscale->setParent(Tools.TabSheet2);
    Tools.panelscale->move(0, Tools.panelscale->y());
    Tools.panelscale->show();
    Tools.PageControl->setTabVisible(Tools.PageControl->indexOf(Tools.TabSheet2), true);
    Tools.PageControl->setTabText(Tools.PageControl->indexOf(Tools.AreaSheet), QStringLiteral("領域"));
    Tools.panelTool->setParent(Tools.TabSheet1);
    Tools.panelTool->move(0, Tools.panelTool->y());
    Tools.panelTool->show();
    Tools.PageControl->setTabVisible(Tools.PageControl->indexOf(Tools.TabSheet1), true);
    Tools.PageControl->setTabText(Tools.PageControl->indexOf(Tools.TabSheet3), QStringLiteral("背景"));
    if (host.Mode() == TGraphMode::FreePen) Tools.PageControl->setCurrentWidget(Tools.TabSheet1);
}

void TGraphLayout::FormResize() {
    // A resize set off by this code, through GResize or gresizesub, returns here at once.
    if (ResizeNowOn) return;
    ResizeNowOn = true;
    int h = window.height();
    Tools.PageControl->setVisible(!ControlPalette);
    status.Bar()->setVisible(!ControlPalette);
    // When the palette and status bar are visible, the view gets the window height minus both.
    if (!ControlPalette) h -= PaletteHeight() + StatusBarHeight();
    PushAreaUndo();
    ScaleT& s = *MainScale;
    const int oldW = s.x.VHigh;
    const int oldH = s.y.VHigh;
    Bxvh = ByVh = 100; // new bitmaps whatever the size
    const QSize view = ViewSizeForClient(window.width(), h);
    s.x.VHigh = view.width();
    s.y.VHigh = view.height();
    GResize();
    // GResize clears ResizeNowOn on its way out, so it is set again to keep the SetArea calls
    // below from coming back into FormResize.
    ResizeNowOn = true;
    // A fixed area keeps its bounds and stretches them over the new pixel size.
    if (AreaFixed) {
        s.SetArea(LImage, s.x.Low, s.y.Low, s.x.High, s.y.High, true);
    } else {
        // The same units per pixel: the range grows or shrinks about its centre, and so does
        // the number of ticks.
        const Extended rx = Extended(s.x.VHigh) / oldW;
        const Extended ry = Extended(s.y.VHigh) / oldH;
        const TRange x = RangeAboutCentre(s.x.Low, s.x.High, rx);
        const TRange y = RangeAboutCentre(s.y.Low, s.y.High, ry);
        s.x.NUmberR *= rx;
        ScaleSubT::NumRevise(s.x.NUmberR);
        s.y.NUmberR *= ry;
        ScaleSubT::NumRevise(s.y.NUmberR);
        s.SetArea(LImage, x.low, y.low, x.high, y.high, true);
    }
    if (QWidget* panel = DataPanel.Window) {
        // When the height changed, the panel's inner height is set so that its outer frame is as
        // tall as the window's outer frame.
        if (s.y.VHigh != oldH)
            panel->resize(panel->width(), window.frameGeometry().height() -
                                              (panel->frameGeometry().height() - panel->height()));
        if (s.x.VHigh != oldW) DataPanel.SetPosition();
    }
    ResizeNowOn = false;
}

// Only a size that differs from the last laid-out client size counts as a user resize.
void TGraphLayout::WindowResized() {
    if (window.size() != laidOutClient) FormResize();
}

// Shows or hides the palette and status bar, then places the frame below the palette, 7 px taller
// than the box, with the box 4 px inside it. With fitWindow, the window height is set to fit: a
// 401-high box with a 60-high palette and a 20-high bar gives frame 408 and window 488.
// laidOutClient is set before the resize, so WindowResized does not treat it as a user resize.
void TGraphLayout::PaletteShown(bool show, bool fitWindow) {
    Tools.PageControl->setVisible(show);
    status.Bar()->setVisible(show);
    const int top = show ? PaletteHeight() : 0;
    const int frameHeight = area.GPaint->height() + 7;
    area.Shape1->setGeometry(0, top, window.width(), frameHeight);
    area.GPaint->move(area.GPaint->x(), top + 4);
    area.MImage->move(area.MImage->x(), top + 4);
    if (!fitWindow) return;
    const int h = show ? PaletteHeight() + frameHeight + StatusBarHeight() : frameHeight;
    laidOutClient = QSize(window.width(), h);
    window.resize(window.width(), h);
    status.Bar()->setGeometry(0, h - StatusBarHeight(), window.width(), StatusBarHeight());
}
