/*
 * Builds and refreshes the rows of the data panel's kind panels. For each function, relation, user
 * function, point and segment slot there is a letter widget and a formula image, placed in the
 * numbered Spanel panels. The constructor creates the rows, publishes itself through ObjectRows
 * and subscribes to document notices, which TakeNotice routes to the Show refreshes. Each refresh
 * marks free slots in PanelState, orders the rows, typesets images, sets the Add buttons and ends
 * with ArrangePanels. The free functions at the end call the live instance when there is one and
 * otherwise update only the document-side state.
 */
#include "datapanel/object_rows.h"

#include "coords/scale.h"
#include "core/color_output.h"
#include "core/data_panel_services.h"
#include "core/dialog_services.h"
#include "core/layer_images.h"
#include "core/letter_tables.h"
#include "core/object_lookup.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "core/window_offsets.h"
#include "datapanel/main_console.h"
#include "datapanel/panel_layout.h"
#include "datapanel/row_colors.h"
#include "datapanel/row_image.h"
#include "datapanel/row_places.h"
#include "datapanel/row_refresh.h"
#include "datapanel/segment_icons.h"
#include "document/object_edits.h"
#include "document/point_text.h"
#include "engine/formula_typesetter.h"
#include "engine/token_codes.h"
#include "engine/token_table.h"
#include "links/row_editors.h"
#include "platform/fonts.h"
#include "render/after_image_ring.h"
#include "render/after_images.h"
#include "render/change_tracking.h"
#include "render/segment_list.h"
#include "render/set_scales.h"

#include <QFontMetrics>
#include <QLabel>
#include <QToolButton>

#include <type_traits>

// Set by the TObjectRows constructor and cleared by its destructor only if it still points at that
// instance; null while no data panel exists.
TObjectRows* ObjectRows = nullptr;

