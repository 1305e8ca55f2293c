/*
 * Turns a point's new world position into number texts for its draggable coordinates and
 * recompiles the point's formulas.
 */
#include "document/point_position.h"

#include "coords/scale.h"
#include "core/document_tables.h"
#include "engine/compile_entry.h"
#include "render/coordinate_text.h"
#include "render/point_drag.h"

void SetNumberText(TTarvikfunction& F, const ScaleSubT& axis, Extended value) {
    F.TextType = FormatNumberText(axis, -1, value);
    FormatPointText(F, 1);
}

void SetPntfunction(int no, const TValue& pos, TPointFunction& pfun) {
    pfun = PntFunctions[no];
    // A coordinate that cannot be dragged keeps the formula copied from the slot.
    if (Dragable(1, no)) SetNumberText(pfun.px, MainScale->x, pos.value);
    if (Dragable(2, no)) SetNumberText(pfun.Py, MainScale->y, pos.Ivalue);
    SyncPointFunctionText(pfun, true);
    CompileFormulaText(pfun.pV, no);
}
