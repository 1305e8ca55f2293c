/*
 * Edits one entry of the point-function table in a dialog. SetPntFunction copies the entry into
 * SPnt, and the controls write into that copy: check boxes through their toggled signals,
 * attribute buttons through the picker that hovering opens with pointers to SPnt's fields, and
 * formula pictures through the shared formula editor. SetKind ties these together: it fills in
 * defaults and calls Layout to rebuild the column of groups for the kind. It then refreshes the
 * attribute buttons, drag rules, label positions and domain. The dialog deletes itself on close,
 * and its destructor drops any picker target that still points into it.
 */
#include "dialogs/point_dialog.h"

#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/float_text.h"
#include "core/letter_tables.h"
#include "core/object_lookup.h"
#include "core/palette.h"
#include "core/start_globals.h"
#include "core/template_records.h"
#include "core/ui_scale.h"
#include "core/value_modes.h"
#include "core/window_offsets.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/picker_hover.h"
#include "dialogs/point_dialog_services.h"
#include "dialogs/set_color_form.h"
#include "engine/compile_entry.h"
#include "engine/formula_typesetter.h"
#include "engine/lexer.h"
#include "platform/bitmap.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The data panel's colours of the point and the curve rows.
constexpr TColor kPointPanelColor = 0xB8E0F0;
// Layout colours the groups with this for kinds from pkPolarCurve up, and with the point colour
// for the rest.
constexpr TColor kCurvePanelColor = 0xB8E8E8;

// One kind button: the kind it selects, its object name, and the caption used as its text and tool
// tip.
struct KindButtonDef {
    int kind;
    const char* name;
    const char16_t* hint;
};
// Array order is the order of the buttons in the row, so the parametric curve (kind 6) comes
// before the polar one (kind 5). KindButton is indexed by kind, not by position.
constexpr std::array<KindButtonDef, 7> kKindButtons{{{1, "RBPoint", u"点"},
                                                     {2, "RBcircle", u"円"},
                                                     {3, "RBHline", u"水平線"},
                                                     {4, "RBVline", u"垂直線"},
                                                     {6, "RBLocus", u"媒介変数グラフ"},
                                                     {5, "RBPolor", u"極方程式"},
                                                     {7, "rbSequence", u"点列"}}};

// Covers kinds pkPolarCurve through pkPointSequence. It excludes pkEquation, the highest kind
// SetKind accepts.
bool IsCurve(int k) {
    return k >= pkPolarCurve && k <= pkPointSequence;
}

// Kinds placed by a position, whose x and y can be edited either as one vector formula or as two
// components.
bool HasXY(int k) {
    return k == pkPoint || k == pkCircle || k == pkParametricCurve || k == pkPointSequence;
}

// Scaled 30 pixels, unless the panel row height is larger.
int RowHeight() {
    return std::max(PanelRowHeight, Scaled(30));
}

// A horizontal strip of widgets ending in a stretch. MoveInto relies on that stretch being the
// last item.
QFrame* Row(QWidget* parent, std::initializer_list<QWidget*> widgets) {
    auto* f = new QFrame(parent);
    auto* h = new QHBoxLayout(f);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(Scaled(3));
    for (QWidget* w : widgets) h->addWidget(w);
    h->addStretch(1);
    return f;
}

QLabel* Caption(QWidget* parent, const QString& text) {
    return new QLabel(text, parent);
}

// The filled background lets the group paint the window colour that Layout sets for each kind.
QGroupBox* Group(QWidget* parent, const char* name) {
    auto* g = new QGroupBox(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setAutoFillBackground(true);
    return g;
}

// Moves w to the end of Dest's row, before its closing stretch, unless it is there already.
void MoveInto(QWidget* w, QFrame* Dest) {
    // Nothing moves if w is already in this strip; otherwise the insert reparents w into Dest.
    if (w->parentWidget() == Dest) return;
    auto* row = static_cast<QBoxLayout*>(Dest->layout());
    row->insertWidget(row->count() - 1, w);
}

} // namespace

// A clickable formula picture of fixed size: 230 scaled pixels wide and one row high.
TFormulaImage::TFormulaImage(QWidget* Parent) : QLabel(Parent) {
    setCursor(Qt::PointingHandCursor);
    setFixedSize(Scaled(230), RowHeight());
    setFrameShape(QFrame::Box);
}

// Renders the formula's display tokens on white into a bitmap the size of the label.
void TFormulaImage::Show(const TTarvikfunction& F, int TextSize) {
    TBitmap picture(width(), height());
    // A formula whose text was set without compiling it still shows its text.
    std::u16string tokens = F.DispType;
    if (tokens.empty() && !F.TextType.isEmpty()) {
        std::u16string text = F.TextType.toStdU16String();
        // The tokens made here are only drawn; F is const and keeps its empty DispType.
        NormalizeFormulaText(text, tokens);
    }
    DrawFormulaImage(picture, TextSize, tokens, false, false, QString(), clWhite);
    setPixmap(QPixmap::fromImage(picture.Image()));
    setToolTip(QString());
}

void TFormulaImage::mouseReleaseEvent(QMouseEvent* e) {
    // A click counts only when the left button is released over the picture, so pressing and then
    // dragging off cancels it.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && OnClick)
        OnClick();
    QLabel::mouseReleaseEvent(e);
}

