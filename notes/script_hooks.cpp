/*
 * Maps a script figure to its data panel row kind and keeps the one shared hook table, made on
 * first use.
 */
#include "notes/script_hooks.h"

TRowKind RowKindOf(const TMacroFigure& figure) {
    switch (figure.kind) {
    case TMacroFigureKind::Relation: return TRowKind::Cfn;
    case TMacroFigureKind::Point: return TRowKind::Point;
    case TMacroFigureKind::Segment: return TRowKind::Seg;
    case TMacroFigureKind::Function:
    // Functions and figures of no kind fall through to the Yfx row kind.
    case TMacroFigureKind::None: break;
    }
    return TRowKind::Yfx;
}

TScriptHooks& ScriptHooks() {
    static TScriptHooks hooks;
    return hooks;
}
