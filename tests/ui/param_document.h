// A new document for the parameter rows: fresh settings and modules, no objects, parameters and
// options reset, every parameter row in no display place and shown, no pending value texts.
#pragma once

#include "app/module_order.h"
#include "core/data_panel_services.h"
#include "core/document_options.h"
#include "core/document_reset.h"
#include "document/panel_state.h"
#include "platform/settings_store.h"

#include <memory>

inline void StartParameterDocument() {
    SetSettingsStore(std::make_unique<MemorySettingsStore>());
    InitializeModules();
    ClearAllObjects();
    ResetParameters();
    ResetDocumentOptions();
    for (int i = 1; i <= 14; ++i) {
        PanelState.ParamRows.order[i] = 0;
        PanelState.ParamRows.DataVisible[i] = true;
    }
    MainConsole().Prmchanged.fill(false);
    MainConsole().PrmStopped.fill(false);
}
