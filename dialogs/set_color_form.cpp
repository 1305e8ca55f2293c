/*
 * Builds the attribute picker's hidden panels of flat buttons, one panel per attribute kind. Each
 * button is placed by row and column in its panel's grid, tagged with the value it stands for,
 * listed by lower-case name and wired to Choose. The Buttons arrays map a stored value to its
 * button, offset by Low. Every Set operation goes through ShowGlyphOf, which copies that button's
 * glyph, or the neutral glyph when the value has no button. While the form exists it serves
 * pattern pictures 0..8 to other dialogs, and its destructor restores the default service.
 */
#include "dialogs/set_color_form.h"

#include "core/dialog_services.h"
#include "core/letter_tables.h"
#include "core/palette.h"
#include "core/ui_scale.h"
#include "dialogs/dialog_base.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/picker_glyphs.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QToolButton>

namespace {

// Scaled once into glyphSize, which every glyph builder receives.
constexpr int kGlyph = 20; // design size of a glyph
constexpr TColor kFormColor = 0xD2D2D2;

// Widths of the width buttons SBAL0..SBAL6, and the button that shows each width 0..8.
constexpr std::array<int, 7> kWidthOfButton{0, 1, 2, 3, 4, 6, 8};
// Widths 5 and 7 have no button of their own and show the next wider one: 5 maps to SBAL5 (width
// 6) and 7 maps to SBAL6 (width 8).
constexpr std::array<int, 9> kButtonOfWidth{0, 1, 2, 3, 4, 5, 5, 6, 6};

// A button's value and its cell in the panel's grid.
struct Cell {
    int value;
    int row;
    int column;
};

} // namespace

TFmSetColor::TFmSetColor(QWidget* Keypad)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      glyphSize(Scaled(kGlyph)) {
    // Published through the global FmSetColor before any panel is built.
    FmSetColor = this;
    if (Keypad) Keypad->hide();
    HintsFollowMenu(this);
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(kFormColor));
    setPalette(p);
    setAutoFillBackground(true);
    resize(DesignWidth, DesignHeight);
    // Pattern pictures 0..8 come from the masks; both the service below and the member
    // PatternPicture read them.
    for (int i = 0; i < 9; ++i) patterns[static_cast<std::size_t>(i)].Assign(PatternMask(i));
    // Unlike the member PatternPicture, this service returns null outside 0..8 instead of
    // clamping.
    Dialogs().PatternPicture = [this](int n) -> const TBitmap* {
        return n >= 0 && n <= 8 ? &patterns[static_cast<std::size_t>(n)] : nullptr;
    };
    BuildColorPanels();
    BuildStylePanels();
    BuildLetterPanels();
    BuildSpeedIndicator();
    ScaleFormControls(this);
    // The form starts fully transparent.
    SetFormOpacity(this, 0.0);
}

TFmSetColor::~TFmSetColor() {
    // Puts back the default-constructed service, so no caller reaches the lambda that captures
    // this destroyed form.
    Dialogs().PatternPicture = DialogServices{}.PatternPicture;
}

QFrame* TFmSetColor::AddPanel(const QString& Name) {
    auto* panel = new QFrame(this);
    // Panel looks panels up by this object name, ignoring case.
    panel->setObjectName(Name);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(1);
    panel->hide();
    panels.push_back(panel);
    return panel;
}

QToolButton* TFmSetColor::AddButton(QFrame* Panel, const QString& Name, int Tag, int Row,
                                    int Column, const QImage& Glyph) {
    auto* b = new QToolButton(Panel);
    b->setObjectName(Name);
    // The tag carries the value the button stands for, which is not always its index: width
    // buttons carry the width.
    b->setProperty("tag", Tag);
    b->setAutoRaise(true);
    b->setCheckable(true);
    if (!Glyph.isNull()) SetGlyph(*b, Glyph);
    static_cast<QGridLayout*>(Panel->layout())->addWidget(b, Row, Column);
    // Keyed in lower case, so Button finds "SBAL6" and "sbal6" alike.
    byName[Name.toLower()] = b;
    connect(b, &QToolButton::clicked, this, [this, b] { Choose(b); });
    // A right press answers nothing and hides; the point-style buttons ignore it.
    if (!Name.startsWith(QStringLiteral("sbPstyle"), Qt::CaseInsensitive)) b->installEventFilter(this);
    return b;
}

