#include "render/propagation.h"

#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/object_lookup.h"
#include "engine/dependency_queries.h"
#include "engine/token_codes.h"
#include "engine/token_table.h"
#include "render/change_tracking.h"

#include <cstdint>

namespace {

// The last propagation: its input, its result, and the angle option it ran under.
struct PropagationMemo {
    bool valid = false;
    std::uint8_t thetaMode = 0;
    TTokenSet input;
    TTokenSet result;
    BoundedArray<bool, 1, MaxCfn> cfnRedraw;
};
PropagationMemo Memo;

constexpr int LastNameToken = tk::Digit0 + 9;

void Mark(char16_t code) {
    IncludeToken(ChangedNames, code);
}
void MarkParameter(int i) {
    Mark(static_cast<char16_t>(tk::a + i - 1));
}
void MarkPoint(int i) {
    Mark(static_cast<char16_t>(tk::PointP + i - 1));
}
void MarkRelation(int i) {
    Mark(static_cast<char16_t>(tk::C1 + i - 1));
}

// The first character of the token's name; 0 for a token without a name.
QChar NameInitial(char16_t t) {
    const std::u16string& name = TokenName(t);
    return name.empty() ? QChar() : QChar(name[0]);
}

bool PointFormulasUse(char16_t t, const TPointFunction& p) {
    return FunctionUsesToken(t, p.px) || FunctionUsesToken(t, p.Py) || FunctionUsesToken(t, p.Pr);
}

void MarkDefinedParameters(char16_t t) {
    for (int i = 1; i <= 14; ++i)
        if (Parameters[i].Defmode && FunctionUsesToken(t, Parameters[i].Defprm)) MarkParameter(i);
}

// First pass: parameters defined by formulas, point bounds and figure formulas, and relations
// tied to points.
void MarkFirstPass(char16_t t) {
    MarkDefinedParameters(t);
    const QChar initial = NameInitial(t);
    for (int i = 1; i <= MaxPoints; ++i) {
        const TPointFunction& p = PntFunctions[i];
        if (FunctionUsesToken(t, p.prmLowStr) || FunctionUsesToken(t, p.PrmHighStr)) MarkPoint(i);
        if (p.kind >= pkCircle && p.kind <= pkPointSequence) {
            // A curve's own parameter is not a dependency of the curve.
            if (initial != p.prmChar && PointFormulasUse(t, p)) MarkPoint(i);
        } else if (p.kind == pkPoint) {
            const QChar letter = PointLetters[i];
            const int j = CfnIndexOfLocusChar(QString(letter));
            if (j >= 1) {
                if (FunctionUsesToken(t, CfnFunctions[j].equation)) {
                    if (initial != letter) MarkRelation(j);
                    MarkPoint(i);
                }
            } else if (PointFormulasUse(t, p)) {
                MarkPoint(i);
            }
        }
    }
    MarkDefinedParameters(t);
}

// Second pass: explicit functions, relations and points.
void MarkSecondPass(char16_t t) {
    for (int i = 1; i <= MaxYfx; ++i)
        if (FunctionUsesToken(t, YfxFunctions[i].equation))
            Mark(static_cast<char16_t>(tk::y1 + i - 1));
    const QChar initial = NameInitial(t);
    if (!(ThetaMode == 1 && t == tk::Theta)) {
        for (int i = 1; i <= MaxCfn; ++i) {
            const TEquationFunction& c = CfnFunctions[i];
            if (c.LocusPointchar != initial && FunctionUsesToken(t, c.equation)) {
                CfnRedraw[i] = true;
                MarkRelation(i);
            }
        }
    }
    for (int i = 1; i <= MaxPoints; ++i) {
        const TPointFunction& p = PntFunctions[i];
        const bool curve = p.kind >= pkPolarCurve && p.kind <= pkPointSequence;
        if (p.kind != pkEmpty && !curve && PointFormulasUse(t, p)) MarkPoint(i);
    }
}

} // namespace

void PropagateChanges() {
    LastChangedNames = ChangedNames;
    if (Memo.valid && Memo.thetaMode == ThetaMode && TokenSetEqual(ChangedNames, Memo.input)) {
        ChangedNames = Memo.result;
        CfnRedraw = Memo.cfnRedraw;
        return;
    }
    Memo.input = ChangedNames;
    // Only dependants of the names changed on entry are added, not dependants of dependants
    // (the dependency queries already follow user functions and parameter definitions).
    const TTokenSet entry = ChangedNames;
    CfnRedraw.fill(false);
    for (int t = 1; t <= LastNameToken; ++t)
        if (entry[t]) MarkFirstPass(static_cast<char16_t>(t));
    for (int t = 1; t <= LastNameToken; ++t)
        if (entry[t]) MarkSecondPass(static_cast<char16_t>(t));
    Memo.result = ChangedNames;
    Memo.cfnRedraw = CfnRedraw;
    Memo.thetaMode = ThetaMode;
    Memo.valid = true;
}

void ClearPropagationMemo() {
    Memo = PropagationMemo{};
}
