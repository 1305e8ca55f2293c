/*
 * Each Set*Data routine replaces one slot of an object table in a fixed order. It pushes an undo
 * snapshot, drops the slot's Bpnt entries when the typed text changed, updates the panel's row
 * order, stores the record, and marks what the renderer must recompute. Finish then redraws and
 * sets ProjectModified. A new function or relation text also recompiles every relation that uses
 * it, and SetCfnData then moves the point bound to the relation. SetAngleMode only marks the names
 * that depend on each changed calculation mode.
 */
#include "document/store_routines.h"

#include "coords/scale.h"
#include "core/document_notice.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/object_lookup.h"
#include "core/value_modes.h"
#include "document/document_history.h"
#include "document/document_redraw.h"
#include "document/panel_state.h"
#include "document/point_position.h"
#include "document/row_order.h"
#include "engine/dependency_queries.h"
#include "engine/relation_compiler.h"
#include "engine/token_table.h"
#include "render/after_image_ring.h"
#include "render/change_tracking.h"
#include "render/curve_hit.h"
#include "render/segment_list.h"

#include <array>
#include <string>
#include <tuple>

namespace {

// Written into both after-image colour tables of a point whose after-images are dropped.
constexpr std::int32_t NoAImgColor = 0xFFFFFF;

std::u16string Name(char16_t token) {
    return std::u16string(1, token);
}

// Relations are compiled with the functions and relations they use: after `token` changed,
// every relation that uses it is compiled again and marked. A relation takes in the compiled
// form of each relation it names, so those among the dependants are compiled before it.
void RecompileRelationsUsing(char16_t token) {
    // due[c] is true for each relation that uses the changed token; only those are recompiled.
    std::array<bool, MaxCfn + 1> due{};
    for (int c = 1; c <= MaxCfn; ++c) due[c] = CurveUsesToken(token, c);
    std::array<bool, MaxCfn + 1> visited{};
    // The lambda takes itself as a parameter so it can recurse. visited makes each relation
    // compile once and stops a loop of mutual references. Example: if C2 names C5 and both are
    // due, compiling C2 first compiles C5.
    auto compile = [&](auto&& self, int c) -> void {
        if (visited[c]) return;
        visited[c] = true;
        for (char16_t t : CfnFunctions[c].equationO.DispType) {
            // Tokens above 1000 are not looked up in CurveIndexOfToken; index 0 means the token is
            // not a relation.
            const int j = t <= 1000 ? CurveIndexOfToken[t] : 0;
            if (j != 0 && due[j]) self(self, j);
        }
        CompileEquation(CfnFunctions[c]);
        MarkNamesChanged(Name(CurveTokenCodes[c]));
    };
    for (int c = 1; c <= MaxCfn; ++c)
        if (due[c]) compile(compile, c);
}

// The last step of every Set*Data routine: one redraw, then the project is flagged modified.
void Finish() {
    RedrawDocument();
    ProjectModified = true;
}

// Compares only the typed text; compiled forms and all other fields are ignored.
bool SameText(const TTarvikfunction& a, const TTarvikfunction& b) {
    return a.TextType == b.TextType;
}

// The point bound to relation n follows the relation onto its new curve. When no place of the
// curve is found the point stays where it was.
void MoveBoundPoint(int n) {
    const TEquationFunction& cfn = CfnFunctions[n];
    // Only points 1..21 that are not empty are moved. A failed Setcfnpos leaves the point
    // unchanged.
    const int p = PointIndexOfLetter(QString(cfn.LocusPointchar));
    if (p < 1 || p > 21 || PntFunctions[p].kind == pkEmpty) return;
    Extended x = 0, y = 0;
    if (!Setcfnpos(*MainScale, cfn, x, y)) return;
    TPointFunction copy;
    // SetPntfunction fills a separate record, which then replaces the stored point whole.
    SetPntfunction(p, ComplexValue(x, y), copy);
    PntFunctions[p] = copy;
    NotifyDocument(TDocumentChange::PointText, p);
    MarkNamesChanged(Name(PointTokenCodes[p]));
}

} // namespace

