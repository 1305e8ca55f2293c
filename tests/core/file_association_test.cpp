/*
 * Tests registering the program's project file type with a Linux desktop. It covers where the
 * desktop entry, MIME package and mimeapps.list go, how the program path is quoted for Exec, what
 * registering writes, and what unregistering asks and removes. The fixture points XDG_DATA_HOME
 * and XDG_CONFIG_HOME at a temporary folder and puts the old values back afterwards, so the user's
 * own files are never touched. ScriptedMessages records each message shown and gives the answer it
 * was made with.
 */
#include "core/file_association.h"
#include "tests/support/scripted_messages.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Read(const QString& path) {
    QFile f(path);
    // A file that cannot be opened, such as one that does not exist, reads as empty.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void Write(const QString& path, const QString& text) {
    QFile f(path);
    // ASSERT_TRUE in a void helper returns from Write only; the test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

// Points the XDG data and configuration folders at a temporary folder for one test.
class FileAssociationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", (dir.path() + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
    }
    void TearDown() override {
        Restore("XDG_DATA_HOME", oldData);
        Restore("XDG_CONFIG_HOME", oldConfig);
    }
    static void Restore(const char* name, const QByteArray& value) {
        // qgetenv gives a null array for an unset variable, so a variable that was unset is unset
        // again rather than set to empty.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QTemporaryDir dir;
    QByteArray oldData, oldConfig;
};

TEST_F(FileAssociationTest, PathsFollowTheXdgFolders) {
    EXPECT_EQ(DesktopEntryPath(), dir.path() + "/data/applications/tarvik.desktop");
    EXPECT_EQ(MimePackagePath(), dir.path() + "/data/mime/packages/tarvik.xml");
    EXPECT_EQ(MimeAppsListPath(), dir.path() + "/config/mimeapps.list");
}

TEST_F(FileAssociationTest, ExecArgumentsAreQuoted) {
    EXPECT_EQ(QuoteExecArgument("/opt/my apps/tarvik"), "\"/opt/my apps/tarvik\"");
    // The double quote, the backquote and the dollar sign each get two backslashes before them:
    // one from quoting inside the Exec argument and one from the desktop file's own string
    // escaping; on the next line a backslash becomes four.
    EXPECT_EQ(QuoteExecArgument("/a\"b`c$d"), "\"/a\\\\\"b\\\\`c\\\\$d\"");
    EXPECT_EQ(QuoteExecArgument("/a\\b"), "\"/a\\\\\\\\b\"");
    // A percent sign is doubled so it is not read as a field code such as %f; the semicolon and
    // spaces stay plain inside the quotes.
    EXPECT_EQ(QuoteExecArgument("/100%/x;rm -rf"), "\"/100%%/x;rm -rf\"");
}

TEST_F(FileAssociationTest, UnregisteringWhenNothingIsRegisteredChangesNothing) {
    ScriptedMessages answers;
    UnregisterFileType();
    EXPECT_TRUE(answers.shown.isEmpty());
    EXPECT_FALSE(QFile::exists(MimeAppsListPath()));
    // Not even the data folder is made.
    EXPECT_FALSE(QFile::exists(dir.path() + "/data"));

    // A desktop entry of the same name that is not ours is left alone, without a question.
    QDir().mkpath(dir.path() + "/data/applications");
    Write(DesktopEntryPath(), "[Desktop Entry]\nName=Other\n");
    UnregisterFileType();
    EXPECT_TRUE(answers.shown.isEmpty());
    EXPECT_TRUE(QFile::exists(DesktopEntryPath()));
}

TEST_F(FileAssociationTest, RegisterWritesEntryTypeAndDefault) {
    QDir().mkpath(dir.path() + "/config");
    Write(MimeAppsListPath(), "[Added Associations]\ntext/plain=editor.desktop;\n\n"
                              "[Default Applications]\nimage/png=viewer.desktop;\n");
    RegisterFileType("/opt/my apps/tarvik");

    const QString entry = Read(DesktopEntryPath());
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/my apps/tarvik\" %f\n")) << entry.toStdString();
    EXPECT_TRUE(entry.contains("\nMimeType=application/x-tarvik-project;\n"));
    const QString type = Read(MimePackagePath());
    EXPECT_TRUE(type.contains("<mime-type type=\"application/x-tarvik-project\">"));
    EXPECT_TRUE(type.contains("<glob pattern=\"*.tvk\"/>"));
    // The other lines stay as they were, and the default is added at the end of the existing
    // Default Applications section.
    EXPECT_EQ(Read(MimeAppsListPath()), "[Added Associations]\ntext/plain=editor.desktop;\n\n"
                                        "[Default Applications]\nimage/png=viewer.desktop;\n"
                                        "application/x-tarvik-project=tarvik.desktop;\n");

    // Registering again keeps one default line.
    RegisterFileType("/opt/my apps/tarvik");
    EXPECT_EQ(Read(MimeAppsListPath()).count("tarvik.desktop"), 1);
}

TEST_F(FileAssociationTest, UnregisterAsksAndRemovesOnlyOurs) {
    RegisterFileType("/usr/bin/tarvik");
    {
        // Answered with Cancel, nothing is removed; the one question is a warning with OK and
        // Cancel.
        ScriptedMessages cancel(mrCancel);
        UnregisterFileType();
        EXPECT_EQ(cancel.shown, QStringList{"ファイルの関連付けを削除します"});
        EXPECT_EQ(cancel.types, std::vector<TMsgDlgType>{TMsgDlgType::mtWarning});
        EXPECT_EQ(cancel.buttons, std::vector<TMsgDlgButtons>{mbOK | mbCancel});
    }
    EXPECT_TRUE(QFile::exists(DesktopEntryPath()));
    EXPECT_TRUE(QFile::exists(MimePackagePath()));

    ScriptedMessages ok;
    UnregisterFileType();
    EXPECT_EQ(ok.shown.size(), 1);
    EXPECT_FALSE(QFile::exists(DesktopEntryPath()));
    EXPECT_FALSE(QFile::exists(MimePackagePath()));
    EXPECT_FALSE(Read(MimeAppsListPath()).contains("tarvik.desktop"));
    // Only our line goes; the section header stays.
    EXPECT_TRUE(Read(MimeAppsListPath()).contains("[Default Applications]"));
}

TEST_F(FileAssociationTest, DefaultChangedByTheUserIsKept) {
    RegisterFileType("/usr/bin/tarvik");
    // The user's default points to another program; unregistering leaves that line as it is.
    Write(MimeAppsListPath(),
          "[Default Applications]\napplication/x-tarvik-project=other.desktop;\n");
    ScriptedMessages ok;
    UnregisterFileType();
    EXPECT_EQ(Read(MimeAppsListPath()),
              "[Default Applications]\napplication/x-tarvik-project=other.desktop;\n");
}

} // namespace
