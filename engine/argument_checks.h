// The argument-count checks of the compiler: binder frames and the simulated operand stack.
#pragma once

#include "core/formula_records.h"

#include <string>

// Refuses a binder of that name whose group has the wrong number of arguments (the message is
// shown only with ShowErrors) and otherwise rewrites (v, lo, hi, body)B into (lo, hi, v) B (body) Send and
// (a, body)B into (a) B (body) Send. False when refused.
bool CheckBinderArguments(char16_t Binder, std::u16string& Tokens, bool ShowErrors);
// Simulates the evaluator's operand stack over F.ExecType. True when an operator finds too
// few operands or values are left over; with ShowErrors the user is told which.
bool CheckArgumentCounts(const TTarvikfunction& F, bool ShowErrors);
