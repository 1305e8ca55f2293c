/*
 * Turns the point definitions into numbers in S.Pntvalue and S.pntAValue, one PointComputation per
 * call. Run fixes the order: attributes are copied from PntFunctions, slots 1 to 21 are matched to
 * the relations that keep them, and formula-defined parameters are refreshed. Points tied to
 * relations are then placed, each after the points its relation uses, every slot is evaluated, and
 * the parameters are refreshed again. A placed point's position is written back into its
 * coordinate texts and recompiled. computed_ is the shared flag that stops a slot from being
 * evaluated twice and lets placed points keep their found position.
 */
#include "render/point_values.h"

#include "core/data_panel_services.h"
#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/float_text.h"
#include "core/letter_tables.h"
#include "core/number_utils.h"
#include "core/object_lookup.h"
#include "core/start_globals.h"
#include "core/tvalue_arith.h"
#include "core/value_modes.h"
#include "engine/compile_entry.h"
#include "engine/dependency_queries.h"
#include "engine/evaluator.h"
#include "engine/fill_columns.h"
#include "engine/relation_compiler.h"
#include "engine/token_codes.h"
#include "engine/token_table.h"
#include "render/change_tracking.h"
#include "render/coordinate_text.h"
#include "render/curve_hit.h"
#include "render/draw_cancel.h"
#include "render/region_search.h"

#include <string>
#include <vector>

bool IsRegionRelation(std::u16string t) {
    while (!t.empty() && t.back() == tk::Blank) t.pop_back();
    if (!t.empty() && (t.back() == tk::And || t.back() == tk::Or)) return true;
    const char16_t rel = TrailingRelationToken(t);
    return rel == tk::Ge || rel == tk::Gt || rel == tk::Lt || rel == tk::Le;
}

namespace {

constexpr int PlacedSlots = 21; // the origin, slot 22, is never kept on a relation

TValue Evaluated(const TTarvikfunction& F, std::uint8_t Dimension) {
    TValue r;
    StopsDrawing(EvaluateAtX(F, EmptyValue(Dimension), false, 0, r));
    return r;
}

// The x and y parts of a point value (a real is a point only in ComplexMode).
void PointParts(TValue v, TValue& x, TValue& y) {
    if (ComplexMode) v = AsComplex(v);
    ValueX(v, x);
    ValueY(v, y);
}

// A point kept on a relation is a point, or a circle whose centre is kept there.
std::uint8_t PlacedKind(const TPointFunction& p) {
    return p.kind == pkCircle ? pkCircle : pkPoint;
}

class PointComputation {
public:
    // saved_ is copied before RefreshAttributes runs, so it holds the whole slot values from the
    // previous computation.
    explicit PointComputation(ScaleT& S) : S_(S), saved_(S.Pntvalue) {}

    void Run() {
        // The order matters: RefreshAttributes sets computed_ for empty slots, and FindRelations
        // fills relationOf_ before PlacingOrder reads it. The second PreparePointValues lets
        // parameter definitions see the points computed in between.
        RefreshAttributes();
        FindRelations();
        PreparePointValues();
        for (int i : PlacingOrder()) ComputeDependentPoint(i);
        for (int i = 1; i <= MaxPoints; ++i) ComputePointValue(i);
        PreparePointValues();
    }

private:
    void RefreshAttributes() {
        for (int i = 1; i <= MaxPoints; ++i) {
            const TPointFunction& p = PntFunctions[i];
            TPointValue& v = S_.Pntvalue[i];
            v.kind = p.kind;
            v.PColorNo = p.PColorNo;
            v.RcolorNo = p.RcolorNo;
            v.DcolorNo = p.DcolorNo;
            v.PWidth = p.PWidth;
            v.RWidth = p.RWidth;
            v.PStyle = p.PStyle;
            v.Lstyle = p.Lstyle;
            v.LabelPos = p.LabelPos;
            // 255: no locus step is drawn from the previous position in this redraw.
            v.Lwidth = p.Lwidth != 0 && !IsLocusStep() ? 255 : p.Lwidth;
            v.PAImage = p.PAImage && CanAImg;
            v.RAImage = p.RAImage && CanAImg;
            v.LabelAimage = p.LabelAimage && CanAImg;
            // Empty slots count as computed from the start, so placing and evaluation skip them
            // once their numbers are zeroed.
            computed_[i] = p.kind == pkEmpty;
            if (p.kind == pkEmpty) v.pxv = v.Pyv = v.Prv = 0;
        }
    }

    void FindRelations() {
        for (int i = 1; i <= PlacedSlots; ++i)
            relationOf_[i] = CfnIndexOfLocusChar(QString(PointLetters[i]));
    }

