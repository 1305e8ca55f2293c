/*
 * Keeps a single hook table for the whole program, made on first call and shared by every caller.
 */
#include "engine/evaluator_hooks.h"

EvaluatorHooks& EvalHooks() {
    static EvaluatorHooks hooks;
    return hooks;
}
