/*
 * Decides from a point slot's formulas which ways it may be dragged. A coordinate or radius drags
 * only while its formula is constant and its flag allows it, and the slot's kind removes ways that
 * do not apply to it.
 */
#include "render/point_drag.h"

#include "core/document_tables.h"
#include "core/object_lookup.h"
#include "engine/compile_entry.h"

bool Dragable(int mode, int Pntno) {
    if (Pntno < 1 || Pntno > 22) return false;
    const TPointFunction& p = PntFunctions[Pntno];
    if (!p.visible || !(p.canDrag || p.candragR)) return false;
    bool dx = p.canDrag && IsConstantFunction(p.px);
    bool dy = p.canDrag && IsConstantFunction(p.Py);
    bool dr = p.candragR && IsConstantFunction(p.Pr);
    if (p.kind == pkPoint) dr = false;
    if (p.kind == pkHorizontalLines) dx = false;
    if (p.kind == pkVerticalLines) dy = false;
    bool dp = false;
    if (p.kind >= pkPolarCurve && p.kind <= pkPointSequence) {
        const int k = ParamIndexOfLetter(QString(p.prmChar));
        // A curve drags by its parameter only when its letter maps to index 1..14 and that
        // parameter's Defmode is off.
        dp = k >= 1 && k <= 14 && !Parameters[k].Defmode && p.canDrag;
    }
    switch (mode) {
    case -1: return dx || dy || dp || dr;
    case 1: return dx;
    case 2: return dy;
    case 3: return dx && dy;
    case 4: return dp;
    case 5: return dr;
    default: return false;
    }
}
