/*
 * Records the module start, builds the token tables, then the numeric tables, then installs the
 * numeric methods.
 */
#include "engine/gauss_tables.h"
#include "engine/module_init.h"
#include "engine/numeric_evaluation.h"
#include "engine/token_table.h"
#include "platform/module_trace.h"

void InitCalc() {
    NoteModuleInit("Calc");
    InitTokenTables();
    InitNumericTables();
    InstallNumericMethods();
}
