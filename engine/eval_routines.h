// The value-library routines of the formula language's function tokens, as tables indexed by
// token code. An empty entry means the token has no routine of that shape.
#pragma once

#include "core/tvalue.h"

#include <span>

using OneArgRoutine = void (*)(TValue A, TValue& R);
using TwoArgRoutine = void (*)(TValue A, TValue B, TValue& R);
// Arguments in reverse order of the formula: entry 0 is the last argument.
using MultiArgRoutine = void (*)(std::span<const TValue> Args, TValue& R);

inline constexpr int RoutineTableSize = 277; // token codes 0..276

struct TRoutineTables {
    OneArgRoutine OneArg[RoutineTableSize] = {};
    TwoArgRoutine TwoArg[RoutineTableSize] = {};
    MultiArgRoutine MultiArg[RoutineTableSize] = {};
};

const TRoutineTables& RoutineTables();
