// The connected-figure dialog's controls: the vertex box with its point menu, the type buttons,
// the attribute buttons, the label box with its positions, and what each does to the working
// figure.
#include "dialogs/segment_dialog.h"

#include "coords/scale.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/object_lookup.h"
#include "core/palette.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "core/window_offsets.h"
#include "datapanel/segment_icons.h"
#include "dialogs/dialog_controls.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/picker_hover.h"
#include "dialogs/point_dialog.h"
#include "dialogs/segment_dialog_links.h"
#include "dialogs/set_color_form.h"
#include "links/markup_menu_link.h"
#include "render/segment_list.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The data panel's colour of the connected-figure rows.
constexpr TColor kSegPanelColor = 0xD0D0D0;

// One type button: the figure type it selects (also its index in RB and the icon it shows), its
// object name and its tooltip.
struct TypeButtonDef {
    int type;
    const char* name;
    const char16_t* hint;
};
// Twelve buttons, for types 1 to 3 and 5 to 13. No button has type 4, so RB[4] stays null and
// ShowTypeButton skips it.
constexpr std::array<TypeButtonDef, 12> kTypeButtons{{{1, "RB1", u"線分"},
                                                      {2, "RB2", u"直線"},
                                                      {3, "RB3", u"矢線"},
                                                      {9, "RB9", u"半直線"},
                                                      {5, "RB5", u"矩形"},
                                                      {6, "RB6", u"折れ線"},
                                                      {7, "RB7", u"多角形"},
                                                      {8, "RB8", u"角度"},
                                                      {13, "RB13", u"角"},
                                                      {10, "rb10", u"円弧"},
                                                      {11, "rb11", u""},
                                                      {12, "rb12", u"ベジェ曲線"}}};

// Types whose inside may be filled.
bool Fillable(int SegType) {
    // The fill label, the inside-colour button and the pattern button are enabled only for these
    // types, and FormActivate shows the pattern button only for them.
    return SegType == 5 || SegType == 7 || SegType == 8 || SegType == 10;
}

// Each panel is a named frame that paints its own background in the figure-row colour.
QFrame* Panel(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setAutoFillBackground(true);
    SetPanelColor(f, kSegPanelColor);
    return f;
}

// Each panel lays its widgets out in one row, with margins and spacing passed through Scaled.
QHBoxLayout* Row(QFrame* panel) {
    auto* h = new QHBoxLayout(panel);
    h->setContentsMargins(Scaled(4), Scaled(2), Scaled(4), Scaled(2));
    h->setSpacing(Scaled(3));
    return h;
}

} // namespace

// Builds the five panels, then stacks them from the top: vertices, type, attributes, label, OK.
TSegProperty::TSegProperty(QWidget* Parent)
    : TDialogBase(SegPropertyOffset, TDialogAnchor::DataPanel, Parent) {
    // Closing deletes the dialog; done clears SegProperty before that happens.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("SegProperty"));
    setWindowTitle(QStringLiteral("連結図形"));
    auto* column = new QVBoxLayout(this);
    // The window takes the size of its panels and cannot be resized.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->setContentsMargins(Scaled(4), Scaled(4), Scaled(4), Scaled(4));
    column->setSpacing(Scaled(3));
    BuildVertexPanel();
    BuildTypePanel();
    BuildAttributePanel();
    BuildLabelPanel();
    BuildOkPanel();
    for (QWidget* w : std::initializer_list<QWidget*>{Panel4, Panel2, Panel1, Panel3, PanelOk})
        column->addWidget(w);
    // endbtn starts as cancel, so any close other than OK makes done put the figure back.
    // BtnOkClick switches it to BtnOK just before accepting.
    endbtn = btncancel;
}

TSegProperty::~TSegProperty() {
    // The picker was given this dialog's buttons, which go with the dialog, so its target is
    // cleared.
    if (FmSetColor) FmSetColor->ClearTarget();
}

