// The settings store kept in an INI file. Each value is stored as text with its kind ("i:", "r:",
// "s:", "b:"), so that a read can tell the kinds apart as the registry does; a key without values
// is remembered by a marker entry. Every change replaces the file whole (TFileReplacement).
#pragma once

#include "platform/ini_text.h"
#include "platform/settings_store.h"

#include <functional>
#include <optional>

class IniSettingsStore final : public SettingsStore {
public:
    // Loads what the file holds; a missing file is started by the first change. A change that
    // was written removes the temporary files that writes broken off by a crash left beside it.
    explicit IniSettingsStore(const QString& fileName);

    // "<user configuration folder>/tarvik/tarvik.ini".
    static QString DefaultPath();
    QString FileName() const { return file_; }

protected:
    bool PersistValue(const QStringList& keyPath, const QString& name,
                      const SettingValue& value) override;
    bool PersistValueRemoved(const QStringList& keyPath, const QString& name) override;
    bool PersistKeyRemoved(const QStringList& keyPath) override;
    bool PersistEmptyKey(const QStringList& keyPath, bool empty) override;

private:
    // The file's entries; none when it exists but cannot be read.
    std::optional<TIniEntries> ReadEntries() const;
    // Makes `change` to the entries the file holds now and replaces the file with them.
    bool Rewrite(const std::function<void(TIniEntries&)>& change);

    QString file_;
};

// Text form of a value in the file and back; exposed for tests of odd file content.
QString EncodeSettingValue(const SettingValue& value);
// Text without a known kind prefix reads as a string.
SettingValue DecodeSettingValue(const QString& text);
