/*
 * Builds and runs the data panel window that sits beside the graph window. The constructor builds
 * the tool bar, a scroll box of eight coloured kind panels, the point letter bar and the parameter
 * strip, then resets the document, installs its hooks in the graph window link and the service
 * tables, starts the view and places both windows. Placement goes through PlacementNow, a
 * placement routine, then MovePanel or MoveBoth; the placing flag makes nested SetPosition calls
 * return at once, and moveEvent checks reported positions against ownMoves to tell the program's
 * moves from the user's. The destructor puts back default-constructed hooks so later calls no
 * longer reach this window.
 */
#include "datapanel/main_console.h"

#include "coords/scale.h"
#include "core/data_panel_services.h"
#include "core/data_table.h"
#include "core/dialog_services.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/layer_images.h"
#include "core/letter_tables.h"
#include "core/registry_settings.h"
#include "core/start_globals.h"
#include "core/template_records.h"
#include "core/ui_scale.h"
#include "core/undo_stores.h"
#include "core/window_offsets.h"
#include "datapanel/monitor_area.h"
#include "datapanel/notes_panel.h"
#include "datapanel/object_rows.h"
#include "datapanel/panel_layout.h"
#include "datapanel/param_panel.h"
#include "datapanel/param_strip.h"
#include "datapanel/project_file.h"
#include "datapanel/project_lifecycle.h"
#include "datapanel/row_menu.h"
#include "datapanel/row_places.h"
#include "datapanel/version_form.h"
#include "dialogs/print_size.h"
#include "document/origin_point.h"
#include "document/panel_state.h"
#include "document/registry_defaults.h"
#include "links/data_panel_link.h"
#include "links/graph_window_query.h"
#include "links/graph_window_requests.h"
#include "links/row_editors.h"
#include "platform/frame_watch.h"
#include "platform/printer.h"
#include "render/change_tracking.h"
#include "render/draw_cancel.h"
#include "render/font_size.h"
#include "render/segment_list.h"
#include "render/set_scales.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScroller>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

// Set at the end of the constructor; the destructor clears it only while it still points at that
// window.
TMainConsole* MainConsoleWindow = nullptr;

namespace {

// Design sizes in unscaled pixels; Scaled turns them into screen pixels, e.g. initwidth =
// Scaled(330).
constexpr int kDesignWidth = 330;   // the window's width at magnification 1
constexpr int kDesignHeight = 600;
// Each kind panel, and the scroll content, is this wide, far wider than the 330-pixel window, so
// the panels scroll sideways.
constexpr int kScrollRange = 1020;  // width of the kind panels
constexpr int kBorderWidth = 4;
// The constructor uses it unscaled; LayOutBars scales it.
constexpr int kToolBarHeight = 35;

// One kind panel's look. A null addName means the panel gets no add button, and addToggles makes
// that button checkable.
struct PanelKind {
    const char* objectName;
    const char* caption;
    QRgb colour; // $BBGGRR as the design states it, turned into RGB below
    const char* addName;
    const char* addCaption;
    bool addToggles;
    QChar glyph;
};

// The eight kinds in their fixed order.
const PanelKind kKinds[KindPanels] = {
    {"panelyfx", "関数", 0xE8C8C8, "sbAddYfx", "作成", false, QChar('f')},
    {"panelcfn", "関係式", 0xC8E8C8, "SbAddCfn", "作成", false, QChar('C')},
    {"panelCrv", "曲線", 0xB8E8E8, "sbaddcrv", "作成", false, QChar('~')},
    {"panelPnt", "基本図形", 0xB8E0F0, "sbplot", "点を打つ", true, QChar('P')},
    {"PanelPrm", "パラメータ", 0xC8C8F0, nullptr, nullptr, false, QChar('a')},
    {"PanelUsr", "関数定義", 0xE0D0E0, "SbAddUsr", "作成", false, QChar('g')},
    {"PanelMem", "ノート", 0xE0E0E0, "sbEditMemo", "編集", false, QChar('N')},
    {"PanelSeg", "連結図形", 0xD0D0D0, "sbsegment", "点を結ぶ", true, QChar('L')},
};

// Reads the colour as blue, green, red from high byte to low, e.g. 0xE8C8C8 gives red 0xC8, green
// 0xC8, blue 0xE8.
QColor FromBgr(QRgb bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

void FillBackground(QWidget* w, QColor c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    // Without auto-fill the Window colour of the palette is not painted behind the widget.
    w->setAutoFillBackground(true);
}

// The kind's icon: its letter on a rounded tile of a darker shade of the panel colour.
QPixmap KindIcon(QChar glyph, QColor colour) {
    // 20 by 20 to fill the icon label, which BuildPanels places at 96,3 with that size.
    QPixmap pm(20, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour.darker(140));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 18, 18), 4, 4);
    QFont f(QStringLiteral("Times New Roman"));
    f.setPixelSize(15);
    f.setBold(true);
    f.setItalic(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, QString(glyph));
    return pm;
}

