/*
 * Builds the property dialog and carries a working copy of one explicit-function or relation slot
 * from loading to storing. LoadFunctionSlot or LoadRelationSlot copies the slot into Sfunction,
 * takes the data panel row's name, font and colour, and opens the keypad at once on an empty slot.
 * The attribute controls, the after-image box and the keypad all write into Sfunction only.
 * BtnOKClick validates the copy, checks circular references and hands it to SetYfxData or
 * SetCfnData. Every close passes through done, which re-enables the data panel, resets the graph
 * mode and clears the global CfxProperty pointer.
 */
#include "dialogs/cfx_property.h"

#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/message_dialog.h"
#include "core/object_lookup.h"
#include "core/start_globals.h"
#include "core/template_records.h"
#include "core/ui_scale.h"
#include "core/window_offsets.h"
#include "datapanel/object_rows.h"
#include "datapanel/row_lists.h"
#include "dialogs/calc_form.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/dialog_store.h"
#include "document/store_routines.h"
#include "dialogs/set_color_form.h"
#include "engine/compiler.h"
#include "engine/dependency_queries.h"
#include "engine/formula_typesetter.h"
#include "engine/relation_compiler.h"
#include "engine/token_codes.h"
#include "platform/bitmap.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A formula counts as empty when its compiled ExecType holds no tokens; this decides the default
// style, the keypad on first load and the replacement on OK.
bool EmptyFormula(const TEquationFunction& E) {
    return E.equation.ExecType.empty();
}

// The name button of the data panel's row, when the rows exist.
const QToolButton* RowLetter(bool Relation, int n) {
    // ObjectRows may not exist yet; callers then build a name such as "y3=" or "C3:" from the slot
    // number.
    if (!ObjectRows) return nullptr;
    const TYfxList2& row = Relation ? ObjectRows->CfnLIst[n] : ObjectRows->YfxList[n];
    return row.Letter;
}

// AnchorWindow is an optional hook; when it is unset there is no panel, and enabling or disabling
// does nothing.
QWidget* DataPanel() {
    return DialogPlacement().AnchorWindow ? DialogPlacement().AnchorWindow(TDialogAnchor::DataPanel)
                                          : nullptr;
}

void SetDataPanelEnabled(bool On) {
    if (QWidget* panel = DataPanel()) panel->setEnabled(On);
}

QLabel* Caption(const QString& Text, QWidget* Parent) {
    return new QLabel(Text, Parent);
}

} // namespace

