/*
 * Builds and runs the graph window. The constructor lays out the tool tabs, the drawing area, the
 * status bar and the tool palette. It then wires the key, pen, zoom and touch tools and publishes
 * the window's callbacks in the shared GraphWindowServices; the destructor resets each of those
 * callbacks to its default. The drawing area's events reach this window's event filter, which
 * offers them first to touch handling and then to the pointer handlers of the current mode.
 * Closing asks for confirmation while work is unsaved, and saves the settings either way.
 */
#include "graphwindow/graph_area_form.h"

#include "coords/scale.h"
#include "core/color_output.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/layer_images.h"
#include "core/message_dialog.h"
#include "core/project_globals.h"
#include "core/registry_settings.h"
#include "core/segment_records.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "graphwindow/file_drop.h"
#include "graphwindow/free_pen.h"
#include "graphwindow/graph_layout.h"
#include "graphwindow/graph_popup_menu.h"
#include "graphwindow/markup_menu.h"
#include "graphwindow/paint_box.h"
#include "graphwindow/sticker_images.h"
#include "links/project_hooks.h"
#include "platform/fonts.h"
#include "platform/frame_watch.h"
#include "platform/input_state.h"
#include "render/change_tracking.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

// The constructor sets it, and the destructor clears it only while it still points at that form.
TGraphAreaForm* GraphAreaWindow = nullptr;

namespace {

constexpr TColor kFormColor = 0xC7C7C7;
void Recolor(QWidget* w, TColor c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ToQColor(c));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Each bar sits at the top of its tab page, 30 pixels high with 21-pixel icons; x and width place
// it within the page.
QToolBar* ToolBar(QWidget* parent, int x, int width) {
    auto* bar = new QToolBar(parent);
    bar->setGeometry(x, 0, width, 30);
    bar->setIconSize(QSize(21, 21));
    return bar;
}

QFont FormFont() {
    QFont font(SubstituteFace(QStringLiteral("ＭＳ Ｐゴシック")));
    // The size is in pixels, not points, so the text keeps its pixel height at any screen DPI.
    font.setPixelSize(13);
    return font;
}

// The top-left and outer size of a window as the window manager places it.
QRect Outer(const QWidget* w) {
    return w->frameGeometry();
}

} // namespace

