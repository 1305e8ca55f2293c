// The settings store kept in an INI file through QSettings. Each value is stored as text with
// its kind ("i:", "r:", "s:", "b:"), so that a read can tell the kinds apart as the registry
// does; a key without values is remembered by a marker entry.
#pragma once

#include "platform/settings_store.h"

#include <QSettings>

class IniSettingsStore final : public SettingsStore {
public:
    // Opens (or starts) the file and loads what it holds. Qt writes it through a temporary file of
    // its own that keeps the file's permissions and takes its name only when whole and synced; on
    // Linux it is nameless until that moment, so the program has nothing beside the settings to
    // clear away and touches no other file there.
    explicit IniSettingsStore(const QString& fileName);

    // "<user configuration folder>/tarvik/tarvik.ini".
    static QString DefaultPath();
    QString FileName() const { return ini_.fileName(); }

protected:
    bool PersistValue(const QStringList& keyPath, const QString& name,
                      const SettingValue& value) override;
    bool PersistValueRemoved(const QStringList& keyPath, const QString& name) override;
    bool PersistKeyRemoved(const QStringList& keyPath) override;
    bool PersistEmptyKey(const QStringList& keyPath, bool empty) override;

private:
    bool Sync();
    QSettings ini_;
};

// Text form of a value in the file and back; exposed for tests of odd file content.
QString EncodeSettingValue(const SettingValue& value);
// Text without a known kind prefix reads as a string.
SettingValue DecodeSettingValue(const QString& text);
