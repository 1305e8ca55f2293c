// The keypad's entry points, its send and its close.
#include "dialogs/calc_form.h"

#include "core/document_tables.h"
#include "core/float_text.h"
#include "core/number_utils.h"
#include "core/start_globals.h"
#include "core/ui_scale.h"
#include "datapanel/row_image.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/dialog_store.h"
#include "document/store_routines.h"
#include "engine/compiler.h"
#include "engine/dependency_queries.h"
#include "engine/evaluator.h"
#include "engine/formula_number.h"
#include "engine/formula_typesetter.h"
#include "engine/lexer.h"
#include "engine/token_codes.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>

namespace {

// The alpha of a property dialog made see-through while the keypad edits over it.
constexpr qreal PropertyDialogAlpha = 200.0 / 255.0;

// The dialog covers the graph window by more than half its width.
bool LiesOverGraph(const QWidget& Dialog) {
    // AnchorWindow is an optional callable. Without it, or when it returns no graph window, the
    // dialog counts as not over the graph.
    const QWidget* graph = DialogPlacement().AnchorWindow
                               ? DialogPlacement().AnchorWindow(TDialogAnchor::GraphWindow)
                               : nullptr;
    if (!graph) return false;
    const QRect d = Dialog.frameGeometry();
    const QRect g = graph->frameGeometry();
    // The overlap is measured with QRect right edges, where right equals left plus width minus 1.
    // A dialog with x from 100 to 399 (width 300) over a graph from 250 to 900 gives 399−250 =
    // 149, which is not more than 150, so the answer is false. Windows that lie apart give a
    // negative overlap.
    const int overlap = std::min(d.right(), g.right()) - std::max(d.left(), g.left());
    return overlap > d.width() / 2;
}

} // namespace

// Clearing the target means a later send has nowhere to write until one of the Set… entry points
// sets a new target.
void TCalcForm::Init() {
    Target.Clear();
}

// Buttons are looked up by object name, and a missing one is skipped. btnLx follows the Y flag,
// not a flag of its own.
void TCalcForm::EnableVariableButtons(bool X, bool Y, bool R) {
    const auto enable = [this](const char* Name, bool On) {
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(Name))) b->setEnabled(On);
    };
    enable("BtnX", X);
    enable("BtnY", Y);
    enable("btnLx", Y);
    enable("BtnR", R);
}

// Takes the pixel size from LfontHeight, clamped to at least 1. Entry points that change only the
// family or style afterwards keep this size.
void TCalcForm::ResetLabelFont() {
    QFont f(QStringLiteral("Times New Roman"));
    f.setBold(true);
    f.setItalic(true);
    f.setPixelSize(std::max(1, LfontHeight));
    LblFunction->setFont(f);
}

// Copies only the family and style from cfont onto the label's current font, so the label keeps
// its pixel size. The point size goes to STextSize.
void TCalcForm::PrepareValueEntry(const QString& Gcaption, const QFont& cfont) {
    STextSize = cfont.pointSize();
    QFont f = LblFunction->font();
    f.setFamily(cfont.family());
    f.setBold(cfont.bold());
    f.setItalic(cfont.italic());
    f.setUnderline(cfont.underline());
    LblFunction->setFont(f);
    LblFunction->setText(Gcaption);
    FIdentity = KindExpression;
}

// The caret is clamped into the text: caret 10 in "abc" becomes 3, and −1 becomes 0. No selection
// is set. SetLine then relexes the line and redraws the preview.
void TCalcForm::StartEdit(const QString& Text, int Caret) {
    KeypadLine l{Text, std::clamp(Caret, 0, static_cast<int>(Text.size())), 0};
    SetLine(l);
}

// The colour is also stored as a dynamic property holding the raw TColor value, alongside the
// palette's window colour.
void TCalcForm::SetKeypadColor(TColor Color) {
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(Color));
    setPalette(p);
    setProperty("keypadColor", static_cast<uint>(Color));
}

