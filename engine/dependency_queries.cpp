/*
 * Answers whether a formula, point or relation depends on a token, either directly or through the
 * definitions its compiled tokens name: parameters, points, explicit functions, relations and user
 * functions. UsesTokenWalk follows ExecType strings recursively and keeps the strings on its
 * current path, so it stops at cycles. For a variable, it first cuts out the loops that bind that
 * variable. CurveWalk does the same over typed DispType strings, following only explicit functions
 * and relations.
 */
#include "engine/dependency_queries.h"

#include "core/document_options.h"
#include "core/document_tables.h"
#include "core/letter_tables.h"
#include "core/object_lookup.h"
#include "engine/evaluator.h"
#include "engine/formula_refs.h"
#include "engine/token_codes.h"
#include "engine/token_table.h"

#include <string>
#include <vector>

BoundedArray<int, 0, 22> PointDependencyCache;

void ResetPointDependencyCache() {
    PointDependencyCache.fill(-1);
}

namespace {

bool IsVariable(char16_t t) {
    return VariableTokens[t];
}
bool IsPointLetterToken(char16_t t) {
    return t >= tk::PointP && t <= tk::PointO;
}

// The token string without the loops that bind Token: the variable's slot followed by Sum,
// Product or Intgr through the matching Send, and for x every solv through its Send.
std::u16string WithoutBoundFrames(std::u16string_view exec, char16_t token) {
    // A frame starts at the variable's slot followed by Sum, Product or Intgr, or for x at solv.
    // It is dropped up to and including its matching Send, and with no matching Send the rest of
    // the string is dropped. A token outside the Parameters range has no slot frames.
    const int index = TokenIndexFromFirstParam(token);
    const bool hasSlot = index >= Parameters.Low() && index <= Parameters.High();
    const char16_t slot = tk::SlotCode(index);
    std::u16string out;
    out.reserve(exec.size());
    std::size_t k = 0;
    while (k < exec.size()) {
        const char16_t t = exec[k];
        std::size_t bodyStart = 0;
        if (hasSlot && t == slot && k + 1 < exec.size() &&
            (exec[k + 1] == tk::Sum || exec[k + 1] == tk::Product || exec[k + 1] == tk::Intgr))
            bodyStart = k + 2;
        else if (token == tk::x && t == tk::solv)
            bodyStart = k + 1;
        if (bodyStart == 0) {
            out.push_back(t);
            ++k;
            continue;
        }
        const int m = FindMatchingSend(tk::Send, exec.substr(bodyStart));
        if (m < 0) break;
        k = bodyStart + static_cast<std::size_t>(m) + 1;
    }
    return out;
}

class UsesTokenWalk {
public:
    explicit UsesTokenWalk(char16_t token) : token_(token), variable_(IsVariable(token)) {}

    bool Run(const TTarvikfunction& F) {
        Walk(F, -1);
        return found_;
    }

private:
    bool OnPath(std::u16string_view s) const {
        for (const std::u16string_view& p : path_)
            if (p == s) return true;
        return false;
    }

    void Walk(const TTarvikfunction& G, int pointNo) {
        if (found_) return;
        std::u16string stripped;
        std::u16string_view exec = G.ExecType;
        if (variable_) {
            stripped = WithoutBoundFrames(exec, token_);
            exec = stripped;
        }
        // path_ holds views, possibly into stripped, which lives until the pop_back below. An
        // equal string already on the path ends this branch.
        if (OnPath(exec)) return;
        path_.push_back(exec);
        // A point letter also counts when it is in G's typed DispType, unless G is the definition
        // tied to that very point.
        found_ = exec.find(token_) != std::u16string_view::npos ||
                 (IsPointLetterToken(token_) && !IsOwnPoint(pointNo) &&
                  G.DispType.find(token_) != std::u16string::npos);
        for (std::size_t k = 0; k < exec.size() && !found_; ++k) FollowToken(G, exec, k);
        path_.pop_back();
    }

    bool IsOwnPoint(int pointNo) const {
        return pointNo >= 1 && pointNo <= 24 && PointTokenCodes[pointNo] == token_;
    }

