// Opening and closing the point dialog, its confirmation with every check, deletion and cancel.
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/message_dialog.h"
#include "core/object_lookup.h"
#include "core/template_records.h"
#include "dialogs/dialog_globals.h"
#include "dialogs/point_dialog.h"
#include "dialogs/point_dialog_services.h"
#include "document/store_routines.h"
#include "engine/compile_entry.h"
#include "engine/dependency_queries.h"
#include "engine/number_text.h"
#include "engine/token_table.h"
#include "platform/hidden_dialogs.h"

#include <QCheckBox>
#include <QLineEdit>

TPointFunction PntBackup;
TGraphMode SavedGraphMode = TGraphMode::Normal;

namespace {

bool IsCurve(int k) {
    return k >= pkPolarCurve && k <= pkPointSequence;
}

bool Compiled(const TTarvikfunction& F) {
    return !F.ExecType.empty();
}

} // namespace

TPntProperty* OpenPointDialog() {
    return dynamic_cast<TPntProperty*>(PntProperty.data());
}

void OpenPointProperty(int PntNo, int parentId, bool cancelOK) {
    // One point dialog at a time: asked for again, the open one comes to the front.
    if (PntProperty) {
        BringToFront(*PntProperty);
        return;
    }
    if (PntNo < 1 || PntNo > MaxPoints) return;
    if (SegProperty) SegProperty->close();
    PointDialogServices& calls = PointDialogCalls();
    SavedGraphMode = calls.GraphMode();
    if (SavedGraphMode != TGraphMode::Plot) calls.SetMode(TGraphMode::Plot);
    auto* dialog = new TPntProperty;
    PntProperty = dialog;
    PntBackup = PntFunctions[PntNo];
    dialog->SetPntFunction(PntNo, parentId, cancelOK);
}

QChar TPntProperty::PrmLetter() const {
    const QString text = stPrmchar->text();
    if (text.isEmpty()) return QChar();
    return text.at(0) == QChar(u'θ') ? QChar('@') : text.at(0);
}

void TPntProperty::PutBack(const TPointFunction& Old) {
    PntFunctions[SendPntNo] = Old;
}

bool TPntProperty::Normalise() {
    switch (SPnt.kind) {
    case pkPolarCurve:
        SPnt.px.TextType = QStringLiteral("r cos@");
        SPnt.Py.TextType = QStringLiteral("r sin@");
        break;
    case pkEquation:
        if (SPnt.px.TextType.isEmpty()) {
            SPnt.px.TextType = QStringLiteral("0");
            SPnt.Py.TextType = QStringLiteral("0");
        }
        break;
    case pkHorizontalLines:
    case pkVerticalLines:
        if (SPnt.Pr.TextType.isEmpty()) SPnt.Pr.TextType = QStringLiteral("0");
        CompileFormulaText(SPnt.Pr, SendPntNo);
        if (SPnt.kind == pkHorizontalLines)
            SPnt.px.TextType = QStringLiteral("0");
        else
            SPnt.Py.TextType = QStringLiteral("0");
        SPnt.candragR = SPnt.canDrag;
        break;
    default: break;
    }
    const int k = SPnt.kind;
    if (k == pkPoint || k == pkCircle || k == pkParametricCurve || k == pkPointSequence)
        SPnt.EquationDimension = IMGV->isVisibleTo(this) ? 2 : 1;
    // Dimension 1 builds the point expression from the components, 2 splits it into them.
    SyncPointFunctionText(SPnt, SPnt.EquationDimension != 2);
    CompileFormulaText(SPnt.px, SendPntNo);
    CompileFormulaText(SPnt.Py, SendPntNo);
    CompileFormulaText(SPnt.pV, SendPntNo);
    if (!SPnt.Pr.TextType.isEmpty() && !Compiled(SPnt.Pr)) CompileFormulaText(SPnt.Pr, SendPntNo);
    return true;
}

bool TPntProperty::Complete() {
    switch (SPnt.kind) {
    case pkEmpty: return true;
    case pkCircle:
    case pkEquation: return Compiled(SPnt.px) && Compiled(SPnt.Py) && Compiled(SPnt.Pr);
    case pkPolarCurve: return Compiled(SPnt.Pr);
    default: return Compiled(SPnt.px) && Compiled(SPnt.Py);
    }
}

