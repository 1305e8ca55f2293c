#include "platform/ini_text.h"
#include "platform/settings_ini.h"
#include "platform/settings_store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

namespace {

// Runs each case against the memory store and against an INI file reopened from disk, so the
// file form is checked to carry everything the memory form does.
class SettingsBackends : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        file_ = dir_.filePath(QStringLiteral("settings.ini"));
        if (GetParam())
            store_ = std::make_unique<IniSettingsStore>(file_);
        else
            store_ = std::make_unique<MemorySettingsStore>();
    }
    // What a later run of the program would see.
    SettingsStore& Reopened() {
        if (GetParam()) store_ = std::make_unique<IniSettingsStore>(file_);
        return *store_;
    }
    QTemporaryDir dir_;
    QString file_;
    std::unique_ptr<SettingsStore> store_;
};

TEST_P(SettingsBackends, EveryKindRoundTrips) {
    SettingsStore& s = *store_;
    EXPECT_TRUE(s.WriteInteger("State", "GraphposX", -2147483647 - 1));
    EXPECT_TRUE(s.WriteReal("Option\\ScaleX", "High", 0.1L));
    EXPECT_TRUE(s.WriteReal("Option\\ScaleX", "Low", -1e-4000L));
    EXPECT_TRUE(s.WriteString("Option\\Font", "SctickerLarge", QStringLiteral("ＭＳ Ｐゴシック")));
    EXPECT_TRUE(s.WriteString("Option\\Font", "Empty", QString()));
    EXPECT_TRUE(s.WriteString("Option\\Font", "Odd", QStringLiteral("i:12 ; = \"x\"\n2")));
    EXPECT_TRUE(s.WriteBool("State", "GraphIsLeft", true));
    EXPECT_TRUE(s.WriteBool("State", "VectorOn", false));

    SettingsStore& r = Reopened();
    bool found = false;
    EXPECT_EQ(r.ReadInteger("State", "GraphposX", 7, &found), -2147483647 - 1);
    EXPECT_TRUE(found);
    EXPECT_EQ(r.ReadReal("Option\\ScaleX", "High", 5, &found), 0.1L); // all 64 mantissa bits
    EXPECT_TRUE(found);
    EXPECT_EQ(r.ReadReal("Option\\ScaleX", "Low", 5), -1e-4000L);
    EXPECT_EQ(r.ReadString("Option\\Font", "SctickerLarge", "d"),
              QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(r.ReadString("Option\\Font", "Empty", "d", &found), QString());
    EXPECT_TRUE(found);
    EXPECT_EQ(r.ReadString("Option\\Font", "Odd", "d"), QStringLiteral("i:12 ; = \"x\"\n2"));
    EXPECT_TRUE(r.ReadBool("State", "GraphIsLeft", false));
    EXPECT_FALSE(r.ReadBool("State", "VectorOn", true, &found));
    EXPECT_TRUE(found);
}

TEST_P(SettingsBackends, NamesMatchWhateverTheirCaseAndKeepTheirFirstSpelling) {
    SettingsStore& s = *store_;
    s.WriteInteger("Option\\Marker", "ColorNo1", 3);
    s.WriteInteger("OPTION/marker", "colorno1", 4); // same value, other spelling
    SettingsStore& r = Reopened();
    EXPECT_EQ(r.ReadInteger("option\\MARKER", "COLORNO1", 0), 4);
    EXPECT_EQ(r.SubKeyNames("option"), QStringList{"Marker"});
    EXPECT_EQ(r.ValueNames("OPTION\\marker"), QStringList{"ColorNo1"});
    EXPECT_TRUE(r.KeyExists("\\Option\\Marker\\"));
}

TEST_P(SettingsBackends, MissingOrUnfittingValuesGiveTheDefault) {
    SettingsStore& s = *store_;
    s.WriteString("State", "Text", "12");
    s.WriteInteger("State", "Number", 5);
    s.WriteReal("State", "Real", 2.5L);
    s.WriteReal("State", "NotFinite", std::numeric_limits<Extended>::infinity());
    SettingsStore& r = Reopened();
    struct Case {
        const char* key;
        const char* name;
    };
    bool found = true;
    for (Case c : {Case{"State", "Absent"}, Case{"Nokey", "Number"}, Case{"State", "Text"},
                   Case{"State", "Real"}}) {
        SCOPED_TRACE(c.name);
        found = true;
        EXPECT_EQ(r.ReadInteger(c.key, c.name, 75, &found), 75);
        EXPECT_FALSE(found);
    }
    found = true;
    EXPECT_EQ(r.ReadReal("State", "Number", -5, &found), -5); // an integer is not a real
    EXPECT_FALSE(found);
    found = true;
    EXPECT_EQ(r.ReadReal("State", "NotFinite", 1, &found), 1);
    EXPECT_FALSE(found);
    found = true;
    EXPECT_EQ(r.ReadString("State", "Number", "def", &found), QStringLiteral("def"));
    EXPECT_FALSE(found);
    // Booleans and integers share one kind, as in the registry.
    EXPECT_TRUE(r.ReadBool("State", "Number", false, &found));
    EXPECT_TRUE(found);
    r.WriteBool("State", "Flag", true);
    EXPECT_EQ(Reopened().ReadInteger("State", "Flag", 0), 1);
}

TEST_P(SettingsBackends, DeletingKeysAndValues) {
    SettingsStore& s = *store_;
    s.WriteInteger("Option\\ScaleX", "VHigh", 600);
    s.WriteInteger("Option\\ScaleY", "VHigh", 600);
    s.WriteString("Option", "Top", "t");
    EXPECT_TRUE(s.CreateKey("State\\Datapanel")); // stays although empty
    EXPECT_TRUE(s.DeleteKey("option\\scalex"));
    EXPECT_FALSE(s.DeleteKey("Option\\ScaleX"));
    EXPECT_TRUE(s.DeleteValue("Option\\ScaleY", "vhigh"));
    EXPECT_FALSE(s.DeleteValue("Option\\ScaleY", "VHigh"));

    SettingsStore& r = Reopened();
    EXPECT_FALSE(r.KeyExists("Option\\ScaleX"));
    EXPECT_TRUE(r.KeyExists("Option\\ScaleY")); // deleting its last value keeps the key
    EXPECT_FALSE(r.ValueExists("Option\\ScaleY", "VHigh"));
    EXPECT_TRUE(r.KeyExists("State\\Datapanel"));
    EXPECT_EQ(r.ReadString("Option", "Top", ""), QStringLiteral("t"));
    EXPECT_TRUE(r.DeleteKey("Option"));
    EXPECT_FALSE(r.DeleteKey("")); // the root is never deleted
    EXPECT_FALSE(Reopened().KeyExists("Option\\ScaleY"));
}

TEST_P(SettingsBackends, AnyNameSurvivesTheFile) {
    SettingsStore& s = *store_;
    const QStringList names = {"", "@", "@key", "key", "a/b", "a\\b", "100%", "%2F", "General"};
    for (int i = 0; i < names.size(); ++i) s.WriteInteger("Classes\\.tvk", names[i], i);
    s.WriteInteger("Odd/Key%25\\@key", "v", 1);
    SettingsStore& r = Reopened();
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i].toStdString());
        EXPECT_EQ(r.ReadInteger("Classes\\.tvk", names[i], -1), i);
    }
    EXPECT_EQ(r.ValueNames("Classes\\.tvk").size(), names.size());
    EXPECT_EQ(r.ReadInteger("Odd\\Key%25\\@key", "v", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(, SettingsBackends, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Ini" : "Memory"; });

TEST(IniSettings, DefaultFileLivesInTheUserConfigurationFolder) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    const QString path = IniSettingsStore::DefaultPath();
    {
        IniSettingsStore store(path);
        EXPECT_TRUE(store.WriteInteger("State", "PrintSize", 80));
    }
    if (saved.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", saved);

    EXPECT_EQ(path, config.path() + "/tarvik/tarvik.ini");
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(IniSettingsStore(path).ReadInteger("state", "printsize", 0), 80);
}

TEST(IniSettings, UntypedTextReadsAsString) {
    EXPECT_EQ(DecodeSettingValue("hello"), SettingValue(QStringLiteral("hello")));
    EXPECT_EQ(DecodeSettingValue("i:x"), SettingValue(QStringLiteral("i:x")));
    EXPECT_EQ(DecodeSettingValue("r:1.5e"), SettingValue(QStringLiteral("r:1.5e")));
    EXPECT_EQ(DecodeSettingValue("i:-3"), SettingValue(std::int32_t{-3}));
}

TEST(IniSettings, UnwritableFileReportsFailure) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder where the file should be cannot be written.
    ASSERT_TRUE(QDir(dir.path()).mkdir("settings.ini"));
    IniSettingsStore store(dir.filePath("settings.ini"));
    EXPECT_FALSE(store.WriteInteger("State", "PrintSize", 80));
    EXPECT_EQ(store.ReadInteger("State", "PrintSize", 0), 80); // kept for this run
}

// A change written removes the temporary files of the program's own mark that writes broken off
// by a crash left beside the settings; one changed lately, which another running copy may be
// writing, stays, and so does every file of another name.
TEST(IniSettings, AWriteRemovesOnlyItsOwnOldLeftovers) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("tarvik.ini");
    const QDateTime now = QDateTime::currentDateTime();
    const QString old = "tarvik.ini.~tarvik-AbCdEf";
    const QStringList kept{"tarvik.ini.~tarvik-9zY8x7", "tarvik.ini.AbCdEf", "tarvik.ini.backup",
                           "other.ini.~tarvik-AbCdEf"};
    for (const QString& name : kept + QStringList{old}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.setFileTime(name == kept[0] ? now : now.addSecs(-3600),
                                  QFileDevice::FileModificationTime));
    }
    IniSettingsStore store(file);
    EXPECT_TRUE(QFile::exists(dir.filePath(old))); // reading alone changes nothing
    EXPECT_TRUE(store.WriteInteger("State", "PrintSize", 80));
    EXPECT_FALSE(QFile::exists(dir.filePath(old)));
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(dir.filePath(name))) << name.toStdString();
}

