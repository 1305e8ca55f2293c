/*
 * Renames a document object by moving its record from one slot of its kind to a free slot and
 * rewriting every reference. RenameObject validates both slots, dry-runs the move with
 * MoveWouldCycle, takes an undo snapshot, then moves the record and its panel row. It then
 * renumbers what names points or functions by slot, renames the token text in every formula,
 * recompiles all relations, and finally notifies every kind and redraws. Changes are recorded with
 * MarkName, MarkNamesChanged and MarkValuesChanged as each step makes them.
 */
#include "document/rename_objects.h"

#include "coords/scale.h"
#include "core/data_table.h"
#include "core/dialog_services.h"
#include "core/document_notice.h"
#include "core/document_options.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/segment_records.h"
#include "core/start_globals.h"
#include "core/template_records.h"
#include "document/document_history.h"
#include "document/document_redraw.h"
#include "document/panel_state.h"
#include "engine/compile_entry.h"
#include "engine/compiler.h"
#include "engine/dependency_queries.h"
#include "engine/relation_compiler.h"
#include "engine/token_table.h"
#include "render/change_tracking.h"

#include <array>
#include <string>

// Point slots stop below OriginPoint, so the origin is never a target. Connected figures report 0
// slots, so every slot-range check fails for them.
int SlotCount(TRowKind kind) {
    switch (kind) {
    case TRowKind::Yfx: return MaxYfx;
    case TRowKind::Cfn: return MaxCfn;
    case TRowKind::Point: return OriginPoint - 1;
    case TRowKind::Usr: return MaxUserFunctions;
    case TRowKind::Param: return 14;
    case TRowKind::Seg: return 0;
    }
    return 0;
}

