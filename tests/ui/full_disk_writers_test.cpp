// The writers of the user's files when the disk fills up, or when the system lets a file grow no
// further: a picture of each kind, the sound, the background picture copied beside a project and
// the desktop's file association. Each says that the file was not written, with the cause, where
// it shows messages, and leaves every file it writes as it was before (or still absent), with
// nothing beside it. With exactly the room the files need they are written whole. Every file
// replaced, the project's too, is synced to the disk before it takes its name and keeps the
// permissions of the file it replaces.
#include "app/module_order.h"
#include "core/document_tables.h"
#include "core/file_association.h"
#include "core/project_globals.h"
#include "core/sound.h"
#include "datapanel/background_copy.h"
#include "datapanel/main_console.h"
#include "datapanel/project_lifecycle.h"
#include "graphwindow/graph_area_form.h"
#include "links/project_hooks.h"
#include "platform/settings_store.h"
#include "render/after_image_ring.h"
#include "tests/support/limited_room.h"
#include "tests/support/scripted_messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <functional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file's bytes; null when there is no file.
QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Put(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class FullDiskWriters : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        SetSettingsStore(std::make_unique<MemorySettingsStore>());
        InitializeModules();
        savedHooks = ProjectHooks();
        ProjectHooks().SaveFileName = [this](QWidget*, TProjectHooks::TFileDialog&) {
            return answer;
        };
        oldData = qgetenv("XDG_DATA_HOME");
        oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", Path("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
        graph = std::make_unique<TGraphAreaForm>();
        console = std::make_unique<TMainConsole>(graph.get());
    }
    void TearDown() override {
        console.reset();
        graph.reset();
        ProjectHooks() = savedHooks;
        Restore("XDG_DATA_HOME", oldData);
        Restore("XDG_CONFIG_HOME", oldConfig);
        BGfile.clear();
        ProjectPath.clear();
        Bpnt.Init();
        Sound.StopWave();
    }
    static void Restore(const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    TProjectHooks savedHooks;
    QByteArray oldData, oldConfig;
    std::unique_ptr<TGraphAreaForm> graph;
    std::unique_ptr<TMainConsole> console;
    QString answer;
};

struct TTarget {
    QString path;
    QByteArray old; // what a file there before holds
};

struct TWriter {
    const char* what;
    std::vector<TTarget> targets;
    std::function<void()> run;
    // The error message's first line, followed by the file and the cause; empty for a writer
    // that shows no message.
    QString heading;
};

// The names in the folders of the targets other than the targets themselves.
QSet<QString> OthersBeside(const std::vector<TTarget>& targets) {
    QSet<QString> folders, names, own;
    for (const TTarget& t : targets) {
        folders << QFileInfo(t.path).absolutePath();
        own << QFileInfo(t.path).absoluteFilePath();
    }
    for (const QString& folder : folders)
        for (const QFileInfo& f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
            if (!own.contains(f.absoluteFilePath())) names << f.absoluteFilePath();
    return names;
}

TEST_F(FullDiskWriters, AFailedWriteIsReportedAndLeavesTheFileAsItWas) {
    Sound.OpenData();
    for (int i = 0; i < 500; ++i) Sound.WriteAData(std::sin(i / 10.0) * 8000, 2000);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString background = Path("pictures/bg.png");
    ASSERT_TRUE(QDir(dir.path()).mkpath("pictures"));
    ASSERT_TRUE(QDir(dir.path()).mkpath("lesson"));
    ASSERT_TRUE(picture.save(background));

    const QString pictureFailed = QStringLiteral("画像を保存できませんでした");
    std::vector<TWriter> writers;
    for (const char* name : {"g.bmp", "g.png", "g.jpg", "g.gif", "g.emf", "g.wmf"}) {
        const QString path = Path(QString::fromLatin1(name));
        writers.push_back(
            {name, {{path, "old"}}, [this, path] { console->SaveBmp(path); }, pictureFailed});
    }
    writers.push_back({"sound",
                       {{Path("tone.wav"), "old"}},
                       [this] {
                           answer = Path("tone.wav");
                           console->nSaveWaveClick();
                       },
                       QStringLiteral("音を保存できませんでした")});
    writers.push_back({"background copy",
                       {{Path("lesson/bg.png"), "old"}},
                       [this, background] {
                           BGfile = background;
                           CopyBackgroundBesideProject(Path("lesson/lesson.tvk"));
                       },
                       QStringLiteral("背景の画像をコピーできませんでした")});
    writers.push_back(
        {"file association",
         {{DesktopEntryPath(), "old"},
          {MimePackagePath(), "<?xml version=\"1.0\"?>\n<mime-info xmlns=\""
                              "http://www.freedesktop.org/standards/shared-mime-info\"/>\n"},
          {MimeAppsListPath(), "[Default Applications]\n"}},
         [] { RegisterFileType(QStringLiteral("/usr/bin/tarvik")); },
         QString()});

    for (const TWriter& w : writers) {
        SCOPED_TRACE(w.what);
        // What the writer writes with room enough.
        for (const TTarget& t : w.targets) QFile::remove(t.path);
        {
            ScriptedMessages yes(mrYes);
            w.run();
            EXPECT_EQ(std::count(yes.types.begin(), yes.types.end(), TMsgDlgType::mtError), 0);
        }
        std::vector<QByteArray> whole;
        qint64 total = 0, largest = 0;
        for (const TTarget& t : w.targets) {
            whole.push_back(Bytes(t.path));
            ASSERT_FALSE(whole.back().isEmpty());
            total += whole.back().size();
            largest = std::max<qint64>(largest, whole.back().size());
        }

        const struct {
            TLimit limit;
            qint64 room;
        } limits[] = {{TLimit::FullDisk, 0},
                      {TLimit::FullDisk, total - 1},
                      {TLimit::FullDisk, total},
                      {TLimit::FileSize, largest - 1},
                      {TLimit::FileSize, largest}};
        for (const bool before : {false, true})
            for (const auto& l : limits) {
                SCOPED_TRACE(
                    testing::Message()
                    << (before ? "replacing" : "new") << ", "
                    << (l.limit == TLimit::FullDisk ? "disk full after " : "file size limit ")
                    << l.room);
                for (const TTarget& t : w.targets)
                    if (before)
                        Put(t.path, t.old);
                    else
                        QFile::remove(t.path);
                const QSet<QString> others = OthersBeside(w.targets);
                ScriptedMessages answers(mrYes);
                {
                    const LimitedRoom limit(l.limit, l.room);
                    w.run();
                }
                QStringList errors;
                for (qsizetype i = 0; i < answers.shown.size(); ++i)
                    if (answers.types[size_t(i)] == TMsgDlgType::mtError)
                        errors << answers.shown[i];
                const bool room = l.limit == TLimit::FullDisk ? l.room >= total : l.room >= largest;
                bool allWhole = true;
                for (size_t i = 0; i < w.targets.size(); ++i) {
                    const QByteArray now = Bytes(w.targets[i].path);
                    const QByteArray was = before ? w.targets[i].old : QByteArray();
                    EXPECT_TRUE(now == whole[i] || now == was)
                        << w.targets[i].path.toStdString() << " holds " << now.size() << " bytes";
                    allWhole = allWhole && now == whole[i];
                }
                EXPECT_EQ(OthersBeside(w.targets), others);
                if (room) {
                    EXPECT_TRUE(allWhole);
                    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'|').toStdString();
                    continue;
                }
                EXPECT_FALSE(allWhole);
                if (w.heading.isEmpty()) continue;
                const QString cause = l.limit == TLimit::FullDisk
                                          ? QStringLiteral("ディスクの空き容量が足りません")
                                          : qt_error_string(EFBIG);
                EXPECT_EQ(errors,
                          QStringList{w.heading + u'\n' + w.targets[0].path + u'\n' + cause});
            }
    }
}