TGraphAreaForm::TGraphAreaForm() {
    GraphAreaWindow = this;
    setWindowTitle(QStringLiteral("TARVIK"));
    new TFrameWatch(*this, [this] {
        links.DataPanel.FrameChanged();
        return true;
    });
    // The window's own font before its controls: the tab captions are measured once, in it,
    // not first in the application's font and then again.
    setFont(FormFont());
    auto* client = new QWidget(this);
    setCentralWidget(client);

    Tools.PageControl = new QTabWidget(client);
    Tools.PageControl->setGeometry(0, 0, 639, 60);
    Tools.AreaSheet = new QWidget;
    Tools.TabSheet2 = new QWidget;
    Tools.TabSheet3 = new QWidget;
    Tools.TabSheet1 = new QWidget;
    Tools.PageControl->addTab(Tools.AreaSheet, QStringLiteral("領域"));
    Tools.PageControl->addTab(Tools.TabSheet2, QStringLiteral("目盛"));
    Tools.PageControl->addTab(Tools.TabSheet3, QStringLiteral("背景"));
    Tools.PageControl->addTab(Tools.TabSheet1, QStringLiteral("ﾂｰﾙ"));
    Tools.panelarea = ToolBar(Tools.AreaSheet, 0, 110);
    Tools.panelarea1 = ToolBar(Tools.AreaSheet, 112, 165);
    Tools.panelscale = ToolBar(Tools.TabSheet2, 0, 190);
    Tools.TbAimage = ToolBar(Tools.TabSheet3, 0, 85);
    Tools.panelTool = new QWidget(Tools.TabSheet1);
    Tools.panelTool->setGeometry(0, 0, 140, 30);
    Tools.TBGraph = ToolBar(Tools.panelTool, 0, 140);

    area = MakeDrawingArea(client);
    // The window filters the paint box's events, so that eventFilter can route them to touch and
    // pointer handling.
    area.GPaint->installEventFilter(this);

    // The status bar pulls its hint state through this callback. It reports the mode, whether a
    // figure is dragged (a button down with Ymode 1), the kind of the dragged point when its
    // number lies in 1..MaxPoints, and the zoom type.
    status = std::make_unique<TGraphStatusBar>(client, [this] {
        TStatusHintState s;
        s.mode = Zmode;
        const TPickDragTool& pick = *pickTool;
        s.figureDrag = GraphAreaForm().NowMouseDown && pick.Ymode == 1;
        if (s.figureDrag && pick.Sno >= 1 && pick.Sno <= MaxPoints)
            s.pointKind = int(PntFunctions[pick.Sno].kind);
        s.zoomType = zoomTool->Zoomtype;
        return s;
    });
    status->Bar()->installEventFilter(this);

    BuildToolPalette(*this);
    background = std::make_unique<TBackgroundPicture>(*this, Tools);
    menus.PopupMenuGraph = new TGraphPopupMenu(*this);
    // Dropped local files go to the data panel.
    new TFileDrop(*this, [this](const QStringList& files) { links.DataPanel.DropFiles(files); });
    links.Calls.Enable = [this] { Tools.UnlockTools(); };
    // A disable that comes from this window disables the whole window. Any other disable locks
    // only the tools, and only in a locked mode.
    links.Calls.Disable = [this](bool origin) {
        if (origin)
            setEnabled(false);
        else if (IsLockedMode(Zmode))
            Tools.LockTools();
    };
    links.DialogWindows.SetVertexPick = [this](int sno, int ymode) {
        pickTool->SetVertexPick(sno, ymode);
    };
    // The keys get three actions: cancel the pick, return to the normal mode, and click the pen
    // button, which toggles the pen mode.
    keys = std::make_unique<TGraphKeys>(*this, links.Calls,
                                        TGraphKeyHost{[this] { pickTool->Cancel(); },
                                                      [this] { SetMode(TGraphMode::Normal); },
                                                      [this] { Tools.tbfreepen->click(); }});

    // MemoList needs the paint box and frame made above. SetMouseIvent comes last, after the
    // handler sets have been filled.
    FormCreate();
    MemoList = std::make_unique<TStickerImages>(area.GPaint, area.Shape1);
    menus.MarkupMenu = new TMarkupMenu(this);
    FillServices();
    FillPointerHandlers();
    pen = std::make_unique<TFreePenButtons>(*this);
    FillZoomHandlers();
    // Touch is built on the zoom tool filled by FillZoomHandlers just above.
    touch = std::make_unique<TGraphTouch>(*area.GPaint, *zoomTool);
    touch->RegisterTouch();
    FillPanelLinks();
    SetMouseIvent(Zmode);
}

TGraphAreaForm::~TGraphAreaForm() {
    // The members go first, and as they go they remove children of the drawing area, whose
    // events would come through this window's filter: it sees none from here on.
    area.GPaint->removeEventFilter(this);
    status->Bar()->removeEventFilter(this);
    keys.reset();
    // Each service this window filled is set back to the default of a fresh GraphWindowServices,
    // so no caller reaches this window once it is gone.
    const GraphWindowServices none;
    GraphWindowServices& g = GraphAreaForm();
    g.GResize = none.GResize;
    g.Repaint = none.Repaint;
    g.GetCaption = none.GetCaption;
    g.SetCaption = none.SetCaption;
    g.MonitorWorkAreaHeight = none.MonitorWorkAreaHeight;
    g.NonClientHeight = none.NonClientHeight;
    g.PaletteHeight = none.PaletteHeight;
    g.StatusBarHeight = none.StatusBarHeight;
    g.SetViewUndoEnabled = none.SetViewUndoEnabled;
    g.SetViewRedoEnabled = none.SetViewRedoEnabled;
    g.MouseIsV = none.MouseIsV;
    g.PaintBoxCanvas = none.PaintBoxCanvas;
    g.VertexPickAxis = none.VertexPickAxis;
    // A later form that has taken the global keeps it.
    if (GraphAreaWindow == this) GraphAreaWindow = nullptr;
}