void TSegProperty::BuildVertexPanel() {
    Panel4 = Panel(this, "Panel4");
    Edit2 = new QLineEdit(Panel4);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // Capped at 22 letters, matching vertex slots 1..22 that LoadSegmentItem reads.
    Edit2->setMaxLength(22);
    Edit2->setMinimumWidth(Scaled(160));
    // A right-click opens the point menu below instead of the line edit's standard menu.
    Edit2->setContextMenuPolicy(Qt::CustomContextMenu);
    SpeedButton1 = new QToolButton(Panel4);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("BS"));
    QHBoxLayout* h = Row(Panel4);
    h->addWidget(new QLabel(QStringLiteral("頂点"), Panel4));
    h->addWidget(Edit2, 1);
    h->addWidget(SpeedButton1);
    connect(Edit2, &QLineEdit::textChanged, this, [this] { Edit2Change(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { BSClick(); });

    PopupMenuPoint = new QMenu(Edit2);
    PopupMenuPoint->setObjectName(QStringLiteral("PopupMenuPoint"));
    auto item = [this](const QString& name, const QString& caption) {
        QAction* a = PopupMenuPoint->addAction(caption);
        a->setObjectName(name);
        // Only the caption's first character is inserted, so an item with a longer caption still
        // adds a single letter.
        connect(a, &QAction::triggered, this, [this, caption] { Edit2->insert(caption.left(1)); });
    };
    // One item for each point letter below OriginPoint, named as the letter followed by 1;
    // BuildPointMenu finds the items by these names.
    for (int i = 1; i < OriginPoint; ++i)
        item(QString(PointLetters[i]) + u'1', QString(PointLetters[i]));
    // The separator is named so that BuildPointMenu can hide it.
    PopupMenuPoint->addSeparator()->setObjectName(QStringLiteral("N3"));
    item(QStringLiteral("O1"), QStringLiteral("O(原点)"));
    item(QStringLiteral("X1"), QStringLiteral("x軸"));
    item(QStringLiteral("Y1"), QStringLiteral("y軸"));
    // Each item's visibility is refreshed just before each popup.
    connect(Edit2, &QWidget::customContextMenuRequested, this, [this](QPoint at) {
        BuildPointMenu();
        PopupMenuPoint->popup(Edit2->mapToGlobal(at));
    });
}

void TSegProperty::BuildTypePanel() {
    Panel2 = Panel(this, "Panel2");
    QHBoxLayout* h = Row(Panel2);
    h->addWidget(new QLabel(QStringLiteral("図形"), Panel2));
    // RB0 is never shown; it only fills RB[0] for type 0, and a click on it would run the delete
    // path.
    auto* rb0 = new QToolButton(Panel2);
    rb0->setObjectName(QStringLiteral("RB0"));
    rb0->setText(QStringLiteral("non"));
    rb0->setCheckable(true);
    rb0->hide();
    connect(rb0, &QToolButton::clicked, this, [this] { btnDeleteClick(); });
    RB[0] = rb0;
    for (const TypeButtonDef& d : kTypeButtons) {
        auto* b = new QToolButton(Panel2);
        b->setObjectName(QString::fromLatin1(d.name));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setToolTip(QString::fromUtf16(d.hint));
        const QImage icon = SegmentTypeIcon(d.type);
        b->setIcon(QIcon(QPixmap::fromImage(icon)));
        b->setIconSize(QSize(Scaled(icon.width()), Scaled(icon.height())));
        // Each click passes its own type to TypeButtonClick, which lays the letters out again for
        // that type.
        connect(b, &QToolButton::clicked, this, [this, t = d.type] { TypeButtonClick(t); });
        // RB is indexed by type, so ShowTypeButton checks the button whose index equals
        // FSeg.SegType.
        RB[static_cast<std::size_t>(d.type)] = b;
        h->addWidget(b);
    }
    h->addStretch(1);
}

void TSegProperty::BuildAttributePanel() {
    Panel1 = Panel(this, "Panel1");
    SBPcolor = AttributeButton(Panel1, "SBPcolor", QStringLiteral("色"));
    SBWidth = AttributeButton(Panel1, "SBWidth", QStringLiteral("太さ"));
    sbLstyle = AttributeButton(Panel1, "sbLstyle", QStringLiteral("線種"));
    Label4 = new QLabel(QStringLiteral("内部"), Panel1);
    Label4->setObjectName(QStringLiteral("Label4"));
    SBDcolor = AttributeButton(Panel1, "SBDcolor", QStringLiteral("内部の色"));
    SBptn = AttributeButton(Panel1, "SBptn", QStringLiteral("塗りのパターン"));
    CBDrag = NamedCheck(Panel1, "CBDrag", QStringLiteral("ドラッグ"));
    CBAI = NamedCheck(Panel1, "CBAI", QStringLiteral("残像"));
    QHBoxLayout* h = Row(Panel1);
    for (QWidget* w : std::initializer_list<QWidget*>{
             new QLabel(QStringLiteral("色"), Panel1), SBPcolor,
             new QLabel(QStringLiteral("太さ"), Panel1), SBWidth,
             new QLabel(QStringLiteral("線種"), Panel1), sbLstyle, Label4, SBDcolor, SBptn, CBDrag,
             CBAI})
        h->addWidget(w);
    h->addStretch(1);
    // Hovering over a button opens the picker for the matching field of the working figure; the
    // store follows when the picker's answer event reaches event().
    OpenPickerOnHover(*SBPcolor, [this] {
        // Without a picker form, hovering does nothing.
        if (FmSetColor) FmSetColor->GetPenColor(FSeg.Colorno, *SBPcolor);
    });
    OpenPickerOnHover(*SBWidth, [this] {
        if (FmSetColor) FmSetColor->GetPenWidth(FSeg.Lwidth, *SBWidth, false);
    });
    OpenPickerOnHover(*SBDcolor, [this] {
        if (FmSetColor) FmSetColor->GetPenColor(FSeg.DcolorNo, *SBDcolor);
    });
    OpenPickerOnHover(*SBptn, [this] {
        if (FmSetColor) FmSetColor->GetAreaPtn2(FSeg.PtnNo, *SBptn);
    });
    OpenPickerOnHover(*sbLstyle, [this] {
        if (FmSetColor) FmSetColor->GetLineStyle(FSeg.Lstyle, *sbLstyle);
    });
    connect(CBAI, &QCheckBox::clicked, this, [this](bool on) {
        // The after-image choice goes straight into FSeg, and the live store follows.
        FSeg.AImage = on;
        SetOk(false);
    });
    // The drag box is not copied here; SetOk reads it into FSeg.canDrag on each store.
    connect(CBDrag, &QCheckBox::clicked, this, [this] { SetOk(false); });
}

void TSegProperty::BuildLabelPanel() {
    Panel3 = Panel(this, "Panel3");
    edit1 = new TLabelCombo(Panel3);
    edit1->setObjectName(QStringLiteral("edit1"));
    edit1->setEditable(true);
    edit1->setInsertPolicy(QComboBox::NoInsert);
    edit1->setMinimumWidth(Scaled(150));
    AttachMarkupMenu(edit1, SegmentComboTarget);
    // Before the list opens, it is refilled with the label templates for the current letters, and
    // the typed text is kept. Signals are blocked so that clearing the list does not overwrite
    // FSeg.Caption.
    edit1->BeforePopup = [this] {
        const QString text = edit1->currentText();
        const QSignalBlocker block(edit1);
        edit1->clear();
        edit1->addItems(Letters().LabelTemplates(ListSep));
        edit1->setEditText(text);
    };
    connect(edit1, &QComboBox::editTextChanged, this, [this](const QString& text) {
        FSeg.Caption = text;
        SetOk(false);
    });
    connect(edit1, &QComboBox::activated, this, [this] {
        FSeg.Caption = edit1->currentText();
        // Choosing a template when no label position is set puts the label at position 5 and
        // checks that button.
        if (FSeg.LabelPos == 0) {
            FSeg.LabelPos = 5;
            ShowLabelPosition();
        }
        SetOk(false);
    });
    auto* positions = new QFrame(Panel3);
    // Each position button stores its number as the label position and runs the live store.
    SBLB = LabelPositionButtons(positions, [this](int pos) {
        FSeg.LabelPos = static_cast<std::uint8_t>(pos);
        SetOk(false);
    });
    cbLai = NamedCheck(Panel3, "cbLai", QStringLiteral("残像"));
    connect(cbLai, &QCheckBox::clicked, this, [this](bool on) {
        FSeg.LabelAimage = on;
        SetOk(false);
    });
    QHBoxLayout* h = Row(Panel3);
    h->addWidget(new QLabel(QStringLiteral("ラベル"), Panel3));
    h->addWidget(edit1, 1);
    h->addWidget(positions);
    h->addWidget(cbLai);
}

void TSegProperty::BuildOkPanel() {
    PanelOk = new QFrame(this);
    PanelOk->setObjectName(QStringLiteral("PanelOk"));
    BtnOK = new QPushButton(QStringLiteral("O K"), PanelOk);
    btnDelete = new QPushButton(QStringLiteral("削除"), PanelOk);
    btncancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), PanelOk);
    auto* h = new QHBoxLayout(PanelOk);
    h->setContentsMargins(0, 0, 0, 0);
    // Enter confirms wherever the focus is; no button takes it for itself.
    for (QPushButton* b : {BtnOK, btnDelete, btncancel}) {
        b->setAutoDefault(false);
        h->addWidget(b);
    }
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(btncancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

// Takes a snapshot of the vertex box, its caret and the working type, for TSegLetters to rework;
// ShowLetters writes the result back.
TSegLetters TSegProperty::Letters() const {
    TSegLetters l;
    l.Text = Edit2->text();
    l.Caret = Edit2->cursorPosition();
    l.SegType = FSeg.SegType;
    return l;
}

void TSegProperty::ShowLetters(const TSegLetters& Letters) {
    // The type is taken from the letters, because their rework may change it.
    FSeg.SegType = static_cast<std::uint8_t>(Letters.SegType);
    // Only a changed text is written, and the change handler is blocked so that showing the rework
    // does not start another one.
    if (Edit2->text() != Letters.Text) {
        const QSignalBlocker block(Edit2);
        Edit2->setText(Letters.Text);
    }
    Edit2->setCursorPosition(Letters.Caret);
    ShowTypeButton();
}

void TSegProperty::ShowTypeButton() {
    // Only the button whose index equals the type is checked, and null slots are skipped.
    for (std::size_t t = 0; t < RB.size(); ++t)
        if (RB[t]) RB[t]->setChecked(t == FSeg.SegType);
    const bool fill = Fillable(FSeg.SegType);
    Label4->setEnabled(fill);
    SBDcolor->setEnabled(fill);
    SBptn->setEnabled(fill);
    // Then the pattern button's visibility follows the new type.
    FormActivate();
}

void TSegProperty::ShowAttributes() {
    // Without a picker form the buttons keep their last look, but the check boxes are still set.
    if (FmSetColor) {
        FmSetColor->SetPenColor(FSeg.Colorno, *SBPcolor);
        FmSetColor->SetPenWidth(FSeg.Lwidth, *SBWidth);
        FmSetColor->SetPenColor(FSeg.DcolorNo, *SBDcolor);
        FmSetColor->SetAreaPtn2(FSeg.PtnNo, *SBptn);
        FmSetColor->SetLineStyle(FSeg.Lstyle, *sbLstyle);
    }
    // Blocked so that showing the loaded values sends no signals.
    const QSignalBlocker a(CBAI), b(cbLai), c(CBDrag);
    CBAI->setChecked(FSeg.AImage);
    cbLai->setChecked(FSeg.LabelAimage);
    CBDrag->setChecked(FSeg.canDrag);
}

void TSegProperty::ShowLabelPosition() {
    // SBLB[0] is never used; position 0 leaves all nine buttons unchecked.
    for (int i = 1; i <= 9; ++i) SBLB[static_cast<std::size_t>(i)]->setChecked(FSeg.LabelPos == i);
}

void TSegProperty::FormActivate() {
    // The pattern button shows only for a fillable type whose inside colour is not
    // PaletteColors[0].
    SBptn->setVisible(Fillable(FSeg.SegType) && FSeg.DcolorNo != PaletteColors[0]);
}

void TSegProperty::LoadSegmentItem(int SegNo, bool flag) {
    // loading keeps Edit2Change out while the box is filled from the figure.
    loading = true;
    btncancel->setEnabled(flag);
    SendItemNo = SegNo;
    FSeg = Segments.SItem(SegNo);
    // FSeg is the copy being edited. Fsegb keeps the figure as loaded, so that switching figures
    // or cancelling can put it back.
    Fsegb = FSeg;
    QString text;
    // Reads vertex slots 1..22 up to the first 0, one point letter each; for example, two filled
    // slots followed by 0 give two letters.
    for (int k = 1; k <= 22 && FSeg.vertex[k] != 0; ++k) text += PointLetter(FSeg.vertex[k]);
    Edit2->setText(text);
    // Clears the graph window's pick for the newly loaded figure.
    SegDialogCalls().SetVertexPick(0, 0);
    ShowTypeButton();
    ShowAttributes();
    {
        const QSignalBlocker block(edit1);
        edit1->setEditText(FSeg.Caption);
    }
    ShowLabelPosition();
    // loading ends before the layout, so that its live store runs normally.
    loading = false;
    LayoutSegmentType();
}

void TSegProperty::LayoutSegmentType() {
    TSegLetters l = Letters();
    // checkLetters is told whether a typed change is being handled; the type is then laid out from
    // the letters, shown and stored live.
    l.checkLetters(typing);
    l.LayoutSegmentType();
    ShowLetters(l);
    SetOk(false);
}

void TSegProperty::setVertexPos() {
    const QString text = Edit2->text();
    // Returns the point slot of the letter fromEnd places from the end of the text, or 0 when the
    // text is too short or the letter is no point. For example, with text AB, slot(2) is A's slot
    // and slot(1) is B's.
    const auto slot = [&text](int fromEnd) {
        if (text.size() < fromEnd) return 0;
        return std::max(0, PointIndexOfLetter(text.at(text.size() - fromEnd).toUpper()));
    };
    const int sno = slot(2);
    Eno = slot(1);
    // CanChange is true only when the second-to-last letter is a point.
    CanChange = sno > 0;
    SegDialogCalls().SetVertexPick(sno, 0);
}

void TSegProperty::Edit2Change() {
    // Texts shorter than two letters are not reworked. typing marks a change in progress, so that
    // nested changes return at once.
    if (loading || typing || Edit2->text().size() < 2) return;
    typing = true;
    TSegLetters l = Letters();
    l.Typed();
    ShowLetters(l);
    setVertexPos();
    SetOk(false);
    SegDialogCalls().SetVertexPick(0, 0);
    typing = false;
}

void TSegProperty::InsertVertex(const QString& Letter) {
    // The letter comes from a click in another window, so the dialog is raised and activated
    // first.
    raise();
    activateWindow();
    if (focusWidget() == Edit2)
        Edit2->insert(Letter);
    else
        Edit2->setText(Edit2->text() + Letter);
}

void TSegProperty::BuildPointMenu() {
    // Upper-cased, so that a letter typed in either case hides its item.
    const QString typed = Edit2->text().toUpper();
    auto action = [this](const QString& name) {
        return PopupMenuPoint->findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
    };
    bool anyPoint = false;
    for (int i = 1; i < OriginPoint; ++i) {
        // A point item shows only for a defined point that is not yet in the box.
        const bool on = PntFunctions[i].kind != pkEmpty && !typed.contains(PointLetters[i]);
        action(QString(PointLetters[i]) + u'1')->setVisible(on);
        anyPoint = anyPoint || on;
    }
    const bool origin = PntFunctions[OriginPoint].kind != pkEmpty &&
                        !typed.contains(PointLetters[OriginPoint]);
    // The axes are offered only while the box holds fewer than two letters.
    const bool few = Edit2->text().size() < 2;
    const bool x = MainScale && MainScale->x.AxesVisible && !typed.contains(u'X') && few;
    const bool y = MainScale && MainScale->y.AxesVisible && !typed.contains(u'Y') && few;
    action(QStringLiteral("O1"))->setVisible(origin);
    action(QStringLiteral("X1"))->setVisible(x);
    action(QStringLiteral("Y1"))->setVisible(y);
    // The separator shows only when there are point items above it and an origin or axis item
    // below it.
    action(QStringLiteral("N3"))->setVisible(anyPoint && (origin || x || y));
}

void TSegProperty::TypeButtonClick(int SegType) {
    FSeg.SegType = static_cast<std::uint8_t>(SegType);
    LayoutSegmentType();
}

void TSegProperty::btnDeleteClick() {
    // Sets type 0 and empties the box. The live store then stores nothing, because SetOk stores
    // only a nonzero type with two vertices, and OK with an empty box deletes the figure.
    FSeg.SegType = 0;
    {
        // Blocked so that emptying the box does not run Edit2Change.
        const QSignalBlocker block(Edit2);
        Edit2->clear();
    }
    LayoutSegmentType();
}

void TSegProperty::BSClick() {
    QString text = Edit2->text();
    text.chop(1);
    // setText fires Edit2Change, so removing a letter is handled like typing.
    Edit2->setText(text);
}

void TSegProperty::keyPressEvent(QKeyEvent* e) {
    // Return and Enter run OK from any control, because no button is the default.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        BtnOkClick();
        return;
    }
    TDialogBase::keyPressEvent(e);
}

void TSegProperty::changeEvent(QEvent* e) {
    // Refreshes the pattern button each time the dialog becomes active.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
    TDialogBase::changeEvent(e);
}

bool TSegProperty::event(QEvent* e) {
    // A choice in the attribute picker is stored as soon as the picker has written it.
    if (e->type() == PickerAnswerEvent()) {
        // Only a loaded figure on a visible dialog is stored; the event is consumed either way.
        if (SendItemNo > 0 && isVisible()) {
            ShowTypeButton();
            SetOk(false);
        }
        return true;
    }
    return TDialogBase::event(e);
}
