// The in-place copy a write in place keeps beside a file: only a file of the copy's name whose
// content carries the whole mark of its text counts as one, is found and may be removed; a
// person's file named like it, or the copy's text changed by a byte, is neither. It is offered
// only while the file at the name carries the key its mark holds (where the file system keeps no
// attributes: while that file is the one it names) and its maker could have written the file; a
// finished save told of it removes it, or, where it cannot, spends it and names it; one no one was
// told of stays; and a file named like one is judged from its end before anything else of it is
// read.
#include "platform/file_replace.h"
#include "platform/in_place_copy.h"
#include "tests/support/file_content.h"
#include "tests/support/in_place_writes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

void Put(const QString& path, const QByteArray& content) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(content), content.size());
}

void RemoveAll(const QTemporaryDir& dir) {
    for (const QString& name :
         QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
        ASSERT_TRUE(QFile::remove(dir.filePath(name)));
}

ino_t InodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

dev_t DeviceOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_dev : 0;
}

// Replaces `target` with `bytes` with the disk calls `calls`, its user told of the copies `told`;
// the copies the commit named as left.
QStringList SaveLeaving(const QString& target, const QByteArray& bytes, TFileDiskCalls calls,
                        const QList<TInPlaceCopyFile>& told = {}) {
    SetFileDiskCalls(std::move(calls));
    TFileReplacement file(target, {.told = told});
    const bool saved = file.Write(bytes) && file.Commit();
    SetFileDiskCalls({});
    EXPECT_TRUE(saved) << file.ErrorText().toStdString();
    return file.LeftCopies();
}

// The copies an opening of `target` offers, with the disk calls `calls`.
QList<TInPlaceCopyFile> Offered(const QString& target, TFileDiskCalls calls = {}) {
    SetFileDiskCalls(std::move(calls));
    QList<TInPlaceCopyFile> offered = InPlaceReportOf(target).offered;
    SetFileDiskCalls({});
    return offered;
}

// The tie the mark of the copy at `path` holds.
TInPlaceTie TieOf(const QString& path) {
    const QByteArray bytes = Content(path);
    const auto end = InPlaceCopyEndOf(bytes.right(InPlaceCopyEndSize()), bytes.size());
    EXPECT_TRUE(end && end->tie) << path.toStdString();
    return end && end->tie ? *end->tie : TInPlaceTie{};
}

void PutKey(const QString& path, const QByteArray& key) {
    ASSERT_EQ(::setxattr(QFile::encodeName(path).constData(), InPlaceAttribute, key.constData(),
                         size_t(key.size()), 0),
              0);
}

const QByteArray OldText = "\xFF\xFE"
                           "old lesson text, a little longer than the new one";
const QByteArray NewText = "\xFF\xFE"
                           "new lesson text";