    void FollowToken(const TTarvikfunction& G, std::u16string_view exec, std::size_t k) {
        const char16_t t = exec[k];
        // A parameter is followed only when Defmode is set. A point tied to a relation is followed
        // into that relation together with its index, and any other point into pV. A relation
        // whose locus point is the token itself is skipped.
        if (t >= tk::a && t <= tk::k) {
            const Tparam& p = Parameters[TokenIndexFromFirstParam(t)];
            if (p.Defmode) Walk(p.Defprm, -1);
        } else if (IsPointLetterToken(t)) {
            const int i = TokenIndexFromFirstPoint(t);
            const int c = TiedRelation(i);
            if (c > 0)
                Walk(CfnFunctions[c].equation, i);
            else
                Walk(PntFunctions[i].pV, -1);
        } else if (t == tk::P2) {
            FollowPointPart(G, exec, k);
        } else if (t >= tk::y1 && t <= tk::y20) {
            Walk(YfxFunctions[t - tk::y1 + 1].equation, -1);
        } else if (t >= tk::C1 && t <= tk::C9) {
            const TEquationFunction& rel = CfnFunctions[t - tk::C1 + 1];
            const int own = PointIndexOfLetter(QString(rel.LocusPointchar));
            if (!(own >= 1 && PointTokenCodes[own] == token_)) Walk(rel.equation, own);
        } else if (UserFunctionTokens[t]) {
            // Inside a user function x, y (and θ in ThetaMode 1) are its own arguments.
            if (token_ == tk::x || token_ == tk::y || (ThetaMode == 1 && token_ == tk::Theta))
                return;
            const int u = UserFunctionOfToken(t);
            if (u > 0) Walk(UserFunctions[u], -1);
        }
    }

    void FollowPointPart(const TTarvikfunction& G, std::u16string_view exec, std::size_t k) {
        TPointRef ref;
        // A computed P2 counts as using any point letter. A literal P2 goes into its tied relation
        // if it has one; otherwise it is found when its letter is the token, and if not, part 0..3
        // leads to pV, px, Py or Pr.
        switch (LiteralPointRef(G, exec, k, ref)) {
        case TPointRefKind::Computed: found_ = IsPointLetterToken(token_); return;
        case TPointRefKind::NotAPoint: return;
        case TPointRefKind::Literal: break;
        }
        const int c = TiedRelation(ref.Point);
        if (c > 0) {
            Walk(CfnFunctions[c].equation, ref.Point);
        } else if (token_ == PointTokenCodes[ref.Point]) {
            found_ = true;
        } else {
            const TPointFunction& P = PntFunctions[ref.Point];
            switch (ref.Part) {
            case 0: Walk(P.pV, -1); break;
            case 1: Walk(P.px, -1); break;
            case 2: Walk(P.Py, -1); break;
            case 3: Walk(P.Pr, -1); break;
            default: break;
            }
        }
    }

    char16_t token_;
    bool variable_;
    bool found_ = false;
    std::vector<std::u16string_view> path_;
};

// CurveUsesToken looks at typed token strings only; the path keeps a cycle of relations from a
// hand-written file from recursing without end.
class CurveWalk {
public:
    explicit CurveWalk(char16_t token) : token_(token) {}

    bool Run(const std::u16string& s) {
        Walk(s);
        return found_;
    }

private:
    void Walk(const std::u16string& s) {
        if (found_) return;
        // Compared by content; the pointers refer to strings in the function tables, not to
        // copies.
        for (const std::u16string* p : path_)
            if (*p == s) return;
        path_.push_back(&s);
        found_ = s.find(token_) != std::u16string::npos;
        for (std::size_t k = 0; k < s.size() && !found_; ++k) {
            const char16_t t = s[k];
            if (t >= tk::y1 && t <= tk::y20)
                Walk(YfxFunctions[t - tk::y1 + 1].equation.DispType);
            else if (t >= tk::C1 && t <= tk::C9)
                Walk(CfnFunctions[t - tk::C1 + 1].equationO.DispType);
        }
        path_.pop_back();
    }

    char16_t token_;
    bool found_ = false;
    std::vector<const std::u16string*> path_;
};

} // namespace

bool FunctionUsesToken(char16_t Token, const TTarvikfunction& F) {
    // Each query starts a new walk, so found_ and path_ start out empty.
    return UsesTokenWalk(Token).Run(F);
}

bool PointFunctionUsesToken(char16_t Token, const TPointFunction& P) {
    // Checks px, Py, Pr, prmLowStr and PrmHighStr; pV is not among them.
    return FunctionUsesToken(Token, P.px) || FunctionUsesToken(Token, P.Py) ||
           FunctionUsesToken(Token, P.Pr) || FunctionUsesToken(Token, P.prmLowStr) ||
           FunctionUsesToken(Token, P.PrmHighStr);
}

bool CurveUsesToken(char16_t Token, int CurveNo) {
    // A curve number outside 1..MaxCfn gives false.
    if (CurveNo < 1 || CurveNo > MaxCfn) return false;
    return CurveWalk(Token).Run(CfnFunctions[CurveNo].equationO.DispType);
}
