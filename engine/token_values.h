// What the scalar and the column evaluator read alike from a token: the values that do not
// depend on the inputs, the integer operands, the user function a token calls and the start of
// a Sum, Product or Intgr loop.
#pragma once

#include "core/numeric.h"
#include "core/tvalue.h"

#include <cstdint>

// x, y, z, w, the parameters and the tokens FixedTokenValue knows: tokens that push a value of
// their own without taking operands.
bool IsVariableToken(char16_t Token);

// The value of Pi, e, i, mousePos, centerPos, j, l, SZERO, True, False and LbuttonUp; false for
// any other token.
bool FixedTokenValue(char16_t Token, TValue& R);

// Round(v) of a defined value as an int; false when undefined or outside the integer range.
bool RoundedInt(const TValue& v, int& out);

// The UserFunctions index 1..8 of f, g, h, f1..f5.
int UserFunctionIndexOfToken(char16_t Token);

enum TBinderKind : std::uint8_t { bkSum = 0, bkProduct = 1, bkIntgr = 2 };

// The loop state a binder starts with. Sum and Product count from the lower bound while the
// counter stays at most Upper; Intgr visits five Gauss nodes in each of the integration
// interval's slices, starting at Current.
struct TBinderStart {
    bool Valid = false;
    Extended Current = 0;
    Extended Upper = 0;
    Extended HalfWidth = 0;
    Extended Midpoint = 0;
};
// HasSlot: the bound variable has a slot in Parameters; without one the loop is not valid.
TBinderStart BinderStart(std::uint8_t Kind, const TValue& Lower, const TValue& Upper, bool HasSlot);