// Lets the owner refill the list just before it opens.
void TLabelCombo::showPopup() {
    if (BeforePopup) BeforePopup();
    QComboBox::showPopup();
}

// Builds every group once; Layout later only shows, hides, moves and reorders them. WireAttributes
// runs after the builders because it hooks up the buttons they create.
TPntProperty::TPntProperty(QWidget* Parent)
    : TDialogBase(PntPropertyOffset, TDialogAnchor::DataPanel, Parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("PntProperty"));
    SPnt = DefaultPoint;
    // The fixed-size constraint makes the dialog grow and shrink with the groups Layout shows.
    column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->setContentsMargins(Scaled(4), Scaled(4), Scaled(4), Scaled(4));
    column->setSpacing(Scaled(3));
    BuildKinds();
    BuildFormulas();
    BuildPointGroups();
    BuildLabelGroup();
    BuildDomainGroup();
    BuildOkPanel();
    // Keeps the kind row at 400 or 322 scaled pixels, less the column's two side margins.
    Panel1->setMinimumWidth(Scaled(PresentationMode ? 400 : 322) - 2 * Scaled(4));
    WireAttributes();
    PointDialogCalls().AttachMemoMenu(*Edit1);
    // Lays out the column before any entry is loaded; SetPntFunction then picks the real kind.
    Layout(0);
}

// The picker may still hold pointers to SPnt's fields and to this dialog's buttons. Releasing its
// target here stops it from writing into a deleted dialog.
TPntProperty::~TPntProperty() {
    if (FmSetColor) FmSetColor->ClearTarget();
}

void TPntProperty::BuildKinds() {
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* h = new QHBoxLayout(Panel1);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(Caption(Panel1, QStringLiteral("種類")));
    for (const KindButtonDef& d : kKindButtons) {
        auto* b = new QToolButton(Panel1);
        b->setObjectName(QString::fromLatin1(d.name));
        b->setCheckable(true);
        b->setText(QString::fromUtf16(d.hint));
        b->setToolTip(QString::fromUtf16(d.hint));
        connect(b, &QToolButton::clicked, this, [this, k = d.kind] { SetKind(k); });
        // Indexed by kind 1..7; slot 0 is not set here.
        KindButton[static_cast<std::size_t>(d.kind)] = b;
        h->addWidget(b);
    }
    h->addStretch(1);
}

void TPntProperty::BuildFormulas() {
    GboxF = Group(this, "GboxF");
    auto* g = new QGridLayout(GboxF);
    g->setContentsMargins(Scaled(4), Scaled(2), Scaled(4), Scaled(2));
    g->setVerticalSpacing(Scaled(2));
    QFont small = font();
    small.setPointSize(PresentationMode ? 20 : 10);
    auto label = [&](const char* name, const QString& text) {
        auto* l = new QLabel(text, GboxF);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(small);
        return l;
    };
    lblx = label("lblx", QStringLiteral(" x ="));
    LblY = label("LblY", QStringLiteral(" y ="));
    lblV = label("lblV", QString());
    LblR = label("LblR", QStringLiteral(" r ="));
    Label12 = label("Label12", QStringLiteral("幅"));
    QFont narrow = small;
    // The width caption uses nine tenths of the small size: 10 gives 9, 20 gives 18, and it never
    // goes below 1.
    narrow.setPointSize(std::max(1, small.pointSize() * 9 / 10));
    Label12->setFont(narrow);
    QFont bold = small;
    bold.setBold(true);
    lblV->setFont(bold);
    ImgX = new TFormulaImage(GboxF);
    imgY = new TFormulaImage(GboxF);
    IMGV = new TFormulaImage(GboxF);
    ImgR = new TFormulaImage(GboxF);
    ImgX->setToolTip(QStringLiteral("座標の入力/編集"));
    imgY->setToolTip(QStringLiteral("座標の入力/編集"));
    IMGV->setToolTip(QStringLiteral("点の入力/編集"));
    ImgX->OnClick = [this] { EditFormula(SPnt.px, ImgX, lblx->text(), lblx->font(), 0); };
    imgY->OnClick = [this] { EditFormula(SPnt.Py, imgY, LblY->text(), LblY->font(), 0); };
    // An empty vector formula starts as the template (,) and is opened at start position 1 instead
    // of 0.
    IMGV->OnClick = [this] {
        const bool empty = SPnt.pV.TextType.isEmpty();
        if (empty) SPnt.pV.TextType = QStringLiteral("(,)");
        EditFormula(SPnt.pV, IMGV, lblV->text(), lblV->font(), empty ? 1 : 0);
    };
    // The r row and the width row share this picture; whichever caption is visible tells which one
    // is being edited.
    ImgR->OnClick = [this] {
        const QLabel* caption = LblR->isVisible() ? LblR : Label12;
        EditFormula(SPnt.Pr, ImgR, caption->text(), caption->font(), 0);
    };
    g->setColumnStretch(1, 1);
    g->addWidget(lblx, 0, 0);
    g->addWidget(ImgX, 0, 1, Qt::AlignLeft);
    g->addWidget(LblY, 1, 0);
    g->addWidget(imgY, 1, 1, Qt::AlignLeft);
    g->addWidget(lblV, 2, 0);
    g->addWidget(IMGV, 2, 1, Qt::AlignLeft);
    g->addWidget(LblR, 3, 0);
    // Shares a cell with LblR, and Layout shows at most one of the two.
    g->addWidget(Label12, 3, 0);
    g->addWidget(ImgR, 3, 1, Qt::AlignLeft);
    CBcomponent = NamedCheck(GboxF, "CBcomponent", QStringLiteral("成分表示"));
    g->addWidget(CBcomponent, 4, 1);
    connect(CBcomponent, &QCheckBox::clicked, this, [this] { ComponentClick(); });
}

