/*
 * Answers per-token questions for both evaluators: which tokens push their own value, the fixed
 * values of constants and of mouse, view and cell state, integer rounding of operands, and a
 * token's user-function slot.
 */
#include "engine/token_values.h"

#include "coords/scale.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/value_functions.h"
#include "engine/evaluator_hooks.h"
#include "engine/token_codes.h"

#include <cmath>

// Range tests, so this depends on w..k and Pi..l being contiguous code runs; r inside the second
// run is excluded because ClassifyToken treats it as Undefined.
bool IsVariableToken(char16_t t) {
    return (t >= tk::w && t <= tk::k) || (t >= tk::Pi && t <= tk::l && t != tk::r) ||
           t == tk::TrueValue || t == tk::FalseValue || t == tk::mousePos || t == tk::LbuttonUp ||
           t == tk::centerPos;
}

bool FixedTokenValue(char16_t Token, TValue& R) {
    switch (Token) {
    case tk::Pi: ValuePi(R); return true;
    case tk::e: ValueE(R); return true;
    case tk::i: ValueI(R); return true;
    case tk::mousePos: R = GraphAreaForm().MouseIsV(); return true;
    case tk::centerPos:
        // The view midpoint is VHigh / 2 on each axis, converted at call time; with no MainScale
        // the result is a two-part empty value.
        R = MainScale ? ComplexValue(MainScale->x.VtoWE(MainScale->x.VHigh / 2.0L),
                                     MainScale->y.VtoWE(MainScale->y.VHigh / 2.0L))
                      : EmptyValue(2);
        return true;
    case tk::j: R = CellColValue; return true;
    case tk::l: R = CellRowValue; return true;
    case tk::SZERO: R = SZERO; return true;
    case tk::TrueValue: R = RealValue(1); return true;
    case tk::FalseValue: R = EmptyValue(1); return true;
    case tk::LbuttonUp: {
        // A missing hook counts as the button not being down, so LbuttonUp then yields true.
        const auto down = EvalHooks().LeftButtonDown;
        R = BoolValue(!(down && down()));
        return true;
    }
    default: return false;
    }
}

bool RoundedInt(const TValue& v, int& out) {
    std::int32_t i;
    // On false, out is left unchanged.
    if (!v.effective || !RoundToInt32(v.value, i)) return false;
    out = i;
    return true;
}

int UserFunctionIndexOfToken(char16_t Token) {
    if (Token == tk::f) return 1;
    if (Token == tk::g) return 2;
    if (Token == tk::h) return 3;
    return Token - tk::f1 + 4; // f1..f5
}