TEST(InPlaceCopies, OnlyAWholeMarkedCopyOfTheFilesNameCounts) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("lesson.tvk");
    Put(target, OldText);
    // The copy a broken-off write in place left, which only its own name beside the lesson makes
    // an offered copy of it.
    const QString left = BrokenOffWriteInPlace(target, NewText);
    ASSERT_FALSE(left.isEmpty());
    const QByteArray copy = Content(left);
    ASSERT_TRUE(QFile::remove(left));
    ASSERT_EQ(InPlaceCopyText(copy), NewText);
    QByteArray changed = copy;
    changed[3] = 'X';
    const QByteArray earlier = EarlierInPlaceCopy(NewText);
    QByteArray earlierChanged = earlier;
    earlierChanged[3] = 'X';
    // Another lesson's copy under this lesson's name: tied to another file.
    const QString other = dir.filePath("other.tvk");
    Put(other, OldText);
    const QString otherLeft = BrokenOffWriteInPlace(other, NewText);
    const QByteArray othersCopy = Content(otherLeft);
    ASSERT_TRUE(QFile::remove(otherLeft));
    const struct {
        const char* name;
        QByteArray content;
        bool offered; // as the copy of a write into the lesson that did not finish
        bool own;     // the program's copy of the lesson, which RemoveInPlaceCopy removes
        bool saved;   // removed by a finished save whose user was told of the offered copies
    } cases[] = {
        {"lesson.tvk.~AbCdE", copy, true, true, true},
        {"lesson.tvk.~Notes", "teacher's notes", false, false, false},
        {"lesson.tvk.~Teach", NewText, false, false, false},
        {"lesson.tvk.~Chgd1", changed, false, false, false},
        {"lesson.tvk.~Short", copy.mid(1), false, false, false},
        {"lesson.tvk.~Longr", "x" + copy, false, false, false},
        {"lesson.tvk.~Markd", copy.chopped(1), false, false, false},
        {"lesson.tvk.~Extra", copy + "x", false, false, false},
        {"lesson.tvk.~Earlr", earlier, false, true, true},
        {"lesson.tvk.~EarCh", earlierChanged, false, false, false},
        {"lesson.tvk.~Othr1", othersCopy, false, true, false},
        {"lesson.tvk.~AbCd", copy, false, false, false},
        {"lesson.tvk.~AbCdEf", copy, false, false, false},
        {"lesson.tvk.~Ab-dE", copy, false, false, false},
        {"other.tvk.~AbCdE", copy, false, false, false},
        {"lesson.tvk~AbCdE", copy, false, false, false},
    };
    for (const auto& c : cases) Put(dir.filePath(c.name), c.content);
    // A link of a copy's name to a whole copy that is still there is no copy of the program's: it
    // is neither read as one nor removed as one, and the link and the copy it names stay.
    const QString link = dir.filePath("lesson.tvk.~Linkd");
    ASSERT_EQ(::symlink("lesson.tvk.~AbCdE", QFile::encodeName(link).constData()), 0);

    EXPECT_EQ(InPlaceCopiesOf(target), QStringList{dir.filePath("lesson.tvk.~AbCdE")});
    EXPECT_FALSE(InPlaceCopyTextAt(target, link).has_value());
    EXPECT_FALSE(RemoveInPlaceCopy(target, link));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Content(dir.filePath("lesson.tvk.~AbCdE")), copy);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.name);
        EXPECT_EQ(InPlaceCopyTextAt(target, path).has_value(), c.offered);
        if (c.offered) EXPECT_EQ(InPlaceCopyTextAt(target, path), NewText);
        EXPECT_EQ(RemoveInPlaceCopy(target, path), c.own);
        EXPECT_EQ(QFile::exists(path), !c.own);
        if (!c.own) EXPECT_EQ(Content(path), c.content);
    }
    EXPECT_FALSE(RemoveInPlaceCopy(target, link));
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    // A replacement of the file that finishes removes the copies its user was told of, and those
    // an earlier version made, and nothing else.
    for (const auto& c : cases) Put(dir.filePath(c.name), c.content);
    Put(dir.filePath("lesson.tvk.~Secnd"), copy);
    const QList<TInPlaceCopyFile> told = Offered(target);
    ASSERT_EQ(told.size(), 2);
    QString error;
    ASSERT_TRUE(ReplaceFile(target, "new text", &error, {.told = told})) << error.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("lesson.tvk.~Secnd")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QFile::exists(dir.filePath(c.name)), !c.saved);
        if (!c.saved) EXPECT_EQ(Content(dir.filePath(c.name)), c.content);
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// Which of the copies that writes in place broken off left is offered. Rows: what came after the
// write that left the first copy. A copy is offered only while the file at the lesson's name
// carries the key its mark holds, exactly (where the file system keeps no attributes: while that
// file is the one its mark names, born when it was), its maker could have written the lesson, and
// the lesson is no larger than the write could leave it; a later write broken off leaves only its
// own copy offered; a later save that finished leaves it offered no more, whether it wrote by a
// rename or in place, and whether or not it could write the copy; and a copy someone else marks,
// without a key or with a tie copied from the real one, is never offered.
TEST(InPlaceCopies, OnlyTheCopyOfAnUnfinishedWriteIntoTheFileAtTheNameIsOffered) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lesson = dir.filePath("lesson.tvk"), moved = dir.filePath("moved.tvk");
    const QString forged = dir.filePath("lesson.tvk.~Forgd");
    const QByteArray later = "\xFF\xFE"
                             "later lesson text";
    // The copy the first write left, another user's.
    QString first;
    // A copy marked by someone else: the first's text and tie, as `change` leaves the tie.
    const auto forge = [&](const std::function<void(TInPlaceTie&)>& change) {
        TInPlaceTie tie = TieOf(first);
        change(tie);
        Put(forged, NewText + InPlaceCopyMark(NewText, tie));
        return forged;
    };
    // The first copy's key with `bytes` more of it (a negative number: fewer).
    const auto firstKeyLonger = [&](int bytes) {
        const QByteArray key = TieOf(first).key;
        return bytes < 0 ? key.chopped(-bytes) : key + QByteArray(bytes, 'k');
    };
    const auto readOnlyToAll = [&] {
        EXPECT_TRUE(
            QFile::setPermissions(lesson, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        return QString();
    };
    enum class TOffered { First, None, Second };
    const struct {
        const char* what;
        bool attributes;                // the file system keeps extended attributes
        std::function<QString()> after; // the copy a later write left or someone made, if any
        TOffered offered;
    } cases[] = {
        {"as the write left it", true, [] { return QString(); }, TOffered::First},
        {"the lesson renamed away and back", true,
         [&] {
             EXPECT_TRUE(QFile::rename(lesson, moved));
             EXPECT_TRUE(QFile::rename(moved, lesson));
             return QString();
         },
         TOffered::First},
        {"the lesson renamed away and another file put at its name", true,
         [&] {
             EXPECT_TRUE(QFile::rename(lesson, moved));
             Put(lesson, OldText);
             return QString();
         },
         TOffered::None},
        {"the lesson deleted and another file made at its name", true,
         [&] {
             EXPECT_TRUE(QFile::remove(lesson));
             Put(lesson, OldText);
             return QString();
         },
         TOffered::None},
        {"the lesson grown by another program past what the write could leave", true,
         [&] {
             QFile f(lesson);
             EXPECT_TRUE(f.open(QIODevice::Append));
             f.write(QByteArray(100, 'x'));
             return QString();
         },
         TOffered::None},
        {"the lesson made read-only to all: the copy's maker could not have written it", true,
         readOnlyToAll,
         TOffered::None},
        {"another key on the lesson", true,
         [&] {
             PutKey(lesson, QByteArray(InPlaceKeySize, 'k'));
             return QString();
         },
         TOffered::None},
        {"the lesson's key a byte shorter than the copy's", true,
         [&] {
             PutKey(lesson, firstKeyLonger(-1));
             return QString();
         },
         TOffered::None},
        {"the lesson's key a byte longer than the copy's", true,
         [&] {
             PutKey(lesson, firstKeyLonger(1));
             return QString();
         },
         TOffered::None},
        {"the lesson's key far longer than the copy's", true,
         [&] {
             PutKey(lesson, firstKeyLonger(100));
             return QString();
         },
         TOffered::None},
        {"a copy marked as made without a key beside the lesson that carries one", true,
         [&] { return forge([](TInPlaceTie& tie) { tie.keyOnFile = false; }); }, TOffered::First},
        {"a copy marked as made without a key beside the lesson saved whole", true,
         [&] {
             SaveLeaving(lesson, later, {});
             return forge([](TInPlaceTie& tie) { tie.keyOnFile = false; });
         },
         TOffered::None},
        {"a later write in place broken off", true,
         [&] { return BrokenOffWriteInPlace(lesson, later); }, TOffered::Second},
        {"a later write in place that ended before its first byte: its copy's folder's sync failed",
         true,
         [&] {
             SetFileDiskCalls(NotTheOwnersCalls({.sync = [](int fd) {
                 struct stat st {};
                 if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
                     errno = EIO;
                     return -1;
                 }
                 return ::fsync(fd);
             }}));
             EXPECT_FALSE(ReplaceFile(lesson, later));
             SetFileDiskCalls({});
             EXPECT_EQ(Content(lesson), NewText.left(10) + OldText.mid(10));
             return QString();
         },
         TOffered::First},
        {"a later save by a rename that could not remove the copy nor write it", true,
         [&] {
             EXPECT_EQ(
                 SaveLeaving(lesson, later, StickyFolder({first}, false), Offered(lesson)).size(),
                 1);
             return QString();
         },
         TOffered::None},
        {"a later save in place that could not remove the copy nor write it", true,
         [&] {
             const ino_t inode = InodeOf(lesson);
             EXPECT_EQ(SaveLeaving(lesson, later, NotTheOwnersCalls(StickyFolder({first}, false)),
                                   Offered(lesson))
                           .size(),
                       1);
             EXPECT_EQ(InodeOf(lesson), inode);
             return QString();
         },
         TOffered::None},
        {"no attributes: as the write left it", false, [] { return QString(); }, TOffered::First},
        {"no attributes: the lesson deleted and another file made at its name", false,
         [&] {
             EXPECT_TRUE(QFile::remove(lesson));
             Put(lesson, OldText);
             return QString();
         },
         TOffered::None},
        {"no attributes: the lesson made read-only to all", false,
         readOnlyToAll,
         TOffered::None},
        {"no attributes: a copy tied to another inode of the device, of no known birth", false,
         [&] {
             return forge([](TInPlaceTie& tie) {
                 tie.inode += 1;
                 tie.birth = 0;
             });
         },
         TOffered::First},
        {"no attributes: a copy marked as made with a key", false,
         [&] { return forge([](TInPlaceTie& tie) { tie.keyOnFile = true; }); }, TOffered::First},
        {"no attributes: a later save by a rename that could not remove the copy nor write it",
         false,
         [&] {
             SaveLeaving(lesson, later, WithoutAttributes(StickyFolder({first}, false)),
                         Offered(lesson, WithoutAttributes()));
             return QString();
         },
         TOffered::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveAll(dir);
        Put(lesson, OldText);
        first = BrokenOffWriteInPlace(lesson, NewText,
                                      c.attributes ? TFileDiskCalls{} : WithoutAttributes());
        ASSERT_FALSE(first.isEmpty());
        ASSERT_EQ(Content(lesson), NewText.left(10) + OldText.mid(10));
        const QString second = c.after();
        const QStringList offered = c.offered == TOffered::First    ? QStringList{first}
                                    : c.offered == TOffered::Second ? QStringList{second}
                                                                    : QStringList{};
        SetFileDiskCalls(c.attributes ? TFileDiskCalls{} : WithoutAttributes());
        EXPECT_EQ(InPlaceCopiesOf(lesson), offered);
        EXPECT_EQ(InPlaceCopyTextAt(lesson, first).has_value(), c.offered == TOffered::First);
        if (!second.isEmpty())
            EXPECT_EQ(InPlaceCopyTextAt(lesson, second).has_value(), c.offered == TOffered::Second);
        SetFileDiskCalls({});
        // Whatever came after, the copy is the program's, and is still there.
        EXPECT_EQ(InPlaceCopyText(Content(first)), NewText);
    }
}

// A finished save told of the copy a broken-off write left that cannot remove it (a folder with
// the sticky bit, the copy another user's) names it, and spends it where it may write it: the copy
// stays the program's, no longer tied to the lesson, and any later save removes it. Either way it
// is never offered again, and no later save names it again; one it could not spend is nobody's to
// remove, since no later save knows that its user was told of it.
TEST(InPlaceCopies, ACopyAFinishedSaveCannotRemoveIsNamedAndNeverOfferedAgain) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lesson = dir.filePath("lesson.tvk");
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "the copy writable" : "the copy not writable");
        RemoveAll(dir);
        Put(lesson, OldText);
        const QString copy = BrokenOffWriteInPlace(lesson, NewText);
        ASSERT_EQ(InPlaceCopiesOf(lesson), QStringList{copy});
        const QByteArray left = Content(copy);

        EXPECT_EQ(SaveLeaving(lesson,
                              "\xFF\xFE"
                              "saved whole",
                              StickyFolder({copy}, writable), Offered(lesson)),
                  QStringList{copy});
        EXPECT_EQ(Content(lesson), "\xFF\xFE"
                                   "saved whole");
        ASSERT_TRUE(QFile::exists(copy));
        EXPECT_TRUE(InPlaceCopiesOf(lesson).isEmpty());
        EXPECT_FALSE(InPlaceCopyTextAt(lesson, copy).has_value());
        const QByteArray now = Content(copy);
        EXPECT_EQ(InPlaceCopyText(now), NewText);
        const auto end = InPlaceCopyEndOf(now.right(InPlaceCopyEndSize()), now.size());
        ASSERT_TRUE(end.has_value());
        EXPECT_EQ(end->tie.has_value(), !writable);
        if (!writable) EXPECT_EQ(now, left);

        // Saved again, by a rename and in place: nothing named, nothing offered.
        EXPECT_TRUE(SaveLeaving(lesson,
                                "\xFF\xFE"
                                "saved again",
                                StickyFolder({copy}, writable), Offered(lesson))
                        .isEmpty());
        EXPECT_TRUE(SaveLeaving(lesson,
                                "\xFF\xFE"
                                "in place",
                                NotTheOwnersCalls(StickyFolder({copy}, writable)), Offered(lesson))
                        .isEmpty());
        EXPECT_TRUE(InPlaceCopiesOf(lesson).isEmpty());
        EXPECT_TRUE(QFile::exists(copy));
        // A save that may remove it removes it where it is spent.
        EXPECT_TRUE(SaveLeaving(lesson,
                                "\xFF\xFE"
                                "owner's",
                                {})
                        .isEmpty());
        EXPECT_EQ(QFile::exists(copy), !writable);
    }
}