void TPntProperty::BuildPointGroups() {
    Gbox1 = Group(this, "Gbox1");
    LGbox1 = Caption(Gbox1, QStringLiteral("点"));
    SBPcolor = AttributeButton(Gbox1, "SBPcolor", QStringLiteral("色"));
    SBPWidth = AttributeButton(Gbox1, "SBPWidth", QStringLiteral("太さ"));
    sbPstyle = AttributeButton(Gbox1, "sbPstyle", QStringLiteral("点の形"));
    CBDrag = NamedCheck(Gbox1, "CBDrag", QStringLiteral("ドラッグ"));
    CBPAI = NamedCheck(Gbox1, "CBPAI", QStringLiteral("残像"));
    lbllocus = Caption(Gbox1, QStringLiteral("軌跡"));
    SBLocus = AttributeButton(Gbox1, "SBLocus", QStringLiteral("太さ"));
    // Gbox1Locus, Gbox1Extra, GboxLLocus, GboxLExtra and CircleExtra are strips that Layout moves
    // the shared buttons into, depending on the kind.
    Gbox1Locus = Row(Gbox1, {lbllocus, SBLocus});
    Gbox1Extra = Row(Gbox1, {});
    auto* v1 = new QVBoxLayout(Gbox1);
    v1->setContentsMargins(Scaled(4), Scaled(2), Scaled(4), Scaled(2));
    v1->addWidget(Row(Gbox1, {LGbox1, Caption(Gbox1, QStringLiteral("色")), SBPcolor,
                              Caption(Gbox1, QStringLiteral("太さ")), SBPWidth, sbPstyle}));
    v1->addWidget(Row(Gbox1, {CBDrag, CBPAI, Gbox1Locus}));
    v1->addWidget(Gbox1Extra);

    GboxR = Group(this, "GboxR");
    SBRcolor = AttributeButton(GboxR, "SBRcolor", QStringLiteral("色"));
    SBRwidth = AttributeButton(GboxR, "SBRwidth", QStringLiteral("太さ"));
    sbLstyle = AttributeButton(GboxR, "sbLstyle", QStringLiteral("線種"));
    cbdragR = NamedCheck(GboxR, "cbdragR", QStringLiteral("ドラッグ"));
    CBRAI = NamedCheck(GboxR, "CBRAI", QStringLiteral("残像"));
    PanelPaint = new QFrame(GboxR);
    PanelPaint->setObjectName(QStringLiteral("PanelPaint"));
    SBDcolor = AttributeButton(PanelPaint, "SBDcolor", QStringLiteral("内部の色"));
    SBPtn = AttributeButton(PanelPaint, "SBPtn", QStringLiteral("塗りのパターン"));
    sbFigType = AttributeButton(PanelPaint, "sbFigType", QStringLiteral("塗りの形"));
    auto* hp = new QHBoxLayout(PanelPaint);
    hp->setContentsMargins(0, 0, 0, 0);
    hp->addWidget(Caption(PanelPaint, QStringLiteral("内部")));
    hp->addWidget(SBDcolor);
    hp->addWidget(SBPtn);
    hp->addWidget(sbFigType);
    // The circle group's second row, one of the homes for the shared colour, line-style and paint
    // controls.
    CircleExtra = Row(GboxR, {SBRcolor, sbLstyle, PanelPaint});
    auto* vr = new QVBoxLayout(GboxR);
    vr->setContentsMargins(Scaled(4), Scaled(2), Scaled(4), Scaled(2));
    vr->addWidget(Row(GboxR, {Caption(GboxR, QStringLiteral("円")), SBRwidth, cbdragR, CBRAI}));
    vr->addWidget(CircleExtra);

    GboxL = Group(this, "GboxL");
    labelLocus = Caption(GboxL, QStringLiteral("曲線"));
    CBLAI = NamedCheck(GboxL, "CBLAI", QStringLiteral("残像"));
    GboxLLocus = Row(GboxL, {});
    GboxLExtra = Row(GboxL, {});
    auto* vl = new QVBoxLayout(GboxL);
    vl->setContentsMargins(Scaled(4), Scaled(2), Scaled(4), Scaled(2));
    vl->addWidget(Row(GboxL, {labelLocus, GboxLLocus, CBLAI}));
    vl->addWidget(GboxLExtra);

    // Each check box writes straight into SPnt, so setChecked in ShowAttributes also stores the
    // value.
    connect(CBPAI, &QCheckBox::toggled, this, [this](bool on) { SPnt.PAImage = on; });
    connect(CBRAI, &QCheckBox::toggled, this, [this](bool on) { SPnt.RAImage = on; });
    connect(CBDrag, &QCheckBox::toggled, this, [this](bool on) { SPnt.canDrag = on; });
    connect(cbdragR, &QCheckBox::toggled, this, [this](bool on) { SPnt.candragR = on; });
    // The curve afterimage box writes Lai, not an SPnt field; SetPntfunctionSub loads Lai from
    // RAImage.
    connect(CBLAI, &QCheckBox::toggled, this, [this](bool on) { Lai = on; });
    for (QCheckBox* c : {CBPAI, CBRAI, CBDrag, cbdragR, CBLAI, CBcomponent})
        c->installEventFilter(this);
}