void TFmSetColor::BuildColorPanels() {
    // Pen colours: sbc1's shape recoloured with each palette colour; sbc0 is no colour.
    colorShape.Assign(ColorShapeGlyph(glyphSize));
    penColors = PaletteColors;
    // Slot 0 belongs to the no-colour button, so PenColorOf(0) returns white.
    penColors[0] = clWhite;
    QFrame* pen = AddPanel(QStringLiteral("PanelPcolor"));
    const std::array<Cell, 16> pens{{{4, 0, 0},
                                     {1, 0, 1},
                                     {2, 0, 2},
                                     {3, 0, 3},
                                     {9, 0, 4},
                                     {12, 0, 5},
                                     {13, 0, 6},
                                     {5, 1, 0},
                                     {7, 1, 1},
                                     {6, 1, 2},
                                     {8, 1, 3},
                                     {14, 1, 4},
                                     {15, 1, 5},
                                     {11, 1, 6},
                                     {10, 2, 0},
                                     {0, 2, 1}}};
    // Indexed by colour value, not grid order, so SbC.At(v) finds the button for value v.
    SbC.B.assign(16, nullptr);
    for (const Cell& c : pens) {
        QImage glyph = NoColorGlyph(glyphSize);
        // Value 0 keeps the no-colour glyph. Every other value recolours a fresh copy, so
        // colorShape stays the unchanged template.
        if (c.value != 0) {
            TBitmap copy;
            copy.Assign(colorShape);
            RecolorGlyph(copy, penColors[static_cast<std::size_t>(c.value)]);
            glyph = copy.Image();
        }
        QToolButton* b =
            AddButton(pen, QStringLiteral("sbc%1").arg(c.value), c.value, c.row, c.column, glyph);
        SbC.B[static_cast<std::size_t>(c.value)] = b;
    }
    SbC.B[0]->setToolTip(QStringLiteral("透明"));
    // Shares tag 0 with sbc0, is not checkable, and is re-added spanning five columns from column
    // 2 of row 2.
    QToolButton* user = AddButton(pen, QStringLiteral("sbcUsr"), 0, 2, 2, QImage());
    user->setText(QStringLiteral("ユーザー設定"));
    user->setCheckable(false);
    static_cast<QGridLayout*>(pen->layout())->addWidget(user, 2, 2, 1, 5);

    QFrame* fp = AddPanel(QStringLiteral("panelFPColor"));
    sbFP.B.assign(8, nullptr);
    // Two rows of four: value i goes to row i % 2 and column i / 2, so sbfp5 sits at row 1, column
    // 2.
    for (int i = 0; i < 8; ++i)
        sbFP.B[static_cast<std::size_t>(i)] =
            AddButton(fp, QStringLiteral("sbfp%1").arg(i), i, i % 2, i / 2,
                      SwatchGlyph(glyphSize, FreePenColors[static_cast<std::size_t>(i)]));

    QFrame* bc = AddPanel(QStringLiteral("PanelBcolor"));
    for (int i = 0; i < 4; ++i)
        SbBc.B.push_back(AddButton(bc, QStringLiteral("sbbc%1").arg(i), i, 0, i,
                                   SwatchGlyph(glyphSize, BGPalette[static_cast<std::size_t>(i)])));
}

