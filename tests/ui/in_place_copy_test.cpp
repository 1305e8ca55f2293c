// A lesson written in place (its saver cannot give a new file its owner or group) and broken off
// inside that write, by a full disk or by a kill: the whole new text stays beside it, the next
// opening names both files and opens the copy on request, and the save that follows writes the
// lesson whole and removes the copy; a person's file named like a copy is never offered or taken.
#include "core/document_tables.h"
#include "core/message_form.h"
#include "core/project_globals.h"
#include "core/template_records.h"
#include "data_panel_fixture.h"
#include "datapanel/project_file.h"
#include "datapanel/project_lifecycle.h"
#include "document/project_file_text.h"
#include "document/store_routines.h"
#include "platform/file_replace.h"
#include "platform/in_place_copy.h"
#include "tests/engine/compile_support.h"
#include "tests/support/in_place_writes.h"
#include "tests/support/limited_room.h"
#include "tests/support/scripted_messages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

ino_t InodeOf(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_ino;
}

// A saver who may not give a file the lesson's owner: the lesson is written in place. Writes go
// `chunk` bytes at a time; `inPlace` sees each one into the file of inode `lesson`.
TFileDiskCalls AnotherUsersCalls(ino_t lesson = 0, std::function<void()> inPlace = {}) {
    return {.write = [lesson, inPlace](int fd, const void* data, size_t size) -> ssize_t {
                struct stat st {};
                if (inPlace && ::fstat(fd, &st) == 0 && st.st_ino == lesson) inPlace();
                return ::write(fd, data, std::min<size_t>(size, 256));
            },
            .chown = [](int, uid_t, gid_t) {
                errno = EPERM;
                return -1;
            },
            .stat = [](int fd, struct stat* st) {
                const int result = ::fstat(fd, st);
                st->st_uid += 1;
                return result;
            }};
}

// Who made the copy at `path` and when, as the user reads it.
QString MadeBy(const QString& path) {
    const QFileInfo copy(path);
    return QStringLiteral("（%1 が %2 に保存しようとした内容です）")
        .arg(copy.owner(), copy.lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm")));
}

// The question after a broken-off save of `lesson` that left `copy`.
QString QuestionFor(const QString& lesson, const QString& copy) {
    return QStringLiteral("このファイルへの保存は途中で終わっています\n") + lesson +
           QStringLiteral("\n保存する内容は次のファイルに残っています\n") + copy + u'\n' +
           MadeBy(copy) +
           QStringLiteral("\nそちらを開きますか（ｷｬﾝｾﾙ: このファイルをそのまま開きます。"
                          "このファイルは変わりません。次に保存すると、"
                          "残っているファイルは削除されます）");
}

class InPlaceCopy : public DataPanelFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        DataPanelFixture::SetUp();
    }
    void TearDown() override {
        SetFileDiskCalls({});
        ProjectPath.clear();
        ProjectExtension = QStringLiteral(".tvk");
        DataPanelFixture::TearDown();
    }

    static void StoreFormula(const QString& text) {
        TEquationFunction y = DefaultEquation;
        y.equation = Compiled(text, -1);
        y.visible = true;
        SetYfxData(1, y);
    }
    QString Path(const QString& name) const { return dir.filePath(name); }
    void EmptyFolder() {
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::remove(Path(name)));
    }
    // A new lesson with y1 = x^2, saved as lesson.tvk.
    void SaveNewLesson() {
        NewProject();
        ProjectPath = Path("lesson");
        StoreFormula(QStringLiteral("x^2"));
        ScriptedMessages answers(mrOk);
        ASSERT_TRUE(SaveProject());
    }
    // The lesson saved in place by another user and broken off by a full disk ten bytes into it.
    void SaveBrokenOffByAFullDisk() {
        ScriptedMessages answers(mrOk);
        const LimitedRoom full(TLimit::FullDisk,
                               ProjectTextBytes().size() + InPlaceCopyMarkSize() + 10,
                               AnotherUsersCalls());
        ASSERT_FALSE(SaveProject());
    }
    // A new lesson saved, then y1 = x^3+1 saved into it in place by another user and broken off:
    // the copy that save left, in *copy.
    void SaveNewLessonBrokenOff(QString* copy) {
        ASSERT_NO_FATAL_FAILURE(SaveNewLesson());
        StoreFormula(QStringLiteral("x^3+1"));
        *copy = BrokenOffWriteInPlace(Path("lesson.tvk"), ProjectTextBytes());
        ASSERT_FALSE(copy->isEmpty());
    }
    // Opens lesson.tvk anew, which asks about `copy` once, answered with `answer`.
    void OpenAsked(int answer, const QString& copy) {
        NewProject();
        ScriptedMessages answers(answer);
        ASSERT_TRUE(OpenProjectByName(console.get(), Path("lesson.tvk")));
        EXPECT_EQ(answers.shown, QStringList{QuestionFor(Path("lesson.tvk"), copy)});
    }

    QTemporaryDir dir;
};