void TPntProperty::BuildLabelGroup() {
    GboxLBL = Group(this, "GboxLBL");
    Edit1 = new TLabelCombo(GboxLBL);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEditable(true);
    Edit1->setInsertPolicy(QComboBox::NoInsert);
    Edit1->setMinimumWidth(Scaled(150));
    // Refills the templates each time the list opens and keeps whatever text was typed.
    Edit1->BeforePopup = [this] {
        const QString text = Edit1->currentText();
        Edit1->clear();
        Edit1->addItems(LabelTemplates());
        Edit1->setEditText(text);
    };
    // Every edit stores the label text without its // note.
    connect(Edit1, &QComboBox::editTextChanged, this, [this] { SPnt.Caption = LabelText(); });
    // Choosing a template also moves a label that has no position (0) to position 3, so that it
    // shows.
    connect(Edit1, &QComboBox::activated, this, [this] {
        SPnt.Caption = LabelText();
        if (SPnt.LabelPos == 0) {
            SPnt.LabelPos = 3;
            SBLB[3]->setChecked(true);
        }
    });
    Edit1->installEventFilter(this);
    auto* positions = new QFrame(GboxLBL);
    // SBLB holds the nine position buttons at indices 1..9, and a click stores the button's
    // number.
    SBLB = LabelPositionButtons(
        positions, [this](int pos) { SPnt.LabelPos = static_cast<std::uint8_t>(pos); });
    cbLabelAImage = NamedCheck(GboxLBL, "cbLabelAImage", QStringLiteral("残像"));
    connect(cbLabelAImage, &QCheckBox::toggled, this, [this](bool on) { SPnt.LabelAimage = on; });
    cbLabelAImage->installEventFilter(this);
    auto* h = new QHBoxLayout(GboxLBL);
    h->setContentsMargins(Scaled(4), Scaled(2), Scaled(4), Scaled(2));
    h->addWidget(Caption(GboxLBL, QStringLiteral("ラベル")));
    h->addWidget(Edit1, 1);
    h->addWidget(positions);
    h->addWidget(cbLabelAImage);
}

void TPntProperty::BuildOkPanel() {
    PanelOk = new QFrame(this);
    PanelOk->setObjectName(QStringLiteral("PanelOk"));
    BtnOK = new QPushButton(QStringLiteral("O K"), PanelOk);
    btnDelete = new QPushButton(QStringLiteral("削除"), PanelOk);
    btncancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), PanelOk);
    BtnOK->setDefault(true);
    auto* h = new QHBoxLayout(PanelOk);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(BtnOK);
    h->addWidget(btnDelete);
    h->addWidget(btncancel);
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteClick(); });
    connect(btncancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
}

void TPntProperty::WireAttributes() {
    // The three helpers bind a button to a member pointer into SPnt, so the picker opened on hover
    // writes the chosen value straight into that field. FmSetColor is tested on each hover, since
    // there may be no picker.
    auto colour = [this](QToolButton* b, std::int32_t TPointFunction::*field) {
        OpenPickerOnHover(*b, [this, b, field] {
            if (FmSetColor) FmSetColor->GetPenColor(SPnt.*field, *b);
        });
    };
    // locus is called at hover time, so SBLocus's width panel shows its extra locus button only
    // while the kind is not a curve.
    auto width = [this](QToolButton* b, std::uint8_t TPointFunction::*field, auto locus) {
        OpenPickerOnHover(*b, [this, b, field, locus] {
            if (FmSetColor) FmSetColor->GetPenWidth(SPnt.*field, *b, locus());
        });
    };
    using Get = void (TFmSetColor::*)(std::uint8_t&, QAbstractButton&);
    auto byte = [this](QToolButton* b, std::uint8_t TPointFunction::*field, Get get) {
        OpenPickerOnHover(*b, [this, b, field, get] {
            if (FmSetColor) (FmSetColor.data()->*get)(SPnt.*field, *b);
        });
    };
    colour(SBPcolor, &TPointFunction::PColorNo);
    colour(SBRcolor, &TPointFunction::RcolorNo);
    colour(SBDcolor, &TPointFunction::DcolorNo);
    width(SBPWidth, &TPointFunction::PWidth, [] { return false; });
    width(SBRwidth, &TPointFunction::RWidth, [] { return false; });
    width(SBLocus, &TPointFunction::Lwidth, [this] { return !IsCurve(SPnt.kind); });
    byte(sbPstyle, &TPointFunction::PStyle, &TFmSetColor::GetPointStyle);
    byte(sbLstyle, &TPointFunction::Lstyle, &TFmSetColor::GetLineStyle);
    byte(SBPtn, &TPointFunction::PtnNo, &TFmSetColor::GetAreaPtn2);
    byte(sbFigType, &TPointFunction::FigType, &TFmSetColor::GetFtype);
    // The parameter-letter picker opens only for parametric curves and point sequences; a polar
    // curve always uses θ.
    OpenPickerOnHover(*stPrmchar, [this] {
        if (FmSetColor && (SPnt.kind == pkParametricCurve || SPnt.kind == pkPointSequence))
            FmSetColor->GetPrmLetter(*stPrmchar);
    });
}