QToolButton* MakeButton(QWidget* parent, const char* name, QRect geometry, bool toggles) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    b->setCheckable(toggles);
    // Flat until the pointer is over it.
    b->setAutoRaise(true);
    return b;
}

// Every row of one list: in no display place, shown.
template <typename Rows>
void ResetRows(Rows& rows) {
    for (int i = rows.order.Low(); i <= rows.order.High(); ++i) {
        rows.order[i] = 0;
        rows.DataVisible[i] = true;
    }
}

int OuterWidth(const QWidget* w, int borderWidth) {
    // On Windows 10 or later the width comes from the client width plus both borders plus one,
    // e.g. 330 + 2·4 + 1 = 339; elsewhere the frame geometry gives it.
    return IsWindows10OrLater() ? w->width() + 2 * borderWidth + 1 : w->frameGeometry().width();
}

} // namespace

TMainConsole::TMainConsole(QWidget* graphWindow) : graph(graphWindow) {
    setWindowFlags(Qt::Tool);
    setWindowTitle(QStringLiteral("データパネル"));
    FillBackground(this, FromBgr(0xC7C7C7));
    setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック")));

    // The window manager frames the panel only once it is shown: from then on the panel, frame
    // and all, is as high as the graph window again.
    new TFrameWatch(*this, [this] {
        // False while there is no graph window or a placement is moving the windows, true once it
        // has looked at the frame.
        if (!graph || placing) return false;
        const QRect g = graph->frameGeometry();
        // Only while both tops line up; the client height is the graph frame's height less this
        // window's own frame overhead, e.g. graph frame 800, own frame 630 around a 600 client
        // gives 770.
        if (frameGeometry().top() == g.top())
            resize(width(), g.height() - (frameGeometry().height() - height()));
        return true;
    });
    ShowSplash();
    // To the screen's left edge until PlaceWindowsInitially sets the real place.
    move(0, y());
    ProgramFolder = QCoreApplication::applicationDirPath();
    TakeStartViewSize();

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setGeometry(0, 0, kDesignWidth, kToolBarHeight);
    // Takes the graph window's tool bar colour only when that colour is valid.
    if (const QColor bars = GraphToolBarColor(); bars.isValid()) FillBackground(ToolBar1, bars);
    BuildMenus();
    AddTransparentItem();
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setGeometry(0, kToolBarHeight, kDesignWidth, kDesignHeight - kToolBarHeight);
    ScrollContent = new QWidget;
    // Height 0 until ArrangePanels sets the panels' total height; with widgetResizable off, the
    // scroll area keeps this size instead of stretching it to the viewport.
    ScrollContent->resize(kScrollRange, 0);
    ScrollBox1->setWidget(ScrollContent);
    ScrollBox1->setWidgetResizable(false);
    // One finger pans the panels on a touch screen, both ways.
    QScroller::grabGesture(ScrollBox1->viewport(), QScroller::TouchGesture);
    PmData = new TRowMenu(this);
    resize(kDesignWidth, kDesignHeight);

    initwidth = Scaled(kDesignWidth);
    // 1.4 times the scaled design width, e.g. 330 at 100 % gives 462, the width in presentation
    // mode.
    PresenWidth = RoundChecked(initwidth * 1.4L);
    setAcceptDrops(true);
    Segments.Init();

    // The panels come first: the rows, the letter bar and the menus below attach to Spanel, SBP
    // and Params.
    BuildPanels();
    // Until Rows exists, PanelHeight and init treat it as having no rows, so the ArrangePanels
    // that Params can trigger is harmless.
    Rows = std::make_unique<TObjectRows>(*this);
    ConnectLetterBar();
    AttachRowMenu(*PmData, *Rows);
    NameMenus = AttachNameMenus(*this, *Rows, *Params);
    PmData->SortParamRows = [this] { Params->SetPrmListSorder(); };
    WatchDrags();
    SetPanelCaptions();
    BuildViewMenus();
    ScaleFormControls(this);
    ApplyPresentationSizes();
    ApplyPanelFontSize();

    // formInit sets the panels' order and visibility first; init then empties the document and the
    // rows.
    formInit();
    init();
    ResetOriginPoint();

    MainConsoleWindow = this;
    if (DataPanelLink* link = graph_window::DataPanel()) {
        link->Window = this;
        link->SetPosition = [this] { SetPosition(false); };
        link->DropFiles = [this](const QStringList& files) { WMDropFiles(files); };
        link->FrameChanged = [this] {
            // A maximised window loses its borders; its size is the window manager's, and the
            // view has followed it already.
            if (GraphPlacedByWindowManager()) return;
            // When the view cannot be refitted to the new frame, the start view shrinks to fit and
            // the windows take their first places again.
            if (!RefitToWindowFrame()) FitStartViewToFrame();
        };
        link->GraphActivated = [this] { GraphActivated(); };
        link->GraphMouseEnter = [this] { GraphMouseEnter(); };
    }
    DataPanelServices& p = MainConsole();
    p.Repaint = [this] { update(); };
    p.SavebmpMovie = [this] { SavebmpMovie(); };
    // The picture's pixel size for the current PrintMode, fitted to the printer page by
    // PrintScale, and to integer multiples when PrintIntegerMultiple is set.
    Dialogs().ComputePrintSize = [this](int& W, int& H) {
        const QSize picture = PrintSize(PrintMode);
        const TPrinter& printer = Printer();
        const QSize s = ComputePrintSize(picture.width(), picture.height(), printer.PageWidth(),
                                         printer.PageHeight(), PrintScale, PrintIntegerMultiple);
        W = s.width();
        H = s.height();
    };
    ConnectNotesPanel(*this);
    observer =
        std::make_unique<TDocumentObserver>([this](const TDocumentNotice& n) { TakeNotice(n); });
    p.PointRowTop = [](int n) {
        // Point numbers outside 1..MaxPoints, and points without a display place, give 0.
        if (n < 1 || n > MaxPoints) return 0;
        const int s =
            PntRowPlaces(PntFunctions, PanelState.PointRows).place[static_cast<std::size_t>(n - 1)];
        return s > 0 ? PntRowTop(s) : 0;
    };
    MainScale->x.Init(QChar('x'), 0);
    // The y scale starts below the graph window's palette, the x scale at 0.
    MainScale->y.Init(QChar('y'), GraphAreaForm().PaletteHeight());
    // The graph area takes its size before the view is computed from it.
    GraphAreaForm().GResize();
    MainScale->Init(LImage); // the view, and with it the first picture

    // Placed only now, once the view has a size to place by.
    PlaceWindowsInitially();
    p.Prmchanged.fill(false);
    p.PrmStopped.fill(false);
    NowParamDraw = false;
    dstartpos = QPoint(0, 0);
    // The first show draws the initial file through showEvent.
    show();
}

