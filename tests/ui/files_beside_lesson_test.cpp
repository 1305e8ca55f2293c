// What a save adds beside a lesson, the background picture's copy and the after-image file: a link
// someone put at their name is replaced itself and only once the user agrees, never written
// through; they are no more open than the lesson; a lesson saved by another user stays its owner's;
// and a save killed at any moment leaves the lesson whole or marked temporaries that a later save
// removes.
#include "core/project_globals.h"
#include "data_panel_fixture.h"
#include "datapanel/project_lifecycle.h"
#include "document/after_image_file.h"
#include "platform/file_replace.h"
#include "render/after_image_ring.h"
#include "tests/support/scripted_messages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Put(const QString& path, const QByteArray& bytes, mode_t mode = 0644) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

struct stat StatOf(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// Last changed an hour ago: long enough that no other running copy can be writing it.
void LeftAnHourAgo(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                              QFileDevice::FileModificationTime));
}

// A temporary of the program's, as a crash during a save leaves one.
void PutLeftover(const QString& path) {
    Put(path, "leftover");
    LeftAnHourAgo(path);
    ASSERT_EQ(::setxattr(QFile::encodeName(path).constData(), TemporaryAttribute, "", 0, 0), 0);
}

bool Marked(const QString& path) {
    return ::lgetxattr(QFile::encodeName(path).constData(), TemporaryAttribute, nullptr, 0) >= 0;
}

// An after-image file of no snapshot, as an earlier save left it.
const QByteArray OldAfterImages = QByteArray("\x0ETarvik/tvq 3.0", 15) + QByteArray(6, '\0');

class FilesBesideALesson : public DataPanelFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        DataPanelFixture::SetUp();
        for (const char* folder : {"lesson", "outside", "pictures"})
            ASSERT_TRUE(QDir(dir.path()).mkdir(folder));
    }
    void TearDown() override {
        SetFileDiskCalls({});
        BGfile.clear();
        ProjectPath.clear();
        ProjectExtension = QStringLiteral(".tvk");
        Bpnt.Init();
        DataPanelFixture::TearDown();
    }

    QString Path(const QString& name) const { return dir.filePath(name); }
    // As the program names a file at the end of a link: its folders resolved.
    QString Real(const QString& name) const {
        return QFileInfo(dir.path()).canonicalFilePath() + u'/' + name;
    }
    static void RecordAfterImages() {
        TPntValue pnt{};
        pnt[1].kind = pkPoint;
        pnt[1].PAImage = true;
        for (int i = 0; i < 3; ++i) {
            pnt[1].pxv = i;
            Bpnt.AddItem(pnt, EmptyBpntLists(), Parameters);
        }
    }

    // Saves the lesson with its after-images in a child process, once `inChild` has run there
    // (false ends the child); the child's wait status, 0 when it saved without a message.
    int SaveInAChild(const std::function<bool()>& inChild) {
        Bpnt.Init();
        RecordAfterImages();
        ProjectPath = Path("lesson/lesson");
        ScriptedMessages answers(mrOk);
        const pid_t child = ::fork();
        if (child == 0) ::_exit(inChild() && SaveProject() && answers.shown.isEmpty() ? 0 : 1);
        int status = -1;
        if (child > 0) ::waitpid(child, &status, 0);
        return status;
    }

    QTemporaryDir dir;
};

// A link of the background picture's name beside the lesson, dangling or to a file outside the
// lesson's folder, is named with where it leads before the copy: Yes replaces the link itself
// with the picture, No leaves it and says so; either way nothing outside the folder is made or
// changed.
TEST_F(FilesBesideALesson, APictureLinkIsReplacedItselfOnlyOnYes) {
    const QString question = QStringLiteral("プロジェクトのフォルダに同じ名前のリンクがあります。"
                                            "リンク先には書き込まず、リンクを背景の画像で置き換えますか\n");
    const QByteArray picture(5000, 'j'), text(44, 't');
    Put(Path("pictures/noise.jpg"), picture);
    Put(Path("outside/text.txt"), text, 0600);
    const QString link = Path("lesson/noise.jpg");
    const struct {
        const char* what;
        const char* leadsTo;
        int answer;
    } cases[] = {
        {"a dangling link, Yes", "outside/created.jpg", mrYes},
        {"a dangling link, No", "outside/created.jpg", mrNo},
        {"a link to a text, Yes", "outside/text.txt", mrYes},
        {"a link to a text, No", "outside/text.txt", mrNo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(QStringLiteral("../") + c.leadsTo, link));
        BGfile = Path("pictures/noise.jpg");
        ProjectPath = Path("lesson/lesson");
        ScriptedMessages answers(c.answer);
        EXPECT_TRUE(SaveProject());
        ASSERT_FALSE(answers.shown.isEmpty());
        EXPECT_EQ(answers.shown[0], question + link + QStringLiteral("\n→ ") +
                                        Real(QString::fromUtf8(c.leadsTo)));
        EXPECT_EQ(answers.buttons[0], mbYes | mbNo);
        if (c.answer == mrYes) {
            EXPECT_EQ(answers.shown.size(), 1);
            EXPECT_FALSE(QFileInfo(link).isSymLink());
            EXPECT_EQ(Bytes(link), picture);
            EXPECT_EQ(BGfile, link);
        } else {
            EXPECT_EQ(answers.shown.size(), 2);
            EXPECT_EQ(QFileInfo(link).symLinkTarget(), Path(QString::fromUtf8(c.leadsTo)));
            EXPECT_EQ(BGfile, Path("pictures/noise.jpg"));
        }
        EXPECT_EQ(QDir(Path("outside")).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{"text.txt"});
        EXPECT_EQ(Bytes(Path("outside/text.txt")), text);
        EXPECT_EQ(StatOf(Path("outside/text.txt")).st_mode & 07777, 0600u);
        EXPECT_TRUE(QFileInfo(Path("lesson/lesson.tvk")).isFile());
    }
}

