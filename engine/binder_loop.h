// The loop control of Sum, Product and Intgr, shared by the scalar and the column evaluator:
// which value the bound variable takes in each pass, whether a pass counts and with what
// weight, when the loop ends, and the abort keys.
#pragma once

#include "core/numeric.h"
#include "core/tvalue.h"

#include <cstdint>

struct TBinderLoop {
    std::uint8_t Kind = 0; // TBinderKind
    // False once the bounds are unusable, the counter cannot step or the user aborts: the
    // loop's value is then undefined.
    bool Valid = false;
    // The bound variable's value in the current pass. Sum and Product count from the lower
    // bound while it stays at most Upper.
    Extended Current = 0;
    Extended Upper = 0;
    // Intgr visits five Gauss nodes in each slice of the integration interval.
    Extended HalfWidth = 0;
    Extended Midpoint = 0;
    int Counter = 0;   // passes (Sum, Product) or slices (Intgr) ended so far
    int NodeIndex = 1; // Intgr: the Gauss node of the current pass, 1..5

    // HasSlot: the bound variable has a slot in Parameters; without one the loop is not valid.
    void Start(std::uint8_t Kind, const TValue& Lower, const TValue& Upper, bool HasSlot);
    // No pass has ended yet.
    bool FirstPass() const { return Counter == 0 && NodeIndex == 1; }
    // Whether the value of the pass now ending enters the result, and its weight there
    // (Sum and Product 1, Intgr the node's Gauss weight; Intgr scales the sum by HalfWidth).
    bool PassCounts() const;
    Extended PassWeight() const;
    // Ends the pass and moves the bound variable's value (Current) on; true when another pass
    // follows. A stop of the evaluation (Esc, F1) ends the loop.
    bool Advance();
};