TMainConsole::~TMainConsole() {
    DisconnectNotesPanel(*this);
    const DataPanelServices none;
    MainConsole().Repaint = none.Repaint;
    MainConsole().SavebmpMovie = none.SavebmpMovie;
    Dialogs().ComputePrintSize = DialogServices{}.ComputePrintSize;
    MainConsole().PointRowTop = none.PointRowTop;
    // The QPointer is null once the graph window is gone; then its link is left as it is.
    if (DataPanelLink* link = graph ? graph_window::DataPanel() : nullptr) {
        const DataPanelLink none;
        link->SetPosition = none.SetPosition;
        link->DropFiles = none.DropFiles;
        link->FrameChanged = none.FrameChanged;
        link->GraphActivated = none.GraphActivated;
        link->GraphMouseEnter = none.GraphMouseEnter;
    }
    if (MainConsoleWindow == this) MainConsoleWindow = nullptr;
}

void TMainConsole::TakeStartViewSize() {
    // The view starts as high as the graph window's monitor leaves room for, or at the size
    // stored with the defaults.
    const GraphWindowServices& g = GraphAreaForm();
    const int workArea = g.MonitorWorkAreaHeight();
    // A negative work area leaves GraphHeight and GraphWidth as they were.
    if (workArea < 0) return;
    // The stored view height; 0 when the defaults hold none.
    const int stored = ReadRegInteger(OpenRegKey(QStringLiteral("Option\\ScaleX"), false),
                                      QStringLiteral("VHigh"), 0);
    const TStartViewSize v = StartViewSize(workArea - g.NonClientHeight(), g.StatusBarHeight(), stored);
    GraphHeight = v.Default;
    GraphWidth = v.Configured;
}

