// What the evaluator calls of modules that come after it: the numerical methods, the area of
// the integration interval and the key state (read from the input state unless replaced).
// Every entry may be null; a null entry gives an undefined value (or "not held" for keys). Plain
// function pointers: the evaluator calls them per sample.
#pragma once

#include "core/input_queries.h"
#include "core/tvalue.h"
#include "engine/evaluator.h"

#include <span>

struct EvaluatorHooks {
    // f' (Mode 1) and f'' (Mode 2) of user function G with respect to x.
    void (*Derivative)(int Mode, const TTarvikfunction& G, const TValue& X, const TValue& Y,
                       const TValue& Z, const TValue& W, int Depth, TValue& R) = nullptr;
    // The integral function F of user function G.
    void (*IntegralFunction)(const TTarvikfunction& G, const TValue& X, const TValue& Y,
                             const TValue& Z, const TValue& W, int Depth, TValue& R) = nullptr;
    // path(t, points...): points in reverse order of the formula.
    void (*Path)(const TValue& T, std::span<const TValue> Points, TValue& R) = nullptr;
    // cof(N, body): the coefficient of x^N of the body.
    void (*Coefficient)(int N, const TFormulaView& Body, TValue& R) = nullptr;
    // solv: root number N of the body's equation in x.
    void (*SolveRoot)(const TFormulaView& Body, int N, const TValue& Y, const TValue& Z,
                      const TValue& W, TValue& R) = nullptr;
    // area and areasize of the integration interval.
    void (*Area)(TValue A, TValue& R) = nullptr;
    void (*AreaSize)(TValue A, TValue& R) = nullptr;

    // Key and button state.
    bool (*AbortKeyDown)() = ::AbortKeyDown; // Esc or F1 held
    bool (*AltDown)() = ::AltDown;
    bool (*CtrlDown)() = ::CtrlDown;
    bool (*LeftButtonDown)() = ::LeftButtonDown;
    void (*Pressed)(const TValue& Key, TValue& R) = PressedValue;
};

EvaluatorHooks& EvalHooks();