void TGraphAreaForm::FormCreate() {
    // The UI factor is fixed here, before this or any other form scales itself.
    InitDisplayScale(this);
    // The window moves to the top edge of its screen and keeps its x.
    if (const QScreen* s = screen()) move(x(), s->geometry().top());
    caption = std::make_unique<TGraphCaption>(*this);
    GraphAreaForm().AreaStringX.clear();
    GraphAreaForm().AreaStringY.clear();
    ResetTextSizes();
    for (QWidget* bar : {static_cast<QWidget*>(Tools.panelarea1), static_cast<QWidget*>(Tools.panelscale),
                         static_cast<QWidget*>(Tools.TBGraph), static_cast<QWidget*>(Tools.TbAimage)})
        bar->setPalette(Tools.panelarea->palette());
    GraphAreaForm().NowMouseDown = false;
    GraphAreaForm().DragFirst = false;
    MarkScaleChanged();
    TGraphLayoutHost layoutHost;
    // When the view bitmaps change size, the pen's backup and the background backup follow, so
    // their pixels line up with layer 0.
    layoutHost.BitmapsResized = [this](int w, int h) {
        pen->Tool().SetBackupSize(w, h);
        background->Imgbackup2().SetSize(w, h);
    };
    layoutHost.Mode = [this] { return Zmode; };
    layout = std::make_unique<TGraphLayout>(*this, area, Tools, *status, links.DataPanel,
                                            std::move(layoutHost));
    // The background of the drawing area is the document's background colour.
    area.GPaint->SetColor(static_cast<TColor>(BackColor));
    MarkerColorNo = 0;
    MarkerSize = 3;
    Recolor(Tools.PageControl, kFormColor);
    Recolor(this, kFormColor);
    setFont(FormFont());
    // 639 matches the width given to the tab strip in the constructor.
    resize(639, 516);
    ScaleFormControls(this);
    // The tab strip grows by only 70% of the UI scaling: at a UIScale of 1.5 the height is 60 + 30
    // * 0.7 = 81.
    Tools.PageControl->setFixedHeight(static_cast<int>(std::nearbyint(60 + (60 * UIScale - 60) * 0.7L)));
    status->ScaleToUI();
    layout->ScaleToUI();
}

void TGraphAreaForm::FillServices() {
    GraphWindowServices& g = GraphAreaForm();
    g.GResize = [this] { layout->GResize(); };
    // Copies layer 0 to the paint box, paints it at once, then lets the status bar show the view
    // range if it changed.
    g.Repaint = [this] {
        GPaintPaint();
        area.GPaint->repaint();
        status->ShowViewRangeWhenChanged();
    };
    g.GetCaption = [this] { return windowTitle(); };
    g.SetCaption = [this](const QString& s) { setWindowTitle(s); };
    g.MonitorWorkAreaHeight = [this] {
        const QScreen* s = screen();
        // -1 while the window is on no screen.
        return s ? s->availableGeometry().height() : -1;
    };
    // The frame height minus the client height gives the height of the title bar and borders.
    g.NonClientHeight = [this] { return frameGeometry().height() - height(); };
    g.PaletteHeight = [this] { return layout->PaletteHeight(); };
    g.StatusBarHeight = [this] { return layout->StatusBarHeight(); };
    g.SetViewUndoEnabled = [this](bool on) { Tools.tbUndo->setEnabled(on); };
    g.SetViewRedoEnabled = [this](bool on) { Tools.tbRedo->setEnabled(on); };
    // The pointer's position over the drawing area in world coordinates (value x, Ivalue y).
    g.MouseIsV = [this] {
        const QPoint p = area.GPaint->mapFromGlobal(CursorPos());
        return ComplexValue(MainScale->x.VtoWE(p.x()), MainScale->y.VtoWE(p.y()));
    };
    g.PaintBoxCanvas = [this] { return &area.GPaint->Canvas(); };
    // While the first two vertices of a figure are picked, an axis under the marker shows as
    // its whole line.
    g.VertexPickAxis = [this] {
        const int Sno = pickTool->Sno;
        if (!IsFigureMode(Zmode) || (Sno != XAxisVertex && Sno != YAxisVertex)) return 0;
        // The result is XAxisVertex or YAxisVertex itself, or 0 when no axis applies.
        return links.DialogWindows.SegVertexText().size() < 2 ? Sno : 0;
    };
}