void TFmSetColor::BuildStylePanels() {
    QFrame* width = AddPanel(QStringLiteral("PanelWidth"));
    SbL.B.assign(7, nullptr);
    const std::array<Cell, 7> widths{
        {{6, 0, 0}, {5, 0, 1}, {4, 0, 2}, {3, 1, 0}, {2, 1, 1}, {1, 1, 2}, {0, 1, 3}}};
    for (const Cell& c : widths) {
        // The button number maps to a width through kWidthOfButton, so sbal5 is tagged 6 and draws
        // a width-6 glyph.
        const int w = kWidthOfButton[static_cast<std::size_t>(c.value)];
        SbL.B[static_cast<std::size_t>(c.value)] =
            AddButton(width, QStringLiteral("sbal%1").arg(c.value), w, c.row, c.column,
                      WidthGlyph(glyphSize, w));
    }
    SbL.B[0]->setToolTip(QStringLiteral("描画しない"));

    QFrame* hatch = AddPanel(QStringLiteral("PanelPtn"));
    // Hatch values run 1..10, so the array starts at 1 and B[v - 1] holds value v.
    SBH.Low = 1;
    SBH.B.assign(10, nullptr);
    // Grid order: values 4, 3, 1, 2, 9 fill row 0 and 6, 5, 7, 8, 10 fill row 1 (row i / 5, column
    // i % 5).
    const std::array<int, 10> hatchOrder{4, 3, 1, 2, 9, 6, 5, 7, 8, 10};
    for (int i = 0; i < 10; ++i) {
        const int v = hatchOrder[static_cast<std::size_t>(i)];
        SBH.B[static_cast<std::size_t>(v - 1)] = AddButton(hatch, QStringLiteral("sbh%1").arg(v), v,
                                                           i / 5, i % 5, HatchGlyph(glyphSize, v));
    }

    QFrame* fill = AddPanel(QStringLiteral("panelptn2"));
    sbpt.Low = 1;
    for (int v = 1; v <= 8; ++v)
        sbpt.B.push_back(AddButton(fill, QStringLiteral("sbpt%1").arg(v), v, (v - 1) / 4,
                                   (v - 1) % 4, FillGlyph(glyphSize, v)));

    QFrame* ftype = AddPanel(QStringLiteral("PanelFtype"));
    for (int v = 0; v < 4; ++v)
        sbFtype.B.push_back(AddButton(ftype, QStringLiteral("sbftype%1").arg(v), v, 0, v,
                                      FigureTypeGlyph(glyphSize, v)));

    QFrame* memo = AddPanel(QStringLiteral("PanelMemo"));
    SBMemo.B.assign(5, nullptr);
    // Buttons appear as 3, 2, 4, 1, 0 across one row, while each button's hint and array slot
    // follow its value.
    const std::array<int, 5> memoOrder{3, 2, 4, 1, 0};
    const std::array<const char16_t*, 5> memoHints{u"表示しない", u"文字のみ", u"背面透過",
                                                   u"枠・背面つき", u"枠なし"};
    for (int i = 0; i < 5; ++i) {
        const int v = memoOrder[static_cast<std::size_t>(i)];
        QToolButton* b = AddButton(memo, QStringLiteral("sbmemo%1").arg(v), v, 0, i,
                                   StickerStyleGlyph(glyphSize, v));
        b->setToolTip(QString::fromUtf16(memoHints[static_cast<std::size_t>(v)]));
        SBMemo.B[static_cast<std::size_t>(v)] = b;
    }

    QFrame* border = AddPanel(QStringLiteral("PanelCBorder"));
    SBBD.B.assign(6, nullptr);
    const std::array<Cell, 6> borders{
        {{4, 0, 0}, {3, 0, 1}, {5, 0, 2}, {1, 1, 0}, {0, 1, 1}, {2, 1, 2}}};
    for (const Cell& c : borders)
        SBBD.B[static_cast<std::size_t>(c.value)] =
            AddButton(border, QStringLiteral("sbbd%1").arg(c.value), c.value, c.row, c.column,
                      BorderStyleGlyph(glyphSize, c.value));

    QFrame* pstyle = AddPanel(QStringLiteral("panelPstyle"));
    for (int v = 0; v < 2; ++v)
        sbPstyle.B.push_back(AddButton(pstyle, QStringLiteral("sbpstyle%1").arg(v), v, 0, v,
                                       PointStyleGlyph(glyphSize, v)));
    // Only the hollow style gets a hint; both point-style buttons also skip the right-press
    // filter.
    sbPstyle.B[1]->setToolTip(QStringLiteral("中抜き"));

    QFrame* lstyle = AddPanel(QStringLiteral("PanelLStyle"));
    // Line styles 1..4 fill a 2 by 2 grid, so style 3 sits at row 1, column 0.
    sbLS.Low = 1;
    for (int v = 1; v <= 4; ++v)
        sbLS.B.push_back(AddButton(lstyle, QStringLiteral("sbls%1").arg(v), v, (v - 1) / 2,
                                   (v - 1) % 2, LineStyleGlyph(glyphSize, v)));
}

void TFmSetColor::BuildLetterPanels() {
    // Parameter letters, tagged with their index in the parameter table; θ is '@' inside.
    QFrame* prm = AddPanel(QStringLiteral("panelPrm"));
    const std::array<Cell, 14> letters{{{9, 0, 0},
                                        {10, 0, 1},
                                        {11, 0, 2},
                                        {12, 0, 3},
                                        {13, 0, 4},
                                        {7, 0, 5},
                                        {8, 0, 6},
                                        {1, 1, 0},
                                        {2, 1, 1},
                                        {3, 1, 2},
                                        {4, 1, 3},
                                        {5, 1, 4},
                                        {6, 1, 5},
                                        {14, 1, 6}}};
    // Value v names the letter at position v - 1: value 13 is θ, which gets bold italic, and value
    // 14 is k.
    const QString names = QStringLiteral("abcdmnpqstuvθk");
    for (const Cell& c : letters) {
        const QChar letter = names[c.value - 1];
        QToolButton* b =
            AddButton(prm, QStringLiteral("sbprm_") + letter, c.value, c.row, c.column, QImage());
        b->setText(letter);
        b->setCheckable(false);
        if (c.value == 13) {
            QFont f = b->font();
            f.setBold(true);
            f.setItalic(true);
            b->setFont(f);
        }
    }

    QFrame* point = AddPanel(QStringLiteral("PanelPoint"));
    // Tag -1 and a span over columns 0..2 set this entry apart from the lettered points. It is
    // sbLP.B[0], so sbLP.B[i] is letter i.
    QToolButton* x = AddButton(point, QStringLiteral("sbLP0"), -1, 0, 0, QImage());
    x->setText(QStringLiteral("X(x,y)"));
    x->setCheckable(false);
    static_cast<QGridLayout*>(point->layout())->addWidget(x, 0, 0, 1, 3);
    sbLP.B.push_back(x);
    for (int i = 1; i <= 21; ++i) {
        // Rows hold 5, 8 and 8 letters: 1..5 fill columns 3..7 of row 0 beside X(x,y), 6..13 fill
        // row 1 and 14..21 fill row 2, so letter 14 lands at row 2, column 0.
        const int row = i <= 5 ? 0 : (i <= 13 ? 1 : 2);
        const int column = i <= 5 ? i + 2 : (i <= 13 ? i - 6 : i - 14);
        QToolButton* b =
            AddButton(point, QStringLiteral("sbLP%1").arg(i), i, row, column, QImage());
        b->setText(PointLetters[i]);
        b->setCheckable(false);
        sbLP.B.push_back(b);
    }
}