// A link at the after-images' name to an after-image file outside the lesson's folder is named
// with where it leads: Yes replaces the link itself with the after-images, or deletes the link
// when there are none; No leaves it, and the file it names stays as it was either way, as do the
// after-images an earlier version kept beside a link to the lesson. The save's cleanup of leftover
// temporaries looks beside the link, never beside the file it names: an old marked temporary there
// stays.
TEST_F(FilesBesideALesson, AnAfterImageLinkIsReplacedItselfOnlyOnYes) {
    const QString writing = QStringLiteral("残像データのファイルの名前にリンクがあります。"
                                           "リンク先には書き込まず、リンクを残像データで置き換えますか\n");
    const QString deleting = QStringLiteral("残像データのファイルの名前にリンクがあります。"
                                            "リンク先は消さず、リンクを削除しますか\n");
    const QString images = Path("lesson/lesson.tvq");
    Put(Path("outside/traces.tvq"), OldAfterImages);
    const QString leftover = Path("outside/traces.tvq.~AbCdE");
    PutLeftover(leftover);
    for (const bool withImages : {true, false})
        for (const int answer : {mrYes, mrNo, mrCancel}) {
            SCOPED_TRACE(std::string(withImages ? "with" : "without") + " after-images, " +
                         (answer == mrYes ? "Yes" : answer == mrNo ? "No" : "Esc"));
            QFile::remove(images);
            ASSERT_TRUE(QFile::link(QStringLiteral("../outside/traces.tvq"), images));
            Bpnt.Init();
            if (withImages) RecordAfterImages();
            ProjectPath = Path("lesson/lesson");
            ScriptedMessages answers(answer);
            EXPECT_TRUE(SaveProject());
            QStringList said{(withImages ? writing : deleting) + images + QStringLiteral("\n→ ") +
                             Real("outside/traces.tvq")};
            std::vector<TMsgDlgType> types{TMsgDlgType::mtConfirmation};
            // A link kept where after-images were to go: they were not saved, and the save says so.
            if (withImages && answer != mrYes) {
                said << QStringLiteral("残像は保存しませんでした。同じ名前のファイルがあります\n") +
                            images + QStringLiteral("\n→ ") + Real("outside/traces.tvq");
                types.push_back(TMsgDlgType::mtWarning);
            }
            EXPECT_EQ(answers.shown, said);
            EXPECT_EQ(answers.types, types);
            EXPECT_FALSE(ProjectModified);
            EXPECT_TRUE(Bytes(Path("lesson/lesson.tvk")).startsWith("\xFF\xFE"));
            const QFileInfo there(images);
            if (answer != mrYes)
                EXPECT_EQ(there.symLinkTarget(), Path("outside/traces.tvq"));
            else if (withImages)
                EXPECT_TRUE(!there.isSymLink() && Bytes(images).size() > OldAfterImages.size());
            else
                EXPECT_FALSE(there.exists() || there.isSymLink());
            EXPECT_EQ(Bytes(Path("outside/traces.tvq")), OldAfterImages);
            EXPECT_EQ(QDir(Path("outside")).entryList(QDir::Files | QDir::Hidden),
                      (QStringList{"traces.tvq", "traces.tvq.~AbCdE"}));
        }

    // Through a link to the lesson, with after-images an earlier version kept beside that link:
    // they move to the lesson's folder only where the save wrote them there.
    ASSERT_TRUE(QDir(dir.path()).mkdir("work"));
    ASSERT_TRUE(QFile::link(QStringLiteral("../lesson/lesson.tvk"), Path("work/lesson.tvk")));
    for (const int answer : {mrNo, mrYes}) {
        SCOPED_TRACE(answer == mrYes ? "through a link, Yes" : "through a link, No");
        QFile::remove(images);
        ASSERT_TRUE(QFile::link(QStringLiteral("../outside/traces.tvq"), images));
        Put(Path("work/lesson.tvq"), OldAfterImages);
        Bpnt.Init();
        RecordAfterImages();
        ProjectPath = Path("work/lesson");
        ScriptedMessages answers(answer);
        EXPECT_TRUE(SaveProject());
        EXPECT_EQ(answers.shown.size(), answer == mrNo ? 2 : 1);
        EXPECT_EQ(QFileInfo::exists(Path("work/lesson.tvq")), answer == mrNo);
        EXPECT_EQ(QFileInfo(images).isSymLink(), answer == mrNo);
        EXPECT_EQ(Bytes(Path("outside/traces.tvq")), OldAfterImages);
        EXPECT_TRUE(QFileInfo::exists(leftover));
    }
}