void TGraphAreaForm::GPaintPaint() {
    // Layer 0 is copied with the current raster op, which replaces the whole screen image. The
    // pick tool, when it exists, is then told that the screen was repainted.
    area.GPaint->CopyFrom(LImage[0], CopyRasterOp());
    if (pickTool) pickTool->ScreenRepainted();
    area.GPaint->update();
}

void TGraphAreaForm::PlaceDialogBesideArea(QWidget* Form) {
    if (!Form) return;
    // Falls back to the primary screen, and to an empty desktop rectangle when there is no screen
    // at all.
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect desktop = s ? s->virtualGeometry() : QRect();
    std::optional<QRect> panel;
    if (links.DataPanel.Window) panel = Outer(links.DataPanel.Window);
    // The position is chosen from the outer rectangles of the dialog, this window and the data
    // panel (when there is one), within the desktop.
    Form->move(DialogBesideArea(Outer(Form), Outer(this), panel, desktop,
                                {Scaled(340), Scaled(60), Scaled(100)}));
}

bool TGraphAreaForm::FormCloseQuery() {
    // Any unsaved edit is confirmed, whether or not the undo histories hold it, and so are the
    // note window's edits not yet applied.
    const bool canClose =
        !UnsavedWork() || MsgBox(QStringLiteral("このまま終了してもよろしいですか"),
                                 TMsgDlgType::mtWarning, mbOK | mbCancel);
    // Settings are saved even when the user cancels the close.
    SaveSettings();
    return canClose;
}

void TGraphAreaForm::FormActivate() {
    // Activation reaches the data panel only while SemiTransparent is on.
    if (SemiTransparent) links.DataPanel.GraphActivated();
}

void TGraphAreaForm::FormMouseEnter() {
    links.DataPanel.GraphMouseEnter();
}

void TGraphAreaForm::SetStatus() {
    // Back to the starting state: the area tab, the normal mode, the pen off with its strokes
    // cleared, and the position and equation displays off.
    Tools.PageControl->setCurrentWidget(Tools.AreaSheet);
    SetMode(TGraphMode::Normal);
    caption->setInitCaption();
    Tools.tbAxisOn->setChecked(MainScale->AxisOn);
    Tools.tbfreepen->setChecked(false);
    // The click handler is called directly, because setChecked does not emit clicked.
    pen->tbfreepenClick(false);
    freePen.init();
    background->ResetBackgroundTools();
    Tools.sbShowPosition->setChecked(false);
    Tools.sbShowEquation->setChecked(false);
    Tools.tbdraggableview->setChecked(DraggableView);
}

void TGraphAreaForm::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // The window's own layouts come back as resize events; only the user's sizes count.
    if (layout) layout->WindowResized();
}

void TGraphAreaForm::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    // Moves made during startup do not drag the data panel along.
    if (!StartingUp) links.DataPanel.SetPosition();
}

void TGraphAreaForm::closeEvent(QCloseEvent* e) {
    // The event stays ignored unless the close query agrees, so Cancel keeps the window open.
    e->ignore();
    if (FormCloseQuery()) e->accept();
}

void TGraphAreaForm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    setAcceptDrops(true);
}

void TGraphAreaForm::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::ActivationChange) return;
    if (isActiveWindow())
        FormActivate();
    else
        pickTool->Cancel(); // the release may go to another window
}

void TGraphAreaForm::enterEvent(QEnterEvent* e) {
    QMainWindow::enterEvent(e);
    FormMouseEnter();
}

bool TGraphAreaForm::eventFilter(QObject* watched, QEvent* e) {
    // Paint-box events go first to touch handling and then to the current pointer handler set, and
    // either one taking an event stops it here. An untaken Enter still reaches FormMouseEnter
    // below.
    if (watched == area.GPaint && ((touch && touch->TouchEventOnPaint(e)) || DispatchPointer(e)))
        return true;
    if (status && watched == status->Bar() && e->type() == QEvent::MouseButtonRelease)
        status->SBarClick(links.DataPanel.Window, Outer(this));
    if (watched == area.GPaint && e->type() == QEvent::Enter) FormMouseEnter();
    return QMainWindow::eventFilter(watched, e);
}
