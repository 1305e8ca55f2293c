/*
 * Builds the graph's context menu and, each time it opens, fills it from what lies under the
 * right-press point. TLetterGrid places the plotting letters as buttons inside a submenu through a
 * QWidgetAction and reports a chosen slot through Chosen, which the menu forwards to the pointer
 * binding's MenuPlot. The constructor creates every action once, hides several at creation and
 * wires each to the tool palette, the data panel calls or the view history. PopupMenuGraphPopup
 * must run before the menu shows: it stores the point, curve, segment, function and relation
 * numbers under the pointer, which the edit actions read later, and rebuilds the letter grid from
 * the empty point slots.
 */
#include "graphwindow/graph_popup_menu.h"

#include "coords/scale.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/layer_images.h"
#include "core/letter_tables.h"
#include "core/registry_settings.h"
#include "graphwindow/graph_area_form.h"
#include "platform/input_state.h"
#include "render/after_images.h"
#include "render/function_hit.h"
#include "render/locus_hit.h"
#include "render/point_hit.h"
#include "render/segment_list.h"
#include "render/view_history.h"

#include <QGridLayout>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// Counting stops at 21, so the column split and whether the submenu is enabled depend only on
// P..N, never on the always-shown last slot.
constexpr int kFreeSlots = 21; // P..N; O (22) is the origin

} // namespace

// Makes one button per slot 1..MaxPoints, each named by its letter followed by 1, and lays them
// out once with every slot shown; a click reports its slot through Chosen, so replacing Chosen
// later changes what every button does.
TLetterGrid::TLetterGrid(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(0);
    for (int i = 1; i <= MaxPoints; ++i) {
        auto* b = new QToolButton(this);
        b->setText(QString(PointLetters[i]));
        b->setObjectName(QString(PointLetters[i]) + QStringLiteral("1"));
        b->setAutoRaise(true);
        b->setMinimumWidth(40);
        items[i] = b;
        // The slot is captured by value, so each button reports its own number after the loop has
        // ended.
        connect(b, &QToolButton::clicked, this, [this, i] { Chosen(i); });
    }
    // With every slot shown, c is 21 and the grid has two columns: firstColumn is (21 + 1) / 2 =
    // 11, so 11 buttons go in each.
    BoundedArray<bool, 1, 22> all;
    all.fill(true);
    Arrange(all);
}

// Re-adds only the visible buttons in slot order, filling the first column top down before the
// second. The last slot is visible whatever shown says but is not counted in c, so it always ends
// up at the bottom of the last column.
void TLetterGrid::Arrange(const BoundedArray<bool, 1, 22>& shown) {
    auto* grid = static_cast<QGridLayout*>(layout());
    // Every button is taken out first, so the rows and columns below start from an empty grid.
    for (QToolButton* b : items) grid->removeWidget(b);
    int c = 0;
    // c counts only the shown free slots. With 7 shown, firstColumn is 4: buttons 0..3 fill column
    // 0, and the other three plus O fill column 1. With 6 shown, firstColumn is 7, so all seven
    // buttons, O included, stay in column 0.
    for (int i = 1; i <= kFreeSlots; ++i) c += shown[i] ? 1 : 0;
    // The visible item numbered (c + 1) div 2 + 1 starts the second column.
    const int firstColumn = c > 6 ? (c + 1) / 2 : c + 1;
    columns = c > 6 ? 2 : 1;
    int n = 0;
    for (int i = 1; i <= MaxPoints; ++i) {
        const bool visible = i == MaxPoints || shown[i];
        items[i]->setVisible(visible);
        // Reset before the visibility test, so ColumnOf gives -1 for a button hidden now even if
        // it had a column before.
        column[i] = -1;
        if (!visible) continue;
        const int col = n < firstColumn ? 0 : 1;
        const int row = col == 0 ? n : n - firstColumn;
        column[i] = col;
        grid->addWidget(items[i], row, col);
        ++n;
    }
    // Lets the widget's size follow the new number of rows.
    adjustSize();
}

int TLetterGrid::ColumnOf(int slot) const {
    return column[slot];
}

