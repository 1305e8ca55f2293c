// A fresh script store with the hooks the compiler calls counted and its messages scripted.
#pragma once

#include "core/document_tables.h"
#include "core/macro_store.h"
#include "datapanel/store_hooks.h"
#include "notes/script_hooks.h"
#include "tests/engine/engine_setup.h"
#include "tests/support/scripted_messages.h"

#include <gtest/gtest.h>

// The SetSBScript and ShowParamRows hooks are replaced by counters, so tests can check how often
// the compiler asks for a button rebuild or a parameter row decision.
class ScriptFixture : public ::testing::Test {
protected:
    void SetUp() override {
        StartEvaluationTest();
        MacroCommands.Init();
        ScriptHooks().SetSBScript = [this] { ++buttonRebuilds; };
        StoreHooks().ShowParamRows = [this] { ++paramRowDecisions; };
    }
    void TearDown() override {
        // Default hooks go back so that no later test calls lambdas bound to this destroyed
        // fixture.
        ScriptHooks() = TScriptHooks{};
        ResetStoreHooks();
        MacroCommands.Init();
    }

    ScriptedMessages messages;
    int buttonRebuilds = 0;
    int paramRowDecisions = 0;
};