// Each panel starts 25 pixels high at the top of the scroll content; ArrangePanels gives it its
// place and height. Spanel index i shows kKinds[i-1].
void TMainConsole::BuildPanels() {
    const int rowTop = 25;
    for (int i = 1; i <= KindPanels; ++i) {
        const PanelKind& k = kKinds[i - 1];
        auto* panel = new QFrame(ScrollContent);
        panel->setObjectName(QString::fromLatin1(k.objectName));
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setLineWidth(2);
        FillBackground(panel, FromBgr(k.colour));
        panel->setGeometry(0, 0, kScrollRange, rowTop);
        Spanel[i] = panel;

        auto* image = new QLabel(panel);
        image->setObjectName(QStringLiteral("Image%1").arg(i));
        image->setPixmap(KindIcon(k.glyph, FromBgr(k.colour)));
        image->setGeometry(96, 3, 20, 20);
        PanelImage[i] = image;

        auto* label = new QLabel(panel);
        QFont f(QStringLiteral("Tahoma"));
        f.setPixelSize(13);
        f.setBold(true);
        label->setFont(f);
        label->setGeometry(122, 6, 120, 16);
        PanelLabel[i] = label;

        // The parameters panel has no add button, so its AddButton stays null.
        if (k.addName) AddButton[i] = MakeButton(panel, k.addName, QRect(4, 3, 80, 20), k.addToggles);
    }

    // The points panel's letter bar, one button per point slot.
    panel5b2 = new QWidget(Spanel[4]);
    panel5b2->setObjectName(QStringLiteral("panel5b2"));
    panel5b2->setGeometry(250, 2, 22 * 22, 22);
    for (int i = 1; i <= 22; ++i) {
        SBP[i] = MakeButton(panel5b2, "SBP", QRect((i - 1) * 22, 0, 22, 22), false);
        SBP[i]->setText(QString(PointLetters[i]));
    }
    panel5b2->hide();

    // The parameters panel's bottom strip: speed between "slow" and "fast", after-image buttons.
    SboxprmD = new QWidget(Spanel[5]);
    SboxprmD->setObjectName(QStringLiteral("SboxprmD"));
    SboxprmD->setGeometry(0, 0, kScrollRange, 28);
    LblSlow = new QLabel(SboxprmD);
    LblSlow->setGeometry(8, 6, 30, 16);
    Trbar = new QSlider(Qt::Horizontal, SboxprmD);
    Trbar->setObjectName(QStringLiteral("Trbar"));
    // Speed from 0 to 20, starting in the middle.
    Trbar->setRange(0, 20);
    Trbar->setValue(10);
    Trbar->setGeometry(40, 4, 120, 20);
    LblFast = new QLabel(SboxprmD);
    LblFast->setGeometry(164, 6, 30, 16);
    SBAimg = MakeButton(SboxprmD, "SBAimg", QRect(200, 3, 60, 22), true);
    BtnToAImage = MakeButton(SboxprmD, "BtnToAImage", QRect(264, 3, 60, 22), false);
    BtnClrAImage = MakeButton(SboxprmD, "BtnClrAImage", QRect(328, 3, 60, 22), false);
    SBAimg->setText(QStringLiteral("残像"));
    BtnToAImage->setText(QStringLiteral("残像化"));
    BtnClrAImage->setText(QStringLiteral("消去"));

    // Params keeps a pointer to NowParamDraw and to SBAimg, both owned by this window; its panel
    // is its parent.
    Params = new TParamPanel(Spanel[5], SBAimg, &NowParamDraw);
    Params->Rearrange = [this] { ArrangePanels(); };
    Params->RowMenu = [this](int i, const QPoint& at) { PmData->PopupFor(TRowKind::Param, i, at); };
    ConnectParamStrip(*this);
}

