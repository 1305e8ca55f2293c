// The graph window and the data panel made once per benchmark program, offscreen and over empty
// settings, with the heap set up as the program's main() sets it; they live until the process
// ends. The application and its windows are never torn
// down: at exit Qt's own statics may already be gone, and tearing down after them crashes.
#pragma once

#include "app/module_order.h"
#include "datapanel/main_console.h"
#include "graphwindow/graph_area_form.h"
#include "platform/heap_reuse.h"
#include "platform/settings_store.h"

#include <QApplication>

#include <cstdlib>
#include <memory>

// The graph window.
inline TGraphAreaForm& StartWindows() {
    static TGraphAreaForm* graph = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        KeepLargeBlocksInHeap();
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        SetSettingsStore(std::make_unique<MemorySettingsStore>());
        InitializeModules();
        auto* form = new TGraphAreaForm;
        new TMainConsole(form);
        return form;
    }();
    return *graph;
}