    // The tied kept on relations, each after the points its relation uses; among those free
    // to go, the lowest slot first. Slots left in a cycle follow in slot order.
    std::vector<int> PlacingOrder() const {
        std::vector<int> tied;
        for (int i = 1; i <= PlacedSlots; ++i)
            if (relationOf_[i] != -1) tied.push_back(i);
        const std::size_t n = tied.size();
        // needs[a][b]: the relation of tied[a] uses the point tied[b].
        std::vector<std::vector<bool>> needs(n, std::vector<bool>(n, false));
        for (std::size_t a = 0; a < n; ++a)
            for (std::size_t b = 0; b < n; ++b)
                needs[a][b] = a != b && FunctionUsesToken(PointTokenCodes[tied[b]],
                                                          CfnFunctions[relationOf_[tied[a]]].equation);
        std::vector<int> order;
        std::vector<bool> placed(n, false);
        // Each round takes the lowest unplaced slot whose needed points are all placed, and if
        // none is ready (a cycle) the lowest unplaced one. Example: tied {1, 2}, where the
        // relation of 1 uses point 2, gives the order 2, 1.
        while (order.size() < n) {
            std::size_t pick = n;
            for (std::size_t a = 0; a < n && pick == n; ++a) {
                if (placed[a]) continue;
                bool ready = true;
                for (std::size_t b = 0; b < n && ready; ++b) ready = placed[b] || !needs[a][b];
                if (ready) pick = a;
            }
            for (std::size_t a = 0; a < n && pick == n; ++a)
                if (!placed[a]) pick = a;
            placed[pick] = true;
            order.push_back(tied[pick]);
        }
        return order;
    }

    // Parameters defined by formulas take their definitions' values; the data panel shows them.
    void PreparePointValues() {
        // Parameters 1 to 14. An ineffective result leaves the old value, and the panel text is
        // rewritten only when the value changed.
        for (int k = 1; k <= 14; ++k) {
            Tparam& prm = Parameters[k];
            if (!prm.Defmode) continue;
            const TValue R = Evaluated(prm.Defprm, 1);
            if (R.effective && R.value != prm.value) {
                prm.value = R.value;
                MainConsole().ShowParamText(k, FormatGeneral(R.value, 15, DecimalSep));
            }
        }
    }

    void ComputeDependentPoint(int i) {
        if (computed_[i]) return;
        const int c = relationOf_[i];
        if (c == -1 || !CfnFunctions[c].visible) return;
        const TEquationFunction& rec = CfnFunctions[c];
        const TPointFunction& p = PntFunctions[i];
        TPointValue& v = S_.Pntvalue[i];
        const char16_t name = PointTokenCodes[i];
        if (InTokenSet(LastChangedNames, name) && p.kind != pkEmpty) {
            // Edited or dragged itself: start from its own position.
            Extended cx = 0, cy = 0;
            int codeX = 1, codeY = 1;
            // When both texts read as plain numbers (code 0) they are taken directly; otherwise
            // the compiled formula pV is evaluated as a point.
            ValExtended(p.px.TextType, cx, codeX);
            ValExtended(p.Py.TextType, cy, codeY);
            bool defined = codeX == 0 && codeY == 0;
            if (!defined) {
                TValue x, y;
                PointParts(Evaluated(p.pV, 2), x, y);
                defined = x.effective && y.effective;
                cx = x.value;
                cy = y.value;
            }
            // The placed kind is set first, so that an undefined start or a failed placement can
            // still set the slot empty.
            v.kind = PlacedKind(p);
            if (!defined) {
                v.kind = pkEmpty;
            } else {
                const TValue r = RelationAt(rec, i, cx, cy);
                ComputePointOnCurve(r, cx, cy, i, c);
            }
        } else if (InTokenSet(ChangedNames, name)) {
            // Moved by what it depends on: start from where it was.
            Extended cx = v.pxv, cy = v.Pyv;
            ResetPointDependencyCache();
            // An empty value is never effective, so ComputePointOnCurve goes on to search from cx,
            // cy.
            const TValue r = v.kind != pkEmpty ? RelationAt(rec, i, cx, cy) : EmptyValue(1);
            v.kind = PlacedKind(p);
            ComputePointOnCurve(r, cx, cy, i, c);
            MarkNamesChanged(std::u16string{name, CurveTokenCodes[c]});
        } else {
            // Nothing this point depends on changed, so its whole value from before this run is
            // restored.
            v = saved_[i];
        }
        // Once the slot is marked computed, ComputePointValue reuses pxv and Pyv for a point or
        // circle instead of evaluating pV again; a slot left empty stays empty.
        computed_[i] = true;
    }

    // The relation at (cx, cy) with point i standing there.
    static TValue RelationAt(const TEquationFunction& rec, int i, Extended cx, Extended cy) {
        TValue r;
        // DragPointNo names point i as the one standing at (cx, cy) during the evaluation and is
        // set back to -1 right after, so the two assignments must stay around the call.
        DragPointNo = i;
        StopsDrawing(EvaluateFunction(rec.equation, RealValue(cx), RealValue(cy), EmptyValue(1),
                                      EmptyValue(1), false, 0, r));
        DragPointNo = -1;
        return r;
    }

