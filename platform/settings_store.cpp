/*
 * Keeps the settings as a tree in memory. Each node maps subkeys and values by case-folded name
 * while keeping the spelling first given. Every change updates the tree, then calls the
 * persistence hooks with paths in the stored spelling, then goes through Changed. Changed flushes
 * at once or, between BeginWrites and EndWrites, only notes whether the hooks succeeded. A hook is
 * still called after an earlier one failed, so a backend sees every step. PersistEmptyKey tells
 * the backend when a key other than the root becomes or stops being empty.
 */
#include "platform/settings_store.h"

#include "platform/settings_ini.h"

#include <QRegularExpression>

#include <cmath>
#include <utility>

SettingsStore::SettingsStore() = default;
SettingsStore::~SettingsStore() = default;

QStringList SettingsStore::SplitKeyPath(const QString& key) {
    // "A\B/" gives [A, B], and an empty or all-separator key gives an empty list, which Find takes
    // as the root.
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    return key.split(separators, Qt::SkipEmptyParts);
}

const SettingsStore::Node* SettingsStore::Find(const QStringList& path) const {
    const Node* n = &root_;
    for (const QString& part : path) {
        // Looked up by folded name, so "Foo" and "FOO" reach the same node.
        auto it = n->keys.find(Fold(part));
        if (it == n->keys.end()) return nullptr;
        n = &it->second;
    }
    return n;
}

SettingsStore::Node* SettingsStore::Find(const QStringList& path) {
    return const_cast<Node*>(std::as_const(*this).Find(path));
}

// Walks down the path creating missing keys; `spelled` receives the stored spelling.
SettingsStore::Node* SettingsStore::Make(const QStringList& path, QStringList& spelled, bool& ok) {
    // Writing x under "A\B" in an empty store: A is added and marked empty. Adding B under it
    // unmarks A, which has one key and no values, and marks B. Write then stores x and unmarks B.
    // The root is never marked because spelled is still empty while its children are added.
    Node* n = &root_;
    spelled.clear();
    for (const QString& part : path) {
        auto [it, added] = n->keys.try_emplace(Fold(part));
        if (added) {
            it->second.name = part;
            // The parent stops being empty; the new key is empty until something goes in.
            if (!spelled.isEmpty() && n->keys.size() == 1 && n->values.empty())
                ok = PersistEmptyKey(spelled, false) && ok;
            spelled << part;
            ok = PersistEmptyKey(spelled, true) && ok;
        } else {
            // An existing key keeps its first spelling, so making "a\b" after "A" spells the path
            // [A, b].
            spelled << it->second.name;
        }
        n = &it->second;
    }
    return n;
}

QStringList SettingsStore::Spelling(const QStringList& path) const {
    QStringList spelled;
    for (const Node* n = &root_; const QString& part : path) {
        // at() needs every part to exist; DeleteKey and DeleteValue call this only on a path that
        // Find has just found.
        n = &n->keys.at(Fold(part));
        spelled << n->name;
    }
    return spelled;
}

bool SettingsStore::KeyExists(const QString& key) const {
    return Find(SplitKeyPath(key)) != nullptr;
}

bool SettingsStore::CreateKey(const QString& key) {
    QStringList spelled;
    bool ok = true;
    Make(SplitKeyPath(key), spelled, ok);
    return Changed(ok);
}

bool SettingsStore::DeleteKey(const QString& key) {
    QStringList path = SplitKeyPath(key);
    if (path.isEmpty()) return false; // the root itself is never deleted
    const QString last = path.takeLast();
    Node* parent = Find(path);
    if (!parent) return false;
    auto it = parent->keys.find(Fold(last));
    if (it == parent->keys.end()) return false;
    const QStringList spelled = Spelling(path);
    // Persisted before the erase, since the stored name is read from the node being erased.
    bool ok = PersistKeyRemoved(spelled + QStringList{it->second.name});
    parent->keys.erase(it);
    // A parent other than the root that lost its last child is marked empty again.
    if (!spelled.isEmpty() && parent->Empty()) ok = PersistEmptyKey(spelled, true) && ok;
    return Changed(ok);
}

QStringList SettingsStore::SubKeyNames(const QString& key) const {
    QStringList names;
    if (const Node* n = Find(SplitKeyPath(key)))
        for (const auto& [folded, child] : n->keys) names << child.name;
    return names;
}

QStringList SettingsStore::ValueNames(const QString& key) const {
    QStringList names;
    if (const Node* n = Find(SplitKeyPath(key)))
        for (const auto& [folded, entry] : n->values) names << entry.first;
    return names;
}

bool SettingsStore::ValueExists(const QString& key, const QString& name) const {
    return Read(key, name).has_value();
}

bool SettingsStore::DeleteValue(const QString& key, const QString& name) {
    const QStringList path = SplitKeyPath(key);
    Node* n = Find(path);
    if (!n) return false;
    auto it = n->values.find(Fold(name));
    if (it == n->values.end()) return false;
    const QStringList spelled = Spelling(path);
    bool ok = PersistValueRemoved(spelled, it->second.first);
    n->values.erase(it);
    if (!spelled.isEmpty() && n->Empty()) ok = PersistEmptyKey(spelled, true) && ok;
    return Changed(ok);
}

std::optional<SettingValue> SettingsStore::Read(const QString& key, const QString& name) const {
    const Node* n = Find(SplitKeyPath(key));
    if (!n) return std::nullopt;
    auto it = n->values.find(Fold(name));
    if (it == n->values.end()) return std::nullopt;
    return it->second.second;
}