// The after-image file a save makes, and the background picture it copies, are no more open than
// the lesson, the copy no more than the picture either: a new after-image file takes the lesson's
// permissions whatever the file mode mask says, and one an earlier save left more open is closed
// to the lesson's.
TEST_F(FilesBesideALesson, AddedFilesAreNoMoreOpenThanTheLesson) {
    const mode_t mask = ::umask(022);
    const struct {
        mode_t lesson, picture;
        int imagesBefore; // -1: no after-image file yet
        mode_t images, copy;
    } cases[] = {
        {0600, 0644, -1, 0600, 0600},
        {0644, 0600, -1, 0644, 0600},
        {0660, 0664, -1, 0660, 0660},
        {0600, 0600, 0644, 0600, 0600},
        {0640, 0644, 0600, 0600, 0640},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << "lesson " << c.lesson << ", picture "
                                        << c.picture << ", after-images " << c.imagesBefore);
        for (const char* name : {"lesson/bg.png", "lesson/lesson.tvq"}) QFile::remove(Path(name));
        Put(Path("lesson/lesson.tvk"), "old lesson", c.lesson);
        Put(Path("pictures/bg.png"), "picture", c.picture);
        if (c.imagesBefore >= 0)
            Put(Path("lesson/lesson.tvq"), OldAfterImages, mode_t(c.imagesBefore));
        Bpnt.Init();
        RecordAfterImages();
        BGfile = Path("pictures/bg.png");
        ProjectPath = Path("lesson/lesson");
        ScriptedMessages answers(mrOk);
        ASSERT_TRUE(SaveProject());
        EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(u'|').toStdString();
        EXPECT_EQ(StatOf(Path("lesson/lesson.tvk")).st_mode & 07777, c.lesson);
        EXPECT_EQ(StatOf(Path("lesson/lesson.tvq")).st_mode & 07777, c.images);
        EXPECT_EQ(StatOf(Path("lesson/bg.png")).st_mode & 07777, c.copy);
    }
    ::umask(mask);
}