namespace {

// Row images stretch from their left edge to 6 pixels short of this width.
constexpr int ScrollRange = 1020; // the kind panels' width
constexpr int ButtonLeft = 2;

// Panels by their number in the data panel.
constexpr int YfxPanel = 1, CfnPanel = 2, CrvPanel = 3, PntPanel = 4, UsrPanel = 6, MemPanel = 7,
              SegPanel = 8;

const QString ImageHint = QStringLiteral("clickで訂正・削除，Dragで移動");

// The name font at `size` points on the magnified screen.
TFont NameFont(int size, std::uint8_t style) {
    TFont f;
    f.Name = QStringLiteral("Times New Roman");
    f.PixelsPerInch = Scaled(96);
    f.SetSize(size);
    f.Style = style;
    return f;
}

QToolButton* NameButton(QWidget* panel, const QString& caption) {
    auto* b = new QToolButton(panel);
    // Checkable: a checked letter marks a hidden object, since the refreshes set it checked to
    // !visible; the button starts hidden.
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setText(caption);
    b->setToolTip(QStringLiteral("表示・非表示"));
    b->hide();
    return b;
}

TRowImage* RowImage(QWidget* panel, const QString& hint) {
    auto* image = new TRowImage(panel);
    image->setToolTip(hint);
    image->hide();
    return image;
}

void SetFontColor(QWidget* w, TColor color) {
    const QColor c = ToQColor(color);
    // Compared on ButtonText only; both ButtonText and WindowText are then set, and the palette is
    // left alone when the colour already matches.
    if (w->palette().color(QPalette::ButtonText) == c) return;
    QPalette p = w->palette();
    p.setColor(QPalette::ButtonText, c);
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

void SetChecked(QToolButton* b, bool down) {
    // Changes the state only when it differs, avoiding a redundant toggled signal and repaint.
    if (b->isChecked() != down) b->setChecked(down);
}

void SetFont(QWidget* w, const QFont& f) {
    if (w->font() != f) w->setFont(f);
}

void TypesetInto(TRowImage* image, const std::u16string& tokens, const QString& caption = {}) {
    // The tokens are drawn at FormulaTextHeight on white into Picture, with the optional caption;
    // Changed() follows each redraw, as in ShowSegRows.
    DrawFormulaImage(image->Picture, FormulaTextHeight(), tokens, false, true, caption, clWhite);
    image->Changed();
}

std::vector<bool> YfxInUse() {
    // used[n-1] tells whether slot n holds an object: an equation slot is in use when its ExecType
    // is non-empty, a point slot when its kind is not pkEmpty.
    std::vector<bool> used(MaxYfx);
    for (int n = 1; n <= MaxYfx; ++n) used[n - 1] = !YfxFunctions[n].equation.ExecType.empty();
    return used;
}

std::vector<bool> CfnInUse() {
    std::vector<bool> used(MaxCfn);
    for (int n = 1; n <= MaxCfn; ++n) used[n - 1] = !CfnFunctions[n].equationO.ExecType.empty();
    return used;
}

std::vector<bool> UsrInUse() {
    std::vector<bool> used(MaxUserFunctions);
    for (int n = 1; n <= MaxUserFunctions; ++n) used[n - 1] = !UserFunctions[n].ExecType.empty();
    return used;
}

std::vector<bool> PntInUse() {
    std::vector<bool> used(MaxPoints);
    for (int n = 1; n <= MaxPoints; ++n) used[n - 1] = PntFunctions[n].kind != pkEmpty;
    return used;
}

bool IsBoundLetter(QChar c) {
    // Only letters A to V count as a bound point, so a relation with LocusPointchar 'C' gets the
    // caption "C:" and any other letter gets none.
    return c >= QLatin1Char('A') && c <= QLatin1Char('V');
}

// The document-side part of a refresh, kept when no data panel exists.
void ShowFreeYfxRows() { ShowFreeRows(PanelState.YfxRows, YfxInUse()); }
void ShowFreeCfnRows() { ShowFreeRows(PanelState.CfnRows, CfnInUse()); }
void ShowFreeUsrRows() { ShowFreeRows(PanelState.UserRows, UsrInUse()); }
void ShowFreePntRows() { ShowFreeRows(PanelState.PointRows, PntInUse()); }

void FillPntAImgColors() {
    // Splits each point's PntAImgColors pair into the two AImg colour arrays, for every point
    // slot.
    for (int n = 1; n <= MaxPoints; ++n) {
        const auto [line, figure] = PntAImgColors(PntFunctions[n]);
        AImgPntColors[n] = line;
        AImgPntDColors[n] = figure;
    }
}

} // namespace

TObjectRows::TObjectRows(TMainConsole& f) : form(f) {
    // The rows must exist before ObjectRows is published and notices are observed, since both lead
    // to refreshes that use them.
    CreateRows();
    ObjectRows = this;
    observer =
        std::make_unique<TDocumentObserver>([this](const TDocumentNotice& n) { TakeNotice(n); });
}

TObjectRows::~TObjectRows() {
    // Clears the global only if no later instance has replaced it.
    if (ObjectRows == this) ObjectRows = nullptr;
}

void TObjectRows::TakeNotice(const TDocumentNotice& n) {
    switch (n.change) {
    case TDocumentChange::Objects:
        switch (n.kind) {
        case TRowKind::Yfx: ShowYfxRows(); break;
        case TRowKind::Cfn: ShowCfnRows(); break;
        case TRowKind::Usr: ShowUsrRows(); break;
        // Point objects go through SetPntRowColors, which also refreshes the point rows;
        // parameters have no rows here.
        case TRowKind::Point: SetPntRowColors(); break;
        case TRowKind::Seg: ShowSegRows(); break;
        case TRowKind::Param: break;
        }
        break;
    case TDocumentChange::PointText: ShowPntRowText(n.index); break;
    case TDocumentChange::Visibility: ShowVisibility(n.kind, n.index); break;
    default: break;
    }
}

void TObjectRows::CreateRows() {
    for (int n = 1; n <= MaxYfx; ++n) {
        TYfxList2& r = YfxList[n];
        r.tag = n;
        // Each row's letter and image are children of their kind's panel and stay hidden until a
        // refresh shows them; the OnClick lambdas capture n so each image opens its own slot.
        r.Letter = NameButton(form.Spanel[YfxPanel], QStringLiteral(" y%1=").arg(n));
        r.YImage = RowImage(form.Spanel[YfxPanel], ImageHint);
        r.YImage->OnClick = [this, n] { Imagef1Click(n); };
    }
    for (int n = 1; n <= MaxCfn; ++n) {
        TYfxList2& r = CfnLIst[n];
        r.tag = n;
        r.Letter = NameButton(form.Spanel[CfnPanel], QStringLiteral(" C%1: ").arg(n));
        r.YImage = RowImage(form.Spanel[CfnPanel], ImageHint);
        r.YImage->OnClick = [this, n] { ImgCfn1Click(n); };
    }
    for (int n = 1; n <= MaxUserFunctions; ++n) {
        TYfxList& r = UsrList[n];
        r.tag = n;
        // User-function letters are plain labels, not toggle buttons, so they are left out of
        // connectLetters and give no visibility toggle.
        r.Letter = new QLabel(form.Spanel[UsrPanel]);
        r.Letter->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        r.Letter->hide();
        r.YImage = RowImage(form.Spanel[UsrPanel], ImageHint);
        r.YImage->OnClick = [this, n] { ImgFx3DblClick(n); };
    }
    for (int n = 1; n <= MaxPoints; ++n) {
        TYfxList2& r = PntLIst[n];
        r.tag = n;
        r.Letter = NameButton(form.Spanel[PntPanel], QString(PointLetters[n]));
        r.YImage = RowImage(form.Spanel[PntPanel], ImageHint);
        r.YImage->OnClick = [this, n] { ImgP1Click(n); };
    }
    for (int n = 1; n <= MaxSegments; ++n) {
        TYfxList2& r = SegList[n];
        r.tag = n;
        r.Letter = NameButton(form.Spanel[SegPanel], QStringLiteral("L%1").arg(n));
        r.YImage = RowImage(form.Spanel[SegPanel], QStringLiteral("clickで訂正・削除"));
        r.YImage->OnClick = [this, n] { ImgSegClick(n); };
    }
    auto connectLetters = [this](auto& list) {
        for (int n = list.Low(); n <= list.High(); ++n) {
            QToolButton* b = list[n].Letter;
            QObject::connect(b, &QToolButton::clicked, b, [this, b] { LetterClick(b); });
        }
    };
    connectLetters(YfxList);
    connectLetters(CfnLIst);
    connectLetters(PntLIst);
    connectLetters(SegList);
    // All segment rows start listed; SegDataVisible hides a segment's row without changing the
    // segment's own visible flag.
    SegDataVisible.fill(true);

    const auto& add = form.AddButton;
    QObject::connect(add[YfxPanel], &QToolButton::clicked, [this] { sbAddYfxClick(); });
    QObject::connect(add[CfnPanel], &QToolButton::clicked, [this] { SbAddCfnClick(); });
    QObject::connect(add[CrvPanel], &QToolButton::clicked, [this] { sbaddcrvClick(); });
    QObject::connect(add[PntPanel], &QToolButton::clicked,
                     [this](bool down) { sbplotClick(down); });
    QObject::connect(add[UsrPanel], &QToolButton::clicked, [this] { SbAddUsrClick(); });
    QObject::connect(add[MemPanel], &QToolButton::clicked, [this] { sbEditMemoClick(); });
    QObject::connect(add[SegPanel], &QToolButton::clicked, [this] { sbsegmentClick(); });
}

void TObjectRows::ApplyFontSize() {
    const int h = PanelRowHeight;
    // Example, where Scaled(36) is 36: imageLeft is 2+36+4 = 42 and imageWidth is 1020-42-6 = 972.
    const int buttonWidth = PresentationMode ? Scaled(60) : Scaled(36);
    const QFont italic = MakeQFont(NameFont(FormulaTextSize(), fsBold | fsItalic));
    const QFont bold = MakeQFont(NameFont(FormulaTextSize(), fsBold));
    const int imageLeft = ButtonLeft + buttonWidth + 4;
    const int imageWidth = ScrollRange - imageLeft - 6;
    for (int n = 1; n <= MaxYfx; ++n) {
        TYfxList2& r = YfxList[n];
        r.Btop = RowTop(n);
        SetFont(r.Letter, italic);
        r.Letter->setGeometry(ButtonLeft, r.Btop, buttonWidth, h);
        r.YImage->SetBounds(imageLeft, r.Btop, imageWidth, h);
        r.YImage->Picture.Clear(clWhite);
    }
    for (int n = 1; n <= MaxCfn; ++n) {
        TYfxList2& r = CfnLIst[n];
        r.Btop = RowTop(n);
        SetFont(r.Letter, bold);
        r.Letter->setGeometry(ButtonLeft, r.Btop, buttonWidth, h);
        r.YImage->SetBounds(imageLeft, r.Btop, imageWidth, h - 1);
        r.YImage->Picture.Clear(clWhite);
    }
    for (int n = 1; n <= MaxUserFunctions; ++n) {
        TYfxList& r = UsrList[n];
        r.Btop = RowTop(n);
        SetFont(r.Letter, italic);
        r.Letter->setGeometry(ButtonLeft, r.Btop, buttonWidth, h);
        r.YImage->SetBounds(imageLeft, r.Btop, imageWidth, h);
    }
    // Point letters are two thirds of the button width, e.g. 24 of 36, and their images start 4
    // pixels after them.
    const int pointButton = buttonWidth * 2 / 3;
    for (int n = 1; n <= MaxPoints; ++n) {
        TYfxList2& r = PntLIst[n];
        r.Btop = PntRowTop(n);
        SetFont(r.Letter, bold);
        r.Letter->setGeometry(ButtonLeft, r.Btop, pointButton, h);
        const int left = ButtonLeft + pointButton + 4;
        r.YImage->SetBounds(left, r.Btop, ScrollRange - left - 6, h);
    }
    // Segment rows use fixed scaled sizes and FormulaSizeBase rather than the current formula
    // size.
    const QFont segFont = MakeQFont(NameFont(FormulaSizeBase, fsBold));
    for (int n = 1; n <= MaxSegments; ++n) {
        TYfxList2& r = SegList[n];
        r.Btop = SegRowTop(n);
        SetFont(r.Letter, segFont);
        r.Letter->setGeometry(ButtonLeft, r.Btop, Scaled(33), Scaled(22));
        r.YImage->SetBounds(Scaled(41), r.Btop, Scaled(190), Scaled(23));
    }
}

void TObjectRows::Reset() {
    // Each row goes back to its base top, hidden and blanked. Only TYfxList2 rows have a checkable
    // letter, so the unchecking is compiled out for the user-function rows.
    auto resetRow = [](auto& r) {
        r.SetTop(r.Btop);
        r.Hide();
        if constexpr (std::is_same_v<std::decay_t<decltype(r)>, TYfxList2>) SetChecked(r.Letter, false);
        r.YImage->Blank();
    };
    auto resetList = [&](auto& list) {
        for (int n = list.Low(); n <= list.High(); ++n) resetRow(list[n]);
    };
    resetList(YfxList);
    resetList(CfnLIst);
    resetList(PntLIst);
    resetList(SegList);
    resetList(UsrList);
    SegDataVisible.fill(true);
    // shown[i] counts the rows kind panel i shows; all are zero after a reset.
    for (int i = 1; i <= KindPanels; ++i) shown[i] = 0;
}

void TObjectRows::SetShownRows(int i, int rows) {
    shown[i] = rows;
}

void TObjectRows::SetLetterColor(TYfxList2& row) {
    // The colour depends on whether the letter is checked, that is, whether the object is hidden.
    SetFontColor(row.Letter, RowFontColor(row.LabelColor, row.Letter->isChecked()));
}

// Functions and relations share their rows' refresh; a relation's picture is its typed text with
// its bound point's letter in front.
template <int Count>
void TObjectRows::ShowEquationRows(int panel, TRowListState<Count>& state,
                                   BoundedArray<TYfxList2, 1, Count>& rows,
                                   const BoundedArray<TEquationFunction, 1, Count>& functions,
                                   BoundedArray<std::int32_t, 1, Count>& aimgColors,
                                   const std::vector<bool>& used, int& addNo) {
    // Relations are the Cfn panel: they typeset equationO with a bound-letter prefix instead of
    // equation.
    const bool relations = panel == CfnPanel;
    ShowFreeRows(state, used);
    const TRowPlaces p = RowPlaces(RowSlots(state, used));
    // addNo becomes the first free slot, which the Add button opens; callers pass form.AddYfxNo or
    // form.AddCfnNo.
    addNo = p.firstFree;
    for (int n = 1; n <= Count; ++n) {
        TYfxList2& r = rows[n];
        const TEquationFunction& f = functions[n];
        // The AImg colour and the label colour are set for every slot, used or not.
        aimgColors[n] = EquationAImgColor(f);
        r.LabelColor = f.Colorno;
        if (used[n - 1]) {
            SetChecked(r.Letter, !f.visible);
            if (relations)
                TypesetInto(r.YImage, f.equationO.DispType,
                            IsBoundLetter(f.LocusPointchar) ? QString(f.LocusPointchar) + u':'
                                                            : QString());
            else
                TypesetInto(r.YImage, f.equation.DispType);
            // A used slot still hides its row when the panel state marks it as not listed.
            if (state.DataVisible[n])
                r.Show();
            else
                r.Hide();
        } else {
            r.Hide();
        }
        SetLetterColor(r);
        // sorder is the row's place in display order, and the row's top follows from it rather
        // than from the slot number.
        r.sorder = p.sorder[n - 1];
        r.SetTop(RowTop(r.sorder));
    }
    // The Add button disappears once every slot is used.
    form.AddButton[panel]->setVisible(p.used < Count);
    SetShownRows(panel, p.shown);
    form.ArrangePanels();
}

void TObjectRows::ShowYfxRows() {
    ShowEquationRows(YfxPanel, PanelState.YfxRows, YfxList, YfxFunctions, AImgYfxColors,
                     YfxInUse(), form.AddYfxNo);
}

void TObjectRows::ShowCfnRows() {
    ShowEquationRows(CfnPanel, PanelState.CfnRows, CfnLIst, CfnFunctions, AImgCfnColors,
                     CfnInUse(), form.AddCfnNo);
}

void TObjectRows::ShowUsrRows() {
    const std::vector<bool> used = UsrInUse();
    ShowFreeRows(PanelState.UserRows, used);
    const TRowPlaces p = RowPlaces(RowSlots(PanelState.UserRows, used));
    form.AddUsrNo = p.firstFree;
    for (int n = 1; n <= MaxUserFunctions; ++n) {
        TYfxList& r = UsrList[n];
        const TTarvikfunction& f = UserFunctions[n];
        if (used[n - 1]) {
            const QString caption = UsrRowCaption(n, f.ExecType);
            if (r.Letter->text() != caption) r.Letter->setText(caption);
            // The label is sized to its caption so the image can start Scaled(2) after it; the
            // image keeps its own y and height.
            const int width = QFontMetrics(r.Letter->font()).horizontalAdvance(caption);
            r.Letter->resize(width, r.Letter->height());
            const int left = r.Letter->x() + width + Scaled(2);
            r.YImage->SetBounds(left, r.YImage->y(), ScrollRange - left - 6, r.YImage->height());
            TypesetInto(r.YImage, f.DispType);
            if (PanelState.UserRows.DataVisible[n])
                r.Show();
            else
                r.Hide();
        } else {
            r.Hide();
        }
        r.sorder = p.sorder[n - 1];
        r.SetTop(RowTop(r.sorder));
    }
    form.AddButton[UsrPanel]->setVisible(p.used < MaxUserFunctions);
    SetShownRows(UsrPanel, p.shown);
    form.ArrangePanels();
}

void TObjectRows::SetPntRowColors() {
    FillPntAImgColors();
    for (int n = 1; n <= MaxPoints; ++n) {
        TYfxList2& r = PntLIst[n];
        r.LabelColor = PntLabelColor(PntFunctions[n]);
        SetLetterColor(r);
    }
    ShowPntRows();
}

void TObjectRows::ShowPntRows() {
    ShowFreeRows(PanelState.PointRows, PntInUse());
    // PntRowPlaces decides for each point whether its row goes to the points panel, the curves
    // panel or nowhere, and its place there.
    const TPntRowPlaces p = PntRowPlaces(PntFunctions, PanelState.PointRows);
    for (int n = 1; n <= MaxPoints; ++n) {
        TYfxList2& r = PntLIst[n];
        const auto i = static_cast<std::size_t>(n - 1);
        if (p.panel[i] == TPntPanel::None) {
            r.Hide();
            r.sorder = 0;
            continue;
        }
        SetChecked(r.Letter, !PntFunctions[n].visible);
        SetLetterColor(r);
        // Rows are reparented on each refresh, as PntRowPlaces decides, so a point row can move
        // between the curves and points panels.
        r.SetParent(form.Spanel[p.panel[i] == TPntPanel::Curves ? CrvPanel : PntPanel]);
        r.sorder = p.place[i];
        r.SetTop(PntRowTop(r.sorder));
        r.Show();
    }
    SetPanel5b2();
    // SetPanel5b2 lays out the free-slot strip, but the strip is hidden at the end of a refresh;
    // sbplotClick lays it out and shows it again.
    form.panel5b2->hide();
    for (int n = 1; n <= MaxPoints; ++n) ShowPntRowText(n);
    SetShownRows(PntPanel, p.points);
    SetShownRows(CrvPanel, p.curves);
    form.AddButton[PntPanel]->setEnabled(p.canAdd);
    form.AddButton[CrvPanel]->setEnabled(p.canAdd);
    TRowEditors& e = RowEditors();
    // When no point can be added, the graph mode is set back to Normal unless a point or segment
    // dialog is open.
    if (!p.canAdd && !e.PointPropertyOpen() && !Dialogs().SegPropertyOpen &&
        e.GetMode() != TGraphMode::Normal)
        e.SetMode(TGraphMode::Normal);
    form.ArrangePanels();
}

void TObjectRows::ShowPntRowText(int n) {
    // Out-of-range indices from notices are ignored.
    if (n < 1 || n > MaxPoints) return;
    TypesetInto(PntLIst[n].YImage, FormatPntDef(PntFunctions[n]));
}

void TObjectRows::ShowSegRows() {
    const int k = SegmentItems.lastno;
    // Rows after lastno are hidden; rows 1..lastno are the existing segments.
    for (int i = k + 1; i <= MaxSegments; ++i) SegList[i].Hide();
    const TFont font = NameFont(FormulaSizeBase, fsBold);
    int count = 0;
    for (int i = 1; i <= k; ++i) {
        TYfxList2& r = SegList[i];
        const Tsegment& seg = SegmentItems.Data[i];
        SetChecked(r.Letter, !seg.visible);
        if (!SegDataVisible[i]) {
            r.Hide();
            continue;
        }
        ++count;
        r.LabelColor = seg.Colorno;
        SetLetterColor(r);
        DrawSegmentRowImage(r.YImage->Picture, seg, font);
        r.YImage->Changed();
        // Shown rows are packed: count numbers only the rows not hidden by SegDataVisible, so with
        // row 2 hidden, row 3 takes place 2.
        r.sorder = count;
        r.SetTop(SegRowTop(count));
        r.Show();
    }
    const bool canAdd = k < MaxSegments;
    form.AddButton[SegPanel]->setEnabled(canAdd);
    // The connect tool is enabled only while another segment fits.
    RowEditors().SetConnectToolEnabled(canAdd);
    SetShownRows(SegPanel, count);
    form.ArrangePanels();
}

void TObjectRows::SetPanel5b2() {
    const bool inPointPanel = form.panel5b2->parentWidget() == form.Spanel[PntPanel];
    int x = 0;
    for (int n = 1; n <= MaxPoints; ++n) {
        // Slots 1..MaxPoints-1 offer a button when empty. The last slot offers one only while the
        // strip sits in the points panel and its letter is not shown there.
        const bool offered = n < MaxPoints ? PntFunctions[n].kind == pkEmpty
                                           : inPointPanel && !PntLIst[n].Letter->isVisibleTo(
                                                                 PntLIst[n].Letter->parentWidget());
        QToolButton* b = form.SBP[n];
        b->setVisible(offered);
        if (!offered) continue;
        // Offered buttons are packed left to right from x 0, and the strip shows only if at least
        // one is offered.
        b->move(x, 0);
        x += b->width();
    }
    form.panel5b2->move(form.panel5b2->x(), 2);
    form.panel5b2->setVisible(x > 0);
}

void TObjectRows::LetterClickSub(QToolButton* Sender) {
    auto find = [Sender](auto& list) {
        for (int n = list.Low(); n <= list.High(); ++n)
            if (list[n].Letter == Sender) return n;
        return 0;
    };
    // The sender is looked for in each list in turn; 0 means not found, since slots start at 1.
    if (const int n = find(YfxList))
        ToggleObjectVisible(TRowKind::Yfx, n);
    else if (const int c = find(CfnLIst))
        ToggleObjectVisible(TRowKind::Cfn, c);
    else if (const int p = find(PntLIst))
        ToggleObjectVisible(TRowKind::Point, p);
    else if (const int s = find(SegList))
        ToggleObjectVisible(TRowKind::Seg, s);
}

void TObjectRows::ShowVisibility(TRowKind kind, int slot) {
    TYfxList2* row = nullptr;
    bool visible = false;
    switch (kind) {
    case TRowKind::Yfx:
        row = &YfxList[slot];
        visible = YfxFunctions[slot].visible;
        break;
    case TRowKind::Cfn:
        row = &CfnLIst[slot];
        visible = CfnFunctions[slot].visible;
        break;
    case TRowKind::Point:
        row = &PntLIst[slot];
        visible = PntFunctions[slot].visible;
        break;
    case TRowKind::Seg:
        row = &SegList[slot];
        visible = SegmentItems.Data[slot].visible;
        break;
    case TRowKind::Usr:
    // User functions and parameters have no visibility letter to reflect.
    case TRowKind::Param: return;
    }
    SetChecked(row->Letter, !visible);
    SetLetterColor(*row);
}

void TObjectRows::LetterClick(QToolButton* Sender) {
    LetterClickSub(Sender);
    // After a toggle, the main scale's bound points and the scales are recomputed.
    SetBpntValue(*MainScale);
    SetScales(*MainScale, LImage);
}

void TObjectRows::Imagef1Click(int n) { RowEditors().OpenFunctionProperty(n); }
void TObjectRows::ImgCfn1Click(int n) { RowEditors().OpenRelationProperty(n); }
void TObjectRows::ImgFx3DblClick(int n) { RowEditors().SetUsrFunction(UsrList[n], n); }
void TObjectRows::ImgP1Click(int n) { RowEditors().OpenPointProperty(n, 3, true); }

void TObjectRows::ImgSegClick(int n) {
    TRowEditors& e = RowEditors();
    // Figure picking is entered first unless a figure mode is already on; then the dialog opens
    // and the mode becomes FigureDialog.
    if (!IsFigureMode(e.GetMode())) e.SetMode(TGraphMode::PickFigure);
    e.OpenSegmentProperty(n);
    e.SetMode(TGraphMode::FigureDialog);
}

void TObjectRows::sbAddYfxClick() {
    if (form.AddYfxNo > 0) RowEditors().OpenFunctionProperty(form.AddYfxNo);
}

void TObjectRows::SbAddCfnClick() {
    if (form.AddCfnNo > 0) RowEditors().OpenRelationProperty(form.AddCfnNo);
}

void TObjectRows::sbaddcrvClick() {
    // The slot from NextPoint(-2) is opened only when it lies in 1..MaxPoints-1.
    const int n = RowEditors().NextPoint(-2);
    if (n >= 1 && n < MaxPoints) RowEditors().OpenPointProperty(n, 2, true);
}

void TObjectRows::SbAddUsrClick() {
    TRowEditors& e = RowEditors();
    if (form.AddUsrNo > 0) e.SetUsrFunction(UsrList[form.AddUsrNo], form.AddUsrNo);
    // The mode returns to Normal whether or not a slot was free.
    e.SetMode(TGraphMode::Normal);
}

void TObjectRows::sbEditMemoClick() { RowEditors().ShowDocForm(); }

void TObjectRows::sbplotClick(bool down) {
    // On press, the free-slot strip is moved into the points panel and laid out before plot mode
    // starts.
    if (down) {
        form.panel5b2->setParent(form.Spanel[PntPanel]);
        SetPanel5b2();
    }
    RowEditors().SetMode(down ? TGraphMode::Plot : TGraphMode::Normal);
}

void TObjectRows::sbsegmentClick() {
    TRowEditors& e = RowEditors();
    // The button toggles: a click while in a figure mode leaves it.
    if (IsFigureMode(e.GetMode())) {
        e.SetMode(TGraphMode::Normal);
        return;
    }
    e.SetMode(TGraphMode::PickFigure);
    // Comparing lastno before and after AddItem tells whether a segment was added.
    const int before = SegmentItems.lastno;
    Segments.AddItem();
    // A full list refused the new figure: there is nothing to open.
    if (SegmentItems.lastno == before) {
        e.SetMode(TGraphMode::Normal);
        return;
    }
    e.OpenSegmentProperty(SegmentItems.lastno);
    e.SetMode(TGraphMode::FigureDialog);
}

void ShowYfxRows() {
    // With a data panel the member refresh does everything; otherwise only the free-row state, and
    // for equations the AImg colours, are updated.
    if (ObjectRows) return ObjectRows->ShowYfxRows();
    ShowFreeYfxRows();
    for (int n = 1; n <= MaxYfx; ++n) AImgYfxColors[n] = EquationAImgColor(YfxFunctions[n]);
}

void ShowCfnRows() {
    if (ObjectRows) return ObjectRows->ShowCfnRows();
    ShowFreeCfnRows();
    for (int n = 1; n <= MaxCfn; ++n) AImgCfnColors[n] = EquationAImgColor(CfnFunctions[n]);
}

void ShowUsrRows() {
    if (ObjectRows) return ObjectRows->ShowUsrRows();
    ShowFreeUsrRows();
}

void SetPntRowColors() {
    if (ObjectRows) return ObjectRows->SetPntRowColors();
    FillPntAImgColors();
    ShowFreePntRows();
}

void ShowPntRows() {
    if (ObjectRows) return ObjectRows->ShowPntRows();
    ShowFreePntRows();
}

void ShowPntRowText(int n) {
    // Point text and segment rows exist only as widgets, so without a data panel these do nothing.
    if (ObjectRows) ObjectRows->ShowPntRowText(n);
}

void ShowSegRows() {
    if (ObjectRows) ObjectRows->ShowSegRows();
}
