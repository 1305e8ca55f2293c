// Engine tests run against the token tables built for the '.' and ',' locale.
#pragma once

#include "core/document_reset.h"
#include "core/start_globals.h"
#include "engine/evaluator.h"
#include "engine/evaluator_hooks.h"
#include "engine/gauss_tables.h"
#include "engine/token_table.h"

inline void UseDefaultLocaleTokenTables() {
    DecimalSep = QChar('.');
    ListSep = QChar(',');
    InitTokenTables();
}

// The state an evaluation test starts from: those token tables and the numeric tables, an empty
// document with its parameters as they start, the evaluator's hooks as they start (no numerical
// methods), no point being placed and no abort.
inline void StartEvaluationTest() {
    UseDefaultLocaleTokenTables();
    InitNumericTables();
    ClearAllObjects();
    ResetParameters();
    EvalHooks() = EvaluatorHooks{};
    DragPointNo = -1;
    EvalAborted = false;
}