// Rows: the disk full ten bytes into the lesson, and a child killed at its third write into it.
// Each leaves the lesson neither old nor new and the whole new text beside it; the next opening
// names both, No keeps the lesson as it is and the copy, Yes takes the copy's text as the lesson,
// changed, and its save writes the lesson whole and leaves no copy. A teacher's file named like a
// copy stays and is never offered.
TEST_F(InPlaceCopy, ABrokenOffWriteInPlaceIsOfferedAtTheNextOpening) {
    const QString lesson = Path("lesson.tvk"), notes = Path("lesson.tvk.~Notes");
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed at the third write in place" : "disk full in place");
        ASSERT_NO_FATAL_FAILURE(EmptyFolder());
        Put(notes, "teacher's notes");
        ASSERT_NO_FATAL_FAILURE(SaveNewLesson());
        const QByteArray old = Bytes(lesson);
        StoreFormula(QStringLiteral("x^3+1"));
        const QByteArray fresh = ProjectTextBytes();
        ASSERT_NE(fresh.left(512), old.left(512));
        if (killed) {
            const ino_t inode = InodeOf(lesson);
            const pid_t child = ::fork();
            if (child == 0) {
                SetFileDiskCalls(AnotherUsersCalls(inode, [writes = 0]() mutable {
                    if (++writes == 3) ::raise(SIGKILL);
                }));
                ScriptedMessages answers(mrOk);
                SaveProject();
                ::_exit(0);
            }
            int status = -1;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            EXPECT_EQ(Bytes(lesson), fresh.left(512) + old.mid(512));
        } else {
            ScriptedMessages answers(mrOk);
            {
                const LimitedRoom full(TLimit::FullDisk, fresh.size() + InPlaceCopyMarkSize() + 10,
                                       AnotherUsersCalls());
                EXPECT_FALSE(SaveProject());
            }
            EXPECT_EQ(Bytes(lesson), fresh.left(10) + old.mid(10));
            ASSERT_EQ(answers.shown.size(), 1);
            EXPECT_TRUE(answers.shown[0].contains(QStringLiteral("次のファイルに残っています")));
        }
        const QStringList copies = InPlaceCopiesOf(lesson);
        ASSERT_EQ(copies.size(), 1);
        EXPECT_EQ(InPlaceCopyTextAt(lesson, copies[0]), fresh);
        const QString question = QuestionFor(lesson, copies[0]);

        NewProject();
        {
            ScriptedMessages answers(mrNo);
            OpenProjectByName(console.get(), lesson);
            ASSERT_FALSE(answers.shown.isEmpty());
            EXPECT_EQ(answers.shown[0], question);
            EXPECT_EQ(answers.types[0], TMsgDlgType::mtConfirmation);
            EXPECT_EQ(answers.buttons[0], TMsgDlgButtons(mbYes | mbNo));
        }
        EXPECT_EQ(InPlaceCopiesOf(lesson), copies);

        NewProject();
        {
            ScriptedMessages answers(mrYes);
            ASSERT_TRUE(OpenProjectByName(console.get(), lesson));
            EXPECT_EQ(answers.shown, QStringList{question});
        }
        EXPECT_EQ(YfxFunctions[1].equation.TextType, QStringLiteral("x^3+1"));
        EXPECT_EQ(ProjectPath + ProjectExtension, lesson);
        EXPECT_TRUE(ProjectModified);
        {
            ScriptedMessages answers(mrOk);
            ASSERT_TRUE(SaveProject());
            EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(u'|').toStdString();
        }
        EXPECT_EQ(Bytes(lesson), ProjectTextBytes());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{"lesson.tvk", "lesson.tvk.~Notes"}));
        EXPECT_EQ(Bytes(notes), "teacher's notes");

        NewProject();
        ScriptedMessages answers(mrYes);
        ASSERT_TRUE(OpenProjectByName(console.get(), lesson));
        EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(u'|').toStdString();
        EXPECT_EQ(YfxFunctions[1].equation.TextType, QStringLiteral("x^3+1"));
        EXPECT_FALSE(ProjectModified);
    }
}

