// A graph window and a data panel made offscreen over empty settings for each test; afterwards
// the splash, the undo store and the modified flag are cleared and the modules start again.
#pragma once

#include "app/module_order.h"
#include "core/document_options.h"
#include "datapanel/main_console.h"
#include "datapanel/version_form.h"
#include "document/document_history.h"
#include "graphwindow/graph_area_form.h"
#include "platform/settings_store.h"

#include <gtest/gtest.h>

#include <memory>

class DataPanelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingsStore(std::make_unique<MemorySettingsStore>());
        InitializeModules();
        graph = std::make_unique<TGraphAreaForm>();
        console = std::make_unique<TMainConsole>(graph.get());
    }
    void TearDown() override {
        console.reset();
        graph.reset();
        if (version) delete version.data();
        ClearUndo();
        ProjectModified = false;
        SetSettingsStore(std::make_unique<MemorySettingsStore>());
        InitializeModules();
    }

    std::unique_ptr<TGraphAreaForm> graph;
    std::unique_ptr<TMainConsole> console;
};
