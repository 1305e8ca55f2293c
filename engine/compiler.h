// The compiler: a formula's lexed DispType to the postfix ExecType that the evaluators run.
#pragma once

#include "core/formula_records.h"

// Compile kinds: -1 explicit function, -2 plain expression, -3 user function, 0 relation,
// 1..22 the definition of that point. ExtraToken is -1 or the point (1..24) that stands for
// the running point of a relation. With ShowErrors the syntax messages are shown; too many
// constants and wrong binder arguments are reported either way. False when refused; ExecType
// is then empty.
bool CompileFunction(TTarvikfunction& F, int Kind, bool ShowErrors, int ExtraToken);

inline constexpr int KindExplicit = -1;
inline constexpr int KindExpression = -2;
inline constexpr int KindUserFunction = -3;
inline constexpr int KindRelation = 0;