// The question names the dialog's own button that keeps the lesson as it is, and says that the
// lesson stays as it is and that its next save removes the copy. Answered so, the save that
// follows, by a rename or in place, leaves no copy of the lesson beside it, also none an earlier
// version's broken-off save left, and the next opening asks nothing; the teacher's files named
// like copies, a copy with a wrong hash and another lesson's copy stay byte for byte.
TEST_F(InPlaceCopy, AnsweredCancelTheNextFinishedSaveLeavesNoCopy) {
    const QString lesson = Path("lesson.tvk");
    const QByteArray older = "\xFF\xFE" "older text";
    QByteArray wrongHash = EarlierInPlaceCopy(older);
    wrongHash[2] = 'X';
    const QList<std::pair<QString, QByteArray>> others = {
        {"lesson.tvk.~Notes", "teacher's notes"},
        {"lesson.tvk.~Wrong", wrongHash},
        {"other.tvk.~AbCdE", EarlierInPlaceCopy(older)},
    };
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "saved in place" : "saved by a rename");
        ASSERT_NO_FATAL_FAILURE(EmptyFolder());
        for (const auto& [name, bytes] : others) Put(Path(name), bytes);
        ASSERT_NO_FATAL_FAILURE(SaveNewLesson());
        StoreFormula(QStringLiteral("x^3+1"));
        ASSERT_NO_FATAL_FAILURE(SaveBrokenOffByAFullDisk());
        ASSERT_EQ(InPlaceCopiesOf(lesson).size(), 1);

        NewProject();
        {
            ScriptedMessages answers(mrCancel);
            ASSERT_TRUE(OpenProjectByName(console.get(), lesson));
            ASSERT_EQ(answers.shown.size(), 1);
            TMsgForm form;
            form.LayoutMessage(answers.shown[0], answers.types[0], answers.buttons[0]);
            EXPECT_TRUE(form.Button2->isVisibleTo(&form));
            EXPECT_TRUE(answers.shown[0].endsWith(
                QStringLiteral("（") + form.Button2->text() +
                QStringLiteral(": このファイルをそのまま開きます。このファイルは変わりません。"
                               "次に保存すると、残っているファイルは削除されます）")))
                << answers.shown[0].toStdString();
        }
        EXPECT_EQ(YfxFunctions[1].equation.TextType, QStringLiteral("x^2"));
        // A copy an earlier version's save broken off left: never offered, since nothing ties it
        // to the lesson, and still the program's.
        Put(Path("lesson.tvk.~Older"), EarlierInPlaceCopy(older));
        ASSERT_EQ(InPlaceCopiesOf(lesson).size(), 1);

        StoreFormula(QStringLiteral("x^4"));
        {
            ScriptedMessages answers(mrOk);
            if (inPlace) SetFileDiskCalls(AnotherUsersCalls());
            ASSERT_TRUE(SaveProject());
            SetFileDiskCalls({});
            EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(u'|').toStdString();
        }
        EXPECT_EQ(Bytes(lesson), ProjectTextBytes());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{"lesson.tvk", "lesson.tvk.~Notes", "lesson.tvk.~Wrong",
                               "other.tvk.~AbCdE"}));
        for (const auto& [name, bytes] : others)
            EXPECT_EQ(Bytes(Path(name)), bytes) << name.toStdString();

        NewProject();
        ScriptedMessages answers(mrCancel);
        EXPECT_TRUE(OpenProjectByName(console.get(), lesson));
        EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(u'|').toStdString();
        EXPECT_EQ(YfxFunctions[1].equation.TextType, QStringLiteral("x^4"));
    }
}