void TMainConsole::SetPanelCaptions() {
    setWindowTitle(QStringLiteral("データパネル"));
    for (int i = 1; i <= KindPanels; ++i) {
        const PanelKind& k = kKinds[i - 1];
        const QString caption = QString::fromUtf8(k.caption);
        PanelLabel[i]->setText(caption);
        // The same caption is also set as the panel's accessible name.
        Spanel[i]->setAccessibleName(caption); // the panel's own caption, not shown
        if (AddButton[i]) AddButton[i]->setText(QString::fromUtf8(k.addCaption));
    }
    LblSlow->setText(QStringLiteral("slow"));
    LblFast->setText(QStringLiteral("fast"));
    SBAimg->setToolTip(QStringLiteral("残像off"));
    BtnToAImage->setToolTip(QStringLiteral("残像化"));
    BtnClrAImage->setToolTip(QStringLiteral("残像消去"));
}

// Empties the document: objects, parameters, macro and memos, every row list, the row widgets, the
// numbering of new functions, the options, the table size and the change tracking, in that order.
void TMainConsole::init() {
    ClearAllObjects();
    Params->paramInit();
    Params->Reset();
    ClearMacroAndMemos();
    ResetRows(PanelState.UserRows);
    ResetRows(PanelState.YfxRows);
    ResetRows(PanelState.CfnRows);
    ResetRows(PanelState.PointRows);
    ResetRows(PanelState.ParamRows);
    if (Rows) Rows->Reset();
    // The next explicit function, relation and user function each start from number 1 again.
    AddYfxNo = AddCfnNo = AddUsrNo = 1;
    ResetDocumentOptions();
    // The options give the table its new-document size, which the table then takes.
    ResizeDataTable();
    ResetChangeTracking();
    MainConsole().DocReloading = false;
}

void TMainConsole::formInit() {
    // Only when both sizes are known; in the constructor DefaultHeight is still 0 here, as
    // PlaceWindowsInitially sets it later.
    if (DefaultWidth > 0 && DefaultHeight > 0) resize(DefaultWidth, DefaultHeight);
    for (int i = 1; i <= KindPanels; ++i) {
        // Keys 10001 to 10008, one per kind in kind order; only the connected figures panel (8)
        // starts hidden.
        PanelState.SpanelTop[i] = 10000 + i;
        PanelState.SpanelVisible[i] = i != 8;
    }
    ArrangePanels();
    panel5b2->hide();
}

