// User settings kept in the settings store (the registry of the program): the guarded read
// routines, the window and font state read at start-up and written at every close request,
// and the stored view window.
#pragma once

#include "core/numeric.h"
#include "platform/settings_store.h"

#include <QString>

#include <cstdint>
#include <functional>

// Globals read and written here that no other module owns.
extern bool ControlPalette;      // the graph window's palette and status bar hide themselves
extern std::int32_t PrintScale; // printed width in percent of the page width (setting "PrintSize")
extern std::int32_t PrintMode;  // print mode: 10 colour, 11 black and white, 0 or 3 capture
extern bool PrintIntegerMultiple; // printed at a whole multiple of the picture's pixel size
extern std::int32_t CopyMode;    // clipboard mode of the copy button
extern bool FunctionArea;        // the formula keypad's area setting
extern bool AreaSizeByFile;      // a project sets the view size it was saved with
extern Extended StoredXHigh, StoredXLow, StoredYHigh, StoredYLow; // start ranges of the axes
extern int GraphWidthCopy; // view size the coordinate system started from

// An open key of the settings store.
struct TRegKey {
    SettingsStore* store = nullptr;
    QString key;
    bool open = false;
};

// Opens a key; without canCreate a missing key stays closed and every read of it fails.
TRegKey OpenRegKey(const QString& key, bool canCreate, SettingsStore& store = Settings());

// Guarded reads: any failure (key not open, value missing or of another kind) gives Default.
// The numeric and Boolean reads set RegReadFailed after a failure and clear it on success.
Extended ReadRegFloat(const TRegKey& Reg, const QString& Name, Extended Default);
std::int32_t ReadRegInteger(const TRegKey& Reg, const QString& Name, std::int32_t Default);
bool ReadRegBool(const TRegKey& Reg, const QString& Name, bool Default);
// A stored byte setting outside 0..255 keeps the current value.
void ReadRegByte(const TRegKey& reg, const QString& name, std::uint8_t& value);
// S := the stored string, or Default when there is none; RegReadFailed is left alone.
void ReadRegString(const TRegKey& Reg, const QString& Name, const QString& Default, QString& S);

// Settings whose file could not be read at all are reported once they are loaded.
void LoadSettings(SettingsStore& store = Settings());
void SaveSettings(SettingsStore& store = Settings());

// One action's writes of the settings: they are put on the disk together, once, and a failure to
// keep them is told to the user with its cause.
void WriteSettingsTogether(SettingsStore& store, const std::function<void()>& writes);
// The stored start ranges, view size and AspectFactor; unusable stored values give defaults.
void LoadScaleOption(SettingsStore& store = Settings());