// Loads entry PntNo into SPnt and gives a new entry its defaults. It then uses parentId to decide
// which kind buttons are open, and shows the dialog.
void TPntProperty::SetPntFunction(int PntNo, int parentId, bool cancelOK_) {
    cancelOK = cancelOK_;
    btncancel->setEnabled(cancelOK);
    SendPntNo = PntNo;
    SPnt = PntFunctions[PntNo];
    ILabel = QString(PointLetters[PntNo]);
    // The placeholder caption LabelLetter stands for the point's own letter.
    if (SPnt.Caption == QStringLiteral("LabelLetter")) SPnt.Caption = ILabel;
    // No compiled x or y code marks a new entry, which takes the default figure style and fixed
    // starting values.
    if (SPnt.px.ExecType.empty() && SPnt.Py.ExecType.empty()) {
        SPnt.PColorNo = DefaultFigureStyle.ColorNo1;
        SPnt.RcolorNo = DefaultFigureStyle.RColorNo1;
        SPnt.PWidth = static_cast<std::uint8_t>(DefaultFigureStyle.Width);
        SPnt.RWidth = static_cast<std::uint8_t>(DefaultFigureStyle.RWidth);
        SPnt.Lstyle = static_cast<std::uint8_t>(DefaultFigureStyle.LineStyle);
        SPnt.EquationDimension = static_cast<std::uint8_t>(DefaultFigureStyle.Dimension);
        SPnt.prmLowStr.TextType = QStringLiteral("0");
        SPnt.PrmHighStr.TextType = QStringLiteral("1");
        SPnt.bdrStyle = 1;
        SPnt.PtnNo = 3;
        SPnt.LabelPos = 3;
    }
    // A label position above 9 comes only from a damaged file: it stands for the default.
    if (SPnt.LabelPos > 9) SPnt.LabelPos = 3;
    lblV->setText(QStringLiteral(" ") + ILabel + QStringLiteral(" ="));
    setWindowTitle(QStringLiteral("図形") + ILabel + QStringLiteral(" のプロパティ"));
    const bool empty = SPnt.kind == pkEmpty;
    // parentId - 1 is used as a mask: bit 2 opens the point kinds 1..4 and bit 1 the curve kinds
    // 5..7, and a non-empty entry opens both. Example: parentId 2 gives 1, curve kinds only; 3
    // gives 2, point kinds only; 4 gives 3, both.
    int m = parentId - 1;
    if (!empty) m |= 3;
    for (int k : {1, 2, 3, 4}) KindButton[static_cast<std::size_t>(k)]->setEnabled(m & 2);
    for (int k : {5, 6, 7}) KindButton[static_cast<std::size_t>(k)]->setEnabled(m & 1);
    // Parameter sync applies only to curve kinds.
    if (!IsCurve(SPnt.kind)) SPnt.prmsync = false;
    cbSync->setChecked(SPnt.prmsync);
    CBcomponent->setChecked(SPnt.EquationDimension == 1 && !VectorOn);
    SetPntfunctionSub();
    // The origin cannot be edited as a vector, dragged or deleted, and kinds 3..7 are closed to
    // it.
    if (PntNo == OriginPoint) {
        for (QWidget* w : std::initializer_list<QWidget*>{IMGV, CBDrag, CBPAI, SBLocus,
                                                          CBcomponent, btnDelete})
            w->setEnabled(false);
        for (int k = 3; k <= 7; ++k) KindButton[static_cast<std::size_t>(k)]->setEnabled(false);
    }
    if (CalcForm && CalcForm->isVisible()) CalcForm->hide();
    // If this letter is the locus letter of function 1..MaxCfn, the entry is pinned to a point and
    // every other kind is disabled.
    const int cfn = CfnIndexOfLocusChar(ILabel);
    LocuscfnOn = cfn >= 1 && cfn <= MaxCfn;
    show();
    if (LocuscfnOn) {
        for (int k = 2; k <= 7; ++k) KindButton[static_cast<std::size_t>(k)]->setEnabled(false);
        KindButton[1]->setEnabled(true);
        SetKind(pkPoint);
    } else if (empty) {
        SetKind(parentId % 2 != 0 ? pkPoint : pkParametricCurve);
    }
}