void TPntProperty::BtnOkClick() {
    SPnt.Caption = LabelText();
    Normalise();
    if (!Complete()) {
        MsgBox(QStringLiteral("入力が完了していません"), TMsgDlgType::mtError, mbOK);
        return;
    }
    const int k = SPnt.kind;
    if (IsCurve(k)) {
        // A step of 0 or less would leave the curve without samples.
        const bool step = EvaluateEditText(*edPrmD, SPnt.prmD, false) && SPnt.prmD > 0;
        if (SPnt.prmLowStr.TextType.isEmpty() || SPnt.PrmHighStr.TextType.isEmpty() || !step) {
            MsgBox(QStringLiteral("パラメータの設定が無効です"), TMsgDlgType::mtWarning, mbOK);
            return;
        }
        CompileFormulaText(SPnt.prmLowStr, -2);
        CompileFormulaText(SPnt.PrmHighStr, -2);
    }
    const TPointFunction old = PntFunctions[SendPntNo];
    PntFunctions[SendPntNo] = SPnt;
    if (CheckCircularReference(SPnt.pV) || CheckCircularReference(SPnt.Pr)) {
        PutBack(old);
        return;
    }
    if (k == pkPoint || k == pkParametricCurve || k == pkPointSequence) {
        SPnt.Pr.TextType = QStringLiteral("0");
        CompileFormulaText(SPnt.Pr, SendPntNo);
    }
    if (IsCurve(k)) {
        const QChar letter = PrmLetter();
        SPnt.prmChar = letter;
        const int index = ParamIndexOfLetter(QString(letter));
        const char16_t token = index >= 1 && index <= 14 ? ParamTokenCodes[index] : u'\0';
        if (k != pkPolarCurve &&
            (token == u'\0' ||
             (!FunctionUsesToken(token, SPnt.px) && !FunctionUsesToken(token, SPnt.Py)))) {
            MsgBox(QStringLiteral("指定したパラメータが使われていません"), TMsgDlgType::mtWarning, mbOK);
            PutBack(old);
            return;
        }
        SPnt.RAImage = Lai;
        SPnt.RWidth = SPnt.Lwidth;
        SPnt.Lwidth = 0;
        if (SPnt.RAImage && token != u'\0' &&
            (FunctionUsesToken(token, SPnt.PrmHighStr) || FunctionUsesToken(token, SPnt.prmLowStr))) {
            MsgBox(QStringLiteral("曲線のパラメータが変域式の中に使われている場合，\r曲線に残像を設定"
                                  "することはできません"),
                   TMsgDlgType::mtWarning, mbOK);
            SPnt.RAImage = false;
        }
        SPnt.prmsync = cbSync->isChecked();
        if (SPnt.prmsync && index >= 1) {
            Parameters[index].Delta = SPnt.prmD;
            PointDialogCalls().ShowParamStep(index, edPrmD->text());
        }
    } else {
        if (k != pkPoint) SPnt.Lwidth = 0;
        SPnt.prmLowStr = BlankFunction;
        SPnt.PrmHighStr = BlankFunction;
        if (k == pkPoint) SPnt.Lstyle = 1;
        SPnt.prmsync = false;
    }
    hide();
    // The store routine compares with, and takes its undo snapshot of, the old record.
    PutBack(old);
    PointDialogCalls().SetPntData(SendPntNo, SPnt);
    VectorOn = !CBcomponent->isChecked();
    DefaultFigureStyle.ColorNo1 = SPnt.PColorNo;
    DefaultFigureStyle.RColorNo1 = SPnt.RcolorNo;
    DefaultFigureStyle.Width = SPnt.PWidth;
    DefaultFigureStyle.RWidth = SPnt.RWidth;
    DefaultFigureStyle.LineStyle = SPnt.Lstyle;
    DefaultFigureStyle.Dimension = SPnt.EquationDimension;
    cancelOK = false;
    accept();
}

void TPntProperty::BtnCancelClick() {
    reject();
}

void TPntProperty::DeleteClick() {
    SPnt = DefaultPoint;
    SPnt.Caption = ILabel;
    SetPntfunctionSub();
}

// Every way of closing ends here: OK (accept), the cancel button, Esc and the window's close
// (reject, which QDialog's close handling also calls). Without a confirmation the slot goes
// back to what it was at opening, undoing what clicks on the graph stored meanwhile; a slot
// that nothing changed is left alone, so that looking at a point changes nothing, but plotting
// goes on from that point as if it had been stored.
void TPntProperty::done(int result) {
    PointDialogServices& calls = PointDialogCalls();
    if (cancelOK && SendPntNo > 0) {
        if (!SamePointRecord(PntFunctions[SendPntNo], PntBackup))
            calls.SetPntData(SendPntNo, PntBackup);
        else if (PntBackup.kind != pkEmpty)
            ContinuePlottingFrom(SendPntNo);
    }
    cancelOK = false; // a second call restores nothing more
    calls.SetMode(SavedGraphMode == TGraphMode::Plot ? TGraphMode::Normal : SavedGraphMode);
    calls.ForgetMarker();
    if (PntProperty == this) PntProperty = nullptr;
    TDialogBase::done(result);
}
