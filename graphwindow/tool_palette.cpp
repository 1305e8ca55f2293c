// The tool palette's buttons on their sheets and what each does.
#include "graphwindow/tool_palette.h"

#include "coords/scale.h"
#include "core/document_options.h"
#include "core/graph_window_services.h"
#include "core/layer_images.h"
#include "core/registry_settings.h"
#include "core/start_globals.h"
#include "graphwindow/graph_area_form.h"
#include "platform/fonts.h"
#include "platform/input_state.h"
#include "render/change_tracking.h"
#include "render/font_size.h"
#include "render/set_scales.h"
#include "render/view_history.h"

#include <QAbstractButton>
#include <QActionGroup>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <iterator>

// Checking one added button unchecks the others, but unchecking the checked one leaves none
// checked, which an exclusive QButtonGroup would not allow.
void TButtonGroup::Add(QAbstractButton* button) {
    button->setCheckable(true);
    buttons.push_back(button);
    connect(button, &QAbstractButton::toggled, this, [this, button](bool down) {
        if (!down) return;
        for (QAbstractButton* other : buttons)
            if (other != button) other->setChecked(false);
    });
}

// The flags are tested in order and the first match wins, so ScaleVisible without AxesVisible
// gives 5. For every level 0 to 5 that SetAxisDisplayLevel writes, this returns the same level:
// level 3, for instance, sets SvalueVisible, ScaleGuideVisible and AxesVisible and reads back as
// 3.
int AxisDisplayLevel(const ScaleSubT& a) {
    if (a.ScaleVisible && !a.AxesVisible) return 5;
    if (a.ScaleVisible && a.AxesVisible) return 4;
    if (a.SvalueVisible) return 3;
    if (a.ScaleGuideVisible) return 2;
    if (a.AxesVisible) return 1;
    return 0;
}

void SetAxisDisplayLevel(ScaleSubT& a, int n) {
    a.ScaleVisible = n >= 4;
    a.SvalueVisible = n >= 3;
    a.ScaleGuideVisible = n >= 2;
    a.AxesVisible = n >= 1 && n <= 4;
}

int NextAxisDisplayLevel(int level, bool up) {
    // Wraps both ways: level 0 down gives (-1 % 6 + 6) % 6 = 5, and level 5 up gives 0.
    return ((level + (up ? 1 : -1)) % 6 + 6) % 6;
}

// Going smaller, it scans from the last entry backwards for the first one below size and wraps to
// the last entry when none is below. Going larger, it takes the first entry above size and wraps
// to the first. For a table 8, 10, 12, size 10 smaller gives 8, and size 8 smaller gives 12.
int NextLabelSize(int size, bool smaller) {
    constexpr int n = int(std::size(LabelSizes));
    if (smaller) {
        for (int i = n - 1; i >= 0; --i)
            if (LabelSizes[i] < size) return LabelSizes[i];
        return LabelSizes[n - 1];
    }
    for (int i = 0; i < n; ++i)
        if (LabelSizes[i] > size) return LabelSizes[i];
    return LabelSizes[0];
}

// A size missing from LabelSizes counts as index 0. The result is at least 1, plus 1 in
// presentation mode: index 3 gives 3, or 4 in presentation mode, and index 0 gives 1.
int AxisWidthForLabelSize(int size, bool presentation) {
    const auto* at = std::find(std::begin(LabelSizes), std::end(LabelSizes), size);
    const int index = at == std::end(LabelSizes) ? 0 : int(at - std::begin(LabelSizes));
    return std::max(index, 1) + (presentation ? 1 : 0);
}

QIcon PaletteGlyph(const QString& sign) {
    // Drawn at the 21 by 21 icon size that Button sets, with smaller type for longer signs: one
    // character at 15 pixels, two at 11, three or more at 9.
    QPixmap pm(21, 21);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    QFont f(SubstituteFace(QStringLiteral("ＭＳ Ｐゴシック")));
    f.setPixelSize(sign.size() > 2 ? 9 : sign.size() > 1 ? 11 : 15);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 21, 21), Qt::AlignCenter, sign);
    return QIcon(pm);
}

