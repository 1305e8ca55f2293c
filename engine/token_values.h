// What the scalar and the column evaluator read alike from a token: the values that do not
// depend on the inputs, the integer operands, the user function a token calls and the kind of
// a Sum, Product or Intgr loop.
#pragma once

#include "core/numeric.h"
#include "core/tvalue.h"
#include "engine/eval_routines.h"
#include "engine/token_codes.h"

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

// What a token of a compiled string does, the same in both evaluators.
enum class TTokenAction : std::uint8_t {
    None,          // nothing
    Variable,      // pushes its value (IsVariableToken)
    YFunction,     // y1..y20
    PairOfXY,      // X: the pair (x, y)
    PairOfZW,      // Y: the pair (z, w)
    Point,         // a point letter
    ConstantSlot,  // a constant of the formula
    OneArg,        // a routine of one operand
    PointPart,     // the two-argument P
    TwoArg,        // a routine of two operands
    UserFunction,  // f, g, h, f1..f5
    MultiArg,      // a routine of many operands, their count on top
    Binder,        // Sum, Product, Intgr
    EndPass,       // Send
    NumericBinder, // cof, solv
    Undefined,     // r: pushes the undefined number
};

inline TTokenAction ClassifyToken(char16_t t, const TRoutineTables& routines) {
    if (IsVariableToken(t)) return TTokenAction::Variable;
    if (t >= tk::y1 && t <= tk::y20) return TTokenAction::YFunction;
    if (t == tk::X) return TTokenAction::PairOfXY;
    if (t == tk::Y) return TTokenAction::PairOfZW;
    if (t >= tk::PointP && t <= tk::PointO) return TTokenAction::Point;
    if (t >= tk::SlotCode(tk::FirstSlot) && t <= tk::SlotCode(tk::LastSlot))
        return TTokenAction::ConstantSlot;
    if (t < RoutineTableSize && routines.OneArg[t]) return TTokenAction::OneArg;
    if (t == tk::P2) return TTokenAction::PointPart;
    if (t < RoutineTableSize && routines.TwoArg[t]) return TTokenAction::TwoArg;
    if ((t >= tk::f1 && t <= tk::f5) || t == tk::f || t == tk::g || t == tk::h)
        return TTokenAction::UserFunction;
    if (t < RoutineTableSize && routines.MultiArg[t]) return TTokenAction::MultiArg;
    if (t == tk::Sum || t == tk::Product || t == tk::Intgr) return TTokenAction::Binder;
    if (t == tk::Send) return TTokenAction::EndPass;
    if (t == tk::cof || t == tk::solv) return TTokenAction::NumericBinder;
    if (t == tk::r) return TTokenAction::Undefined;
    return TTokenAction::None;
}

enum TBinderKind : std::uint8_t { bkSum = 0, bkProduct = 1, bkIntgr = 2 };

inline std::uint8_t BinderKindOf(char16_t t) {
    return t == tk::Sum ? bkSum : t == tk::Product ? bkProduct : bkIntgr;
}
