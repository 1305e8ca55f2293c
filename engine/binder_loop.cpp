/*
 * Start resets the loop and sets the bound variable's first value; each Advance ends a pass and
 * steps it. Intgr runs five Gauss nodes per slice. Sum and Product step by 1 up to Upper, until
 * the bounds fail, stepping stalls or the evaluation is stopped.
 */
#include "engine/binder_loop.h"

#include "core/document_tables.h"
#include "engine/eval_stop.h"
#include "engine/gauss_tables.h"
#include "engine/token_values.h"

#include <cmath>

void TBinderLoop::Start(std::uint8_t kind, const TValue& Lower, const TValue& UpperBound,
                        bool HasSlot) {
    *this = TBinderLoop{};
    Kind = kind;
    const bool bounds = Lower.effective && UpperBound.effective && std::isfinite(Lower.value) &&
                        std::isfinite(UpperBound.value) && HasSlot;
    if (Kind == bkIntgr) {
        Valid = bounds && Iinterval.SliceNo >= 1;
        if (Valid) {
            // Example: bounds 0 and 2 with SliceNo 2 give HalfWidth 0.5 and a first Midpoint of
            // 0.5. Each slice then moves Midpoint on by 1.
            HalfWidth = ((UpperBound.value - Lower.value) / Iinterval.SliceNo) / 2;
            Midpoint = Lower.value + HalfWidth;
            Valid = std::isfinite(HalfWidth) && std::isfinite(Midpoint);
        }
        if (!Valid) HalfWidth = Midpoint = 0;
        // An invalid Intgr still sets Current, from zero width and midpoint.
        Current = Midpoint + GaussNodes[1] * HalfWidth;
    } else {
        Upper = UpperBound.effective ? UpperBound.value : 0;
        Valid = bounds;
        Current = Valid ? Lower.value : Upper - 10;
    }
}

bool TBinderLoop::PassCounts() const {
    if (Kind == bkIntgr) return Counter < Iinterval.SliceNo;
    return Valid && Current <= Upper;
}

Extended TBinderLoop::PassWeight() const {
    return Kind == bkIntgr ? GaussWeights[NodeIndex] : 1;
}

bool TBinderLoop::Advance() {
    // The user stopping the evaluation ends the loop undefined.
    if (Valid && EvalStopAtPass()) Valid = false;
    if (Kind == bkIntgr) {
        // After the fifth node the next slice starts at its first node.
        if (++NodeIndex == 6) {
            ++Counter;
            NodeIndex = 1;
            Midpoint += 2 * HalfWidth;
        }
        Current = Midpoint + GaussNodes[NodeIndex] * HalfWidth;
        return Valid && Counter < Iinterval.SliceNo;
    }
    // Counter counts every pass, even after the loop became invalid.
    ++Counter;
    if (Valid) {
        const Extended next = Current + 1;
        // A counter too large to step ends the loop undefined.
        if (next == Current)
            Valid = false;
        else
            Current = next;
    }
    return Valid && Current <= Upper;
}