void SetYfxData(int n, TEquationFunction rec) {
    // old is a reference into the table. All comparisons with it must happen before the move at
    // the store, which overwrites it.
    const TEquationFunction& old = YfxFunctions[n];
    const char16_t token = YFunctionTokenCodes[n];
    PushUndo();
    // A changed text drops both the y-function's and the function token's Bpnt entries; an
    // unchanged text keeps them.
    if (!SameText(rec.equation, old.equation)) {
        Bpnt.Deleteyfx(n);
        Bpnt.DeleteFnc(token);
    }
    // A slot that becomes empty leaves the row order, and a slot that was empty takes the next
    // place. An edit of a filled slot keeps its place.
    if (rec.equation.TextType.isEmpty())
        RemoveFromOrder(PanelState.YfxRows, n);
    else if (old.equation.TextType.isEmpty())
        AppendToOrder(PanelState.YfxRows, n);
    YfxFunctions[n] = std::move(rec);
    NotifyObjects(TRowKind::Yfx, n);
    // Runs after the store, so dependent relations compile against the new function.
    RecompileRelationsUsing(token);
    MarkNamesChanged(Name(token));
    NotifyObjects(TRowKind::Param);
    MarkValuesChanged();
    Finish();
}

void SetCfnData(int n, TEquationFunction rec) {
    const TEquationFunction& old = CfnFunctions[n];
    const char16_t token = CurveTokenCodes[n];
    PushUndo();
    // The typed relation decides: `equation` is what the compiler made of it and is blank
    // whenever a reference fails, whatever was typed.
    if (!SameText(rec.equationO, old.equationO) || rec.LocusPointchar != old.LocusPointchar)
        Bpnt.Deletecfn(n);
    if (rec.equationO.TextType.isEmpty())
        RemoveFromOrder(PanelState.CfnRows, n);
    else if (old.equationO.TextType.isEmpty())
        AppendToOrder(PanelState.CfnRows, n);
    CfnFunctions[n] = std::move(rec);
    RecompileRelationsUsing(token);
    NotifyObjects(TRowKind::Cfn, n);
    MarkNamesChanged(Name(token));
    NotifyObjects(TRowKind::Param);
    MarkValuesChanged();
    // Runs after recompiling, so the point lands on the relation's new curve.
    MoveBoundPoint(n);
    Finish();
}

void SetUsrData(int n, TTarvikfunction rec) {
    const TTarvikfunction& old = UserFunctions[n];
    const char16_t token = UserFunctionTokenCodes[n];
    PushUndo();
    if (!SameText(rec, old)) Bpnt.DeleteFnc(token);
    if (rec.TextType.isEmpty())
        RemoveFromOrder(PanelState.UserRows, n);
    else if (old.TextType.isEmpty())
        AppendToOrder(PanelState.UserRows, n);
    UserFunctions[n] = std::move(rec);
    NotifyObjects(TRowKind::Usr, n);
    NotifyObjects(TRowKind::Param);
    MarkNamesChanged(Name(token));
    MarkValuesChanged();
    Finish();
}

void ContinuePlottingFrom(int n) {
    // The same notice SetPntData sends for a non-empty record, without storing anything.
    NotifyDocument(TDocumentChange::PointStored, n);
}

bool SamePointRecord(const TPointFunction& a, const TPointFunction& b) {
    const auto fields = [](const TPointFunction& p) {
        // std::tie compares the listed fields in order; fields not listed and compiled formula
        // forms do not affect the result.
        return std::tie(p.kind, p.pV.TextType, p.px.TextType, p.Py.TextType, p.Pr.TextType,
                        p.EquationDimension, p.PColorNo, p.RcolorNo, p.DcolorNo, p.PtnNo,
                        p.FigType, p.PAImage, p.RAImage, p.PWidth, p.Lwidth, p.RWidth, p.canDrag,
                        p.candragR, p.PStyle, p.Lstyle, p.bdrStyle, p.visible, p.Caption,
                        p.LabelPos, p.prmChar, p.prmD, p.prmLowStr.TextType,
                        p.PrmHighStr.TextType, p.prmsync, p.LabelAimage);
    };
    return fields(a) == fields(b);
}