// Hides the form first, then makes the given dialogs translucent for the modal run; null entries
// are skipped. QPointer copies let opacity be restored only for the dialogs that still exist once
// RunModal returns.
void TCalcForm::ShowModalOver(const QList<QWidget*>& Translucent) {
    hide();
    QList<QPointer<QWidget>> seeThrough;
    for (QWidget* w : Translucent)
        if (w) {
            SetFormOpacity(w, PropertyDialogAlpha);
            seeThrough << w;
        }
    // A close that skipped CloseKeypad leaves the target set or the form still visible; the check
    // after RunModal catches both cases.
    RunModal(*this);
    // A close of the runner's own (a test that only fills the dialog) still clears the target.
    if (!Target.Empty() || isVisible()) CloseKeypad();
    for (const QPointer<QWidget>& w : seeThrough)
        if (w) SetFormOpacity(w, 1.0);
}

// The target's owner is the image's window, or none without an image; BtnSendToClick checks it
// with OwnerGone. X is enabled for identities of 0 or more, for KindUserFunction and for
// KindExplicit. Y and R are enabled only for the first two.
void TCalcForm::SetFunction(const QString& Glabelcaption, int tsize, const QFont& GLabelfont,
                            TTarvikfunction& Gfunction, QWidget* GImage, int identity,
                            TColor pcolor, int startpos) {
    SetKeypadColor(pcolor);
    STextSize = tsize;
    ResetLabelFont();
    Cfunction = Gfunction;
    StartEdit(Gfunction.TextType, startpos);
    Target.Set(RecordTarget{&Gfunction, GImage, GImage != nullptr},
               GImage ? static_cast<QObject*>(GImage->window()) : nullptr);
    const bool all = identity >= 0 || identity == KindUserFunction;
    EnableVariableButtons(all || identity == KindExplicit, all, all);
    FIdentity = identity;
    QFont f = LblFunction->font();
    f.setFamily(GLabelfont.family());
    // A caption with a colon is shown upright; any other caption keeps the italic that
    // ResetLabelFont set.
    if (Glabelcaption.contains(u':')) f.setItalic(false);
    LblFunction->setFont(f);
    LblFunction->setText(Glabelcaption);

    // Only the first of the three dialogs that exists is considered, and it becomes translucent
    // only when it lies over the graph window. The break also stops the search when that dialog
    // does not lie over the graph.
    QList<QWidget*> translucent;
    for (QWidget* d : {CfxProperty.data(), PntProperty.data(), FormIvalue.data()})
        if (d) {
            if (LiesOverGraph(*d)) translucent << d;
            break;
        }
    ShowModalOver(translucent);
}

// The caller's text is cleared before it is copied, so both the keypad and the caller's function
// start empty. There is no image and no owner window. PntProperty and SegProperty turn translucent
// wherever they lie.
void TCalcForm::SetFunctionStr(const QString&, int tsize, TTarvikfunction& Gfunction,
                               TColor pcolor) {
    SetKeypadColor(pcolor);
    EnableVariableButtons(true, true, true);
    STextSize = tsize;
    ResetLabelFont();
    Gfunction.TextType.clear();
    Cfunction = Gfunction;
    Target.Set(RecordTarget{&Gfunction, nullptr, false}, nullptr);
    StartEdit(QString(), 0);
    FIdentity = -5;
    LblFunction->clear();
    ShowModalOver({PntProperty.data(), SegProperty.data()});
}

// functionNo must be a valid index into UserFunctions. The caret starts at the end of that
// function's text.
void TCalcForm::SetUsrFunction(const QLabel& GLabel, int tsize, int functionNo, QWidget* GImage,
                               TColor pcolor) {
    SetKeypadColor(pcolor);
    STextSize = tsize;
    ResetLabelFont();
    Cfunction = UserFunctions[functionNo];
    StartEdit(Cfunction.TextType, static_cast<int>(Cfunction.TextType.size()));
    Target.Set(UserFunctionTarget{functionNo, GImage},
               GImage ? static_cast<QObject*>(GImage->window()) : nullptr);
    EnableVariableButtons(true, true, true);
    FIdentity = KindUserFunction;
    QFont f = LblFunction->font();
    f.setFamily(GLabel.font().family());
    LblFunction->setFont(f);
    LblFunction->setText(GLabel.text());
    ShowModalOver({});
}