void TPntProperty::SetPntfunctionSub() {
    // A polar curve keeps only its r formula.
    if (SPnt.kind == pkPolarCurve) SPnt.px = SPnt.Py = BlankFunction;
    const int size = FormulaTextHeight();
    IMGV->Show(SPnt.pV, size);
    ImgX->Show(SPnt.px, size);
    imgY->Show(SPnt.Py, size);
    ImgR->Show(SPnt.Pr, size);
    {
        // Signals are blocked so that setting the text does not run editTextChanged, which would
        // store the text cut at //.
        const QSignalBlocker block(Edit1);
        Edit1->setEditText(SPnt.Caption);
    }
    Lai = SPnt.RAImage;
    // Curves and equations draw with RWidth, which the locus width button then shows as Lwidth.
    if (SPnt.kind >= pkPolarCurve && SPnt.kind <= pkEquation) SPnt.Lwidth = SPnt.RWidth;
    SetKind(SPnt.kind);
    edPrmD->setText(FormatGeneral(SPnt.prmD, 15, DecimalSep));
    // A polar curve always runs in θ.
    const QChar letter = SPnt.kind == pkPolarCurve ? QChar('@')
                         : SPnt.prmChar.isNull()   ? QChar('t')
                                                   : SPnt.prmChar;
    // '@' stands for θ, and an unset letter defaults to t.
    stPrmchar->setText(letter == QChar('@') ? QStringLiteral("θ") : QString(letter));
}

// Applies kind k; out-of-range kinds become empty. Layout runs before the attribute and drag
// refreshes. EquationDimension is forced to 1 for the line, polar and equation kinds only at the
// end, after UpdateDragCheck has run with the earlier value.
void TPntProperty::SetKind(int k) {
    if (k < 0 || k > pkEquation) k = pkEmpty;
    // Circles and line kinds need an r value. An empty one becomes 1 for a circle's radius or 0
    // for a line width, and is compiled at once so that the drag check sees a constant.
    if (k >= pkCircle && k <= pkVerticalLines && SPnt.Pr.TextType.isEmpty()) {
        SPnt.Pr.TextType = k == pkCircle ? QStringLiteral("1") : QStringLiteral("0");
        CompileFormulaText(SPnt.Pr, SendPntNo);
        ImgR->Show(SPnt.Pr, FormulaTextHeight());
    }
    SPnt.kind = static_cast<std::uint8_t>(k);
    for (int i = 1; i <= 7; ++i)
        KindButton[static_cast<std::size_t>(i)]->setChecked(i == k);
    Layout(k);
    // The stored form follows the rows shown.
    if (HasXY(k)) SetDimension(CBcomponent->isChecked() ? 1 : 2);
    // A placed kind with an empty x or y text runs the text sync, and the vector picture is
    // redrawn.
    if (k != pkEmpty && (SPnt.px.TextType.isEmpty() || SPnt.Py.TextType.isEmpty())) {
        SyncPointFunctionText(SPnt, true);
        IMGV->Show(SPnt.pV, FormulaTextHeight());
    }
    switch (k) {
    case pkCircle: ImgR->setToolTip(QStringLiteral("半径の入力")); break;
    case pkPolarCurve: ImgR->setToolTip(QStringLiteral("極方程式の入力")); break;
    case pkEquation: ImgR->setToolTip(QStringLiteral("方程式の入力")); break;
    default: ImgR->setToolTip(QString()); break;
    }
    // A kind from pkPolarCurve up with no locus width gets width 3.
    if (k >= pkPolarCurve && SPnt.Lwidth == 0) SPnt.Lwidth = 3;
    ShowAttributes();
    UpdateDragCheck();
    // The position buttons mirror LabelPos; a value of 0 leaves them all unchecked.
    for (int i = 1; i <= 9; ++i) SBLB[static_cast<std::size_t>(i)]->setChecked(SPnt.LabelPos == i);
    ShowDomain();
    FormActivate();
    if (k == pkHorizontalLines || k == pkVerticalLines || k == pkPolarCurve || k == pkEquation)
        SPnt.EquationDimension = 1;
}