bool PointKeepsAfterImages(const TPointFunction& old, const TPointFunction& rec) {
    // Curves keep after-images only when every parameter text, the step and the parameter letter
    // are unchanged. A point, circle or horizontal line marked draggable always keeps them;
    // otherwise its coordinate texts (and, for a circle, the radius) must match. All other kinds
    // keep them.
    if (old.kind != rec.kind) return false;
    switch (rec.kind) {
    case pkPolarCurve:
    case pkParametricCurve:
    case pkPointSequence:
        // An undefined step compares unequal: it counts as a change.
        return SameText(old.px, rec.px) && SameText(old.Py, rec.Py) && SameText(old.Pr, rec.Pr) &&
               SameText(old.PrmHighStr, rec.PrmHighStr) &&
               SameText(old.prmLowStr, rec.prmLowStr) && old.prmD == rec.prmD &&
               old.prmChar == rec.prmChar;
    case pkPoint:
    case pkCircle:
    case pkHorizontalLines:
        if (rec.canDrag) return true;
        return SameText(old.px, rec.px) && SameText(old.Py, rec.Py) &&
               (rec.kind != pkCircle || SameText(old.Pr, rec.Pr));
    default: return true;
    }
}

void SetPntData(int n, TPointFunction rec) {
    const TPointFunction& old = PntFunctions[n];
    // Copied by value before the record is replaced.
    const std::uint8_t oldKind = old.kind;
    PushUndo();
    if (rec.kind == pkEmpty) {
        bool deleted = false;
        // The position of a segment using point n is asked again after each deletion, until none
        // is left.
        for (int s = Segments.pos(n); s > 0; s = Segments.pos(n)) {
            Segments.DeleteItem(s);
            deleted = true;
        }
        if (deleted) MarkFiguresChanged();
        // The segment rows are refreshed on every deletion, even when no segment was removed.
        NotifyObjects(TRowKind::Seg);
        MainScale->Pntvalue[n].kind = pkEmpty;
        // A deleted point keeps its own letter as caption.
        rec.Caption = QString(PointLetters[n]);
    } else {
        NotifyDocument(TDocumentChange::PointStored, n);
    }
    if (!PointKeepsAfterImages(old, rec)) {
        // Dropping after-images also empties the point's computed value and resets both colour
        // entries to NoAImgColor.
        Bpnt.DeletePnt(n);
        MainScale->Pntvalue[n].kind = pkEmpty;
        AImgPntColors[n] = NoAImgColor;
        AImgPntDColors[n] = NoAImgColor;
    }
    if (rec.kind == pkEmpty)
        RemoveFromOrder(PanelState.PointRows, n);
    else if (oldKind == pkEmpty)
        AppendToOrder(PanelState.PointRows, n);
    PntFunctions[n] = std::move(rec);
    NotifyObjects(TRowKind::Point, n);
    NotifyObjects(TRowKind::Param);
    MarkNamesChanged(Name(PointTokenCodes[n]));
    MarkValuesChanged();
    Finish();
}

void SetAngleMode(std::uint8_t angleMode, std::uint8_t areaMode, std::uint8_t logMode,
                  std::uint8_t circleModeNew) {
    // Each mode is updated, and its dependent names marked, only when it differs from the current
    // value. Equal arguments change nothing.
    if (angleMode != KakuMode) {
        MarkValuesChanged();
        KakuMode = angleMode;
        MarkNameRangeChanged(tk::sin, tk::tan);
        MarkNameRangeChanged(tk::arcsin, tk::arctan);
        MarkNamesChanged({tk::arg, tk::Degree, tk::rot, tk::roll});
    }
    if (areaMode != AreaMode) {
        MarkValuesChanged();
        AreaMode = areaMode;
        MarkNameRangeChanged(tk::arcsin, tk::arctan);
        MarkNamesChanged(Name(tk::arg));
    }
    if (logMode != LogMode) {
        MarkValuesChanged();
        LogMode = logMode;
        MarkNamesChanged(Name(tk::log));
    }
    if (circleModeNew != circleMode) {
        MarkValuesChanged();
        circleMode = circleModeNew;
        // A change of circle mode re-marks every point of kind circle or polar curve.
        for (int i = 1; i <= MaxPoints; ++i) {
            const std::uint8_t kind = PntFunctions[i].kind;
            if (kind == pkCircle || kind == pkPolarCurve) MarkNamesChanged(Name(PointTokenCodes[i]));
        }
    }
}