// Creates the actions in menu order and gives each an object name through the helpers. The five
// edit items start without text, because PopupMenuGraphPopup sets their captions from what lies
// under the pointer.
TGraphPopupMenu::TGraphPopupMenu(TGraphAreaForm& f) : QMenu(&f), f(f) {
    auto item = [this](const char* name, const QString& caption) {
        QAction* a = addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    auto separator = [this](const char* name) {
        QAction* a = addSeparator();
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    // The letters are a grid widget held by a QWidgetAction rather than plain actions. The
    // submenu's own menu action becomes MnSetPoint, so enabling or disabling MnSetPoint governs
    // the whole submenu.
    LetterMenu = new QMenu(this);
    // Created without a parent; setDefaultWidget hands ownership of it to the holder action.
    Letters = new TLetterGrid;
    auto* holder = new QWidgetAction(LetterMenu);
    holder->setDefaultWidget(Letters);
    LetterMenu->addAction(holder);
    MnSetPoint = LetterMenu->menuAction();
    MnSetPoint->setText(QStringLiteral("点を打つ"));
    MnSetPoint->setObjectName(QStringLiteral("MnSetPoint"));
    addAction(MnSetPoint);
    mnseg = item("mnseg", QStringLiteral("点を結ぶ"));
    mnseg->setCheckable(true);
    N2 = separator("N2");
    NZoom = item("NZoom", QStringLiteral("グラフの伸縮/移動"));
    NZoom->setCheckable(true);
    Areaundo = item("Areaundo", QStringLiteral("領域変更のUndo"));
    Arearedo = item("Arearedo", QStringLiteral("領域変更のRedo"));
    N10 = separator("N10");
    MnPOint = item("MnPOint", QString());
    mncrv = item("mncrv", QString());
    mnsegment = item("mnsegment", QString());
    MnFunction = item("MnFunction", QString());
    MnCfx = item("MnCfx", QString());
    N8 = separator("N8");
    nmarker = item("nmarker", QStringLiteral("マーカー"));
    NMarkererase = item("NMarkererase", QStringLiteral("マーク消去"));
    N4 = separator("N4");
    ppmZClear = item("ppmZClear", QStringLiteral("残像消去"));
    ppmPosition = item("ppmPosition", QStringLiteral("グラフの座標表示"));
    ppmEquation = item("ppmEquation", QStringLiteral("グラフの式表示"));
    for (QAction* a : {ppmPosition, ppmEquation}) a->setCheckable(true);
    ppmcopy = item("ppmcopy", QStringLiteral("画面コピー"));
    ppmprint = item("ppmprint", QStringLiteral("印刷"));
    // These start hidden. PopupMenuGraphPopup updates the checked state of NZoom, ppmPosition and
    // ppmEquation but never their visibility.
    for (QAction* a :
         {N2, NZoom, Areaundo, Arearedo, N8, nmarker, NMarkererase, ppmPosition, ppmEquation})
        a->setVisible(false);

    TToolPalette& t = f.Palette();
    // Both the submenu and the menu are closed here by hand before plotting. While MenuPlot is
    // empty, choosing a letter only closes the menus.
    Letters->Chosen = [this, &f](int slot) {
        LetterMenu->close();
        close();
        if (f.Pointer().PointerSets.MenuPlot) f.Pointer().PointerSets.MenuPlot(slot);
    };
    // Items that mirror palette buttons click the button itself, so the palette's own handlers run
    // and its state stays the one that counts.
    connect(mnseg, &QAction::triggered, &f, [&f] { f.Palette().tbconnect->click(); });
    connect(NZoom, &QAction::triggered, &f, [&t] { t.sbtnzoom->click(); });
    connect(Areaundo, &QAction::triggered, &f, [] { AreaUndo(); });
    connect(Arearedo, &QAction::triggered, &f, [] { AreaRedo(); });
    // The edit items use the numbers stored by PopupMenuGraphPopup, so they refer to what lay
    // under the pointer when the menu opened. The point, curve and segment edits do nothing while
    // the data panel is disabled; the function and relation edits do not check it.
    connect(MnPOint, &QAction::triggered, &f, [this, &f] {
        if (f.Links().Calls.DataPanelEnabled()) f.Links().Calls.OpenPointProperty(SnoMn);
    });
    connect(mncrv, &QAction::triggered, &f, [this, &f] {
        if (f.Links().Calls.DataPanelEnabled()) f.Links().Calls.OpenPointProperty(CrvnoMn);
    });
    connect(mnsegment, &QAction::triggered, &f, [this, &f] {
        if (!f.Links().Calls.DataPanelEnabled()) return;
        f.SetMode(TGraphMode::PickFigure);
        f.Links().Calls.OpenSegmentProperty(SegNoMn);
    });
    connect(MnFunction, &QAction::triggered, &f,
            [this, &f] { f.Links().Calls.OpenFunctionProperty(YfxNoMn); });
    connect(MnCfx, &QAction::triggered, &f,
            [this, &f] { f.Links().Calls.OpenRelationProperty(CfnNoMn); });
    connect(nmarker, &QAction::triggered, &f, [&t] { t.tbfreepen->click(); });
    connect(NMarkererase, &QAction::triggered, &f, [&t] {
        // The eraser is clicked only when the free pen has drawn something.
        if (!GraphAreaForm().FreePenEmpty()) t.sbFEraser->click();
    });
    connect(ppmZClear, &QAction::triggered, &f, [] { ClrAImage(*MainScale, LImage, true); });
    // The checkable items pass their new state to the palette's toggle buttons, which
    // PopupMenuGraphPopup reads back each time the menu opens.
    connect(ppmPosition, &QAction::triggered, &f,
            [&t](bool checked) { t.sbShowPosition->setChecked(checked); });
    connect(ppmEquation, &QAction::triggered, &f,
            [&t](bool checked) { t.sbShowEquation->setChecked(checked); });
    connect(ppmcopy, &QAction::triggered, &f, [&f] { f.Links().Calls.CopyFlash(CopyMode); });
    connect(ppmprint, &QAction::triggered, &f, [&f] { f.Links().Calls.PrintDialog(); });
}

// Clears the pick tool's Sno and Ymode and runs the hit tests at the zoom tool's endpoint. It then
// shows only the edit items that have a hit and writes their numbers into the captions.
void TGraphPopupMenu::PopupMenuGraphPopup() {
    ScaleT& S = *MainScale;
    const int x = f.Zoom().endposX;
    const int y = f.Zoom().endposY;
    f.Pick().Sno = 0;
    f.Pick().Ymode = 0;
    Extended rx = 0;
    Extended ry = 0;
    // The values 250 and 251 from the two later point tests count as no hit: they become 0, so the
    // next test still runs and MnPOint stays hidden.
    auto noAxis = [](int n) { return n == 250 || n == 251 ? 0 : n; };
    // The curves near the pointer are computed: a stop ends them as it ends a drawing.
    const AbortKeyWatch abortKeys;
    // The point tests stop at the first hit, in this order: a plain point, then OnpointNo2, then
    // OnCircleNo.
    SnoMn = OnpointNo(S, x, y);
    if (SnoMn == 0) SnoMn = noAxis(OnpointNo2(S, x, y, rx, ry, true));
    if (SnoMn == 0) SnoMn = noAxis(OnCircleNo(S, x, y, rx, ry, -1, 0));
    // ExistOnDragNo is asked first, and ExistOnNo only when it finds nothing.
    SegNoMn = Segments.ExistOnDragNo(S, x, y);
    if (SegNoMn == 0) SegNoMn = Segments.ExistOnNo(S, x, y);
    YfxNoMn = OnYfxNo(S, x, y, rx, ry, -1);
    CfnNoMn = OnCfnNo(S, x, y, rx, ry, -1);
    CrvnoMn = OnCrvNo(S, x, y, rx, ry, 0);

    TGraphPopupMenu& m = *this;
    m.ppmPosition->setChecked(f.Palette().sbShowPosition->isChecked());
    m.ppmEquation->setChecked(f.Palette().sbShowEquation->isChecked());
    const QString edit = QStringLiteral(" の編集");
    auto letter = [](int n) { return QString(PointLetters[n]); };
    // When the point found is also the curve found (SnoMn == CrvnoMn), only the curve item shows,
    // so the same slot is not offered twice.
    m.MnPOint->setVisible(SnoMn > 0 && SnoMn != CrvnoMn);
    if (SnoMn > 0) m.MnPOint->setText(QStringLiteral("基本図形 ") + letter(SnoMn) + edit);
    m.mncrv->setVisible(CrvnoMn > 0);
    if (CrvnoMn > 0) m.mncrv->setText(QStringLiteral("曲線 ") + letter(CrvnoMn) + edit);
    m.mnsegment->setVisible(SegNoMn > 0);
    m.mnsegment->setText(QStringLiteral("連結図形 L") + QString::number(SegNoMn) + edit);
    m.MnFunction->setVisible(YfxNoMn > 0);
    m.MnFunction->setText(QStringLiteral("関数 y") + QString::number(YfxNoMn) + edit);
    m.MnCfx->setVisible(CfnNoMn > 0);
    m.MnCfx->setText(QStringLiteral("関係式 C") + QString::number(CfnNoMn) + edit);
    m.mnseg->setChecked(f.CurrentMode() == TGraphMode::PickFigure);
    m.NZoom->setChecked(f.Palette().sbtnzoom->isChecked());

    // free is value-initialised, so slot 22 stays false; Arrange shows it anyway. With no empty
    // slot, c is 0 and MnSetPoint is disabled, so the submenu, which would hold only O, cannot
    // open.
    BoundedArray<bool, 1, 22> free{};
    int c = 0;
    for (int i = 1; i <= kFreeSlots; ++i) {
        free[i] = PntFunctions[i].kind == pkEmpty;
        c += free[i] ? 1 : 0;
    }
    m.Letters->Arrange(free);
    m.MnSetPoint->setEnabled(c > 0);
}