// A save in place that finishes leaves no copy beside the lesson, and the teacher's file named
// like one stays.
TEST_F(InPlaceCopy, AFinishedWriteInPlaceLeavesNoCopy) {
    const QString lesson = Path("lesson.tvk"), notes = Path("lesson.tvk.~Notes");
    Put(notes, "teacher's notes");
    ProjectPath = Path("lesson");
    StoreFormula(QStringLiteral("x^2"));
    ScriptedMessages answers(mrOk);
    ASSERT_TRUE(SaveProject());
    const ino_t inode = InodeOf(lesson);
    StoreFormula(QStringLiteral("x^3+1"));
    SetFileDiskCalls(AnotherUsersCalls());
    ASSERT_TRUE(SaveProject());
    SetFileDiskCalls({});
    EXPECT_EQ(InodeOf(lesson), inode);
    EXPECT_EQ(Bytes(lesson), ProjectTextBytes());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"lesson.tvk", "lesson.tvk.~Notes"}));
    EXPECT_EQ(Bytes(notes), "teacher's notes");
    EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(u'|').toStdString();
}

// In a folder with the sticky bit, a group member's save broken off inside its write in place
// leaves a copy that only its owner may remove. The lesson's owner opens the lesson, answers the
// question O K and saves: the lesson is saved whole, and one warning names the copy the save could
// not remove. The owner changes a formula and saves again: nothing is said. The next opening asks
// nothing and opens the owner's last save. Rows: the copy writable by the owner (a member of its
// group), or not; and the owner's saves written by a rename or, where the owner too may not give
// the lesson its group, in place.
TEST_F(InPlaceCopy, ACopyAFinishedSaveCouldNotRemoveIsNeverOfferedAgain) {
    const QString lesson = Path("lesson.tvk");
    const struct {
        const char* what;
        bool writable, inPlace;
    } cases[] = {
        {"the copy writable, saved by a rename", true, false},
        {"the copy not writable, saved by a rename", false, false},
        {"the copy not writable, saved in place", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(EmptyFolder());
        QString copy;
        ASSERT_NO_FATAL_FAILURE(SaveNewLessonBrokenOff(&copy));
        ASSERT_NO_FATAL_FAILURE(OpenAsked(mrYes, copy));
        EXPECT_EQ(YfxFunctions[1].equation.TextType, QStringLiteral("x^3+1"));
        SetFileDiskCalls(
            StickyFolder({copy}, c.writable, c.inPlace ? NotTheOwnersCalls() : TFileDiskCalls{}));
        {
            ScriptedMessages answers(mrOk);
            ASSERT_TRUE(SaveProject());
            EXPECT_EQ(
                answers.shown,
                QStringList{QStringLiteral("保存しました。途中で終わった保存が残した次のファイルは"
                                           "削除できませんでした\n") +
                            copy +
                            QStringLiteral("\n古い内容です。開くときにこのファイルを示すことは"
                                           "もうありません")});
            ASSERT_EQ(answers.types.size(), 1u);
            EXPECT_EQ(answers.types[0], TMsgDlgType::mtWarning);
        }
        EXPECT_EQ(Bytes(lesson), ProjectTextBytes());
        StoreFormula(QStringLiteral("x^5"));
        {
            ScriptedMessages answers(mrOk);
            ASSERT_TRUE(SaveProject());
            EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(u'|').toStdString();
        }
        SetFileDiskCalls({});
        const QByteArray saved = Bytes(lesson);
        EXPECT_EQ(saved, ProjectTextBytes());
        EXPECT_TRUE(QFile::exists(copy));
        EXPECT_TRUE(InPlaceCopiesOf(lesson).isEmpty());

        NewProject();
        ScriptedMessages answers(mrYes);
        ASSERT_TRUE(OpenProjectByName(console.get(), lesson));
        EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(u'|').toStdString();
        EXPECT_EQ(YfxFunctions[1].equation.TextType, QStringLiteral("x^5"));
        EXPECT_FALSE(ProjectModified);
        EXPECT_EQ(Bytes(lesson), saved);
    }
}

// A broken-off save's copy beside a lesson that was renamed away or deleted, and another lesson
// put at its name: the opening asks nothing, opens the lesson now at the name, and leaves the copy.
TEST_F(InPlaceCopy, ACopyOfAnotherFileAtTheLessonsNameIsNotOffered) {
    const QString lesson = Path("lesson.tvk"), another = Path("another.tvk");
    for (const bool renamed : {true, false}) {
        SCOPED_TRACE(renamed ? "the lesson renamed away" : "the lesson deleted");
        ASSERT_NO_FATAL_FAILURE(EmptyFolder());
        NewProject();
        ProjectPath = Path("another");
        StoreFormula(QStringLiteral("sin(x)"));
        {
            ScriptedMessages answers(mrOk);
            ASSERT_TRUE(SaveProject());
        }
        ASSERT_NO_FATAL_FAILURE(SaveNewLesson());
        StoreFormula(QStringLiteral("x^3+1"));
        const QString copy = BrokenOffWriteInPlace(lesson, ProjectTextBytes());
        ASSERT_FALSE(copy.isEmpty());
        if (renamed)
            ASSERT_TRUE(QFile::rename(lesson, Path("moved.tvk")));
        else
            ASSERT_TRUE(QFile::remove(lesson));
        ASSERT_TRUE(QFile::copy(another, lesson));

        NewProject();
        ScriptedMessages answers(mrYes);
        ASSERT_TRUE(OpenProjectByName(console.get(), lesson));
        EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(u'|').toStdString();
        EXPECT_EQ(YfxFunctions[1].equation.TextType, QStringLiteral("sin(x)"));
        EXPECT_FALSE(ProjectModified);
        EXPECT_TRUE(QFile::exists(copy));
    }
}

// Copies beside a lesson, of different texts and times (broken-off saves on a file system that
// keeps no attributes, where each stays tied to the lesson): the question names the newest, and
// O K opens its text; the save that follows removes them all.
TEST_F(InPlaceCopy, OfSeveralCopiesOkOpensTheNewestTheQuestionNames) {
    const QString lesson = Path("lesson.tvk");
    ProjectPath = Path("lesson");
    StoreFormula(QStringLiteral("x^2"));
    {
        ScriptedMessages answers(mrOk);
        ASSERT_TRUE(SaveProject());
    }
    QStringList copies;
    for (const char* formula : {"x^3+1", "x^4", "x^5-2"}) {
        StoreFormula(QString::fromUtf8(formula));
        copies << BrokenOffWriteInPlace(lesson, ProjectTextBytes(), WithoutAttributes());
        ASSERT_FALSE(copies.back().isEmpty());
    }
    SetFileDiskCalls(WithoutAttributes());
    // The second is the newest: its name is neither first nor last among them.
    const QDateTime now = QDateTime::currentDateTime();
    const int age[] = {2, 0, 1}; // hours
    for (int i = 0; i < 3; ++i) {
        QFile f(copies[i]);
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_TRUE(f.setFileTime(now.addSecs(-3600 * age[i]), QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(InPlaceCopiesOf(lesson), (QStringList{copies[1], copies[2], copies[0]}));

    NewProject();
    {
        ScriptedMessages answers(mrYes);
        ASSERT_TRUE(OpenProjectByName(console.get(), lesson));
        EXPECT_EQ(answers.shown, QStringList{QuestionFor(lesson, copies[1])});
    }
    EXPECT_EQ(YfxFunctions[1].equation.TextType, QStringLiteral("x^4"));
    {
        ScriptedMessages answers(mrOk);
        ASSERT_TRUE(SaveProject());
        EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(u'|').toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lesson.tvk"});
}

// O K on a copy whose text is cut short: the message names the copy, whose text was read, not
// the lesson.
TEST_F(InPlaceCopy, TheMessageOnACutCopyNamesTheCopy) {
    const QString lesson = Path("lesson.tvk");
    ProjectPath = Path("lesson");
    StoreFormula(QStringLiteral("x^2"));
    {
        ScriptedMessages answers(mrOk);
        ASSERT_TRUE(SaveProject());
    }
    TProjectEncoding encoding;
    const QStringList lines = ProjectFileLines(ProjectTextBytes(), encoding);
    const qsizetype point = lines.indexOf(QStringLiteral("Point"));
    ASSERT_GT(point, 0);
    const QString copy = BrokenOffWriteInPlace(lesson, ProjectFileBytes(lines.first(point + 2)));
    ASSERT_FALSE(copy.isEmpty());

    NewProject();
    ScriptedMessages answers(mrYes);
    EXPECT_FALSE(OpenProjectByName(console.get(), lesson));
    EXPECT_EQ(answers.shown,
              (QStringList{QuestionFor(lesson, copy),
                           QStringLiteral("読み出しは完了しませんでした\n") + copy +
                               QStringLiteral("\nファイルが「Point」の途中で終わっています")}));
}

// A lesson a member's save broke off inside its write in place, opened by a user who may not read
// the copy the save left (its owner outside the copy's group), or with the copy gone: the opening
// says that the save did not finish and that the text may be mixed, names the copy and its maker
// where there is one, and opens the lesson as it is, unchanged. Its save takes the key off and
// leaves the copy, which no one else was told of: the member's next opening says nothing and the
// member's save leaves it too.
TEST_F(InPlaceCopy, AnUnfinishedWriteIsToldWhereItsCopyCannotBeOffered) {
    const QString lesson = Path("lesson.tvk");
    for (const bool copyThere : {true, false}) {
        SCOPED_TRACE(copyThere ? "the copy unreadable" : "no copy");
        ASSERT_NO_FATAL_FAILURE(EmptyFolder());
        QString copy;
        ASSERT_NO_FATAL_FAILURE(SaveNewLessonBrokenOff(&copy));
        const QByteArray mixed = Bytes(lesson), copied = Bytes(copy);
        if (!copyThere) ASSERT_TRUE(QFile::remove(copy));
        // The lesson's owner may not open the copy to read it.
        SetFileDiskCalls({.open = [name = QFile::encodeName(copy)](const char* path, int flags) {
            if (name == path) {
                errno = EACCES;
                return -1;
            }
            return ::open(path, flags);
        }});

        NewProject();
        {
            ScriptedMessages answers(mrYes);
            ASSERT_TRUE(OpenProjectByName(console.get(), lesson));
            const QString told =
                copyThere ? QStringLiteral("このファイルへの保存は途中で終わっています。"
                                           "内容が混ざっているかもしれません\n") +
                                lesson +
                                QStringLiteral("\n保存する内容は次のファイルに残っていますが、"
                                               "このユーザーには読めません\n") +
                                copy + u'\n' + MadeBy(copy) +
                                QStringLiteral("\nこのファイルをそのまま開きます")
                          : QStringLiteral("このファイルへの最後の保存は途中で終わっています。"
                                           "内容が混ざっているかもしれません\n") +
                                lesson + QStringLiteral("\nこのファイルをそのまま開きます");
            EXPECT_EQ(answers.shown, QStringList{told});
            ASSERT_EQ(answers.types.size(), 1u);
            EXPECT_EQ(answers.types[0], TMsgDlgType::mtWarning);
            EXPECT_EQ(answers.buttons[0], TMsgDlgButtons(mbOK));
        }
        EXPECT_EQ(YfxFunctions[1].equation.TextType, QStringLiteral("x^2"));
        EXPECT_FALSE(ProjectModified);
        EXPECT_EQ(Bytes(lesson), mixed);
        {
            ScriptedMessages answers(mrOk);
            ASSERT_TRUE(SaveProject());
            EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(u'|').toStdString();
        }
        SetFileDiskCalls({});
        EXPECT_EQ(QFile::exists(copy), copyThere);
        if (copyThere) EXPECT_EQ(Bytes(copy), copied);

        // The member, who may read the copy: nothing to tell, and the copy stays.
        NewProject();
        {
            ScriptedMessages answers(mrYes);
            ASSERT_TRUE(OpenProjectByName(console.get(), lesson));
            EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(u'|').toStdString();
        }
        StoreFormula(QStringLiteral("x^5"));
        {
            ScriptedMessages answers(mrOk);
            ASSERT_TRUE(SaveProject());
            EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(u'|').toStdString();
        }
        EXPECT_EQ(QFile::exists(copy), copyThere);
        if (copyThere) EXPECT_EQ(Bytes(copy), copied);
    }
}

// A save that broke off inside its write in place names the copy it left; the next save of the
// same lesson that finishes, without an opening between, removes it.
TEST_F(InPlaceCopy, TheCopyASaveNamedGoesWithTheNextFinishedSave) {
    const QString lesson = Path("lesson.tvk");
    ASSERT_NO_FATAL_FAILURE(SaveNewLesson());
    StoreFormula(QStringLiteral("x^3+1"));
    ASSERT_NO_FATAL_FAILURE(SaveBrokenOffByAFullDisk());
    const QStringList copies = InPlaceCopiesOf(lesson);
    ASSERT_EQ(copies.size(), 1);
    {
        ScriptedMessages answers(mrOk);
        SetFileDiskCalls(AnotherUsersCalls());
        ASSERT_TRUE(SaveProject());
        SetFileDiskCalls({});
        EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(u'|').toStdString();
    }
    EXPECT_EQ(Bytes(lesson), ProjectTextBytes());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lesson.tvk"});
}

// The copies a lesson's opening told of belong to that opening: a new project saved under the
// lesson's name leaves them.
TEST_F(InPlaceCopy, ANewProjectSavedUnderTheLessonsNameLeavesItsCopy) {
    QString copy;
    ASSERT_NO_FATAL_FAILURE(SaveNewLessonBrokenOff(&copy));
    ASSERT_NO_FATAL_FAILURE(OpenAsked(mrNo, copy));
    NewProject();
    ProjectPath = Path("lesson");
    StoreFormula(QStringLiteral("sin(x)"));
    ScriptedMessages answers(mrOk);
    ASSERT_TRUE(SaveProject());
    EXPECT_TRUE(answers.shown.isEmpty()) << answers.shown.join(u'|').toStdString();
    EXPECT_TRUE(QFile::exists(copy));
    EXPECT_TRUE(InPlaceCopiesOf(Path("lesson.tvk")).isEmpty());
}

} // namespace