// Shows the rows and groups that kind k needs and reorders the column. Example: a point with
// components off shows only the vector row, and with components on the x and y rows. A vertical
// line shows the x row and the width row, and a horizontal line the y row and the width row.
void TPntProperty::Layout(int k) {
    const bool comp = CBcomponent->isChecked();
    const bool xy = HasXY(k);
    const bool xRow = (xy && comp) || k == pkVerticalLines;
    const bool yRow = (xy && comp) || k == pkHorizontalLines;
    lblx->setVisible(xRow);
    ImgX->setVisible(xRow);
    LblY->setVisible(yRow);
    imgY->setVisible(yRow);
    lblV->setVisible(xy && !comp);
    IMGV->setVisible(xy && !comp);
    CBcomponent->setVisible(xy);
    // The r row serves the circle's radius, the polar curve and the equation; the width row serves
    // the two line kinds. Both use ImgR.
    const bool r = k == pkCircle || k == pkPolarCurve || k == pkEquation;
    const bool width = k == pkHorizontalLines || k == pkVerticalLines;
    LblR->setVisible(r);
    Label12->setVisible(width);
    ImgR->setVisible(r || width);
    QFont f = LblR->font();
    f.setBold(true);
    f.setItalic(k == pkCircle || k == pkPolarCurve);
    LblR->setFont(f);
    // For an equation the caption is the label letter and a colon, e.g. " A:" for A.
    LblR->setText(k == pkCircle || k == pkPolarCurve ? QStringLiteral(" r =")
                                                     : QStringLiteral(" ") + ILabel + u':');
    // Lines, polar curves and equations get an extra quarter row above the formulas; a row height
    // of 30 gives 7 pixels.
    const int quarter = width || k == pkPolarCurve || k == pkEquation ? RowHeight() / 4 : 0;
    GboxF->layout()->setContentsMargins(Scaled(4), Scaled(2) + quarter, Scaled(4), Scaled(2));

    LGbox1->setText(k == pkCircle ? QStringLiteral("中心")
                    : width       ? QStringLiteral("線")
                                  : QStringLiteral("点"));
    sbPstyle->setVisible(k == pkPoint || k >= pkPolarCurve);
    labelLocus->setText(k == pkPointSequence ? QStringLiteral("線") : QStringLiteral("曲線"));
    // The widgets shared by several groups.
    if (k == pkPoint) {
        MoveInto(SBLocus, Gbox1Locus);
        MoveInto(lbllocus, Gbox1Locus);
    } else {
        MoveInto(SBLocus, GboxLLocus);
    }
    lbllocus->setVisible(k == pkPoint);
    SBLocus->setVisible(!width);
    // sbLstyle and PanelPaint go to the point group's extra row for lines, to the curve group for
    // kinds from pkPolarCurve up, and to the circle row otherwise.
    QFrame* styleHome = width ? Gbox1Extra : k >= pkPolarCurve ? GboxLExtra : CircleExtra;
    if (k >= pkPolarCurve) MoveInto(SBRcolor, GboxLExtra);
    else MoveInto(SBRcolor, CircleExtra);
    MoveInto(sbLstyle, styleHome);
    MoveInto(PanelPaint, styleHome);
    Gbox1Extra->setVisible(width);

    // Groups in their order from the top.
    std::vector<QWidget*> order{Panel1};
    if (k != pkEmpty) order.push_back(GboxF);
    switch (k) {
    case pkPoint:
    case pkHorizontalLines:
    case pkVerticalLines: order.insert(order.end(), {Gbox1, GboxLBL}); break;
    case pkCircle: order.insert(order.end(), {Gbox1, GboxR, GboxLBL}); break;
    case pkPolarCurve:
    case pkParametricCurve:
    case pkPointSequence: order.insert(order.end(), {GboxP, GboxL, Gbox1, GboxLBL}); break;
    case pkEquation: order.insert(order.end(), {GboxL, Gbox1, GboxLBL}); break;
    default: break;
    }
    order.push_back(PanelOk);
    // Every group is taken out and hidden, then only those in order are put back, so the column's
    // order follows the list.
    for (QWidget* g : {static_cast<QWidget*>(GboxF), static_cast<QWidget*>(Gbox1),
                       static_cast<QWidget*>(GboxR), static_cast<QWidget*>(GboxLBL),
                       static_cast<QWidget*>(GboxP), static_cast<QWidget*>(GboxL),
                       static_cast<QWidget*>(PanelOk), static_cast<QWidget*>(Panel1)}) {
        column->removeWidget(g);
        g->hide();
    }
    for (QWidget* g : order) {
        column->addWidget(g);
        g->show();
    }
    // Kind 5 runs in θ, shown plainly; kinds 6 and 7 take their letter from the picker.
    const bool chosen = k == pkParametricCurve || k == pkPointSequence;
    stPrmchar->setFrameShape(chosen ? QFrame::Panel : QFrame::NoFrame);
    stPrmchar->setFrameShadow(QFrame::Sunken);
    if (k == pkPolarCurve) stPrmchar->setText(QStringLiteral("θ"));
    const TColor panel = k >= pkPolarCurve ? kCurvePanelColor : kPointPanelColor;
    for (QWidget* g : {static_cast<QWidget*>(GboxF), static_cast<QWidget*>(Gbox1),
                       static_cast<QWidget*>(GboxR), static_cast<QWidget*>(GboxLBL),
                       static_cast<QWidget*>(GboxP), static_cast<QWidget*>(GboxL)})
        SetPanelColor(g, panel);
    // Activating the layout before adjustSize lets the fixed-size dialog shrink to the groups now
    // shown.
    column->activate();
    adjustSize();
}

// Redraws every attribute button from SPnt through the picker's painting routines, then sets the
// check boxes. Without a picker, only the check boxes are updated.
void TPntProperty::ShowAttributes() {
    if (FmSetColor) {
        FmSetColor->SetPenColor(SPnt.PColorNo, *SBPcolor);
        FmSetColor->SetPenWidth(SPnt.PWidth, *SBPWidth);
        FmSetColor->SetPOintStyle(SPnt.PStyle, *sbPstyle);
        FmSetColor->SetPenWidth(SPnt.Lwidth, *SBLocus);
        FmSetColor->SetPenColor(SPnt.RcolorNo, *SBRcolor);
        FmSetColor->SetPenWidth(SPnt.RWidth, *SBRwidth);
        FmSetColor->SetLineStyle(SPnt.Lstyle, *sbLstyle);
        FmSetColor->SetPenColor(SPnt.DcolorNo, *SBDcolor);
        FmSetColor->SetAreaPtn2(SPnt.PtnNo, *SBPtn);
        FmSetColor->SetFtype(SPnt.FigType, *sbFigType);
    }
    CBPAI->setChecked(SPnt.PAImage);
    cbLabelAImage->setChecked(SPnt.LabelAimage);
    CBRAI->setChecked(SPnt.RAImage);
    CBLAI->setChecked(Lai);
    CBDrag->setChecked(SPnt.canDrag);
    cbdragR->setChecked(SPnt.candragR);
}