TCfxProperty::TCfxProperty(QWidget* Parent)
    : TDialogBase(CfxPropertyOffset, TDialogAnchor::GraphWindow, Parent),
      gboxf(new QLabel(this)), ImgFunction(new QLabel(this)), SBPcolor(new QToolButton(this)),
      SBWidth(new QToolButton(this)), sbLstyle(new QToolButton(this)),
      SBPtn(new QToolButton(this)), SBborder(new QToolButton(this)),
      CBAI(new QCheckBox(QStringLiteral("残像"), this)), stPntchar(new QLabel(this)),
      BtnOK(new QPushButton(QStringLiteral("O K"), this)),
      btnDelete(new QPushButton(QStringLiteral("削除"), this)),
      btncancel(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this)), Panel1(new QWidget(this)),
      Panel3(new QWidget(this)) {
    setObjectName(QStringLiteral("CfxProperty"));
    // The destructor clears CfxProperty only when it still points here, because NewCfxProperty may
    // already have pointed it at a newer dialog.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("関数のプロパティ"));
    setFixedWidth(PresentationMode ? 600 : 383);
    Panel1->setAutoFillBackground(true);
    Panel3->setAutoFillBackground(true);

    gboxf->setObjectName(QStringLiteral("gboxf"));
    ImgFunction->setObjectName(QStringLiteral("ImgFunction"));
    ImgFunction->setCursor(Qt::PointingHandCursor);
    ImgFunction->setToolTip(QStringLiteral("関数の入力/編集"));
    // The 20 px floor matches DrawFormula's minimum bitmap height.
    ImgFunction->setFixedHeight(std::max(20, PanelRowHeight));
    // Its picture follows its width, not the other way round.
    ImgFunction->setMinimumWidth(1);
    ImgFunction->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The filter opens the keypad on a click and redraws the formula on a resize.
    ImgFunction->installEventFilter(this);
    auto* formula = new QHBoxLayout(Panel3);
    formula->addWidget(gboxf);
    formula->addWidget(ImgFunction, 1);

    auto* attributes = new QGridLayout(Panel1);
    // Each button goes in row 1 under its caption in row 0, one column each.
    const struct {
        QToolButton* button;
        const char* name;
        const char* label;
        const char* labelName;
    } buttons[] = {
        {SBPcolor, "SBPcolor", "色", "lblColor"},
        {SBWidth, "SBWidth", "太さ", "lblwidth"},
        {sbLstyle, "sbLstyle", "線種", "lblLStyle"},
        {SBPtn, "SBPtn", "領域", "lblInside"},
        {SBborder, "SBborder", "境界", "lblBorder"},
    };
    int column = 0;
    for (const auto& b : buttons) {
        QLabel* label = Caption(QString::fromUtf8(b.label), Panel1);
        label->setObjectName(QString::fromLatin1(b.labelName));
        b.button->setObjectName(QString::fromLatin1(b.name));
        b.button->setParent(Panel1);
        b.button->setAutoRaise(true);
        b.button->setIconSize(QSize(Scaled(40), Scaled(20)));
        // The filter lets entering the button with the mouse hand it to FmSetColor (see
        // eventFilter).
        b.button->installEventFilter(this);
        attributes->addWidget(label, 0, column);
        attributes->addWidget(b.button, 1, column);
        // Pattern and border only apply to relations; relationOnly is what
        // SetRelationControlsVisible toggles.
        if (b.button == SBPtn || b.button == SBborder) relationOnly << label << b.button;
        ++column;
    }
    QLabel* locus = Caption(QStringLiteral("軌跡点"), Panel1);
    locus->setObjectName(QStringLiteral("lbllocuspoint"));
    stPntchar->setObjectName(QStringLiteral("stPntchar"));
    stPntchar->setParent(Panel1);
    stPntchar->setAlignment(Qt::AlignCenter);
    stPntchar->installEventFilter(this);
    attributes->addWidget(locus, 0, column);
    attributes->addWidget(stPntchar, 1, column);
    relationOnly << locus << stPntchar;
    CBAI->setObjectName(QStringLiteral("CBAI"));
    CBAI->setParent(Panel1);
    // After the five buttons column is 5, so the locus point sits in column 5 and the check box
    // spans all six columns of row 2.
    attributes->addWidget(CBAI, 2, 0, 1, column + 1);
    // Only the working copy changes; the slot is untouched until OK.
    connect(CBAI, &QCheckBox::toggled, this, [this](bool On) { Sfunction.AImage = On; });

    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btncancel->setObjectName(QStringLiteral("btncancel"));
    auto* ok = new QHBoxLayout;
    for (QPushButton* b : {BtnOK, btnDelete, btncancel}) {
        // With autoDefault off no button takes Enter on focus; Enter is handled by keyPressEvent
        // instead.
        b->setAutoDefault(false);
        ok->addWidget(b);
    }
    connect(BtnOK, &QPushButton::clicked, this, &TCfxProperty::BtnOKClick);
    connect(btnDelete, &QPushButton::clicked, this, &TCfxProperty::BtnDeleteClick);
    connect(btncancel, &QPushButton::clicked, this, &TCfxProperty::BtnCancelclick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Panel3);
    layout->addWidget(Panel1);
    layout->addLayout(ok);
    QFont f = gboxf->font();
    // setPixelSize needs a positive size, hence the floor of 1.
    f.setPixelSize(std::max(1, FormulaTextSize()));
    gboxf->setFont(f);
    HintsFollowMenu(this);
}

TCfxProperty::~TCfxProperty() {
    if (CfxProperty == this) CfxProperty = nullptr;
}

