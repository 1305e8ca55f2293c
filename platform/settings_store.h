// A registry-like store of user settings: hierarchical keys holding named, typed values.
// Key paths use '\' (or '/') between names; key and value names match case-insensitively and
// keep the spelling they were created with. Every typed read takes a default and can report
// whether it found a value of a fitting type.
#pragma once

#include "platform/extended.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <variant>

enum class SettingKind { Integer, Real, String, Boolean };

// Alternatives in the order of SettingKind.
using SettingValue = std::variant<std::int32_t, Extended, QString, bool>;

inline SettingKind KindOf(const SettingValue& v) {
    return static_cast<SettingKind>(v.index());
}

class SettingsStore {
public:
    SettingsStore();
    virtual ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    bool KeyExists(const QString& key) const;
    // Creates the key and any missing parents; true when it exists afterwards.
    bool CreateKey(const QString& key);
    // Deletes the key with all its subkeys and values; false when it did not exist.
    bool DeleteKey(const QString& key);
    QStringList SubKeyNames(const QString& key) const;
    QStringList ValueNames(const QString& key) const;

    bool ValueExists(const QString& key, const QString& name) const;
    bool DeleteValue(const QString& key, const QString& name);
    std::optional<SettingValue> Read(const QString& key, const QString& name) const;
    // Creates the key when missing; false when the value could not be stored.
    bool Write(const QString& key, const QString& name, const SettingValue& value);

    // Typed reads. A missing value, or one of a kind that does not fit, gives `def` and sets
    // *found to false. Integers and Booleans read as each other (nonzero is true); a real that
    // is not finite counts as missing.
    std::int32_t ReadInteger(const QString& key, const QString& name, std::int32_t def,
                             bool* found = nullptr) const;
    Extended ReadReal(const QString& key, const QString& name, Extended def,
                      bool* found = nullptr) const;
    QString ReadString(const QString& key, const QString& name, const QString& def,
                       bool* found = nullptr) const;
    bool ReadBool(const QString& key, const QString& name, bool def, bool* found = nullptr) const;

    bool WriteInteger(const QString& key, const QString& name, std::int32_t v) {
        return Write(key, name, SettingValue(v));
    }
    bool WriteReal(const QString& key, const QString& name, Extended v) {
        return Write(key, name, SettingValue(v));
    }
    bool WriteString(const QString& key, const QString& name, const QString& v) {
        return Write(key, name, SettingValue(v));
    }
    bool WriteBool(const QString& key, const QString& name, bool v) {
        return Write(key, name, SettingValue(v));
    }

    // Splits a key path into its names, ignoring empty parts ("A\\B/", "/A" ...).
    static QStringList SplitKeyPath(const QString& key);

    // The changes made from BeginWrites to its EndWrites are one action's: the backend puts them
    // on the disk together, once, at the end. The pairs nest; the outermost one writes. EndWrites
    // is false when the changes could not be kept, with the cause in WriteFailure.
    void BeginWrites();
    bool EndWrites();
    // Why the last write failed, for the user; empty once one succeeded.
    const QString& WriteFailure() const { return writeFailure_; }
    // Where the settings are kept, for messages; empty for a store in memory.
    virtual QString Place() const { return {}; }
    // Why the settings could not be read at all, for the user; empty when they were, or there
    // were none.
    virtual QString ReadFailure() const { return {}; }

protected:
    // Puts the changes made so far on the disk; false with the cause in *why.
    virtual bool Flush(QString* why);
    // Persistence hooks of a backend. Paths are in the stored spelling. Each returns false
    // when the change could not be kept.
    virtual bool PersistValue(const QStringList& keyPath, const QString& name,
                              const SettingValue& value);
    virtual bool PersistValueRemoved(const QStringList& keyPath, const QString& name);
    virtual bool PersistKeyRemoved(const QStringList& keyPath);
    // Called when a key becomes empty (no values, no subkeys) or stops being empty, so that a
    // backend that only stores values can still remember that the key exists.
    virtual bool PersistEmptyKey(const QStringList& keyPath, bool empty);

    // For backends that load their content: store without calling the hooks.
    void LoadValue(const QStringList& keyPath, const QString& name, const SettingValue& value);
    void LoadKey(const QStringList& keyPath);

private:
    struct Node {
        QString name;
        std::map<QString, Node> keys;                               // by case-folded name
        std::map<QString, std::pair<QString, SettingValue>> values; // by case-folded name
        bool Empty() const { return keys.empty() && values.empty(); }
    };
    const Node* Find(const QStringList& path) const;
    Node* Find(const QStringList& path);
    Node* Make(const QStringList& path, QStringList& spelled, bool& ok);
    QStringList Spelling(const QStringList& existingPath) const;
    static QString Fold(const QString& s) { return s.toCaseFolded(); }
    // The change is done: written at once, or with the others at the end of the action.
    bool Changed(bool ok);

    Node root_;
    int writesDepth_ = 0;
    bool writesOk_ = true;
    QString writeFailure_;
};

// The store itself keeps everything in memory; tests use it as it is.
class MemorySettingsStore final : public SettingsStore {};

// The settings of the running program: an INI file in the user's configuration folder,
// created on first use unless another store was installed (tests install a memory store).
SettingsStore& Settings();
void SetSettingsStore(std::unique_ptr<SettingsStore> store);