// With a vector formula (dimension 2), the components are rebuilt and compiled first, so the
// constancy tests see the current position.
void TPntProperty::UpdateDragCheck() {
    if (SPnt.EquationDimension == 2) {
        SyncPointFunctionText(SPnt, false);
        CompileFormulaText(SPnt.px, SendPntNo);
        CompileFormulaText(SPnt.Py, SendPntNo);
    }
    const int k = SPnt.kind;
    // Lines can be dragged if their position or width is constant. Other kinds can be dragged,
    // except at the origin, when x or y is constant or the kind is a curve.
    bool drag;
    if (k == pkHorizontalLines)
        drag = IsConstantFunction(SPnt.Py) || IsConstantFunction(SPnt.Pr);
    else if (k == pkVerticalLines)
        drag = IsConstantFunction(SPnt.px) || IsConstantFunction(SPnt.Pr);
    else
        drag = SendPntNo != OriginPoint &&
               (IsConstantFunction(SPnt.px) || IsConstantFunction(SPnt.Py) || IsCurve(k));
    CBDrag->setEnabled(drag);
    // A disabled box is also cleared, so a stale true is not kept in SPnt.
    if (!drag) CBDrag->setChecked(false);
    const bool dragR = k == pkCircle && IsConstantFunction(SPnt.Pr);
    cbdragR->setEnabled(dragR);
    if (!dragR) cbdragR->setChecked(false);
    // A point with a locus letter is always draggable, and the choice is locked.
    if (LocuscfnOn) {
        CBDrag->setEnabled(false);
        CBDrag->setChecked(true);
    }
}

// The pattern button appears only when the interior colour differs from palette entry 0, and the
// figure-type button also needs a curve kind. This reruns on each activation, since the interior
// colour is picked in another window.
void TPntProperty::FormActivate() {
    const bool pattern = SPnt.DcolorNo != PaletteColors[0];
    SBPtn->setVisible(pattern);
    sbFigType->setVisible(pattern && IsCurve(SPnt.kind));
}

// Templates offered in the label list; the text after // is a note that LabelText cuts off.
QStringList TPntProperty::LabelTemplates() const {
    const QString L = ILabel;
    switch (SPnt.kind) {
    case pkPoint:
    case pkCircle:
    case pkPolarCurve:
    case pkPointSequence:
        if (ComplexMode)
            return {L, QStringLiteral("!{(x,y)}//x+yi"),
                    L + QStringLiteral("(!{(x,y)})//") + L + QStringLiteral("(x+yi)")};
        return {L, QStringLiteral("!{(x,y)}//座標"), L + QStringLiteral("!{(x,y)}//座標"),
                QStringLiteral("!{([X],argX)|3}//極座標"),
                L + QStringLiteral("!{([X],argX)|3}//極座標")};
    case pkHorizontalLines: return {L, QStringLiteral("{y=!{y}}//方程式")};
    case pkVerticalLines: return {L, QStringLiteral("{x=!{x}}//方程式")};
    default: return {L};
    }
}

// Example: "A//note" gives "A", and text without // is returned whole.
QString TPntProperty::LabelText() const {
    const QString text = Edit1->currentText();
    const qsizetype cut = text.indexOf(QStringLiteral("//"));
    return cut < 0 ? text : text.left(cut);
}

// Hands F to the shared formula editor with the caption, the group's colour and a start position.
// Only if this dialog is still the open point dialog afterwards does it redraw the picture,
// recheck dragging and take the focus back.
void TPntProperty::EditFormula(TTarvikfunction& F, TFormulaImage* Image, const QString& Caption,
                               const QFont& Font, int StartPos) {
    PointDialogCalls().SetFunction(Caption, FormulaTextSize(), Font, F, Image, SendPntNo,
                                   FromQColor(GboxF->palette().color(QPalette::Window)), StartPos);
    if (OpenPointDialog() != this) return;
    Image->Show(F, FormulaTextHeight());
    UpdateDragCheck();
    raise();
    activateWindow();
}

// Switches between two components (1) and one vector formula (2).
void TPntProperty::SetDimension(std::uint8_t dim) {
    // With the same dimension nothing changes, so the texts are not synced twice.
    if (SPnt.EquationDimension == dim) return;
    // The position carries over to the rows now shown.
    SyncPointFunctionText(SPnt, SPnt.EquationDimension == 1);
    SPnt.EquationDimension = dim;
    // Each formula's display tokens are rebuilt from its text, so the pictures match the synced
    // texts.
    for (TTarvikfunction* f : {&SPnt.px, &SPnt.Py, &SPnt.pV}) {
        std::u16string text = f->TextType.toStdU16String(), tokens;
        NormalizeFormulaText(text, tokens);
        f->DispType = tokens;
    }
    const int size = FormulaTextHeight();
    IMGV->Show(SPnt.pV, size);
    ImgX->Show(SPnt.px, size);
    imgY->Show(SPnt.Py, size);
}

// Reloads the whole form after the switch, which reruns SetKind and Layout for the new rows.
void TPntProperty::ComponentClick() {
    SetDimension(CBcomponent->isChecked() ? 1 : 2);
    SetPntfunctionSub();
}

// Refreshes the pattern buttons whenever the dialog becomes active.
void TPntProperty::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
    TDialogBase::changeEvent(e);
}