// A null edit starts an empty line at caret 0. Otherwise the edit's own text and caret are used,
// and the edit's window becomes the owner.
void TCalcForm::SetValuePlus(const QString& Gcaption, const QFont& cfont, Extended& PrmValue,
                             QLineEdit* PrmEdit, TColor pcolor) {
    SetKeypadColor(pcolor);
    PrepareValueEntry(Gcaption, cfont);
    StartEdit(PrmEdit ? PrmEdit->text() : QString(), PrmEdit ? PrmEdit->cursorPosition() : 0);
    Target.Set(NumberTarget{&PrmValue, PrmEdit, nullptr},
               PrmEdit ? static_cast<QObject*>(PrmEdit->window()) : nullptr);
    ShowModalOver({PntProperty.data()});
}

// The caret starts after the combo box's current text; a null combo box starts an empty line.
void TCalcForm::SetValuePlusC(const QString& Gcaption, const QFont& cfont, Extended& PrmValue,
                              QComboBox* PrmCbox, TColor pcolor) {
    SetKeypadColor(pcolor);
    PrepareValueEntry(Gcaption, cfont);
    const QString text = PrmCbox ? PrmCbox->currentText() : QString();
    StartEdit(text, static_cast<int>(text.size()));
    Target.Set(NumberTarget{&PrmValue, nullptr, PrmCbox},
               PrmCbox ? static_cast<QObject*>(PrmCbox->window()) : nullptr);
    ShowModalOver({});
}

// Sources is kept for Calculate. X and Y are enabled only when both the x and y sources are
// effective, and R stays off. The edit itself, not its window, is the owner.
void TCalcForm::SetTextFunction(const QString& Gcaption, const QFont& cfont,
                                const TValue& sourcex, const TValue& sourcey,
                                const TValue& sourcez, const TValue& sourcew, QLineEdit* PrmEdit,
                                TColor pcolor) {
    SetKeypadColor(pcolor);
    PrepareValueEntry(Gcaption, cfont);
    Sources = {sourcex, sourcey, sourcez, sourcew};
    const QString text = PrmEdit ? PrmEdit->text() : QString();
    StartEdit(text, static_cast<int>(text.size()));
    Target.Set(TextTarget{PrmEdit}, PrmEdit);
    const bool xy = sourcex.effective && sourcey.effective;
    EnableVariableButtons(xy, xy, false);
    ShowModalOver({});
}

// ResetLabelFont sets the pixel size first; PrepareValueEntry then copies only the family and
// style from the button. The reverse order would lose the button's family and style.
void TCalcForm::SetPrmValue(const QAbstractButton& GLabel, int prmid, TTarvikfunction& gfunc,
                            Extended& Pvalue, TColor pcolor) {
    SetKeypadColor(pcolor);
    ResetLabelFont();
    PrepareValueEntry(GLabel.text(), GLabel.font());
    Cfunction = gfunc;
    StartEdit(gfunc.TextType, static_cast<int>(gfunc.TextType.size()));
    Target.Set(ParameterTarget{prmid, &Pvalue, &gfunc}, GLabel.window());
    ShowModalOver({});
}

// A nonzero code means EditCheck holds no number, and then the formula is left as typed. Targets
// with an image also keep the typed formula. Otherwise the text is replaced by the number text and
// recompiled; if the compile fails, the saved copy comes back.
void TCalcForm::SubstituteCalculatedNumber() {
    Extended v = 0;
    int code = 1;
    ValExtended(EditCheck->text(), v, code);
    if (code != 0 || Target.HasImage()) return;
    // The number text a formula reads back: never an exponent, since "E" is the point E.
    const TTarvikfunction expression = Cfunction;
    std::u16string text = FormulaNumberText(v).toStdU16String();
    NormalizeFormulaText(text, Cfunction.DispType);
    Cfunction.TextType = QString::fromStdU16String(text);
    if (!CompileFunction(Cfunction, FIdentity, false, -1)) Cfunction = expression;
}

// Images of zero size are skipped. A TRowImage draws into its own Picture and reports the change.
// Any other widget gets a bitmap of its size, and the bitmap is shown only when the widget is a
// QLabel.
void TCalcForm::DrawSentImage(QWidget* Image) const {
    if (!Image || Image->width() <= 0 || Image->height() <= 0) return;
    if (auto* row = dynamic_cast<TRowImage*>(Image)) {
        if (row->Picture.Width() <= 0 || row->Picture.Height() <= 0) return;
        DrawFormulaImage(row->Picture, FormulaTextHeight(), Cfunction.DispType, false, true,
                         QString(), clWhite);
        row->Changed();
        return;
    }
    TBitmap b(Image->width(), Image->height());
    DrawFormulaImage(b, FormulaTextHeight(), Cfunction.DispType, false, true, QString(), clWhite);
    if (auto* label = qobject_cast<QLabel*>(Image)) label->setPixmap(QPixmap::fromImage(b.Image()));
}

