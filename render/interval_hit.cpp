/*
 * Tests a pixel column against the lines of the integration limits; the lower limit is tried
 * first, so it wins when both are near.
 */
#include "render/interval_hit.h"

#include "coords/scale.h"
#include "core/document_tables.h"
#include "core/ui_scale.h"

#include <cstdlib>

namespace {

// The limit's line is near column x.
bool NearLimit(ScaleT& S, int x, const TValue& limit) {
    const TValue& at = limit.effective ? limit : YvalueValue;
    // If a limit maps to column 200 and Scaled(5) is 5, columns 195 to 205 hit it.
    return at.effective && std::abs(x - S.x.WtoV(at.value)) <= Scaled(5);
}

} // namespace

int OnIntervalEnd(ScaleT& S, int x, bool Sdraggable, bool Edraggable) {
    if (Sdraggable && NearLimit(S, x, Iinterval.Svalue)) return 3;
    if (Edraggable && NearLimit(S, x, Iinterval.Evalue)) return 4;
    return 0;
}