// A finished save removes only the copies its user was told of (the very files), spent ones and
// those an earlier version made; the copy of a write that did not finish that no one was told of
// stays as it was, unnamed, though it is no longer offered once the lesson is whole; and a file put
// at a told copy's name since, a person's or even a whole copy, stays byte for byte.
TEST(InPlaceCopies, AFinishedSaveRemovesOnlyTheCopiesItsUserWasToldOf) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lesson = dir.filePath("lesson.tvk");
    const QByteArray persons = "a teacher's own notes";
    const struct {
        const char* what;
        bool told;           // the save's user was told of the copy
        QByteArray replaced; // what took its name after the telling, by a rename; none if empty
        bool removed;
    } cases[] = {
        {"told of", true, {}, true},
        {"no one told of", false, {}, false},
        {"told of, then another copy of the same text at its name", true, "copy", false},
        {"told of, then a person's file at its name", true, persons, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveAll(dir);
        Put(lesson, OldText);
        const QString copy = BrokenOffWriteInPlace(lesson, NewText);
        ASSERT_FALSE(copy.isEmpty());
        QByteArray bytes = Content(copy);
        const QList<TInPlaceCopyFile> told = c.told ? Offered(lesson) : QList<TInPlaceCopyFile>{};
        if (!c.replaced.isEmpty()) {
            if (c.replaced != "copy") bytes = c.replaced;
            const QString other = dir.filePath("another");
            Put(other, bytes);
            ASSERT_EQ(
                ::rename(QFile::encodeName(other).constData(), QFile::encodeName(copy).constData()),
                0);
        }
        EXPECT_TRUE(SaveLeaving(lesson,
                                "\xFF\xFE"
                                "saved",
                                {}, told)
                        .isEmpty());
        EXPECT_EQ(QFile::exists(copy), !c.removed);
        if (!c.removed) EXPECT_EQ(Content(copy), bytes);
        EXPECT_TRUE(InPlaceCopiesOf(lesson).isEmpty());
    }
}