void TCfxProperty::TakeRow(const QString& Name, const QString& Caption, const QFont& Font,
                           TColor Panel) {
    // Both panels take the row's colour; sendfont keeps the row letter's font for the keypad's
    // label.
    for (QWidget* p : {Panel1, Panel3}) {
        QPalette pal = p->palette();
        pal.setColor(QPalette::Window, ToQColor(Panel));
        p->setPalette(pal);
    }
    gboxf->setText(Name);
    setWindowTitle(Caption + QStringLiteral("のプロパティ"));
    sendfont = Font;
}

void TCfxProperty::SetRelationControlsVisible(bool Visible) {
    for (QWidget* w : relationOnly) w->setVisible(Visible);
}

void TCfxProperty::LoadFunctionSlot(int n) {
    SendFunctionNO = n;
    Sfunction = YfxFunctions[n];
    const QToolButton* letter = RowLetter(false, n);
    // Without rows, n = 3 gives the name "y3= ", the caption "y3 " and the title "y3 のプロパティ".
    const QString name = (letter ? letter->text() : QStringLiteral("y%1=").arg(n)) + u' ';
    QString caption = name;
    // With no '=' the count is 0, so the caption is left as it is.
    caption.remove(caption.indexOf(u'='), caption.contains(u'=') ? 1 : 0);
    TakeRow(name, caption, letter ? letter->font() : gboxf->font(),
            letter ? FromQColor(letter->palette().color(QPalette::Window))
                   : BackgroundColor);
    QFont f = gboxf->font();
    f.setBold(true);
    f.setItalic(true);
    gboxf->setFont(f);
    ShowEquationAttributes(Sfunction);
    // A keypad still open from earlier is reset and hidden before this dialog may reopen it.
    if (TCalcForm* k = Keypad(); k && k->isVisible()) k->ResetKeypad(), k->hide();
    // cfnQ false selects the explicit identity on the keypad and the y/r check on OK.
    cfnQ = false;
    SetRelationControlsVisible(false);
    // EnterFirstFormula may already have released the dialog; it must not be shown then.
    if (!EnterFirstFormula()) return;
    show();
}

void TCfxProperty::LoadRelationSlot(int n) {
    SendFunctionNO = n;
    Sfunction = CfnFunctions[n];
    // The dialog edits the form kept in equationO; OK copies it back there before CompileEquation
    // runs.
    Sfunction.equation = Sfunction.equationO;
    const QToolButton* letter = RowLetter(true, n);
    const QString name = letter ? letter->text() : QStringLiteral("C%1:").arg(n);
    QString caption = name;
    caption.remove(caption.indexOf(u':'), caption.contains(u':') ? 1 : 0);
    TakeRow(name, caption, letter ? letter->font() : gboxf->font(),
            letter ? FromQColor(letter->palette().color(QPalette::Window))
                   : BackgroundColor);
    QFont f = gboxf->font();
    f.setBold(true);
    f.setItalic(false);
    gboxf->setFont(f);
    ShowEquationAttributes(Sfunction);
    if (TCalcForm* k = Keypad(); k && k->isVisible()) k->ResetKeypad(), k->hide();
    SetRelationControlsVisible(true);
    cfnQ = true;
    // Only the 21 movable point letters (P..N) can carry a locus.
    const int letter1 = PointIndexOfLetter(QString(Sfunction.LocusPointchar));
    // Any other letter, or none, is shown as X.
    stPntchar->setText(letter1 >= 1 && letter1 <= 21 ? QString(Sfunction.LocusPointchar)
                                                     : QStringLiteral("X"));
    if (!EnterFirstFormula()) return;
    show();
}

bool TCfxProperty::EnterFirstFormula() {
    if (!EmptyFormula(Sfunction)) return true;
    // SetFunction is modal, so when it returns the keypad has closed and Sfunction holds whatever
    // was sent.
    ImgFunctionClick();
    if (!EmptyFormula(Sfunction)) return true;
    Release();
    return false;
}

void TCfxProperty::Release() {
    if (CfxProperty == this) CfxProperty = nullptr;
    hide();
    // deleteLater defers the deletion to the event loop, so the callers still returning through
    // this object run on a live dialog.
    deleteLater();
}