bool SettingsStore::Write(const QString& key, const QString& name, const SettingValue& value) {
    QStringList spelled;
    bool ok = true;
    Node* n = Make(SplitKeyPath(key), spelled, ok);
    const bool wasEmpty = n->Empty();
    // On an existing entry only the value is replaced. The first spelling stays, and the hook
    // receives that spelling.
    auto [it, added] = n->values.try_emplace(Fold(name), name, value);
    if (!added) it->second.second = value;
    ok = PersistValue(spelled, it->second.first, value) && ok;
    if (wasEmpty && !spelled.isEmpty()) ok = PersistEmptyKey(spelled, false) && ok;
    return Changed(ok);
}

bool SettingsStore::Changed(bool ok) {
    // Inside a batch this change's result is returned and also folded into writesOk_, and nothing
    // is flushed. Outside a batch each change is flushed at once and WriteFailure is updated.
    if (writesDepth_ > 0) {
        writesOk_ = writesOk_ && ok;
        return ok;
    }
    QString why;
    ok = Flush(&why) && ok;
    writeFailure_ = ok ? QString() : why;
    return ok;
}

void SettingsStore::BeginWrites() {
    // Only the outermost BeginWrites resets writesOk_, so a failure anywhere in nested pairs
    // reaches the final EndWrites.
    if (writesDepth_++ == 0) writesOk_ = true;
}

bool SettingsStore::EndWrites() {
    // An EndWrites with no open BeginWrites leaves the depth at zero and flushes nothing. An inner
    // one only reports the result so far.
    if (writesDepth_ == 0 || --writesDepth_ > 0) return writesOk_;
    QString why;
    const bool ok = Flush(&why) && writesOk_;
    writeFailure_ = ok ? QString() : why;
    return ok;
}

std::int32_t SettingsStore::ReadInteger(const QString& key, const QString& name, std::int32_t def,
                                        bool* found) const {
    const auto v = Read(key, name);
    std::int32_t result = def;
    bool ok = true;
    // A Boolean counts as found and reads as 1 or 0; a string or a real gives def with found
    // false.
    if (v && KindOf(*v) == SettingKind::Integer)
        result = std::get<std::int32_t>(*v);
    else if (v && KindOf(*v) == SettingKind::Boolean)
        result = std::get<bool>(*v) ? 1 : 0;
    else
        ok = false;
    if (found) *found = ok;
    return result;
}

Extended SettingsStore::ReadReal(const QString& key, const QString& name, Extended def,
                                 bool* found) const {
    const auto v = Read(key, name);
    const bool ok = v && KindOf(*v) == SettingKind::Real && std::isfinite(std::get<Extended>(*v));
    if (found) *found = ok;
    return ok ? std::get<Extended>(*v) : def;
}

QString SettingsStore::ReadString(const QString& key, const QString& name, const QString& def,
                                  bool* found) const {
    const auto v = Read(key, name);
    const bool ok = v && KindOf(*v) == SettingKind::String;
    if (found) *found = ok;
    return ok ? std::get<QString>(*v) : def;
}

bool SettingsStore::ReadBool(const QString& key, const QString& name, bool def, bool* found) const {
    const auto v = Read(key, name);
    bool result = def;
    bool ok = true;
    if (v && KindOf(*v) == SettingKind::Boolean)
        result = std::get<bool>(*v);
    else if (v && KindOf(*v) == SettingKind::Integer)
        result = std::get<std::int32_t>(*v) != 0;
    else
        ok = false;
    if (found) *found = ok;
    return result;
}

// The base class keeps nothing outside memory, so every hook and Flush succeed;
// MemorySettingsStore relies on this.
bool SettingsStore::PersistValue(const QStringList&, const QString&, const SettingValue&) {
    return true;
}
bool SettingsStore::PersistValueRemoved(const QStringList&, const QString&) {
    return true;
}
bool SettingsStore::PersistKeyRemoved(const QStringList&) {
    return true;
}
bool SettingsStore::PersistEmptyKey(const QStringList&, bool) {
    return true;
}
bool SettingsStore::Flush(QString*) {
    return true;
}

void SettingsStore::LoadValue(const QStringList& keyPath, const QString& name,
                              const SettingValue& value) {
    // Keys keep the first spelling loaded, so "Foo/x" then "foo/y" land in one key named Foo. A
    // value with the same folded name replaces the earlier one, its spelling included.
    Node* n = &root_;
    for (const QString& part : keyPath) {
        auto [it, added] = n->keys.try_emplace(Fold(part));
        if (added) it->second.name = part;
        n = &it->second;
    }
    n->values.insert_or_assign(Fold(name), std::make_pair(name, value));
}

void SettingsStore::LoadKey(const QStringList& keyPath) {
    // Creates only the key path, so a key recorded by its marker exists even with no values.
    Node* n = &root_;
    for (const QString& part : keyPath) {
        auto [it, added] = n->keys.try_emplace(Fold(part));
        if (added) it->second.name = part;
        n = &it->second;
    }
}

namespace {
std::unique_ptr<SettingsStore>& Installed() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}
} // namespace

SettingsStore& Settings() {
    auto& store = Installed();
    if (!store) store = std::make_unique<IniSettingsStore>(IniSettingsStore::DefaultPath());
    return *store;
}

void SetSettingsStore(std::unique_ptr<SettingsStore> store) {
    // The previous store is destroyed here, so a reference taken from an earlier Settings() call
    // must not be used afterwards.
    Installed() = std::move(store);
}