namespace {

// Connected figures have no token; returning 0 makes SlotName give an empty string for them.
char16_t TokenOf(TRowKind kind, int slot) {
    switch (kind) {
    case TRowKind::Yfx: return YFunctionTokenCodes[slot];
    case TRowKind::Cfn: return CurveTokenCodes[slot];
    case TRowKind::Point: return PointTokenCodes[slot];
    case TRowKind::Usr: return UserFunctionTokenCodes[slot];
    case TRowKind::Param: return ParamTokenCodes[slot];
    case TRowKind::Seg: return 0;
    }
    return 0;
}

// The names a rename of this kind may touch; a user function's set holds its integral too.
const TTokenSet& RenameSetOf(TRowKind kind) {
    switch (kind) {
    case TRowKind::Yfx: return YFunctionTokens;
    case TRowKind::Cfn: return CurveTokens;
    case TRowKind::Point: return PointTokens;
    case TRowKind::Usr: return UserFunctionTokens;
    default: return ParamTokens;
    }
}

// A parameter counts as used when it has a row in the display order, not by its text. A figure
// slot is always in use, so SlotIsFree never accepts one.
bool InUse(TRowKind kind, int slot) {
    switch (kind) {
    case TRowKind::Yfx: return !YfxFunctions[slot].equation.TextType.isEmpty();
    case TRowKind::Cfn: return !CfnFunctions[slot].equationO.TextType.isEmpty();
    case TRowKind::Point: return PntFunctions[slot].kind != pkEmpty;
    case TRowKind::Usr: return !UserFunctions[slot].TextType.isEmpty();
    case TRowKind::Param: return PanelState.ParamRows.order[slot] > 0;
    case TRowKind::Seg: return true;
    }
    return true;
}

void MarkName(char16_t token) {
    MarkNamesChanged(std::u16string(1, token));
}

// The point's record in its new slot: its formulas compiled for that slot, a polar curve's
// combined text rebuilt, a caption that was the old letter the new one.
void MovePoint(int oldSlot, int newSlot) {
    // Works on a copy, so the old record is read intact before both slots are overwritten. The
    // polar curve's combined text is rebuilt before compiling, so it is compiled for newSlot along
    // with the others.
    TPointFunction p = PntFunctions[oldSlot];
    if (p.kind == pkPolarCurve)
        p.pV.TextType = QStringLiteral("(r cos@ ") + ListSep + QStringLiteral(" r sin@)");
    for (TTarvikfunction* f : {&p.px, &p.Py, &p.Pr, &p.pV}) CompileFormulaText(*f, newSlot);
    // A caption that differs from the old letter is left as it is.
    if (p.Caption == QString(PointLetters[oldSlot])) p.Caption = QString(PointLetters[newSlot]);
    PntFunctions[newSlot] = p;
    PntFunctions[oldSlot] = DefaultPoint;
    PntFunctions[oldSlot].Caption = QString(PointLetters[oldSlot]);
}

// The old slot is reset to the blank record of its kind, so InUse then reports it empty.
// Parameters are the exception: their slot is freed only when TakeOverRow clears the row order.
void MoveRecord(TRowKind kind, int oldSlot, int newSlot) {
    switch (kind) {
    case TRowKind::Yfx:
        YfxFunctions[newSlot] = YfxFunctions[oldSlot];
        YfxFunctions[oldSlot] = DefaultEquation;
        break;
    case TRowKind::Cfn:
        CfnFunctions[newSlot] = CfnFunctions[oldSlot];
        CfnFunctions[oldSlot] = DefaultEquation;
        break;
    case TRowKind::Point: MovePoint(oldSlot, newSlot); break;
    case TRowKind::Usr:
        UserFunctions[newSlot] = UserFunctions[oldSlot];
        UserFunctions[oldSlot] = BlankFunction;
        break;
    case TRowKind::Param:
        Parameters[newSlot] = Parameters[oldSlot];
        ResetParameter(oldSlot);
        break;
    case TRowKind::Seg: break;
    }
}

bool Cycles(TRowKind kind, int slot) {
    switch (kind) {
    case TRowKind::Yfx: return CheckCircularReference(YfxFunctions[slot].equation);
    case TRowKind::Cfn: return CheckCircularReference(CfnFunctions[slot].equationO);
    // Only a point's pV and Pr formulas are checked.
    case TRowKind::Point:
        return CheckCircularReference(PntFunctions[slot].pV) ||
               CheckCircularReference(PntFunctions[slot].Pr);
    case TRowKind::Usr: return CheckCircularReference(UserFunctions[slot]);
    default: return false;
    }
}

// Tries the move on the tables and puts them back: whether the moved formulas would refer to
// themselves in the new slot (the check shows its message). Parameters are not checked.
bool MoveWouldCycle(TRowKind kind, int oldSlot, int newSlot) {
    // The lambda copies the whole table, moves the record, checks the new slot and restores the
    // copy, whether or not the check refuses.
    const auto tryOn = [&](auto& table) {
        const auto kept = table;
        MoveRecord(kind, oldSlot, newSlot);
        const bool refused = Cycles(kind, newSlot);
        table = kept;
        return refused;
    };
    switch (kind) {
    case TRowKind::Yfx: return tryOn(YfxFunctions);
    case TRowKind::Cfn: return tryOn(CfnFunctions);
    case TRowKind::Point: return tryOn(PntFunctions);
    case TRowKind::Usr: return tryOn(UserFunctions);
    default: return false;
    }
}

template <int Rows> void TakeOverRow(TRowListState<Rows>& rows, int oldSlot, int newSlot) {
    rows.order[newSlot] = rows.order[oldSlot];
    // The old row gets order 0 and becomes visible, so a parameter slot reads as free again.
    rows.order[oldSlot] = 0;
    rows.DataVisible[newSlot] = rows.DataVisible[oldSlot];
    rows.DataVisible[oldSlot] = true;
}

void TakeOverRow(TRowKind kind, int oldSlot, int newSlot) {
    switch (kind) {
    case TRowKind::Yfx: TakeOverRow(PanelState.YfxRows, oldSlot, newSlot); break;
    case TRowKind::Cfn: TakeOverRow(PanelState.CfnRows, oldSlot, newSlot); break;
    case TRowKind::Point: TakeOverRow(PanelState.PointRows, oldSlot, newSlot); break;
    case TRowKind::Usr: TakeOverRow(PanelState.UserRows, oldSlot, newSlot); break;
    case TRowKind::Param: TakeOverRow(PanelState.ParamRows, oldSlot, newSlot); break;
    case TRowKind::Seg: break;
    }
}

// What names a point by its slot number or letter: figure vertices and relation bindings.
void RenumberPoint(int oldSlot, int newSlot) {
    bool figures = false;
    // Vertices hold byte slot numbers compared by value; figures are marked changed once, and only
    // if some vertex moved.
    for (int k = 1; k <= SegmentItems.lastno; ++k)
        for (std::uint8_t& v : SegmentItems.Data[k].vertex)
            if (v == oldSlot) {
                v = static_cast<std::uint8_t>(newSlot);
                figures = true;
            }
    if (figures) MarkFiguresChanged();
    for (int c = 1; c <= MaxCfn; ++c) {
        TEquationFunction& f = CfnFunctions[c];
        // Relations bound to the old point letter are rebound to the new one and marked changed.
        if (f.LocusPointchar != PointLetters[oldSlot]) continue;
        f.LocusPointchar = PointLetters[newSlot];
        MarkName(CurveTokenCodes[c]);
    }
    // The old slot's computed value in the main scale is marked empty.
    MainScale->Pntvalue[oldSlot].kind = pkEmpty;
}

// The integration interval follows a renamed explicit function.
void RenumberFunction(int oldSlot, int newSlot) {
    // Either end of the integration interval that named the old function slot now names the new
    // one.
    if (Iinterval.DFuncno == oldSlot) Iinterval.DFuncno = newSlot;
    if (Iinterval.SFuncno == oldSlot) Iinterval.SFuncno = newSlot;
}

// One pass of RenameInFunction over every formula of the document; what changed is marked.
void RenameInEveryFormula(const QString& oldName, const QString& newName, const TTokenSet& set) {
    const auto rename = [&](TTarvikfunction& f, int kind) {
        return RenameInFunction(f, kind, oldName, newName, set);
    };
    for (int i = 1; i <= MaxPoints; ++i) {
        TPointFunction& p = PntFunctions[i];
        bool changed = false;
        // Point formulas are renamed with their slot number as the kind, and range ends with
        // KindExpression. The point's parameter character follows only when the new name is a
        // single character.
        for (TTarvikfunction* f : {&p.px, &p.Py, &p.Pr, &p.pV}) changed |= rename(*f, i);
        for (TTarvikfunction* f : {&p.prmLowStr, &p.PrmHighStr}) changed |= rename(*f, KindExpression);
        if (p.kind != pkEmpty && QString(p.prmChar) == oldName && newName.size() == 1) {
            p.prmChar = newName.front();
            changed = true;
        }
        if (changed) MarkName(PointTokenCodes[i]);
    }
    for (int i = 1; i <= MaxYfx; ++i)
        if (rename(YfxFunctions[i].equation, KindExplicit)) MarkName(YFunctionTokenCodes[i]);
    for (int c = 1; c <= MaxCfn; ++c)
        if (rename(CfnFunctions[c].equationO, KindRelation)) MarkName(CurveTokenCodes[c]);
    for (int u = 1; u <= MaxUserFunctions; ++u)
        if (rename(UserFunctions[u], KindUserFunction)) MarkName(UserFunctionTokenCodes[u]);
    for (int i = 1; i <= 14; ++i)
        if (rename(Parameters[i].Defprm, KindExpression)) MarkName(ParamTokenCodes[i]);
    // The value display, integral and table formulas are renamed, but they have no token to mark.
    for (TTarvikfunction& f : YvalueFunctions) rename(f, KindExplicit);
    for (TTarvikfunction* f : {&YvalueFunction, &Iinterval.Sfunc, &Iinterval.Efunc})
        rename(*f, KindExpression);
    rename(TableFunction, KindUserFunction);
}

// Relations hold the relations they name in compiled form, so every one is compiled again;
// those whose compiled form changed are marked.
void RecompileRelations() {
    // Each relation's compiled text is saved before CompileAllEquations, so only relations whose
    // compiled form actually changed are marked.
    std::array<std::u16string, MaxCfn + 1> before;
    for (int c = 1; c <= MaxCfn; ++c) before[c] = CfnFunctions[c].equation.ExecType;
    CompileAllEquations();
    for (int c = 1; c <= MaxCfn; ++c)
        if (CfnFunctions[c].equation.ExecType != before[c]) MarkName(CurveTokenCodes[c]);
}

void RefreshAfterRename() {
    NotifyObjects(TRowKind::Yfx);
    NotifyObjects(TRowKind::Cfn);
    NotifyObjects(TRowKind::Usr);
    NotifyObjects(TRowKind::Point);
    NotifyObjects(TRowKind::Seg);
    NotifyObjects(TRowKind::Param);
    NotifyDocument(TDocumentChange::Parameters);
    RedrawDocument();
    DialogServices& d = Dialogs();
    if (d.ValueWindowExists()) d.showYvalue();
    if (d.IntegralWindowExists()) d.showIvalue();
}

} // namespace