// Two running copies of the program share the file: a change of one keeps what the other wrote
// since the first read the file.
TEST(IniSettings, AChangeKeepsWhatAnotherCopyWrote) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("tarvik.ini");
    IniSettingsStore first(file), second(file);
    EXPECT_TRUE(second.WriteInteger("Option\\ScaleX", "VHigh", 900));
    EXPECT_TRUE(second.WriteString("State", "Gone", "x"));
    EXPECT_TRUE(first.WriteInteger("State", "PrintSize", 80));
    EXPECT_TRUE(second.DeleteValue("State", "Gone"));
    EXPECT_TRUE(first.WriteInteger("State", "PrintMode", 3));
    IniSettingsStore later(file);
    EXPECT_EQ(later.ReadInteger("Option\\ScaleX", "VHigh", 0), 900);
    EXPECT_EQ(later.ReadInteger("State", "PrintSize", 0), 80);
    EXPECT_EQ(later.ReadInteger("State", "PrintMode", 0), 3);
    EXPECT_FALSE(later.ValueExists("State", "Gone"));
}

// The file is one that Qt's settings read and write alike: what either writes, the other reads
// back entry for entry, whatever the names and the text hold.
TEST(IniText, QtsSettingsReadAndWriteTheSameEntries) {
    TIniEntries entries{
        {"Top", "i:1"},
        {"@", "s:"},
        {"general", "b:1"},
        {"General/x", "plain"},
        {"State/GraphposX", "i:-20"},
        {"Option/Font/SctickerLarge", "s:ＭＳ Ｐゴシック"},
        {"Odd %20 name/a b;c=d[e]", "s:a;b,c=d"},
        {"Quotes/\"q\"", "s:\"x\" \\ y"},
        {"Blanks/lead", " s:both "},
        {"Blanks/tabs", "\ts:\t"},
        {"Control/all", QString::fromUtf16(u"s:\x01\x02"
                                           u"a\x1f"
                                           u"F\n\r\a\b\f\v\x7f")},
        {"Control/nul", QString::fromUtf16(u"s:a\0b\0"
                                           u"1c",
                                           8)},
        {"At/one", "@lead"},
        {"At/two", "@@lead"},
        {"At/string", "@String(x)"},
        {"Wide/鍵🙂", "s:🙂 値"},
        {"Empty/value", ""},
        {"Marker/@key", ""},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ours = dir.filePath("ours.ini");
    {
        QFile f(ours);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(IniText(entries));
    }
    QSettings read(ours, QSettings::IniFormat);
    EXPECT_EQ(read.status(), QSettings::NoError);
    TIniEntries readByQt;
    for (const QString& key : read.allKeys()) readByQt.insert(key, read.value(key).toString());
    EXPECT_EQ(readByQt, entries);

    const QString theirs = dir.filePath("theirs.ini");
    {
        QSettings written(theirs, QSettings::IniFormat);
        for (auto e = entries.cbegin(); e != entries.cend(); ++e)
            written.setValue(e.key(), e.value());
    }
    QFile f(theirs);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadIniText(f.readAll()), entries);
}