// A save killed at the rename of either file leaves the lesson whole, the old one or the new, and
// the temporaries it had not renamed with the program's mark; a later save removes them, leaves
// the teacher's own file named like one, and neither file of the lesson carries the mark.
TEST_F(FilesBesideALesson, AKillAtTheRenameLeavesOnlyMarkedTemporaries) {
    const QString lesson = Path("lesson/lesson.tvk"), images = Path("lesson/lesson.tvq");
    const QString notes = Path("lesson/lesson.tvk.~notes");
    for (const int killedAt : {1, 2}) {
        SCOPED_TRACE(killedAt == 1 ? "killed at the lesson's rename"
                                   : "killed at the after-images' rename");
        Put(lesson, "old lesson");
        Put(images, OldAfterImages);
        Put(notes, "teacher's notes");
        const int status = SaveInAChild([killedAt] {
            SetFileDiskCalls({.rename = [renames = 0, killedAt](const char* from,
                                                                const char* to) mutable {
                if (++renames == killedAt) ::raise(SIGKILL);
                return ::rename(from, to);
            }});
            return true;
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        QStringList left = QDir(Path("lesson")).entryList({QStringLiteral("lesson.tv?.~?????")},
                                                           QDir::Files | QDir::Hidden);
        left.removeOne(QStringLiteral("lesson.tvk.~notes"));
        ASSERT_EQ(left.size(), killedAt == 1 ? 2 : 1) << left.join(u'|').toStdString();
        for (const QString& name : left + QStringList{"lesson.tvk.~notes"})
            LeftAnHourAgo(Path("lesson/" + name));
        for (const QString& name : left)
            EXPECT_TRUE(Marked(Path("lesson/" + name))) << name.toStdString();
        EXPECT_TRUE(Bytes(lesson).startsWith(killedAt == 1 ? "old lesson" : "\xFF\xFE"));
        EXPECT_FALSE(Marked(lesson));

        ScriptedMessages answers(mrOk);
        ASSERT_TRUE(SaveProject());
        EXPECT_EQ(QDir(Path("lesson")).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{"lesson.tvk", "lesson.tvk.~notes", "lesson.tvq"}));
        EXPECT_EQ(Bytes(notes), "teacher's notes");
        EXPECT_TRUE(Bytes(lesson).startsWith("\xFF\xFE"));
        EXPECT_GT(Bytes(images).size(), OldAfterImages.size());
        EXPECT_FALSE(Marked(lesson));
        EXPECT_FALSE(Marked(images));
        EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(u'|').toStdString();
    }
}

// A lesson shared in a folder open to all (not setgid), owned by 2001 in group 3000, saved by
// other users, or by its owner no longer in the group: it stays 2001's in group 3000 with its
// mode, written in place, as does its after-image file; a new after-image file takes the lesson's
// mode and group where the user may give it. The owner's own save in the group still replaces the
// files by a rename. Each save runs as that user in a child process.
TEST_F(FilesBesideALesson, ALessonSavedByAnotherUserStaysItsOwners) {
    if (::geteuid() != 0) GTEST_SKIP() << "switching users needs root";
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(Path("lesson")).constData(), 0777), 0);
    const QString lesson = Path("lesson/lesson.tvk"), images = Path("lesson/lesson.tvq");
    const struct {
        const char* what;
        uid_t saver;
        std::vector<gid_t> groups;
        mode_t mode;
        bool imagesBefore;
        bool renamed;    // the lesson is a new file under its name
        gid_t newImages; // the group of a new after-image file
        mode_t imagesMode; // its mode: no group bits for a group not the lesson's
    } cases[] = {
        {"another member of the group", 2002, {2002, 3000}, 0660, true, false, 0, 0660},
        {"a user outside the group", 2004, {2004}, 0666, true, false, 0, 0666},
        {"the owner", 2001, {2001, 3000}, 0660, true, true, 0, 0660},
        {"the owner outside the group", 2001, {2001}, 0660, true, false, 0, 0660},
        {"another member, no after-images yet", 2002, {2002, 3000}, 0660, false, false, 3000,
         0660},
        {"a user outside the group, no after-images yet", 2004, {2004}, 0666, false, false, 2004,
         0606},
        {"the owner outside the group, no after-images yet", 2001, {2001}, 0640, false, false,
         2001, 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(images);
        Put(lesson, "old lesson", c.mode);
        ASSERT_EQ(::chown(QFile::encodeName(lesson).constData(), 2001, 3000), 0);
        if (c.imagesBefore) {
            Put(images, OldAfterImages, c.mode);
            ASSERT_EQ(::chown(QFile::encodeName(images).constData(), 2001, 3000), 0);
        }
        const ino_t lessonInode = StatOf(lesson).st_ino, imagesInode = StatOf(images).st_ino;
        const int status = SaveInAChild([&c] {
            return ::setgroups(c.groups.size(), c.groups.data()) == 0 && ::setgid(c.saver) == 0 &&
                   ::setuid(c.saver) == 0;
        });
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        const struct stat l = StatOf(lesson), i = StatOf(images);
        EXPECT_TRUE(Bytes(lesson).startsWith("\xFF\xFE"));
        EXPECT_EQ(l.st_uid, 2001u);
        EXPECT_EQ(l.st_gid, 3000u);
        EXPECT_EQ(l.st_mode & 07777, c.mode);
        EXPECT_EQ(l.st_ino != lessonInode, c.renamed);
        EXPECT_GT(Bytes(images).size(), OldAfterImages.size());
        EXPECT_EQ(i.st_mode & 07777, c.imagesMode);
        if (c.imagesBefore) {
            EXPECT_EQ(i.st_uid, 2001u);
            EXPECT_EQ(i.st_gid, 3000u);
            EXPECT_EQ(i.st_ino != imagesInode, c.renamed);
        } else {
            EXPECT_EQ(i.st_uid, c.saver);
            EXPECT_EQ(i.st_gid, c.newImages);
        }
        EXPECT_EQ(QDir(Path("lesson")).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{"lesson.tvk", "lesson.tvq"}));
    }
}

} // namespace
