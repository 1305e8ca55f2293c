/*
 * Walks depth-first through every formula a formula references: parameters with a definition,
 * points (or their tied relation), y-functions, relations and user functions. path_ holds the
 * compiled texts of the formulas being walked. Meeting one again, or a path 30 deep, is a definite
 * cycle. A point reference that is only computed counts as definite, or as possible when Alt is
 * held. Each step is written to the calculation trace.
 */
#include "core/dialog_services.h"
#include "core/document_tables.h"
#include "core/message_dialog.h"
#include "engine/dependency_queries.h"
#include "engine/evaluator_hooks.h"
#include "engine/formula_refs.h"
#include "engine/token_codes.h"
#include "engine/token_table.h"

#include <QString>

#include <string_view>
#include <vector>

namespace {

// A chain of references deeper than this counts as circular.
constexpr int MaxCircularPath = 30;

// A hook that is not set counts as not held.
bool HookHeld(bool (*key)()) {
    return key && key();
}

class CircularWalk {
public:
    bool Definite = false;
    bool Possible = false;
    QString CycleText;

    void Walk(const TTarvikfunction& G) {
        // Once a result is found, no further walking happens; an empty compiled text is not
        // followed.
        if (Definite || Possible || G.ExecType.empty()) return;
        // Formulas are matched by compiled text, so two formulas with identical compiled text
        // count as the same.
        for (const std::u16string_view& p : path_)
            if (p == G.ExecType) {
                Definite = true;
                CycleText = G.TextType;
                return;
            }
        // Reaching the depth limit reports a cycle without setting CycleText.
        if (static_cast<int>(path_.size()) == MaxCircularPath) {
            Definite = true;
            return;
        }
        path_.push_back(G.ExecType);
        const int depth = static_cast<int>(path_.size());
        Dialogs().AppendCalcTrace(G.TextType + QStringLiteral(" : ") + QString::number(depth));
        if (HookHeld(EvalHooks().CtrlDown))
            Dialogs().AppendCalcTrace(QString::number(depth) + u' ' +
                                      QString::number(G.ExecType.size()) + u' ' + G.TextType);
        const std::u16string_view exec = G.ExecType;
        for (std::size_t k = 0; k < exec.size(); ++k) FollowToken(G, exec, k);
        path_.pop_back();
    }

private:
    void WalkPoint(int i, int part) {
        // A point tied to a relation is followed through the relation's equation, whichever part
        // was referenced.
        const int c = TiedRelation(i);
        if (c > 0) {
            Walk(CfnFunctions[c].equation);
            return;
        }
        const TPointFunction& P = PntFunctions[i];
        switch (part) {
        case 1: Walk(P.px); break;
        case 2: Walk(P.Py); break;
        case 3: Walk(P.Pr); break;
        default: Walk(P.pV); break;
        }
    }

    void FollowToken(const TTarvikfunction& G, std::u16string_view exec, std::size_t k) {
        const char16_t t = exec[k];
        // Parameters a..k are followed only when they have a definition (Defmode).
        if (t >= tk::a && t <= tk::k) {
            const Tparam& p = Parameters[TokenIndexFromFirstParam(t)];
            if (p.Defmode) Walk(p.Defprm);
        } else if (t >= tk::PointP && t <= tk::PointO) {
            WalkPoint(TokenIndexFromFirstPoint(t), 0);
        } else if (t == tk::P2) {
            TPointRef ref;
            switch (LiteralPointRef(G, exec, k, ref)) {
            case TPointRefKind::Literal: WalkPoint(ref.Point, ref.Part); break;
            case TPointRefKind::NotAPoint: break;
            case TPointRefKind::Computed:
                // The point it reads is known only when evaluated.
                if (Definite || Possible) break;
                // With Alt held the user may choose to ignore the reference; otherwise it is
                // refused.
                if (HookHeld(EvalHooks().AltDown))
                    Possible = true;
                else
                    Definite = true;
                CycleText = G.TextType;
                break;
            }
        } else if (t >= tk::y1 && t <= tk::y20) {
            Walk(YfxFunctions[t - tk::y1 + 1].equation);
        } else if (t >= tk::C1 && t <= tk::C9) {
            Walk(CfnFunctions[t - tk::C1 + 1].equation);
        } else if (const int u = UserFunctionOfToken(t); u > 0) {
            Walk(UserFunctions[u]);
        }
    }

    std::vector<std::u16string_view> path_;
};

} // namespace

bool CheckCircularReference(const TTarvikfunction& F) {
    CircularWalk walk;
    walk.Walk(F);
    if (walk.Definite) {
        MsgBox(QStringLiteral("関数の循環参照があります") + u'\n' + walk.CycleText,
               TMsgDlgType::mtError, mbOK);
        return true;
    }
    if (walk.Possible)
        return !MsgBox(QStringLiteral("循環参照の可能性があります") + u'\n' +
                           QStringLiteral("無視しますか") + u'\n' + walk.CycleText,
                       TMsgDlgType::mtWarning, mbOK | mbNo);
    return false;
}
