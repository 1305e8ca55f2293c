/*
 * Keeps the settings tree in an INI file through QSettings. Key names are escaped and joined with
 * '/' into QSettings group paths, and a value name becomes the last part of an entry, holding
 * kind-prefixed text. The constructor loads every entry into the tree without calling the
 * persistence hooks. Later changes come in through the hooks and are only staged, reaching the
 * disk when Flush syncs. An existing name that is not a regular file gets no QSettings object:
 * every hook then does nothing, and Flush reports the read failure.
 */
#include "platform/settings_ini.h"

#include "platform/file_replace.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <charconv>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// QSettings treats '/' and '\' as group separators; names may hold both, so they and '%'
// are escaped. The default value of a key (empty name) is "@", the marker of an empty key is
// "@key", and any other name that begins with '@' gets one more.
const QString kEmptyKeyMarker = QStringLiteral("@key");

// Each '%', '/' and '\' becomes '%' and two hex digits, so a name never adds a group level; "a/b"
// is stored as "a%2Fb". Escaping '%' too means UnescapeName cannot mistake a literal '%' for an
// escape.
QString EscapeName(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (c == u'%')
            out += QStringLiteral("%25");
        else if (c == u'/')
            out += QStringLiteral("%2F");
        else if (c == u'\\')
            out += QStringLiteral("%5C");
        else
            out += c;
    }
    return out;
}

QString UnescapeName(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A '%' needs two characters after it that parse as hex. Otherwise it is copied as it
        // stands, so "%2" stays "%2" while "a%2Fb" gives back "a/b".
        if (text[i] == u'%' && i + 2 < text.size()) {
            bool ok = false;
            const int code = text.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The empty name maps to "@", and a name starting with '@' gets a second one, so "@x" is stored as
// "@@x". A value named "key" is stored as "key", so only the empty-key marker is ever stored as
// "@key".
QString ValueEntryName(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("@");
    if (name.startsWith(u'@')) return u'@' + EscapeName(name);
    return EscapeName(name);
}

QString GroupPath(const QStringList& keyPath) {
    QStringList parts;
    for (const QString& k : keyPath) parts << EscapeName(k);
    return parts.join(u'/');
}

QString EntryPath(const QStringList& keyPath, const QString& entry) {
    return keyPath.isEmpty() ? entry : GroupPath(keyPath) + u'/' + entry;
}

QString NotAFileText() {
    return QStringLiteral("通常のファイルではありません");
}

QString RealToText(Extended v) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, res.ptr - buf);
}
} // namespace

QString EncodeSettingValue(const SettingValue& value) {
    switch (KindOf(value)) {
    case SettingKind::Integer:
        return QStringLiteral("i:") + QString::number(std::get<std::int32_t>(value));
    case SettingKind::Real: return QStringLiteral("r:") + RealToText(std::get<Extended>(value));
    case SettingKind::String: return QStringLiteral("s:") + std::get<QString>(value);
    case SettingKind::Boolean:
        return std::get<bool>(value) ? QStringLiteral("b:1") : QStringLiteral("b:0");
    }
    return {};
}

// A known prefix whose body does not parse falls through and the whole text becomes a string.
// "i:12" gives the integer 12, "i:x" the string "i:x", "r:1.5z" the string "r:1.5z" (from_chars
// stops before the 'z'), and "b:2" the string "b:2".
SettingValue DecodeSettingValue(const QString& text) {
    const QString body = text.mid(2);
    if (text.startsWith(QStringLiteral("i:"))) {
        bool ok = false;
        const int v = body.toInt(&ok);
        if (ok) return SettingValue(std::int32_t{v});
    } else if (text.startsWith(QStringLiteral("r:"))) {
        const QByteArray latin = body.toLatin1();
        Extended v = 0;
        const auto res = std::from_chars(latin.data(), latin.data() + latin.size(), v);
        if (res.ec == std::errc() && res.ptr == latin.data() + latin.size()) return SettingValue(v);
    } else if (text.startsWith(QStringLiteral("s:"))) {
        return SettingValue(body);
    } else if (text == QStringLiteral("b:1") || text == QStringLiteral("b:0")) {
        return SettingValue(text == QStringLiteral("b:1"));
    }
    return SettingValue(text);
}