void TFmSetColor::ShowGlyphOf(const Buttons& Array, int Value, QAbstractButton& Target) const {
    // At returns null below Low or past the array's end, and such a value shows NeutralGlyph.
    const QToolButton* b = Array.At(Value);
    SetGlyph(Target, b ? GlyphOf(*b) : NeutralGlyph(glyphSize));
}

void TFmSetColor::SetPenColor(TColor ColorNo, QAbstractButton& ColorBtn) const {
    TBitmap copy;
    copy.Assign(colorShape);
    // Recolours with the colour itself rather than an index, so any colour gets the pen shape.
    RecolorGlyph(copy, ColorNo);
    SetGlyph(ColorBtn, copy.Image());
}

void TFmSetColor::SetFPenColor(int ColorNo, QAbstractButton& ColorBtn) const {
    ShowGlyphOf(sbFP, ColorNo, ColorBtn);
}

void TFmSetColor::SetBGColor(int ColorNo, QAbstractButton& ColorBtn) const {
    ShowGlyphOf(SbBc, ColorNo, ColorBtn);
}

void TFmSetColor::SetPenWidth(int PenwidthNo, QAbstractButton& WidthBtn) const {
    // A width outside 0..8 passes -1, which has no button and shows the neutral glyph.
    const bool known = PenwidthNo >= 0 && PenwidthNo < static_cast<int>(kButtonOfWidth.size());
    ShowGlyphOf(SbL, known ? kButtonOfWidth[static_cast<std::size_t>(PenwidthNo)] : -1, WidthBtn);
}

void TFmSetColor::SetAreaPtn(int PtnNo, QAbstractButton& PtnBtn) const {
    ShowGlyphOf(SBH, PtnNo, PtnBtn);
}

void TFmSetColor::SetAreaPtn2(int PtnNo, QAbstractButton& PtnBtn) const {
    ShowGlyphOf(sbpt, PtnNo, PtnBtn);
}

void TFmSetColor::SetFtype(int PtnNo, QAbstractButton& PtnBtn) const {
    ShowGlyphOf(sbFtype, PtnNo, PtnBtn);
}

void TFmSetColor::SetMemoPosition(int MemoPosition, QAbstractButton& MemoBtn) const {
    ShowGlyphOf(SBMemo, MemoPosition, MemoBtn);
}

void TFmSetColor::SetBorderStyle(int BdrNo, QAbstractButton& BdrBtn) const {
    ShowGlyphOf(SBBD, BdrNo, BdrBtn);
}

void TFmSetColor::SetPOintStyle(int PsNo, QAbstractButton& PsBtn) const {
    ShowGlyphOf(sbPstyle, PsNo, PsBtn);
}

void TFmSetColor::SetLineStyle(int PsNo, QAbstractButton& PsBtn) const {
    ShowGlyphOf(sbLS, PsNo, PsBtn);
}


QFrame* TFmSetColor::Panel(const QString& Name) const {
    // Linear search by object name with case ignored; an unknown name gives null.
    for (QFrame* p : panels)
        if (p->objectName().compare(Name, Qt::CaseInsensitive) == 0) return p;
    return nullptr;
}

QToolButton* TFmSetColor::Button(const QString& Name) const {
    const auto it = byName.find(Name.toLower());
    // Null when no button has that name.
    return it == byName.end() ? nullptr : it->second;
}

const TBitmap& TFmSetColor::PatternPicture(int PtnNo) const {
    // Clamped: -1 gives pattern 0 and 12 gives pattern 8.
    return patterns[static_cast<std::size_t>(std::clamp(PtnNo, 0, 8))];
}
