// The user's stored defaults for new projects: drawing options, axis settings, default object
// styles and the data panel's arrangement, kept in the settings store beside the window state.
#pragma once

#include "platform/settings_store.h"

extern bool PanelToolbarShown; // the data panel's tool bar as shown, saved with the defaults

// Writes the current settings and the panel arrangement (PanelState's keys and visibility), all
// together as one action; a failure is told to the user.
void SaveDefaults(SettingsStore& store = Settings());
// Reads them for a new project. Nothing is reported: whatever is missing or unusable keeps the
// current setting, or takes the listed default where there is one.
void LoadDefaults(SettingsStore& store = Settings());
// Removes every stored setting, the window state and fonts included, as one action.
void DeleteDefaults(SettingsStore& store = Settings());