void TCfxProperty::ShowEquationAttributes(TEquationFunction& E) {
    // E is changed in place, so the defaults stay in Sfunction and are stored on OK.
    if (EmptyFormula(E)) {
        E.Colorno = DefaultGraphStyle.ColorNo1;
        E.Lwidth = static_cast<std::uint8_t>(DefaultGraphStyle.Width);
        E.Lstyle = static_cast<std::uint8_t>(DefaultGraphStyle.LineStyle);
    }
    // Without FmSetColor the buttons keep their current icons.
    if (FmSetColor) {
        FmSetColor->SetPenColor(E.Colorno, *SBPcolor);
        FmSetColor->SetPenWidth(E.Lwidth, *SBWidth);
        FmSetColor->SetLineStyle(E.Lstyle, *sbLstyle);
        FmSetColor->SetAreaPtn(E.HptnNo, *SBPtn);
        FmSetColor->SetBorderStyle(E.BdrNo, *SBborder);
    }
    // Shows X first; LoadRelationSlot afterwards shows the stored letter, and BtnDeleteClick puts
    // the previous one back.
    stPntchar->setText(QStringLiteral("X"));
    CBAI->setChecked(E.AImage);
    DrawFormula();
}

void TCfxProperty::DrawFormula() {
    // The 40 × 20 floor keeps the bitmap non-empty before layout has sized the label.
    const int w = std::max(40, ImgFunction->width());
    const int h = std::max(20, ImgFunction->height());
    TBitmap b(w, h);
    DrawFormulaImage(b, FormulaTextHeight(), Sfunction.equation.DispType, false, true, QString(),
                     clWhite);
    ImgFunction->setPixmap(QPixmap::fromImage(b.Image()));
}

void TCfxProperty::ImgFunctionClick() {
    TCalcForm* k = Keypad();
    if (!k) return;
    QLabel label(gboxf->text());
    label.setFont(sendfont);
    // The keypad writes into Sfunction.equation and draws into ImgFunction; the identity follows
    // cfnQ, and the panel colour and caret position 0 are passed along.
    k->SetFunction(label.text(), FormulaTextSize(), label.font(), Sfunction.equation, ImgFunction,
                   cfnQ ? KindRelation : KindExplicit,
                   FromQColor(Panel1->palette().color(QPalette::Window)), 0);
    // Focus returns to this dialog after the modal keypad.
    if (isVisible()) activateWindow();
}

void TCfxProperty::BtnOKClick() {
    if (EmptyFormula(Sfunction)) Sfunction = DefaultEquation;
    const int n = SendFunctionNO;
    // SendFunctionNO is 0 after a completed OK, so a repeated OK only closes.
    if (n <= 0) {
        accept();
        return;
    }
    if (!cfnQ) {
        const std::u16string& exec = Sfunction.equation.ExecType;
        // A function of x may not use the y or r tokens; the dialog stays open after the warning.
        if (exec.find(tk::y) != std::u16string::npos || exec.find(tk::r) != std::u16string::npos) {
            MsgBox(QStringLiteral("関数式に\"y\"や\"r\"は使えません"), TMsgDlgType::mtWarning,
                   mbOK);
            return;
        }
        // The circular-reference check reads the tables, so the candidate is placed in the slot
        // for the check and the old entry restored whatever the outcome; SetYfxData then stores
        // it.
        const TEquationFunction old = YfxFunctions[n];
        YfxFunctions[n] = Sfunction;
        const bool refused = CheckCircularReference(Sfunction.equation);
        YfxFunctions[n] = old;
        if (refused) return;
        hide();
        SetYfxData(n, Sfunction);
    } else {
        const TEquationFunction old = CfnFunctions[n];
        const QString letter = stPntchar->text();
        // An empty locus label falls back to X.
        Sfunction.LocusPointchar = letter.isEmpty() ? QChar('X') : letter.front();
        Sfunction.equationO = Sfunction.equation;
        CompileEquation(Sfunction);
        CfnFunctions[n] = Sfunction;
        const bool refused = CheckCircularReference(Sfunction.equationO);
        CfnFunctions[n] = old;
        if (refused) {
            // On a refusal the locus label returns to the slot's stored letter and the dialog
            // stays open.
            stPntchar->setText(QString(old.LocusPointchar));
            return;
        }
        hide();
        SetCfnData(n, Sfunction);
    }
    // The confirmed style becomes the start of the next empty formula.
    if (!EmptyFormula(Sfunction)) {
        DefaultGraphStyle.ColorNo1 = Sfunction.Colorno;
        DefaultGraphStyle.Width = Sfunction.Lwidth;
        DefaultGraphStyle.LineStyle = Sfunction.Lstyle;
    }
    SendFunctionNO = 0;
    accept();
}