IniSettingsStore::IniSettingsStore(const QString& fileName) : fileName_(fileName) {
    // Looked at before anything opens it: opening a FIFO for reading waits for a writer.
    struct stat st {};
    // A name that stat cannot reach, such as a file not yet created, passes, and QSettings starts
    // empty. Only an existing name that is not a regular file leaves ini_ null.
    if (::stat(QFile::encodeName(fileName).constData(), &st) == 0 && !S_ISREG(st.st_mode)) {
        readFailure_ = NotAFileText();
        return;
    }
    ini_ = std::make_unique<QSettings>(fileName, QSettings::IniFormat);
    const QStringList entries = ini_->allKeys();
    for (const QString& entry : entries) {
        // The last part names the entry and the parts before it are escaped key names. "A/B/@@x"
        // loads the value "@x" under keys A and B, while "A/@key" only records key A.
        QStringList parts = entry.split(u'/');
        const QString last = parts.takeLast();
        QStringList keyPath;
        for (const QString& p : parts) keyPath << UnescapeName(p);
        if (last == kEmptyKeyMarker) {
            LoadKey(keyPath);
            continue;
        }
        QString name;
        if (last == QStringLiteral("@"))
            name = QString();
        else if (last.startsWith(u'@'))
            name = UnescapeName(last.mid(1));
        else
            name = UnescapeName(last);
        LoadValue(keyPath, name, DecodeSettingValue(ini_->value(entry).toString()));
    }
}

QString IniSettingsStore::DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tarvik/tarvik.ini");
}

// Pending changes reach the file only here. When no QSettings object exists or the sync failed,
// the cause is the read failure if one was recorded, otherwise whatever SettingsWriteFailure
// finds. why must not be null.
bool IniSettingsStore::Flush(QString* why) {
    if (ini_) {
        ini_->sync();
        if (ini_->status() == QSettings::NoError) return true;
    }
    *why = readFailure_.isEmpty() ? SettingsWriteFailure(fileName_) : readFailure_;
    return false;
}

// Each hook only stages the change in QSettings and returns true; any failure shows when Flush
// syncs.
bool IniSettingsStore::PersistValue(const QStringList& keyPath, const QString& name,
                                    const SettingValue& value) {
    if (ini_) ini_->setValue(EntryPath(keyPath, ValueEntryName(name)), EncodeSettingValue(value));
    return true;
}

bool IniSettingsStore::PersistValueRemoved(const QStringList& keyPath, const QString& name) {
    if (ini_) ini_->remove(EntryPath(keyPath, ValueEntryName(name)));
    return true;
}

bool IniSettingsStore::PersistKeyRemoved(const QStringList& keyPath) {
    // Removing the group path drops the key's values, subkeys and empty-key markers together.
    if (ini_) ini_->remove(GroupPath(keyPath));
    return true;
}

bool IniSettingsStore::PersistEmptyKey(const QStringList& keyPath, bool empty) {
    if (!ini_) return true;
    const QString marker = EntryPath(keyPath, kEmptyKeyMarker);
    if (empty)
        ini_->setValue(marker, QString());
    else
        ini_->remove(marker);
    return true;
}

QString SettingsWriteFailure(const QString& fileName) {
    // The causes are tried in turn: the name itself is no file, then a folder on the path is a
    // file, then the folder or the file is not writable. If none of these applies, a general
    // message is returned.
    const QByteArray file = QFile::encodeName(fileName);
    struct stat st {};
    if (::stat(file.constData(), &st) == 0 && !S_ISREG(st.st_mode)) return NotAFileText();
    // The nearest folder on the path that is there: one that is a file stops the write.
    QString folder = QFileInfo(fileName).absolutePath();
    bool there = false;
    // Climbs from the file's folder until a path exists or the top is reached. For "/a/b/c.ini"
    // where "/a" is a file, stat of "/a/b" fails, so the loop stops at "/a" and the next check
    // reports it.
    while (!(there = ::stat(QFile::encodeName(folder).constData(), &st) == 0)) {
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder) break;
        folder = up;
    }
    if (there && !S_ISDIR(st.st_mode))
        return QStringLiteral("フォルダの名前のファイルがあります（%1）").arg(folder);
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0) return FileErrorText(errno);
    // ENOENT is passed over because a file not yet created cannot refuse writing; its folder was
    // already found writable.
    if (::access(file.constData(), W_OK) != 0 && errno != ENOENT) return FileErrorText(errno);
    return QStringLiteral("ファイルに書き込めませんでした");
}