// Text written by hand, with comments, blanks, quotes, escapes, line ends and odd sections, reads
// as Qt's settings read it.
TEST(IniText, HandWrittenTextReadsAsQtReadsIt) {
    const QByteArray texts[] = {
        "\xEF\xBB\xBF; a comment\n[State]\n  PrintSize = i:75   \nPrintSize=i:76\r\n",
        "[State]\nNote=s:a \"quoted ; part\" b  ; a comment after it\nnext = 1",
        "[State]\nLong=s:one\\\n two\nQuoted=\"a\nb\"\nEsc=\\x41\\x4g\\101\\q.\\\n",
        "no equals sign\n[%General]\r\nk=v\n[general]\nSub\\Name%2Fx=x\n[Odd%20%U00e9\nx=1",
        "k = \" spaced \" \nt=\\t \n\n\n[ Trim ]\r\r\ny=\"\"\"\"\nz=\"a\"\\\"b\" c \\x",
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (size_t i = 0; i < std::size(texts); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        const QString path = dir.filePath(QStringLiteral("t%1.ini").arg(i));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(texts[i]);
        }
        QSettings read(path, QSettings::IniFormat);
        TIniEntries readByQt;
        for (const QString& key : read.allKeys()) readByQt.insert(key, read.value(key).toString());
        EXPECT_FALSE(readByQt.isEmpty());
        EXPECT_EQ(ReadIniText(texts[i]), readByQt);
    }
}

} // namespace