namespace {

QToolButton* Button(QToolBar* bar, const QString& sign, const QString& hint, bool check,
                    QAction** action = nullptr) {
    auto* b = new QToolButton(bar);
    b->setIcon(PaletteGlyph(sign));
    b->setToolTip(hint);
    b->setCheckable(check);
    b->setAutoRaise(true);
    b->setIconSize(QSize(21, 21));
    b->setFixedSize(24, 24);
    // These are bar-wide settings, applied again each time a button is added.
    bar->setMovable(false);
    bar->setContentsMargins(0, 0, 0, 0);
    // Inside a QToolBar a widget is shown or hidden through the action addWidget returns, so that
    // action is handed back when asked for.
    QAction* a = bar->addWidget(b);
    if (action) *action = a;
    return b;
}

bool ShiftHeld() {
    return IsKeyDown(vk::Shift);
}

void Redraw() {
    SetScales(*MainScale, LImage);
}

// A right-button press on a palette button runs its other variant at once and keeps the
// palette's menu from opening; leaving the button lets the menu open again.
class RightButtonFilter final : public QObject {
public:
    RightButtonFilter(QObject* parent, TToolPalette& tools) : QObject(parent), tools(tools) {}
    std::function<void(QObject*)> Right;
    std::vector<QObject*> reenable; // the buttons whose leaving lets the menu open again

protected:
    // AutoPopup is turned off before the variant runs, so the palette's context menu, requested by
    // the same right press, does not open. Returning true consumes the press, so the button
    // neither clicks nor shows pressed.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
            tools.AutoPopup = false;
            Right(watched);
            return true;
        }
        // Leaving a button in reenable lets the menu open again; the leave event is never
        // consumed.
        if (e->type() == QEvent::Leave &&
            std::find(reenable.begin(), reenable.end(), watched) != reenable.end())
            tools.AutoPopup = true;
        return false;
    }

private:
    TToolPalette& tools;
};

void AxisLevelClick(bool up) {
    // The level is read from the x axis only and written to both axes, so y's own flags are
    // overwritten: x at level 5 going up puts both axes at 0.
    const int n = NextAxisDisplayLevel(AxisDisplayLevel(MainScale->x), up);
    SetAxisDisplayLevel(MainScale->x, n);
    SetAxisDisplayLevel(MainScale->y, n);
    MarkScaleChanged();
    Redraw();
}

void LabelSizeClick(bool smaller) {
    FontSize = NextLabelSize(FontSize, smaller);
    SetFontSize(*MainScale);
    // The axis width follows the new label size through AxisWidthForLabelSize.
    MainScale->SetAxiswidth(std::uint8_t(AxisWidthForLabelSize(FontSize, PresentationMode)));
    MarkScaleChanged();
    Redraw();
}

// Two checkable actions share an action group, exclusive by default. Their checks are set from
// ControlPalette each time the menu opens, so they reflect changes made elsewhere. Choosing one
// sets ControlPalette and lays out the form again.
void BuildPaletteMenu(TGraphAreaForm& f) {
    TToolPalette& t = f.Palette();
    t.pmHideAutoCtrlPalette = new QMenu(&f);
    auto* group = new QActionGroup(t.pmHideAutoCtrlPalette);
    QAction* hide = t.pmHideAutoCtrlPalette->addAction(QStringLiteral("自動的に隠す"));
    QAction* show = t.pmHideAutoCtrlPalette->addAction(QStringLiteral("常に表示する"));
    hide->setObjectName(QStringLiteral("NHideAutoCtrlPalette"));
    show->setObjectName(QStringLiteral("NShowCtrlPalette"));
    for (QAction* a : {hide, show}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    QObject::connect(t.pmHideAutoCtrlPalette, &QMenu::aboutToShow, &f, [hide, show] {
        hide->setChecked(ControlPalette);
        show->setChecked(!ControlPalette);
    });
    QObject::connect(hide, &QAction::triggered, &f, [&f] {
        ControlPalette = true;
        f.Layout().FormResize();
    });
    QObject::connect(show, &QAction::triggered, &f, [&f] {
        ControlPalette = false;
        f.Layout().FormResize();
    });
    t.PageControl->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(t.PageControl, &QWidget::customContextMenuRequested, &f,
                     [&t](const QPoint& at) {
                         // AutoPopup is off between a right press on a palette button and leaving
                         // a button in reenable.
                         if (t.AutoPopup)
                             t.pmHideAutoCtrlPalette->popup(t.PageControl->mapToGlobal(at));
                     });
}

} // namespace