// A lesson that carries a key is one a write into did not finish, and its opening is told so
// whether or not a copy can be offered: a copy this user may not read is named with its maker
// where no copy is offered and its maker could have written the lesson; a lesson that carries no
// key (saved whole since, or on a file system without attributes) tells nothing. Rows: what is
// beside the lesson after the broken-off write.
TEST(InPlaceCopies, AnUnfinishedWriteIsToldWhetherOrNotItsCopyCanBeRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lesson = dir.filePath("lesson.tvk");
    const QString another = dir.filePath("lesson.tvk.~Anthr");
    QString copy;
    // This user may not open the file at `name` to read it.
    const auto denying = [](const QString& name) {
        return TFileDiskCalls{
            .open = [name = QFile::encodeName(name)](const char* path, int flags) {
                if (name == path) {
                    errno = EACCES;
                    return -1;
                }
                return ::open(path, flags);
            }};
    };
    const auto unreadable = [&] { return denying(copy); };
    enum class TTold { Offered, Unreadable, Unfinished, Nothing };
    const struct {
        const char* what;
        std::function<TFileDiskCalls()> calls; // at the opening
        std::function<void()> after;
        TTold told;
    } cases[] = {
        {"the copy", [] { return TFileDiskCalls{}; }, [] {}, TTold::Offered},
        {"the copy, unreadable", unreadable, [] {}, TTold::Unreadable},
        {"the copy, beside another file named like a copy that this user may not read",
         [&] { return denying(another); }, [&] { Put(another, "someone's"); }, TTold::Offered},
        {"no copy", [] { return TFileDiskCalls{}; }, [&] { ASSERT_TRUE(QFile::remove(copy)); },
         TTold::Unfinished},
        {"a copy of another key", [] { return TFileDiskCalls{}; },
         [&] { PutKey(lesson, QByteArray(InPlaceKeySize, 'k')); }, TTold::Unfinished},
        {"a key far longer than any copy's on the lesson", [] { return TFileDiskCalls{}; },
         [&] { PutKey(lesson, QByteArray(100, 'k')); }, TTold::Unfinished},
        {"the copy, unreadable, beside a lesson read-only to all", unreadable,
         [&] {
             ASSERT_TRUE(QFile::setPermissions(lesson, QFile::ReadOwner | QFile::ReadGroup |
                                                           QFile::ReadOther));
         },
         TTold::Unfinished},
        {"the copy, unreadable, beside the lesson saved whole", unreadable,
         [&] {
             SaveLeaving(lesson,
                         "\xFF\xFE"
                         "saved",
                         {});
         },
         TTold::Nothing},
        {"the copy, unreadable, no attributes", [&] { return WithoutAttributes(unreadable()); },
         [] {}, TTold::Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveAll(dir);
        Put(lesson, OldText);
        copy = BrokenOffWriteInPlace(lesson, NewText);
        ASSERT_FALSE(copy.isEmpty());
        ASSERT_NO_FATAL_FAILURE(c.after());
        SetFileDiskCalls(c.calls());
        const TInPlaceReport report = InPlaceReportOf(lesson);
        SetFileDiskCalls({});
        EXPECT_EQ(report.unfinished, c.told != TTold::Nothing);
        QStringList offered, named;
        for (const TInPlaceCopyFile& file : report.offered) offered << file.path;
        for (const TInPlaceCopyFile& file : report.unreadable) named << file.path;
        EXPECT_EQ(offered, c.told == TTold::Offered ? QStringList{copy} : QStringList{});
        EXPECT_EQ(named, c.told == TTold::Unreadable ? QStringList{copy} : QStringList{});
        for (const TInPlaceCopyFile& file : report.offered + report.unreadable) {
            EXPECT_EQ(file.owner, ::getuid());
            EXPECT_EQ(file.ownerName, QFileInfo(copy).owner());
            EXPECT_EQ(file.changed, QFileInfo(copy).lastModified());
            EXPECT_EQ(file.inode, InodeOf(copy));
        }
        ASSERT_TRUE(QFile::setPermissions(lesson, QFile::ReadOwner | QFile::WriteOwner));
    }
}

// The key goes with the lesson wherever it is copied with its attributes (a backup, a restore, a
// copy of the folder) and through a hard link: the copy beside the lesson's copy is offered there,
// though it names another inode; a lesson copied without its attributes is told nothing, and a
// link under another name, beside which no copy lies, is told that its text may be mixed.
TEST(InPlaceCopies, TheKeyGoesWithTheLessonWhereverItIsCopiedOrLinked) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("backup"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("plain"));
    const QString lesson = dir.filePath("lesson.tvk");
    Put(lesson, OldText);
    const QString copy = BrokenOffWriteInPlace(lesson, NewText);
    ASSERT_FALSE(copy.isEmpty());
    const QString copyName = QFileInfo(copy).fileName();
    QByteArray key(InPlaceKeySize, Qt::Uninitialized);
    ASSERT_EQ(::getxattr(QFile::encodeName(lesson).constData(), InPlaceAttribute, key.data(),
                         size_t(key.size())),
              InPlaceKeySize);
    for (const char* folder : {"backup", "plain"}) {
        Put(dir.filePath(QStringLiteral("%1/lesson.tvk").arg(folder)), Content(lesson));
        Put(dir.filePath(QStringLiteral("%1/%2").arg(folder, copyName)), Content(copy));
    }
    PutKey(dir.filePath("backup/lesson.tvk"), key);
    const QString linked = dir.filePath("linked.tvk");
    ASSERT_EQ(::link(QFile::encodeName(lesson).constData(), QFile::encodeName(linked).constData()),
              0);

    const TInPlaceReport backup = InPlaceReportOf(dir.filePath("backup/lesson.tvk"));
    EXPECT_TRUE(backup.unfinished);
    ASSERT_EQ(backup.offered.size(), 1);
    EXPECT_EQ(backup.offered[0].path, dir.filePath("backup/" + copyName));
    EXPECT_EQ(InPlaceCopyTextAt(dir.filePath("backup/lesson.tvk"), backup.offered[0].path),
              NewText);
    const TInPlaceReport plain = InPlaceReportOf(dir.filePath("plain/lesson.tvk"));
    EXPECT_FALSE(plain.unfinished);
    EXPECT_TRUE(plain.offered.isEmpty());
    const TInPlaceReport link = InPlaceReportOf(linked);
    EXPECT_TRUE(link.unfinished);
    EXPECT_TRUE(link.offered.isEmpty());
    EXPECT_TRUE(link.unreadable.isEmpty());

    // The copy's save there, told of it, removes the copy there, and nothing beside the first.
    EXPECT_TRUE(
        SaveLeaving(dir.filePath("backup/lesson.tvk"), NewText, {}, backup.offered).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("backup/" + copyName)));
    EXPECT_TRUE(QFile::exists(dir.filePath("plain/" + copyName)));
    EXPECT_EQ(InPlaceCopiesOf(lesson), QStringList{copy});
}

