// The settings store kept in an INI file through QSettings. Each value is stored as text with
// its kind ("i:", "r:", "s:", "b:"), so that a read can tell the kinds apart as the registry
// does; a key without values is remembered by a marker entry.
#pragma once

#include "platform/settings_store.h"

#include <QSettings>

#include <memory>

class IniSettingsStore final : public SettingsStore {
public:
    // Opens (or starts) the file and loads what it holds. Qt writes it through a temporary file of
    // its own that keeps the file's permissions and takes its name only when whole and synced; on
    // Linux it is nameless until that moment, so the program has nothing beside the settings to
    // clear away and touches no other file there. A name that is there but no regular file (a
    // folder, a FIFO) is neither read nor written: the settings are kept for this run only.
    explicit IniSettingsStore(const QString& fileName);

    // "<user configuration folder>/tarvik/tarvik.ini".
    static QString DefaultPath();
    QString FileName() const { return fileName_; }
    QString Place() const override { return fileName_; }
    QString ReadFailure() const override { return readFailure_; }

protected:
    bool PersistValue(const QStringList& keyPath, const QString& name,
                      const SettingValue& value) override;
    bool PersistValueRemoved(const QStringList& keyPath, const QString& name) override;
    bool PersistKeyRemoved(const QStringList& keyPath) override;
    bool PersistEmptyKey(const QStringList& keyPath, bool empty) override;
    bool Flush(QString* why) override;

private:
    QString fileName_;
    QString readFailure_;
    std::unique_ptr<QSettings> ini_; // null when the name is no regular file
};

// Why the settings file `fileName` cannot be written, for the user: a folder or other non-file
// under its name, a folder on its path that is a file, a missing permission or a read-only disk.
QString SettingsWriteFailure(const QString& fileName);

// Text form of a value in the file and back; exposed for tests of odd file content.
QString EncodeSettingValue(const SettingValue& value);
// Text without a known kind prefix reads as a string.
SettingValue DecodeSettingValue(const QString& text);
