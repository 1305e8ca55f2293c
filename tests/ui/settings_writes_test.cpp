// The settings file as the program's actions write it: each action's values go to the disk
// together, the file replaced once; an action whose settings cannot be kept says so in Japanese
// with the cause.
#include "core/data_table.h"
#include "core/registry_settings.h"
#include "data_panel_fixture.h"
#include "platform/settings_ini.h"
#include "tests/support/scripted_messages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Counts the times a file of the folder takes its name whole: created, or renamed over the old.
class NameTakings {
public:
    NameTakings(const QString& folder, QString name) : name_(std::move(name)) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) inotify_add_watch(fd_, QFile::encodeName(folder).constData(),
                                        IN_CREATE | IN_MOVED_TO);
    }
    ~NameTakings() {
        if (fd_ >= 0) ::close(fd_);
    }
    NameTakings(const NameTakings&) = delete;
    NameTakings& operator=(const NameTakings&) = delete;
    bool Ok() const { return fd_ >= 0; }
    // The takings since the last call.
    int Take() {
        int n = 0;
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < got;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0 && QFile::decodeName(e->name) == name_) ++n;
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        return n;
    }

private:
    int fd_ = -1;
    QString name_;
};

class SettingsWrites : public DataPanelFixture {
protected:
    void SetUp() override {
        DataPanelFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
    }
    void Use(const QString& file) { SetSettingsStore(std::make_unique<IniSettingsStore>(file)); }
    QTemporaryDir dir;
};

// 今の状態を既定値に (about a hundred values), 既定値の初期化 and a close request of the graph window
// each replace the settings file once, and what they wrote is there.
TEST_F(SettingsWrites, EachActionReplacesTheFileOnce) {
    const QString file = dir.filePath(QStringLiteral("tarvik.ini"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[State]\nPrintSize=i:60\n");
    }
    Use(file);
    NameTakings takings(dir.path(), QStringLiteral("tarvik.ini"));
    ASSERT_TRUE(takings.Ok());
    ScriptedMessages messages;

    RowNo = 77;
    console->SetDefault->trigger();
    EXPECT_EQ(takings.Take(), 1);
    EXPECT_EQ(IniSettingsStore(file).ReadInteger("Option\\Function", "Table_LineNo", 0), 77);

    graph->show();
    graph->close();
    EXPECT_FALSE(graph->isVisible());
    EXPECT_EQ(takings.Take(), 1);
    EXPECT_EQ(IniSettingsStore(file).ReadInteger("State", "PrintSize", 0), PrintScale);

    console->SetInit->trigger();
    EXPECT_EQ(takings.Take(), 1);
    EXPECT_TRUE(IniSettingsStore(file).SubKeyNames("").isEmpty());
    EXPECT_TRUE(messages.shown.isEmpty());
}

// Where the settings cannot be written, 今の状態を既定値に and a close request say so, naming the file
// and the cause; the close goes on. A name that is no regular file is not read either, which is
// said at the start.
TEST_F(SettingsWrites, AFailedWriteSaysSoWithItsCause) {
    const QString inFile = dir.filePath(QStringLiteral("config/tarvik/tarvik.ini"));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("config")));
    QFile stray(dir.filePath(QStringLiteral("config/tarvik")));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    const QString folder = dir.filePath(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.ini")));
    const QString notAFile = QStringLiteral("通常のファイルではありません");
    const struct {
        const char* name;
        QString file;
        QString read;  // what the start says; empty: nothing
        QString cause; // what a write says
    } cases[] = {
        {"the folder a file", inFile, {},
         QStringLiteral("フォルダの名前のファイルがあります（%1）").arg(stray.fileName())},
        {"the file a folder", folder, notAFile, notAFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Use(c.file);
        ScriptedMessages messages;
        LoadSettings();
        EXPECT_EQ(messages.shown, c.read.isEmpty() ? QStringList{}
                                                   : QStringList{QStringLiteral("設定を読み込めませんでした\n") +
                                                                 c.file + u'\n' + c.read});
        messages.shown.clear();
        const QString failed = QStringLiteral("設定を保存できませんでした\n") + c.file + u'\n' + c.cause;
        console->SetDefault->trigger();
        EXPECT_EQ(messages.shown, QStringList{failed});
        graph->show();
        graph->close();
        EXPECT_FALSE(graph->isVisible());
        EXPECT_EQ(messages.shown, (QStringList{failed, failed}));
    }
}

} // namespace