// A copy is offered only where its maker could have written the lesson, by the lesson's owner,
// group and mode: a copy another user marked with the lesson's key, which anyone who may read the
// lesson can read, is not offered to a lesson that user may not write. Each copy is made another
// user's; user 2002 is a member of group 3000, the lesson's.
TEST(InPlaceCopies, ACopyIsOfferedOnlyWhereItsMakerCouldHaveWrittenTheLesson) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving files other owners needs root";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lesson = dir.filePath("lesson.tvk");
    const struct {
        uid_t maker;
        mode_t mode; // the lesson's
        bool offered;
    } cases[] = {
        {2001, 0644, true},  {2001, 0444, false}, {2001, 0466, false}, {2002, 0664, true},
        {2002, 0644, false}, {2002, 0646, false}, {2003, 0666, true},  {2003, 0664, false},
    };
    for (const bool attributes : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << (attributes ? "" : "no attributes, ") << "made by "
                                            << c.maker << ", lesson " << std::oct << c.mode);
            RemoveAll(dir);
            Put(lesson, OldText);
            const QString copy = BrokenOffWriteInPlace(
                lesson, NewText, attributes ? TFileDiskCalls{} : WithoutAttributes());
            ASSERT_FALSE(copy.isEmpty());
            ASSERT_EQ(::chown(QFile::encodeName(lesson).constData(), 2001, 3000), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(lesson).constData(), c.mode), 0);
            ASSERT_EQ(::chown(QFile::encodeName(copy).constData(), c.maker, c.maker), 0);
            TFileDiskCalls calls = attributes ? TFileDiskCalls{} : WithoutAttributes();
            calls.member = [](uid_t user, gid_t group) { return user == 2002 && group == 3000; };
            SetFileDiskCalls(calls);
            EXPECT_EQ(InPlaceCopiesOf(lesson), c.offered ? QStringList{copy} : QStringList{});
            EXPECT_EQ(InPlaceCopyTextAt(lesson, copy).has_value(), c.offered);
            SetFileDiskCalls({});
        }
    }
}