// The bars, sheets, PageControl and panelTool of the palette are used here as they stand and must
// exist before this call.
void BuildToolPalette(TGraphAreaForm& f) {
    TToolPalette& t = f.Palette();
    t.form = &f;
    // AreaSheet.
    t.sbtnzoom =
        Button(t.panelarea, QStringLiteral("±"), QStringLiteral("グラフの伸縮/移動"), true);
    t.sbSquare =
        Button(t.panelarea, QStringLiteral("1:1"), QStringLiteral("縦横比を１：１にする"), false);
    t.tbUndo = Button(t.panelarea, QStringLiteral("←"), QStringLiteral("領域変更のUndo"), false);
    t.tbRedo = Button(t.panelarea, QStringLiteral("→"), QStringLiteral("領域変更のRedo"), false);
    t.tbCurveon =
        Button(t.panelarea1, QStringLiteral("～"), QStringLiteral("曲線上をドラッグ"), true);
    t.tbscaleon =
        Button(t.panelarea1, QStringLiteral("井"), QStringLiteral("格子線上をドラッグ"), true);
    t.tbdraggableview = Button(t.panelarea1, QStringLiteral("□"),
                               QStringLiteral("ドラッグ可能な図形に枠を付ける"), true);
    // tbplotAction is kept so the plot button can be shown or hidden through its action.
    t.tbplot = Button(t.panelarea1, QStringLiteral("・P"), QStringLiteral("点を打つ"), true,
                      &t.tbplotAction);
    t.tbconnect = Button(t.panelarea1, QStringLiteral("△"), QStringLiteral("点を結ぶ"), true);
    t.btnOption = Button(t.panelarea1, QStringLiteral("設"), QString(), false);
    // Dragging along a curve and along the grid exclude each other, but both may be off.
    t.SnapGroup = new TButtonGroup(&f);
    t.SnapGroup->Add(t.tbCurveon);
    t.SnapGroup->Add(t.tbscaleon);
    // TabSheet2.
    t.tbAxisOn = Button(t.panelscale, QStringLiteral("⊥"), QStringLiteral("軸位置"), true);
    t.btnSon = Button(t.panelscale, QStringLiteral("┼"), QStringLiteral("目盛/軸表示"), false);
    t.sbLsize = Button(t.panelscale, QStringLiteral("A"), QStringLiteral("目盛文字サイズ"), false);
    const QString xHint = QStringLiteral("x-目盛幅の伸縮,右clickで文字間隔");
    const QString yHint = QStringLiteral("y-目盛幅の伸縮,右clickで文字間隔");
    t.BtnXN = Button(t.panelscale, QStringLiteral("x<"), xHint, false);
    t.BtnXW = Button(t.panelscale, QStringLiteral("x>"), xHint, false);
    t.btnYN = Button(t.panelscale, QStringLiteral("y<"), yHint, false);
    t.btnYW = Button(t.panelscale, QStringLiteral("y>"), yHint, false);
    // TabSheet3: the background picture's buttons; their actions belong to the background.
    t.SbbImgepast =
        Button(t.TbAimage, QStringLiteral("貼"), QStringLiteral("背景の貼り付け"), false);
    t.sbStretch = Button(t.TbAimage, QStringLiteral("伸"),
                         QStringLiteral("背景サイズを画面に合わせる"), false);
    t.sbbImageOff = Button(t.TbAimage, QStringLiteral("消"), QStringLiteral("背景のクリア"), false);
    // TabSheet1.
    t.sbShowEquation =
        Button(t.TBGraph, QStringLiteral("f="), QStringLiteral("グラフの式表示"), true);
    t.sbIvalue = Button(t.TBGraph, QStringLiteral("∫"), QStringLiteral("定積分値を表示"), true);
    t.sbcalc = Button(t.TBGraph, QStringLiteral("電"), QString(), false);
    t.tbfreepen = Button(t.TBGraph, QStringLiteral("✎"), QStringLiteral("マーカー"), true);
    // The width is fixed so the marker panel can be placed right after TBGraph.
    t.TBGraph->setFixedWidth(t.TBGraph->sizeHint().width());
    t.panelFreePen = new QWidget(t.panelTool);
    auto* pen = new QToolBar(t.panelFreePen);
    pen->setIconSize(QSize(21, 21));
    t.sbFPColor = Button(pen, QStringLiteral("■"), QString(), false);
    t.SbFPWidth = Button(pen, QStringLiteral("─"), QString(), false);
    t.sbFEraser = Button(pen, QStringLiteral("消"), QStringLiteral("マーク消去"), false);
    for (QToolButton* b : {t.sbFPColor, t.SbFPWidth}) b->setAutoRaise(true);
    pen->adjustSize();
    // The marker panel sits at TBGraph's right edge, 30 pixels high and hidden, and panelTool is
    // widened to its right edge so the panel fits once shown.
    t.panelFreePen->setGeometry(t.TBGraph->x() + t.TBGraph->width(), 0, pen->width(), 30);
    t.panelFreePen->hide();
    t.panelTool->resize(t.panelFreePen->x() + t.panelFreePen->width(), t.panelTool->height());
    t.ToolBar1 = new QToolBar(t.TabSheet1);
    t.sbYvalue = Button(t.ToolBar1, QStringLiteral("y="), QStringLiteral("関数や式の値を表示"), true);
    t.sbShowPosition = Button(t.ToolBar1, QStringLiteral("xy"), QStringLiteral("グラフの座標表示"), true);
    t.ToolBar1->hide();

    using B = QToolButton;
    QObject::connect(t.sbtnzoom, &B::clicked, &f,
                     [&f](bool down) { f.SetMode(down ? TGraphMode::Zoom : TGraphMode::Normal); });
    QObject::connect(t.sbSquare, &B::clicked, &f, [] {
        ScaleT& s = *MainScale;
        // An area that is already square changes nothing and pushes no undo entry.
        if (s.isSquare()) return;
        // The area is saved before it changes, so tbUndo restores it.
        PushAreaUndo();
        s.AreaSquare(1.0L);
        s.SetArea(LImage, s.x.Low, s.y.Low, s.x.High, s.y.High, true);
    });
    QObject::connect(t.tbUndo, &B::clicked, &f, [] { AreaUndo(); });
    QObject::connect(t.tbRedo, &B::clicked, &f, [] { AreaRedo(); });
    // Each snap handler clears the other flag, matching the SnapGroup unchecking the other button.
    QObject::connect(t.tbCurveon, &B::clicked, &f, [](bool down) {
        MainScale->ScaleOn = false;
        MainScale->curveon = down;
    });
    QObject::connect(t.tbscaleon, &B::clicked, &f, [](bool down) {
        MainScale->curveon = false;
        MainScale->ScaleOn = down;
    });
    QObject::connect(t.tbdraggableview, &B::clicked, &f, [](bool down) {
        DraggableView = down;
        MarkScaleChanged();
        Redraw();
    });
    QObject::connect(t.tbplot, &B::clicked, &f,
                     [&f](bool down) { f.Links().Calls.PlotClick(down); });
    QObject::connect(t.tbconnect, &B::clicked, &f, [&f] { f.Links().Calls.SegmentClick(); });
    QObject::connect(t.btnOption, &B::clicked, &f, [&f] { f.Links().Calls.Options(); });
    QObject::connect(t.tbAxisOn, &B::clicked, &f, [](bool down) {
        MainScale->AxisOn = down;
        Redraw();
    });
    // With Shift held the level goes up, otherwise down; a right press always goes up.
    QObject::connect(t.btnSon, &B::clicked, &f, [] { AxisLevelClick(ShiftHeld()); });
    // With Shift held the labels get smaller, otherwise larger; a right press always makes them
    // smaller.
    QObject::connect(t.sbLsize, &B::clicked, &f, [] { LabelSizeClick(ShiftHeld()); });
    const std::pair<QToolButton*, int> ticks[] = {
        {t.BtnXN, 1}, {t.BtnXW, 2}, {t.btnYN, 3}, {t.btnYW, 4}};
    for (const auto& [button, buttonTag] : ticks)
        QObject::connect(button, &B::clicked, &f, [&t, tag = buttonTag] {
            // Shift or Ctrl selects the label-spacing variant instead of the tick-width step.
            t.TickStepButtons(tag, IsKeyDown(vk::Shift) || IsKeyDown(vk::Control));
        });
    // toggled also fires when the program sets the check, so the form's flag always mirrors the
    // button, while clicked, fired only by the user, opens or closes the window.
    QObject::connect(t.sbIvalue, &B::toggled, &f,
                     [](bool down) { GraphAreaForm().sbIvalueDown = down; });
    QObject::connect(t.sbIvalue, &B::clicked, &f, [&f] { f.Links().Calls.ToggleIntegralWindow(); });
    QObject::connect(t.sbcalc, &B::clicked, &f, [&f] { f.Links().Calls.ToggleCalculator(); });
    QObject::connect(t.sbYvalue, &B::toggled, &f,
                     [](bool down) { GraphAreaForm().sbYvalueDown = down; });
    QObject::connect(t.sbYvalue, &B::clicked, &f, [&f] { f.Links().Calls.ToggleValueWindow(); });

    auto* right = new RightButtonFilter(&f, t);
    right->Right = [&t](QObject* b) {
        if (b == t.btnSon)
            AxisLevelClick(true);
        else if (b == t.sbLsize)
            LabelSizeClick(true);
        else if (b == t.BtnXN)
            t.TickStepButtons(1, true);
        else if (b == t.BtnXW)
            t.TickStepButtons(2, true);
        else if (b == t.btnYN)
            t.TickStepButtons(3, true);
        else if (b == t.btnYW)
            t.TickStepButtons(4, true);
    };
    // Only these four buttons turn AutoPopup back on when the pointer leaves them.
    right->reenable = {t.btnSon, t.sbLsize, t.btnYN, t.btnYW};
    for (QToolButton* b : {t.btnSon, t.sbLsize, t.BtnXN, t.BtnXW, t.btnYN, t.btnYW})
        b->installEventFilter(right);

    // A sheet chosen by the user (not by the program) ends a mode unless it holds the tools.
    QObject::connect(t.PageControl->tabBar(), &QTabBar::tabBarClicked, &f,
                     [&t](int index) { t.PageClicked = index != t.PageControl->currentIndex(); });
    // tabBarClicked comes before the change of page, so PageClicked is true only when the user
    // picks a different sheet; page changes made by the program are ignored. The flag is cleared
    // before PageControlChange runs.
    QObject::connect(t.PageControl, &QTabWidget::currentChanged, &f, [&t] {
        if (!t.PageClicked) return;
        t.PageClicked = false;
        t.PageControlChange();
    });
    BuildPaletteMenu(f);
}

// Tags 1 and 2 act on x and tags 3 and 4 on y, with odd tags narrowing. The variant steps
// LInterval by one within 1 to 5, so narrowing at 1 stays at 1. Otherwise, when AxisType is not 0,
// the y buttons step Tnum instead of the axis width; the x buttons always narrow or widen their
// axis.
void TToolPalette::TickStepButtons(int Tag, bool alt) {
    ScaleT& s = *MainScale;
    ScaleSubT& axis = Tag <= 2 ? s.x : s.y;
    const bool finer = Tag == 1 || Tag == 3;
    if (alt) {
        axis.LInterval = std::clamp(axis.LInterval + (finer ? -1 : 1), 1, 5);
    } else if (Tag >= 3 && AxisType != 0) {
        if (finer)
            s.NextTnum();
        else
            s.PreviousTnum();
    } else if (finer) {
        axis.Narrow();
    } else {
        axis.Wide();
    }
    MarkScaleChanged();
    Redraw();
}