// Each file that a writer replaces, the project and its after-images and a picture, is synced
// to the disk with all of its bytes while it still has its temporary name; a new file gets the
// usual permissions and a replaced one keeps its own.
TEST_F(FullDiskWriters, ReplacedFilesAreSyncedBeforeTheirNameAndKeepTheirPermissions) {
    TPntValue pnt{};
    pnt[1].kind = pkPoint;
    pnt[1].PAImage = true;
    Bpnt.AddItem(pnt, EmptyBpntLists(), Parameters);
    const std::vector<TWriter> writers{
        {"project and after-images",
         {{Path("lesson.tvk"), "old"},
          {Path("lesson.tvq"), QByteArray("\x0ETarvik/tvq 3.0", 15) + QByteArray(6, '\0')}},
         [this] {
             ProjectPath = Path("lesson");
             SaveProject();
         },
         {}},
        {"picture", {{Path("g.png"), "old"}}, [this] { console->SaveBmp(Path("g.png")); }, {}},
    };
    struct TSync {
        ino_t inode; // of the file synced
        qint64 size;
        bool named; // it had a target's name at the time
    };
    std::vector<TSync> syncs;
    QStringList names; // the targets of the writer at work
    SetFileDiskCalls({.sync = [&syncs, &names](int fd) {
        struct stat st {};
        fstat(fd, &st);
        const bool named = std::any_of(names.begin(), names.end(), [&st](const QString& name) {
            struct stat there {};
            return stat(QFile::encodeName(name).constData(), &there) == 0 &&
                   there.st_ino == st.st_ino && there.st_dev == st.st_dev;
        });
        syncs.push_back({st.st_ino, qint64(st.st_size), named});
        return ::fsync(fd);
    }});
    const struct Restore {
        ~Restore() { SetFileDiskCalls({}); }
    } restore;
    const mode_t mask = umask(0);
    umask(mask);
    for (const TWriter& w : writers)
        for (const int mode : {-1, 0600, 0664}) {
            SCOPED_TRACE(testing::Message()
                         << w.what << ", mode " << std::oct << mode << (mode < 0 ? " (new)" : ""));
            names.clear();
            for (const TTarget& t : w.targets) {
                names << t.path;
                QFile::remove(t.path);
                if (mode < 0) continue;
                Put(t.path, t.old);
                ASSERT_EQ(chmod(QFile::encodeName(t.path).constData(), mode_t(mode)), 0);
            }
            syncs.clear();
            ScriptedMessages yes(mrYes);
            w.run();
            for (const TTarget& t : w.targets) {
                SCOPED_TRACE(t.path.toStdString());
                struct stat st {};
                ASSERT_EQ(stat(QFile::encodeName(t.path).constData(), &st), 0);
                EXPECT_EQ(st.st_mode & 07777, mode < 0 ? 0666 & ~mask : mode_t(mode));
                // The last sync of the file that now has the name, with the bytes it holds now.
                const auto last = std::find_if(syncs.rbegin(), syncs.rend(), [&](const TSync& s) {
                    return s.inode == st.st_ino;
                });
                ASSERT_NE(last, syncs.rend());
                EXPECT_EQ(last->size, qint64(st.st_size));
            }
            // Nothing is synced under its own name, after the rename.
            for (const TSync& s : syncs) EXPECT_FALSE(s.named);
        }
}

} // namespace