bool SlotIsFree(TRowKind kind, int slot) {
    // The kind check comes first, so figures are refused before SlotCount or InUse is consulted.
    return kind != TRowKind::Seg && slot >= 1 && slot <= SlotCount(kind) && !InUse(kind, slot);
}

QString SlotName(TRowKind kind, int slot) {
    if (kind == TRowKind::Param && slot == ParamTheta) return QString(QChar(0x03B8));
    const char16_t token = TokenOf(kind, slot);
    return token ? QString::fromStdU16String(TokenName(token)) : QString();
}

bool RenameObject(TRowKind kind, int oldSlot, int newSlot) {
    // Validation and the cycle check both run before PushUndo, so a refused rename leaves neither
    // a snapshot nor any change.
    if (oldSlot == newSlot || oldSlot < 1 || oldSlot > SlotCount(kind) || !InUse(kind, oldSlot) ||
        !SlotIsFree(kind, newSlot))
        return false;
    if (MoveWouldCycle(kind, oldSlot, newSlot)) return false;

    // The snapshot is taken before MoveRecord, so it holds the tables as they were before the
    // move.
    PushUndo();
    MoveRecord(kind, oldSlot, newSlot);
    TakeOverRow(kind, oldSlot, newSlot);
    // Points and explicit functions are also referred to by slot number outside formulas, so those
    // references are renumbered before the text renames.
    if (kind == TRowKind::Point) RenumberPoint(oldSlot, newSlot);
    if (kind == TRowKind::Yfx) RenumberFunction(oldSlot, newSlot);
    const char16_t oldToken = TokenOf(kind, oldSlot), newToken = TokenOf(kind, newSlot);
    // Both the vacated name and the new name are marked changed.
    MarkNamesChanged(std::u16string{oldToken, newToken});
    MarkValuesChanged();

    const QString oldName = QString::fromStdU16String(TokenName(oldToken));
    const QString newName = QString::fromStdU16String(TokenName(newToken));
    const TTokenSet& set = RenameSetOf(kind);
    RenameInEveryFormula(oldName, newName, set);
    // A user function's integral is named by its upper-case name.
    if (kind == TRowKind::Usr) RenameInEveryFormula(oldName.toUpper(), newName.toUpper(), set);
    // Runs after the text renames, so relations are compiled from their rewritten texts.
    RecompileRelations();

    ProjectModified = true;
    RefreshAfterRename();
    return true;
}