// Presentation mode widens the window and thickens the default lines and points.
void TMainConsole::ApplyPanelFontSize() {
    const int width = PresentationMode ? PresenWidth : initwidth;
    resize(width, height());
    DefaultEquation.Lwidth = PresentationMode ? 4 : 3;
    DefaultPoint.PWidth = PresentationMode ? 5 : 4;
    SetFontSize(*MainScale);
    for (int i = 1; i <= MaxPoints; ++i) {
        // Only empty point slots take the new default point, with the slot's own letter as
        // caption; drawn points keep their widths.
        if (PntFunctions[i].kind != pkEmpty) continue;
        PntFunctions[i] = DefaultPoint;
        PntFunctions[i].Caption = QString(PointLetters[i]);
    }
    for (int i = 1; i <= MaxYfx; ++i)
        if (YfxFunctions[i].equation.TextType.isEmpty()) YfxFunctions[i] = DefaultEquation;
    for (int i = 1; i <= MaxCfn; ++i)
        if (CfnFunctions[i].equation.TextType.isEmpty()) CfnFunctions[i] = DefaultEquation;
    // formInit restores this width.
    DefaultWidth = width;
    SetPanelRowHeights();
    if (Rows) Rows->ApplyFontSize();

    // A parameter row is as high as its value edit in the value font, and ends within the panel
    // beside its vertical scroll bar.
    const int scrollBar =
        style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * ScrollBox1->frameWidth();
    prmHeight = Params->ApplyFontSize(width - scrollBar);

    ArrangePanels();
}

void TMainConsole::keyPressEvent(QKeyEvent* e) {
    const int k = e->key();
    // Alt with an arrow key goes to the first parameter row when the parameters panel is visible;
    // the key is used up either way.
    if (e->modifiers().testFlag(Qt::AltModifier) &&
        (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down)) {
        if (Spanel[5]->isVisibleTo(this)) Params->FocusFirstRow();
        return;
    }
    if (k == Qt::Key_Escape) {
        // A drawing being broken off with Esc keeps its mode.
        if (!IsDrawCancelled(false)) RowEditors().SetMode(TGraphMode::Normal);
        return;
    }
    QWidget::keyPressEvent(e);
}

void TMainConsole::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    LayOutBars();
}

void TMainConsole::LayOutBars() {
    // Menu bar, tool bar, then the scroll box with the rest of the height, e.g. 600 high, menu 20,
    // tool bar 35: the scroll box gets 545. Never negative.
    const int menuHeight = MainMenu1->sizeHint().height();
    // A hidden tool bar takes no height.
    const int toolBarHeight = ToolBar1->isHidden() ? 0 : Scaled(kToolBarHeight);
    MainMenu1->setGeometry(0, 0, width(), menuHeight);
    ToolBar1->setGeometry(0, menuHeight, width(), toolBarHeight);
    const int top = menuHeight + toolBarHeight;
    ScrollBox1->setGeometry(0, top, width(), std::max(height() - top, 0));
}

void TMainConsole::ShowToolBar(bool shown) {
    // The defaults saved from now on keep the tool bar as it is shown.
    PanelToolbarShown = shown;
    ToolBar1->setHidden(!shown);
    LayOutBars();
}

int TMainConsole::PanelHeight(int i) const {
    const int rows = Rows ? Rows->ShownRows(i) : 0;
    switch (i) {
    // Curves and basic figures share the point panel's height rule.
    case 3:
    case 4: return PntPanelHeight(rows);
    // The parameters panel's height comes from the shown parameter count, the row height and its
    // bottom strip.
    case 5: return PrmPanelHeight(Params->ShownCount(), prmHeight, SboxprmD->height());
    case 7: return NotesPanelHeight(*this);
    case 8: return SegPanelHeight(rows);
    default: return PanelHeightFor(rows);
    }
}

