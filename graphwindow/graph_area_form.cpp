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
#include "graphwindow/free_pen.h"
#include "graphwindow/graph_layout.h"
#include "graphwindow/graph_popup_menu.h"
#include "graphwindow/markup_menu.h"
#include "graphwindow/paint_box.h"
#include "graphwindow/sticker_images.h"
#include "platform/fonts.h"
#include "platform/frame_watch.h"
#include "platform/input_state.h"
#include "render/change_tracking.h"
#include "render/view_history.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

TGraphAreaForm* GraphAreaWindow = nullptr;

namespace {

constexpr TColor kFormColor = 0xC7C7C7;
constexpr TColor kFrameColor = 0xFFC1A0;

// The two-pixel frame around the drawing area; it takes no input.
class TFrameShape final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(ToQColor(kFrameColor), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

void Recolor(QWidget* w, TColor c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ToQColor(c));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

QToolBar* ToolBar(QWidget* parent, int x, int width) {
    auto* bar = new QToolBar(parent);
    bar->setGeometry(x, 0, width, 30);
    bar->setIconSize(QSize(21, 21));
    return bar;
}

QFont FormFont() {
    QFont font(SubstituteFace(QStringLiteral("ＭＳ Ｐゴシック")));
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

    Shape1 = new TFrameShape(client);
    Shape1->setEnabled(false);
    GPaint = new TPaintBox(client);
    GPaint->setCursor(Qt::CrossCursor);
    GPaint->setMouseTracking(true);
    GPaint->installEventFilter(this);
    CoImage = new QLabel(client);
    CoImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    CoImage->hide();
    MImage = new QLabel(client);
    MImage->setScaledContents(true);
    // The preview lies over the drawing area; the pointer still works the area beneath. (A
    // disabled label would grey its picture.)
    MImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    MImage->hide();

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
    links.Calls.Enable = [this] { UnlockTools(); };
    links.Calls.Disable = [this](bool origin) {
        if (origin)
            setEnabled(false);
        else if (IsLockedMode(Zmode))
            LockTools();
    };
    links.DialogWindows.SetVertexPick = [this](int sno, int ymode) {
        pickTool->SetVertexPick(sno, ymode);
    };
    keys = std::make_unique<TGraphKeys>(*this, links.Calls,
                                        TGraphKeyHost{[this] { pickTool->Cancel(); },
                                                      [this] { SetMode(TGraphMode::Normal); },
                                                      [this] { Tools.tbfreepen->click(); }});

    FormCreate();
    MemoList = std::make_unique<TStickerImages>(GPaint, Shape1);
    menus.MarkupMenu = new TMarkupMenu(this);
    FillServices();
    FillPointerHandlers();
    pen = std::make_unique<TFreePenButtons>(*this);
    FillZoomHandlers();
    touch = std::make_unique<TGraphTouch>(*GPaint, *zoomTool);
    touch->RegisterTouch();
    FillPanelLinks();
    SetMouseIvent(Zmode);
}

TGraphAreaForm::~TGraphAreaForm() {
    keys.reset();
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
    if (GraphAreaWindow == this) GraphAreaWindow = nullptr;
}

void TGraphAreaForm::FormCreate() {
    // The UI factor is fixed here, before this or any other form scales itself.
    InitDisplayScale(this);
    if (const QScreen* s = screen()) move(x(), s->geometry().top());
    caption = std::make_unique<TGraphCaption>(*this);
    ResizeNowOn = false;
    GraphAreaForm().AreaStringX.clear();
    GraphAreaForm().AreaStringY.clear();
    ResetTextSizes();
    for (QWidget* bar : {static_cast<QWidget*>(Tools.panelarea1), static_cast<QWidget*>(Tools.panelscale),
                         static_cast<QWidget*>(Tools.TBGraph), static_cast<QWidget*>(Tools.TbAimage)})
        bar->setPalette(Tools.panelarea->palette());
    GraphAreaForm().NowMouseDown = false;
    GraphAreaForm().DragFirst = false;
    MarkScaleChanged();
    // Resizing is ignored until the data panel's creation has sized everything.
    ResizeNowOn = true;
    // The background of the drawing area is the document's background colour.
    GPaint->SetColor(static_cast<TColor>(BackColor));
    MarkerColorNo = 0;
    MarkerSize = 3;
    Recolor(Tools.PageControl, kFormColor);
    Recolor(this, kFormColor);
    setFont(FormFont());
    resize(639, 516);
    ScaleFormControls(this);
    Tools.PageControl->setFixedHeight(static_cast<int>(std::nearbyint(60 + (60 * UIScale - 60) * 0.7L)));
    status->ScaleToUI();
    ToolbuttonsWIdth = Scaled(504);
}

void TGraphAreaForm::FillServices() {
    GraphWindowServices& g = GraphAreaForm();
    g.GResize = [this] { GResize(); };
    g.Repaint = [this] {
        GPaintPaint();
        GPaint->repaint();
        status->ShowViewRangeWhenChanged();
    };
    g.GetCaption = [this] { return windowTitle(); };
    g.SetCaption = [this](const QString& s) { setWindowTitle(s); };
    g.MonitorWorkAreaHeight = [this] {
        const QScreen* s = screen();
        return s ? s->availableGeometry().height() : -1;
    };
    g.NonClientHeight = [this] { return frameGeometry().height() - height(); };
    g.PaletteHeight = [this] { return PaletteHeight(); };
    g.StatusBarHeight = [this] { return StatusBarHeight(); };
    g.SetViewUndoEnabled = [this](bool on) { Tools.tbUndo->setEnabled(on); };
    g.SetViewRedoEnabled = [this](bool on) { Tools.tbRedo->setEnabled(on); };
    // The pointer's position over the drawing area in world coordinates (value x, Ivalue y).
    g.MouseIsV = [this] {
        const QPoint p = GPaint->mapFromGlobal(CursorPos());
        return ComplexValue(MainScale->x.VtoWE(p.x()), MainScale->y.VtoWE(p.y()));
    };
    g.PaintBoxCanvas = [this] { return &GPaint->Canvas(); };
    // While the first two vertices of a figure are picked, an axis under the marker shows as
    // its whole line.
    g.VertexPickAxis = [this] {
        const int Sno = pickTool->Sno;
        if (!IsFigureMode(Zmode) || (Sno != XAxisVertex && Sno != YAxisVertex)) return 0;
        return links.DialogWindows.SegVertexText().size() < 2 ? Sno : 0;
    };
}

int TGraphAreaForm::PaletteHeight() const {
    return Tools.PageControl->height();
}

int TGraphAreaForm::StatusBarHeight() const {
    return status->Bar()->height();
}

void TGraphAreaForm::GResize() {
    ResizeNowOn = true;
    const int W = MainScale->x.VHigh;
    const int H = MainScale->y.VHigh;
    const bool sizeChanged = W != Bxvh || H != ByVh;
    if (sizeChanged) {
        MImage->setPixmap(QPixmap());
        MImage->resize(W + 1, H + 1);
        pen->Tool().SetBackupSize(W + 1, H + 1);
        background->Imgbackup2().SetSize(W + 1, H + 1);
    }
    const int top = ControlPalette ? 4 : PaletteHeight() + 4;
    GPaint->SetBoxSize(W + 1, H + 1);
    GPaint->move(4, top);
    MImage->move(4, top);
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

void TGraphAreaForm::gresizesub() {
    const int oldWidth = width();
    const int cw = GPaint->width() + 7;
    int ch = GPaint->height() + 7;
    if (!ControlPalette) ch += PaletteHeight() + StatusBarHeight();
    laidOutClient = QSize(cw, ch);
    resize(cw, ch);
    // The aligned controls: the palette on top, the status bar at the bottom, the frame between.
    Tools.PageControl->setGeometry(0, 0, cw, PaletteHeight());
    status->Bar()->setGeometry(0, ch - StatusBarHeight(), cw, StatusBarHeight());
    const int frameTop = ControlPalette ? 0 : PaletteHeight();
    const int frameBottom = ControlPalette ? ch : ch - StatusBarHeight();
    Shape1->setGeometry(0, frameTop, cw, frameBottom - frameTop);
    Shape1->lower();
    Tools.panelarea->move(0, Tools.panelarea->y());
    Tools.panelarea1->move(Tools.panelarea->x() + Tools.panelarea->width() + 2, Tools.panelarea1->y());
    const bool split = Tools.panelscale->parentWidget() != Tools.AreaSheet;
    if (cw >= ToolbuttonsWIdth && split)
        MergeTabs();
    else if (cw < ToolbuttonsWIdth && !split)
        SplitTabs();
    if (cw != oldWidth && links.DataPanel.Window &&
        x() + Bxvh - 100 <= Outer(links.DataPanel.Window).x())
        links.DataPanel.SetPosition();
}

void TGraphAreaForm::MergeTabs() {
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

void TGraphAreaForm::SplitTabs() {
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
    if (Zmode == TGraphMode::FreePen) Tools.PageControl->setCurrentWidget(Tools.TabSheet1);
}

void TGraphAreaForm::FormResize() {
    if (ResizeNowOn) return;
    ResizeNowOn = true;
    int h = height();
    Tools.PageControl->setVisible(!ControlPalette);
    status->Bar()->setVisible(!ControlPalette);
    if (!ControlPalette) h -= PaletteHeight() + StatusBarHeight();
    PushAreaUndo();
    ScaleT& s = *MainScale;
    const int oldW = s.x.VHigh;
    const int oldH = s.y.VHigh;
    Bxvh = ByVh = 100; // new bitmaps whatever the size
    const QSize view = ViewSizeForClient(width(), h);
    s.x.VHigh = view.width();
    s.y.VHigh = view.height();
    GResize();
    ResizeNowOn = true;
    if (AreaFixed) {
        s.SetArea(LImage, s.x.Low, s.y.Low, s.x.High, s.y.High, true);
    } else {
        // The same units per pixel: the range grows or shrinks about its centre, and so does
        // the number of ticks.
        const Extended rx = Extended(s.x.VHigh) / oldW;
        const Extended ry = Extended(s.y.VHigh) / oldH;
        const Extended cx = (s.x.Low + s.x.High) / 2;
        const Extended dx = (s.x.High - cx) * rx;
        const Extended cy = (s.y.Low + s.y.High) / 2;
        const Extended dy = (s.y.High - cy) * ry;
        s.x.NUmberR *= rx;
        ScaleSubT::NumRevise(s.x.NUmberR);
        s.y.NUmberR *= ry;
        ScaleSubT::NumRevise(s.y.NUmberR);
        s.SetArea(LImage, cx - dx, cy - dy, cx + dx, cy + dy, true);
    }
    if (QWidget* panel = links.DataPanel.Window) {
        if (s.y.VHigh != oldH)
            panel->resize(panel->width(),
                          Outer(this).height() - (Outer(panel).height() - panel->height()));
        if (s.x.VHigh != oldW) links.DataPanel.SetPosition();
    }
    ResizeNowOn = false;
}

void TGraphAreaForm::GPaintPaint() {
    GPaint->CopyFrom(LImage[0], CopyRasterOp());
    if (pickTool) pickTool->ScreenRepainted();
    GPaint->update();
}

void TGraphAreaForm::PlaceDialogBesideArea(QWidget* Form) {
    if (!Form) return;
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect desktop = s ? s->virtualGeometry() : QRect();
    std::optional<QRect> panel;
    if (links.DataPanel.Window) panel = Outer(links.DataPanel.Window);
    Form->move(DialogBesideArea(Outer(Form), Outer(this), panel, desktop,
                                {Scaled(340), Scaled(60), Scaled(100)}));
}

bool TGraphAreaForm::FormCloseQuery() {
    // Any unsaved edit is confirmed, whether or not the undo histories hold it.
    const bool canClose =
        !ProjectModified || MsgBox(QStringLiteral("このまま終了してもよろしいですか"),
                                   TMsgDlgType::mtWarning, mbOK | mbCancel);
    SaveSettings();
    return canClose;
}

void TGraphAreaForm::FormActivate() {
    if (SemiTransparent) links.DataPanel.GraphActivated();
}

void TGraphAreaForm::FormMouseEnter() {
    links.DataPanel.GraphMouseEnter();
}

void TGraphAreaForm::SetStatus() {
    Tools.PageControl->setCurrentWidget(Tools.AreaSheet);
    SetMode(TGraphMode::Normal);
    caption->setInitCaption();
    Tools.tbAxisOn->setChecked(MainScale->AxisOn);
    Tools.tbfreepen->setChecked(false);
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
    if (size() != laidOutClient) FormResize();
}

void TGraphAreaForm::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    if (!StartingUp) links.DataPanel.SetPosition();
}

void TGraphAreaForm::closeEvent(QCloseEvent* e) {
    if (FormCloseQuery())
        e->accept();
    else
        e->ignore();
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

void TGraphAreaForm::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TGraphAreaForm::dropEvent(QDropEvent* e) {
    QStringList files;
    for (const QUrl& url : e->mimeData()->urls())
        if (url.isLocalFile()) files << url.toLocalFile();
    if (files.isEmpty()) return;
    e->acceptProposedAction();
    links.DataPanel.DropFiles(files);
}

bool TGraphAreaForm::eventFilter(QObject* watched, QEvent* e) {
    if (watched == GPaint && ((touch && touch->TouchEventOnPaint(e)) || DispatchPointer(e)))
        return true;
    if (status && watched == status->Bar() && e->type() == QEvent::MouseButtonRelease)
        status->SBarClick(links.DataPanel.Window, Outer(this));
    if (watched == GPaint && e->type() == QEvent::Enter) FormMouseEnter();
    return QMainWindow::eventFilter(watched, e);
}