// A file named like a copy is judged from its end, its mark and its length, before its text is
// read; one too large for a lesson's copy is never read at all. Rows: such files of 2 GB and of
// 900 MB (sparse), ending in nothing or in a mark of their length, and small files whose end is no
// mark, or a mark tied to another file. The opening (the copies offered, each one's text) and a
// save by a rename and one in place read no more of each than its end, through the disk calls.
TEST(InPlaceCopies, AFileNamedLikeACopyIsJudgedFromItsEnd) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lesson = dir.filePath("lesson.tvk");
    const QString other = dir.filePath("other.tvk");
    Put(other, OldText);
    const QString othersCopy = BrokenOffWriteInPlace(other, NewText);
    ASSERT_FALSE(othersCopy.isEmpty());
    const QByteArray otherBytes = Content(othersCopy);
    const QByteArray mark = otherBytes.right(InPlaceCopyMarkSize());
    // The mark with the length of a text of `size` bytes in place of its own.
    const auto markOfLength = [&mark](qint64 size) {
        QByteArray length(8, Qt::Uninitialized), own(8, Qt::Uninitialized);
        qToLittleEndian<quint64>(quint64(size), length.data());
        qToLittleEndian<quint64>(quint64(NewText.size()), own.data());
        QByteArray m = mark;
        const qsizetype at = m.indexOf(own);
        EXPECT_GT(at, 0);
        m.replace(at, 8, length);
        return m;
    };
    constexpr qint64 Large = qint64(2) << 30, Issues = qint64(900) << 20;
    const struct {
        const char* name;
        qint64 size;                      // sparse: zeros
        QByteArray end;                   // the last bytes
        qint64 readAtOpening, readAtSave; // at most
    } cases[] = {
        {"lesson.tvk.~Large", Large, {}, 0, 0},
        {"lesson.tvk.~LargM", Large, markOfLength(Large - mark.size()), 0, 0},
        {"lesson.tvk.~Issue", Issues, "\r\n", 0, 0},
        {"lesson.tvk.~IssuM", Issues, markOfLength(Issues - mark.size()), 0, 0},
        {"lesson.tvk.~Small", 1 << 20, "\r\n", InPlaceCopyEndSize(), InPlaceCopyEndSize()},
        // Another file's copy: not offered, so its text is not read at the opening; a save told
        // of it removes it, once its hash is compared, and one not told of never reads it.
        {"lesson.tvk.~Other", 0, otherBytes, InPlaceCopyEndSize(),
         otherBytes.size() + InPlaceCopyEndSize()},
        {"lesson.tvk.~Untld", 0, otherBytes, InPlaceCopyEndSize(), InPlaceCopyEndSize()},
    };
    Put(lesson, OldText);
    std::map<ino_t, const char*> names;
    for (const auto& c : cases) {
        const QString path = dir.filePath(c.name);
        Put(path, {});
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(std::max<qint64>(c.size, c.end.size())));
        ASSERT_TRUE(f.seek(f.size() - c.end.size()));
        ASSERT_EQ(f.write(c.end), c.end.size());
        names[InodeOf(path)] = c.name;
    }
    std::map<std::string, qint64> read;
    const auto recorded = [&](TFileDiskCalls calls = {}) {
        calls.read = [&](int fd, void* data, size_t size, off_t offset) {
            struct stat st {};
            if (::fstat(fd, &st) == 0 && names.count(st.st_ino))
                read[names[st.st_ino]] += qint64(size);
            return ::pread(fd, data, size, offset);
        };
        return calls;
    };
    const auto expectRead = [&](const char* when, bool atSave) {
        for (const auto& c : cases)
            EXPECT_LE(read[c.name], atSave ? c.readAtSave : c.readAtOpening)
                << when << ": " << c.name;
        read.clear();
    };

    SetFileDiskCalls(recorded());
    EXPECT_TRUE(InPlaceCopiesOf(lesson).isEmpty());
    expectRead("the copies looked for", false);
    for (const auto& c : cases)
        EXPECT_FALSE(InPlaceCopyTextAt(lesson, dir.filePath(c.name)).has_value()) << c.name;
    SetFileDiskCalls({});
    expectRead("each one's text asked for", false);

    const QString othersCopyHere = dir.filePath("lesson.tvk.~Other");
    const auto told = [&othersCopyHere] {
        return QList<TInPlaceCopyFile>{{.path = othersCopyHere,
                                        .device = DeviceOf(othersCopyHere),
                                        .inode = InodeOf(othersCopyHere)}};
    };
    const QStringList left1 = SaveLeaving(lesson, NewText, recorded(), told());
    expectRead("save by a rename", true);
    Put(othersCopyHere, otherBytes);
    names[InodeOf(othersCopyHere)] = "lesson.tvk.~Other";
    const QStringList left2 = SaveLeaving(lesson, NewText, NotTheOwnersCalls(recorded()), told());
    expectRead("save in place", true);
    EXPECT_TRUE(left1.isEmpty());
    EXPECT_TRUE(left2.isEmpty());
    // The copy told of went at each save; the rest stay.
    EXPECT_FALSE(QFile::exists(othersCopyHere));
    for (const auto& c : cases)
        if (c.size > 0) EXPECT_TRUE(QFile::exists(dir.filePath(c.name))) << c.name;
}

} // namespace