    void ComputePointOnCurve(const TValue& r, Extended cx, Extended cy, int i, int c) {
        TPointValue& v = S_.Pntvalue[i];
        const TEquationFunction& rec = CfnFunctions[c];
        // An effective result keeps (cx, cy). Otherwise a region is searched near the start, and
        // any other relation goes to OnCfnNo3 from the start's pixel position; the cx, cy it
        // leaves are used below.
        if (!r.effective) {
            if (IsRegionRelation(rec.equation.ExecType)) {
                const TValue R = searchPos(S_, c, i, rec.equation, cx, cy);
                if (R.effective) {
                    // The search returns the found x in value and y in Ivalue.
                    cx = R.value;
                    cy = R.Ivalue;
                } else {
                    v.kind = pkEmpty;
                }
            } else if (!OnCfnNo3(S_, rec, S_.x.WtoVE(cx), S_.y.WtoVE(cy), cx, cy)) {
                v.kind = pkEmpty;
            }
        }
        if (v.kind == pkEmpty) return;
        // The position found becomes the point's definition, so every formula using it sees it.
        TPointFunction& p = PntFunctions[i];
        // The texts are written, formatted and synced before pV is recompiled, so that pV then
        // holds the found position.
        p.px.TextType = FormatNumberText(S_.x, -1, cx);
        p.Py.TextType = FormatNumberText(S_.y, -1, cy);
        FormatPointText(p.px, 1);
        FormatPointText(p.Py, 1);
        SyncPointFunctionText(p, true);
        CompileFormulaText(p.pV, i);
        v.pxv = cx;
        v.Pyv = cy;
    }

    void ComputePointValue(int i) {
        const TPointFunction& p = PntFunctions[i];
        TPointValue& pv = S_.Pntvalue[i];
        const int k = pv.kind;
        TValue x = EmptyValue(1), y = EmptyValue(1);
        // r is evaluated only for the kinds from pkCircle to pkPolarCurve; parametric curves and
        // point sequences drop it again below.
        TValue r = k >= pkCircle && k <= pkPolarCurve ? Evaluated(p.Pr, 1) : EmptyValue(1);
        bool defined = false;
        std::uint8_t kind = pkEmpty;
        switch (k) {
        case pkPoint:
        case pkCircle:
        case pkPolarCurve:
        case pkParametricCurve:
        case pkPointSequence:
            // A point or circle already placed or restored keeps that position rather than
            // re-evaluating pV.
            if (computed_[i] && (k == pkPoint || k == pkCircle)) {
                x = RealValue(pv.pxv);
                y = RealValue(pv.Pyv);
            } else {
                PointParts(Evaluated(p.pV, 2), x, y);
            }
            if (k == pkParametricCurve || k == pkPointSequence) r = EmptyValue(1);
            break;
        case pkHorizontalLines:
            y = Evaluated(p.Py, 1);
            // The second line lies at the first plus Pr: y = 2 and Pr = 3 give Prv = 5.
            r = AddValues(y, r);
            break;
        case pkVerticalLines:
            x = Evaluated(p.px, 1);
            r = AddValues(x, r);
            break;
        default: break;
        }
        // With circleMode 2 a negative radius leaves the figure undefined; for a polar curve y is
        // dropped with it, so the point is undefined too.
        if (circleMode == 2 && r.effective) {
            r.effective = r.value >= 0;
            if (k == pkPolarCurve) y.effective = r.effective;
        }
        switch (k) {
        case pkPoint:
        case pkCircle:
            defined = x.effective && y.effective;
            kind = static_cast<std::uint8_t>(k);
            break;
        case pkPolarCurve:
        case pkParametricCurve:
        case pkPointSequence:
            defined = x.effective && y.effective;
            kind = pkPoint;
            break;
        case pkHorizontalLines:
            defined = y.effective && r.effective;
            kind = pkHorizontalLines;
            break;
        case pkVerticalLines:
            defined = x.effective && r.effective;
            kind = pkVerticalLines;
            break;
        default: break;
        }
        // Ineffective parts are stored as 0, and the kind is empty unless every part that kind
        // needs is effective.
        pv.pxv = x.effective ? x.value : 0;
        pv.Pyv = y.effective ? y.value : 0;
        pv.Prv = r.effective ? r.value : 0;
        pv.kind = defined ? kind : std::uint8_t(pkEmpty);
        // The data columns receive (pxv, Pyv) as a complex value, together with whether the slot
        // is defined.
        FillColumnsIfValid(ComplexValue(pv.pxv, pv.Pyv), pv.kind != pkEmpty, S_.pntAValue[i]);
        computed_[i] = true;
    }

    ScaleT& S_;
    const TPntValue saved_;
    // Indexed from 1 to MaxPoints; set once a slot's value is final for this run.
    BoundedArray<bool, 1, MaxPoints> computed_{};
    BoundedArray<int, 1, PlacedSlots> relationOf_{};
};

} // namespace

void GetPntValue(ScaleT& S) {
    PointComputation(S).Run();
}
