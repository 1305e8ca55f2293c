#include "platform/settings_ini.h"
#include "platform/settings_store.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A settings name that is there but no regular file is looked at before it is opened: a FIFO,
// which an open for reading would wait on, or a folder is neither read nor written, and says why;
// what is written is kept for the run.
TEST(IniSettings, ANameThatIsNoRegularFileIsNeitherReadNorWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath("fifo.ini"), folder = dir.filePath("folder.ini");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    for (const QString& file : {fifo, folder}) {
        SCOPED_TRACE(file.toStdString());
        // Should the FIFO be opened after all, a writer that comes and goes ends the wait.
        std::atomic<bool> done = false;
        std::thread writer([&] {
            const QByteArray name = QFile::encodeName(file);
            for (int i = 0; i < 100 && !done; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (i < 40) continue;
                const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            }
        });
        QElapsedTimer clock;
        clock.start();
        IniSettingsStore store(file);
        const qint64 opening = clock.elapsed();
        done = true;
        writer.join();
        EXPECT_LT(opening, 2000);
        EXPECT_EQ(store.ReadFailure(), QStringLiteral("通常のファイルではありません"));
        EXPECT_FALSE(store.WriteInteger("State", "PrintSize", 80));
        EXPECT_EQ(store.WriteFailure(), QStringLiteral("通常のファイルではありません"));
        EXPECT_EQ(store.ReadInteger("State", "PrintSize", 0), 80);
    }
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(fifo).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QDir(folder).isEmpty());
}

// Writes made together reach the file together: none before the end, all at the end, and a
// regular file read fine says nothing.
TEST(IniSettings, WritesMadeTogetherReachTheFileAtTheEnd) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("tarvik.ini");
    IniSettingsStore store(file);
    EXPECT_TRUE(store.ReadFailure().isEmpty());
    store.BeginWrites();
    store.BeginWrites();
    EXPECT_TRUE(store.WriteInteger("State", "PrintSize", 80));
    EXPECT_TRUE(store.EndWrites());
    EXPECT_TRUE(store.WriteBool("State", "VectorOn", true));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(store.EndWrites());
    IniSettingsStore reopened(file);
    EXPECT_EQ(reopened.ReadInteger("State", "PrintSize", 0), 80);
    EXPECT_TRUE(reopened.ReadBool("State", "VectorOn", false));
    EXPECT_TRUE(store.WriteFailure().isEmpty());
}

// Opening and writing the settings touch no other file beside them: not the names a person
// gives a copy of them, nor ones that look like a temporary file of any kind.
TEST(IniSettings, OpeningAndWritingLeaveEveryOtherFileAlone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("tarvik.ini");
    const QStringList others{"tarvik.ini.AbCdEf", "tarvik.ini.backup", "tarvik.ini.~tarvik-AbCdEf",
                             "tarvik.ini.before"};
    for (const QString& name : others) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                  QFileDevice::FileModificationTime));
    }
    IniSettingsStore store(file);
    EXPECT_TRUE(store.WriteInteger("State", "PrintSize", 80));
    EXPECT_TRUE(store.DeleteValue("State", "PrintSize"));
    IniSettingsStore reopened(file);
    EXPECT_TRUE(reopened.WriteInteger("State", "PrintMode", 3));
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    left.removeOne("tarvik.ini");
    left.sort();
    QStringList expected = others;
    expected.sort();
    EXPECT_EQ(left, expected);
}

// A change of the settings keeps the permissions of the file it replaces.
TEST(IniSettings, AChangeKeepsTheFilesPermissions) {
    for (const mode_t mode : {mode_t(0600), mode_t(0664)}) {
        SCOPED_TRACE(mode);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath("tarvik.ini");
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("[State]\nPrintSize=i:75\n");
        }
        ASSERT_EQ(chmod(QFile::encodeName(file).constData(), mode), 0);
        IniSettingsStore store(file);
        EXPECT_EQ(store.ReadInteger("State", "PrintSize", 0), 75);
        ASSERT_TRUE(store.WriteInteger("State", "PrintSize", 80));
        struct stat st {};
        ASSERT_EQ(stat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(IniSettingsStore(file).ReadInteger("State", "PrintSize", 0), 80);
    }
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

} // namespace