void TMainConsole::ArrangePanels() {
    // Panels not in the stack, hidden or otherwise, are hidden; the rest are laid from top 0 down,
    // each at its own height.
    const std::vector<int> stack = PanelStackOrder(PanelState.SpanelTop, PanelState.SpanelVisible);
    for (int i = 1; i <= KindPanels; ++i)
        if (std::find(stack.begin(), stack.end(), i) == stack.end()) Spanel[i]->hide();
    int top = 0;
    for (int i : stack) {
        const int h = PanelHeight(i);
        const QRect place(0, top, kScrollRange, h);
        // A panel whose place is unchanged is not set again.
        if (Spanel[i]->geometry() != place) Spanel[i]->setGeometry(place);
        Spanel[i]->show();
        top += h;
    }
    // The strip follows the bottom of the parameters panel even while that panel is hidden.
    SboxprmD->move(0, Spanel[5]->height() - SboxprmD->height());
    ScrollContent->resize(kScrollRange, top);
}

int TMainConsole::PanelOuterWidth() const { return OuterWidth(this, kBorderWidth); }

int TMainConsole::GraphOuterWidth() const {
    if (!graph) return 0;
    // Half of the frame's extra width, e.g. frame 1016 around 1000 gives 8; on Windows 10 or later
    // the outer width is then 1017.
    const int border = (graph->frameGeometry().width() - graph->width()) / 2;
    return OuterWidth(graph, border);
}

// Needs the graph window; each caller checks for it first.
TWindowPlacement TMainConsole::PlacementNow() const {
    TWindowPlacement w;
    w.graph = QRect(graph->frameGeometry().topLeft(),
                    QSize(GraphOuterWidth(), graph->frameGeometry().height()));
    w.graphClientHeight = graph->height();
    // The palette adds no height while ControlPalette is set.
    w.graphPaletteHeight = ControlPalette ? 0 : GraphAreaForm().PaletteHeight();
    w.panel = QRect(frameGeometry().topLeft(), QSize(PanelOuterWidth(), frameGeometry().height()));
    w.graphIsLeft = GraphIsLeft;
    w.panelOffset = PanelOffset;
    return w;
}

void TMainConsole::MovePanel(QPoint to) {
    // A move to the present place is neither made nor remembered, since no move event would report
    // it.
    if (to == pos()) return;
    move(to);
    // The window manager confirms the move later, perhaps after others asked since.
    ownMoves.push_back(to);
    // Keeps the 8 newest requests.
    if (ownMoves.size() > 8) ownMoves.pop_front();
}

bool TMainConsole::ConfirmsOwnMove() {
    // The first request matching the place ends it and every older one, e.g. A, B, C with the
    // panel at B leaves C.
    const auto own = std::find(ownMoves.begin(), ownMoves.end(), pos());
    if (own == ownMoves.end()) return false;
    ownMoves.erase(ownMoves.begin(), own + 1);
    return true;
}

void TMainConsole::MoveBoth(const TWindowPlacement& r) {
    graph->move(r.graph.topLeft());
    MovePanel(r.panel.topLeft());
    // The client height is the placement's frame height less this window's frame overhead.
    resize(width(), r.panel.height() - (frameGeometry().height() - height()));
}

bool TMainConsole::GraphPlacedByWindowManager() {
    if (!graph) return false;
    return maximisedWatch.PlacedByWindowManager(
        graph->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen), graph->geometry());
}

void TMainConsole::SetPosition(bool panelMoved) {
    if (!graph || placing) return;
    const std::optional<TMonitorArea> m = MonitorAreaOf(*graph);
    if (!m) return;
    placing = true;
    const TWindowPlacement w = PlacementNow();
    const TWindowPlacement r = PlaceBesideGraph(w, *m, panelMoved, StartingUp);
    // The graph window moves only when the placement changes its place and the window manager does
    // not hold it.
    if (r.graph.topLeft() != w.graph.topLeft() && !GraphPlacedByWindowManager())
        graph->move(r.graph.topLeft());
    MovePanel(r.panel.topLeft());
    // The height is set only when the placement changes it.
    if (r.panel.height() != w.panel.height())
        resize(width(), r.panel.height() - (frameGeometry().height() - height()));
    GraphIsLeft = r.graphIsLeft;
    PanelOffset = r.panelOffset;
    ArrangePanels();
    placing = false;
}

