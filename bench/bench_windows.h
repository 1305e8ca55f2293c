// The graph window and the data panel made once per benchmark program, offscreen and over empty
// settings; they live until the process ends.
#pragma once

#include "app/module_order.h"
#include "datapanel/main_console.h"
#include "graphwindow/graph_area_form.h"
#include "platform/settings_store.h"

#include <QApplication>

#include <cstdlib>
#include <memory>

inline void StartWindows() {
    static bool started = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        static QApplication app(argc, argv);
        SetSettingsStore(std::make_unique<MemorySettingsStore>());
        InitializeModules();
        static TGraphAreaForm graph;
        static TMainConsole console(&graph);
        return true;
    }();
    (void)started;
}
