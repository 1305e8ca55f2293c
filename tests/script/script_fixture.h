// A fresh script store with the notices the compiler sends counted and its messages scripted.
#pragma once

#include "core/document_notice.h"
#include "core/document_tables.h"
#include "core/macro_store.h"
#include "tests/engine/engine_setup.h"
#include "tests/support/scripted_messages.h"

#include <gtest/gtest.h>

// Tests start and end with an empty script store, so blocks compiled in one test never reach the
// next.
class ScriptFixture : public ::testing::Test {
protected:
    void SetUp() override {
        StartEvaluationTest();
        MacroCommands.Init();
    }
    void TearDown() override { MacroCommands.Init(); }

    ScriptedMessages messages;
    int buttonRebuilds = 0;
    int paramRowDecisions = 0;
    // Counts Scripts notices as button rebuilds, and Objects notices for Param rows as parameter
    // row decisions.
    const TDocumentObserver notices{[this](const TDocumentNotice& n) {
        if (n.change == TDocumentChange::Scripts) ++buttonRebuilds;
        if (n.change == TDocumentChange::Objects && n.kind == TRowKind::Param) ++paramRowDecisions;
    }};
};
