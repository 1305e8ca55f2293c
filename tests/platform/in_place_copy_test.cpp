// The in-place copy a write in place keeps beside a file: only a file of the copy's name whose
// content carries the whole mark of its text counts as one, is found and may be removed; a
// person's file named like it, or the copy's text changed by a byte, is neither. It is offered
// only while it is the copy of a write into the file now at the name that did not finish; a
// finished save removes it, or, where it cannot, spends it and names it; and a file named like one
// is judged from its end before anything else of it is read.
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

// Replaces `target` with `bytes` with the disk calls `calls`; the copies the commit named as left.
QStringList SaveLeaving(const QString& target, const QByteArray& bytes, TFileDiskCalls calls) {
    SetFileDiskCalls(std::move(calls));
    TFileReplacement file(target);
    const bool saved = file.Write(bytes) && file.Commit();
    SetFileDiskCalls({});
    EXPECT_TRUE(saved) << file.ErrorText().toStdString();
    return file.LeftCopies();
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
        bool own;     // the program's copy of the lesson, which a finished save removes
    } cases[] = {
        {"lesson.tvk.~AbCdE", copy, true, true},
        {"lesson.tvk.~Notes", "teacher's notes", false, false},
        {"lesson.tvk.~Teach", NewText, false, false},
        {"lesson.tvk.~Chgd1", changed, false, false},
        {"lesson.tvk.~Short", copy.mid(1), false, false},
        {"lesson.tvk.~Longr", "x" + copy, false, false},
        {"lesson.tvk.~Markd", copy.chopped(1), false, false},
        {"lesson.tvk.~Extra", copy + "x", false, false},
        {"lesson.tvk.~Earlr", earlier, false, true},
        {"lesson.tvk.~EarCh", earlierChanged, false, false},
        {"lesson.tvk.~Othr1", othersCopy, false, true},
        {"lesson.tvk.~AbCd", copy, false, false},
        {"lesson.tvk.~AbCdEf", copy, false, false},
        {"lesson.tvk.~Ab-dE", copy, false, false},
        {"other.tvk.~AbCdE", copy, false, false},
        {"lesson.tvk~AbCdE", copy, false, false},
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

    // A replacement of the file that finishes removes every copy of it, and nothing else.
    for (const auto& c : cases) Put(dir.filePath(c.name), c.content);
    Put(dir.filePath("lesson.tvk.~Secnd"), copy);
    QString error;
    ASSERT_TRUE(ReplaceFile(target, "new text", &error)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("lesson.tvk.~Secnd")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QFile::exists(dir.filePath(c.name)), !c.own);
        if (!c.own) EXPECT_EQ(Content(dir.filePath(c.name)), c.content);
    }
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// Which of the copies that writes in place broken off left is offered. Rows: what came after the
// write that left the first copy. A copy is offered only while the file at the lesson's name is
// the file that write went into and still carries its key (where the file system keeps no
// attributes: that file, born when it was), and no larger than the write could leave it; a later
// write broken off leaves only its own copy offered; a later save that finished but could not
// remove the copy leaves it offered no more, whether it wrote by a rename or in place, and
// whether or not it could write the copy.
TEST(InPlaceCopies, OnlyTheCopyOfAnUnfinishedWriteIntoTheFileAtTheNameIsOffered) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lesson = dir.filePath("lesson.tvk"), moved = dir.filePath("moved.tvk");
    const QByteArray later = "\xFF\xFE"
                             "later lesson text";
    // The copy the first write left, another user's.
    QString first;
    enum class TOffered { First, None, Second };
    const struct {
        const char* what;
        bool attributes;                // the file system keeps extended attributes
        std::function<QString()> after; // the copy a later write left, if any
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
             EXPECT_EQ(SaveLeaving(lesson, later, StickyFolder({first}, false)).size(), 1);
             return QString();
         },
         TOffered::None},
        {"a later save in place that could not remove the copy nor write it", true,
         [&] {
             const ino_t inode = InodeOf(lesson);
             EXPECT_EQ(
                 SaveLeaving(lesson, later, NotTheOwnersCalls(StickyFolder({first}, false))).size(),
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
        {"no attributes: a later save by a rename that could not remove the copy nor write it",
         false,
         [&] {
             SaveLeaving(lesson, later, WithoutAttributes(StickyFolder({first}, false)));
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
        EXPECT_EQ(InPlaceCopiesOf(lesson), offered);
        EXPECT_EQ(InPlaceCopyTextAt(lesson, first).has_value(), c.offered == TOffered::First);
        if (!second.isEmpty()) EXPECT_EQ(InPlaceCopyTextAt(lesson, second), later);
        // Whatever came after, the copy is the program's, and is still there.
        EXPECT_EQ(InPlaceCopyText(Content(first)), NewText);
    }
}

// A finished save that cannot remove the copy a broken-off write left (a folder with the sticky
// bit, the copy another user's) names it, and spends it where it may write it: the copy stays the
// program's, no longer tied to the lesson. Either way it is never offered again, and no later save
// names it again; one that may remove it (its owner's) does.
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
                              StickyFolder({copy}, writable)),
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
                                StickyFolder({copy}, writable))
                        .isEmpty());
        EXPECT_TRUE(SaveLeaving(lesson,
                                "\xFF\xFE"
                                "in place",
                                NotTheOwnersCalls(StickyFolder({copy}, writable)))
                        .isEmpty());
        EXPECT_TRUE(InPlaceCopiesOf(lesson).isEmpty());
        EXPECT_TRUE(QFile::exists(copy));
        // Its owner's save removes it.
        EXPECT_TRUE(SaveLeaving(lesson,
                                "\xFF\xFE"
                                "owner's",
                                {})
                        .isEmpty());
        EXPECT_FALSE(QFile::exists(copy));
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
        // Another file's copy: not offered, so its text is not read at the opening; a save
        // removes it, once its hash is compared.
        {"lesson.tvk.~Other", 0, otherBytes, InPlaceCopyEndSize(),
         otherBytes.size() + InPlaceCopyEndSize()},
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

    const QStringList left1 = SaveLeaving(lesson, NewText, recorded());
    expectRead("save by a rename", true);
    Put(dir.filePath("lesson.tvk.~Other"), otherBytes);
    names[InodeOf(dir.filePath("lesson.tvk.~Other"))] = "lesson.tvk.~Other";
    const QStringList left2 = SaveLeaving(lesson, NewText, NotTheOwnersCalls(recorded()));
    expectRead("save in place", true);
    EXPECT_TRUE(left1.isEmpty());
    EXPECT_TRUE(left2.isEmpty());
    // The other file's copy went at each save; the rest stay.
    EXPECT_FALSE(QFile::exists(dir.filePath("lesson.tvk.~Other")));
    for (const auto& c : cases)
        if (c.size > 0) EXPECT_TRUE(QFile::exists(dir.filePath(c.name))) << c.name;
}

} // namespace