void TCfxProperty::BtnCancelclick() {
    reject();
}

void TCfxProperty::BtnDeleteClick() {
    const bool relation = cfnQ;
    // ShowEquationAttributes resets the locus label to X, so a relation's letter is kept and put
    // back.
    const QString letter = stPntchar->text();
    // Only the working copy is cleared; the slot changes on OK.
    Sfunction = DefaultEquation;
    ShowEquationAttributes(Sfunction);
    if (relation) stPntchar->setText(letter);
}

void TCfxProperty::showEvent(QShowEvent* e) {
    // The data panel stays disabled while the dialog is open; done enables it again.
    SetDataPanelEnabled(false);
    TDialogBase::showEvent(e);
    CBAI->setFocus();
}

// Every way of closing ends here: OK (accept), the cancel button, Esc and the window's close
// (reject, which QDialog's close handling also calls).
void TCfxProperty::done(int result) {
    SetDataPanelEnabled(true);
    DialogStore().SetMode(TGraphMode::Normal);
    if (CfxProperty == this) CfxProperty = nullptr;
    TDialogBase::done(result);
}

void TCfxProperty::keyPressEvent(QKeyEvent* e) {
    // Enter and Return run OK, so a refused entry leaves the dialog open here too.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        BtnOKClick();
        return;
    }
    TDialogBase::keyPressEvent(e);
}

bool TCfxProperty::eventFilter(QObject* watched, QEvent* e) {
    // The release is consumed, so the base filter never sees it.
    if (watched == ImgFunction && e->type() == QEvent::MouseButtonRelease) {
        ImgFunctionClick();
        return true;
    }
    // The picture was drawn at the size the image had then; laid out, it reaches across the
    // panel and is drawn again at that width, or a longer formula would be cut off.
    if (watched == ImgFunction && e->type() == QEvent::Resize) DrawFormula();
    const bool result = TDialogBase::eventFilter(watched, e);
    // Runs after the base filter, whose result is returned unchanged; each Get call receives the
    // working copy's field and its control, while the locus letter receives the slot number.
    if (e->type() == QEvent::Enter && FmSetColor) {
        if (watched == SBPcolor) FmSetColor->GetPenColor(Sfunction.Colorno, *SBPcolor);
        if (watched == SBWidth) FmSetColor->GetPenWidth(Sfunction.Lwidth, *SBWidth, false);
        if (watched == sbLstyle) FmSetColor->GetLineStyle(Sfunction.Lstyle, *sbLstyle);
        if (watched == SBPtn) FmSetColor->GetAreaPtn(Sfunction.HptnNo, *SBPtn);
        if (watched == SBborder) FmSetColor->GetBorderStyle(Sfunction.BdrNo, *SBborder);
        if (watched == stPntchar) FmSetColor->GetPntLetter(SendFunctionNO, *stPntchar);
    }
    return result;
}

namespace {

TCfxProperty* NewCfxProperty() {
    // One dialog edits one slot: an open one is closed as Cancel closes it.
    if (auto* old = qobject_cast<QDialog*>(CfxProperty.data())) {
        // reject runs the old dialog's done, which re-enables the data panel and resets the mode;
        // the pointer is cleared first and is set to the new dialog only afterwards.
        CfxProperty = nullptr;
        old->reject();
    }
    auto* d = new TCfxProperty;
    CfxProperty = d;
    return d;
}

} // namespace

void OpenFunctionProperty(int n) {
    // The new dialog may release itself at once when the slot is empty and no formula is entered.
    NewCfxProperty()->LoadFunctionSlot(n);
}

void OpenRelationProperty(int n) {
    NewCfxProperty()->LoadRelationSlot(n);
}
