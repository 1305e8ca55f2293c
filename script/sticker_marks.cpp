/*
 * Sets the rewrite mark of each sticker whose value markers compiled to a changed token. Once any
 * name has changed, it also marks each sticker that refers to a point slot holding a polar curve,
 * parametric curve or point sequence.
 */
#include "script/sticker_marks.h"

#include "core/document_tables.h"
#include "core/start_globals.h"
#include "engine/token_codes.h"
#include "render/change_tracking.h"

void MarkStickersForRewrite() {
    if (IsTokenSetEmpty(ChangedNames)) return;
    for (int i = 1; i <= MemoStr.count; ++i) {
        bool& mark = MemoStr.ReWriteon[i];
        for (QChar c : MemoStr.memofunction[i]) {
            if (ChangedNames[c.unicode()]) mark = true;
            // Tokens from tk::PointP onward stand for point slots, and PointP itself is slot 1.
            const int slot = c.unicode() - tk::PointP + 1;
            if (slot >= 1 && slot <= MaxPoints) {
                const int kind = PntFunctions[slot].kind;
                if (kind == pkPolarCurve || kind == pkParametricCurve || kind == pkPointSequence)
                    mark = true;
            }
        }
    }
}