// Every early return below leaves the keypad open with the formula: a failed compile, a refused
// circular reference, a stopped or unusable evaluation, or a formula that uses x or y for a
// parameter. A target whose owner window is gone is closed without writing anything.
void TCalcForm::BtnSendToClick() {
    Cfunction.TextType = Editcalc->text();
    if (!CompileFunction(Cfunction, FIdentity, true, -1)) return;
    SubstituteCalculatedNumber();
    if (Target.OwnerGone()) {
        CloseKeypad();
        return;
    }
    // Evaluated without x; a parameter definition or a number field needs a defined value. A
    // stopped evaluation sends nothing and the keypad stays open with the formula.
    const auto evaluate = [this] {
        result = EmptyValue(1);
        return EvaluateAtX(Cfunction, EmptyValue(1), false, 0, result);
    };
    KeypadTargetKind& kind = Target.Kind;
    // The new definition is installed only for the duration of the circularity check, and the old
    // one is put back before the result is used. SetUsrData then stores the definition for real.
    if (auto* u = std::get_if<UserFunctionTarget>(&kind)) {
        const TTarvikfunction old = UserFunctions[u->No];
        UserFunctions[u->No] = Cfunction;
        const bool refused = CheckCircularReference(Cfunction);
        UserFunctions[u->No] = old;
        if (refused) return;
        const UserFunctionTarget t = *u;
        hide();
        SetUsrData(t.No, Cfunction);
        DrawSentImage(t.Image);
        DialogStore().SetMode(TGraphMode::Normal);
    } else if (auto* p = std::get_if<ParameterTarget>(&kind)) {
        // A parameter is refused when its result is undefined and the function has no compiled
        // code, or when the formula uses x or y. The value is written only when it is defined, but
        // the function is always written.
        if (evaluate() == EvalOutcome::Stopped) return;
        if (!result.effective && Cfunction.ExecType.empty()) return;
        if (FunctionUsesToken(tk::x, Cfunction) || FunctionUsesToken(tk::y, Cfunction)) return;
        hide();
        if (result.effective) *p->Value = result.value;
        *p->Function = Cfunction;
    } else if (auto* r = std::get_if<RecordTarget>(&kind)) {
        *r->Function = Cfunction;
        if (r->HasImage) DrawSentImage(r->Image);
    } else if (auto* t = std::get_if<TextTarget>(&kind)) {
        if (t->Edit) t->Edit->setText(Cfunction.TextType);
    } else if (auto* n = std::get_if<NumberTarget>(&kind)) {
        // The number is written back with up to 15 significant digits and the decimal separator
        // DecimalSep, to the edit or the combo box, whichever is set.
        if (evaluate() == EvalOutcome::Stopped) return;
        // A pair is refused like an undefined value: a number field takes one number.
        if (!result.effective || result.dimension != 1) return;
        *n->Value = result.value;
        const QString shown = FormatGeneral(result.value, 15, DecimalSep);
        if (n->Edit) n->Edit->setText(shown);
        if (n->Combo) n->Combo->setCurrentText(shown);
    }
    // Reached after every successful branch, and also when the target matches none of them.
    CloseKeypad();
}

// The changing guard stops the textChanged handler from relexing the line while it is cleared. The
// colour returns to BackgroundColor.
void TCalcForm::ResetKeypad() {
    Init();
    changing = true;
    Editcalc->clear();
    changing = false;
    Cfunction = TTarvikfunction{};
    EditCheck->clear();
    LblFunction->clear();
    EnableVariableButtons(false, false, false);
    Sources = KeypadSources{};
    SetKeypadColor(BackgroundColor);
}

// While the form is visible, done(Accepted) ends the modal run; otherwise the form is only hidden.
void TCalcForm::CloseKeypad() {
    ResetKeypad();
    if (isVisible())
        done(QDialog::Accepted);
    else
        hide();
}