void TMainConsole::PlaceWindowsInitially() {
    if (!graph) return;
    const std::optional<TMonitorArea> m = MonitorAreaOf(*graph);
    if (!m) return;
    placing = true;
    // Client sizes of the first placement, which formInit gives back.
    MoveBoth(PlaceInitially(PlacementNow(), m->monitor));
    // Client sizes, as formInit gives them back.
    DefaultHeight = height();
    DefaultWidth = width();
    setsubformposition();
    placing = false;
}

void TMainConsole::FitStartViewToFrame() {
    ScaleT& s = *MainScale;
    const int size = ConfiguredViewSize();
    // A view already no higher than the configured size, on both axes, stays as it is.
    if (s.x.VHigh <= size && s.y.VHigh <= size) return;
    s.x.VHigh = s.y.VHigh = size;
    GraphAreaForm().GResize();
    // The graph area takes its new size before the view is rebuilt from it.
    s.Init(LImage);
    PlaceWindowsInitially();
}

void TMainConsole::PlaceOpenedWindows(const TWindowsPlace& place) {
    if (!graph) return;
    const std::optional<TMonitorArea> m = MonitorAreaOf(*graph);
    if (!m) return;
    placing = true;
    const TWindowPlacement now = PlacementNow();
    const std::optional<TWindowPlacement> stored = PlaceAsStored(now, *m, place);
    // No stored place that fits: centred on the graph window's monitor.
    const TWindowPlacement r = stored ? *stored : PlaceCentred(now, *m);
    MoveBoth(r);
    GraphIsLeft = r.graphIsLeft;
    PanelOffset = r.panelOffset;
    placing = false;
    // With placing cleared, the usual placement beside the graph window runs last.
    SetPosition(false);
}

TWindowsPlace TMainConsole::WindowsPlaceNow() const {
    if (!graph || graph->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return {};
    const QRect g = graph->frameGeometry();
    // The graph frame's left and top and the panel's offset from the graph's left edge, e.g. graph
    // at 100, panel at 1120: offset 1020.
    return {g.left(), g.top(), frameGeometry().left() - g.left()};
}

void TMainConsole::setsubformposition() {
    // Most dialogs open at the same scaled offset; the calculator 120 pixels further left; the
    // document form's size is not scaled.
    const QPoint dialog(Scaled(340), Scaled(60));
    for (QPoint* p : {&PrintFormOffset, &IvalueFormOffset, &YvalueFormOffset, &DetailFormOffset,
                      &CfxPropertyOffset, &DocFormOffset})
        *p = dialog;
    CalcFormOffset = QPoint(Scaled(340) - 120, Scaled(60));
    DocFormSize = QSize(308, 449);
    // Point and connected figure property windows open just below the tool bar.
    PntPropertyOffset = SegPropertyOffset = QPoint(0, ToolBar1->height());
}

void TMainConsole::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Only the first show draws the initial file.
    if (shownOnce) return;
    shownOnce = true;
    DrawInitialFile();
}

void TMainConsole::closeEvent(QCloseEvent* e) {
    // The data panel lives as long as the program: closing it closes the graph window.
    e->ignore();
    if (graph) graph->close();
}

void TMainConsole::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    // A move the program made itself, reported back late, is no move of the user's: taken for
    // one it would pin the panel where the graph window stood a moment ago.
    const bool own = ConfirmsOwnMove();
    // The request queue is trimmed even while starting up, but placement waits until start-up
    // ends.
    if (!StartingUp) SetPosition(!own);
}
