// Files replaced whole: which temporary files left beside a file count as the program's own
// leftovers, how the cause of a failed write is put to the user, which permissions, owner and
// group a written file takes, and what a link at its name does.
#include "platform/file_replace.h"
#include "platform/in_place_copy.h"

#include "tests/support/file_content.h"
#include "tests/support/limited_room.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <vector>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// A file changed at `changed`, marked as a temporary of the program's when `own`.
void Put(const QString& path, const QDateTime& changed, bool own = true) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.setFileTime(changed, QFileDevice::FileModificationTime));
    if (own) {
        ASSERT_EQ(::setxattr(QFile::encodeName(path).constData(), TemporaryAttribute, "", 0, 0), 0);
    }
}

// Only regular files of the program's mark for that very file go, the mark of earlier versions
// too, never a person's file named like a temporary one, and only once they have been left
// unchanged for longer than a save of another running copy could take.
TEST(LeftoverTemporaries, OnlyOwnMarkedFilesLeftLongEnough) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("lesson.tvk");
    // An hour ahead, so that the folder and the link made now are old enough to go if they could.
    const QDateTime now = QDateTime::currentDateTime().addSecs(3600);
    Put(target, now);
    // A few minutes: longer than a save takes, and not so long that the leftovers pile up.
    constexpr qint64 Limit = 5 * 60 * 1000;
    const struct {
        const char* name;
        qint64 age; // before the file just written
        bool removed;
    } cases[] = {
        {"lesson.tvk.~AbCdE", Limit + 1, true},
        {"lesson.tvk.~x1Y2z", Limit, false},
        {"lesson.tvk.~AbCd", Limit + 1, false},
        {"lesson.tvk.~AbCdEf", Limit + 1, false},
        {"lesson.tvk.~Ab-dE", Limit + 1, false},
        {"lesson.tvk~AbCdE", Limit + 1, false},
        {"other.tvk.~AbCdE", Limit + 1, false},
        {"lesson.tvk.~tarvik-AbCdEf", Limit + 1, true},
        {"lesson.tvk.~tarvik-000000", 24 * 3600 * 1000, true},
        {"lesson.tvk.~tarvik-x1Y2z3", Limit, false},
        {"lesson.tvk.~tarvik-q9W8e7", 0, false},
        {"lesson.tvk.~tarvik-r5T4y3", -60 * 1000, false}, // a clock ahead
        {"lesson.tvk.~tarvik-AbCdE", Limit + 1, false},
        {"lesson.tvk.~tarvik-AbCdEfG", Limit + 1, false},
        {"lesson.tvk.~tarvik-AbC-Ef", Limit + 1, false},
        {"lesson.tvk.~tarvik-ÄbCdEf", Limit + 1, false},
        {"lesson.tvk.~Tarvik-AbCdEf", Limit + 1, false},
        {"lesson.tvk.AbCdEf", Limit + 1, false}, // an earlier naming, or a person's
        {"lesson.tvk.backup", Limit + 1, false},
        {"other.tvk.~tarvik-AbCdEf", Limit + 1, false},
        {"x.lesson.tvk.~tarvik-AbCdEf", Limit + 1, false},
        {"lesson.tvq.~tarvik-AbCdEf", Limit + 1, false},
    };
    for (const auto& c : cases) Put(dir.filePath(QString::fromUtf8(c.name)), now.addMSecs(-c.age));
    // Named as the program names its temporaries, but made by a person: no attribute.
    const QString persons = dir.filePath("lesson.tvk.~notes");
    Put(persons, now.addMSecs(-Limit - 1), false);
    ASSERT_TRUE(QDir(dir.path()).mkdir("lesson.tvk.~tarvik-Folder"));
    ASSERT_TRUE(
        QFile::link(dir.filePath("lesson.tvk.backup"), dir.filePath("lesson.tvk.~tarvik-LinkAB")));

    RemoveLeftoverTemporaries(target, target);
    for (const auto& c : cases)
        EXPECT_EQ(QFileInfo::exists(dir.filePath(QString::fromUtf8(c.name))), !c.removed) << c.name;
    EXPECT_TRUE(QFileInfo::exists(persons));
    EXPECT_TRUE(QFileInfo(dir.filePath("lesson.tvk.~tarvik-Folder")).isDir());
    EXPECT_TRUE(QFileInfo(dir.filePath("lesson.tvk.~tarvik-LinkAB")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target));

    // Without a file just written there is no time to measure by: nothing goes.
    RemoveLeftoverTemporaries(target, dir.filePath("missing.tvk"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("lesson.tvk.~tarvik-x1Y2z3")));
}

bool HasTemporaryAttribute(const QString& path) {
    return ::getxattr(QFile::encodeName(path).constData(), TemporaryAttribute, nullptr, 0) >= 0;
}

// A temporary carries the program's attribute from before it has a name, so that no moment leaves
// it named and unmarked, and while it is written; the file that takes the target's name carries
// none, so it never counts as a leftover.
TEST(LeftoverTemporaries, OnlyTheTemporaryCarriesTheAttribute) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("lesson.tvk");
    TFileReplacement replacement(target);
    std::vector<nlink_t> names; // of the temporary as it is marked
    SetFileDiskCalls({.mark = [&names](int fd) {
        struct stat st {};
        ::fstat(fd, &st);
        names.push_back(st.st_nlink);
        return ::fsetxattr(fd, TemporaryAttribute, "", 0, 0);
    }});
    const bool written = replacement.Write("project");
    SetFileDiskCalls({});
    ASSERT_TRUE(written);
    EXPECT_EQ(names, std::vector<nlink_t>{0});
    const QStringList temporaries =
        QDir(dir.path()).entryList({QStringLiteral("lesson.tvk.~*")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(temporaries.size(), 1);
    EXPECT_TRUE(HasTemporaryAttribute(dir.filePath(temporaries[0])));
    ASSERT_TRUE(replacement.Commit());
    EXPECT_FALSE(HasTemporaryAttribute(target));
}

// The common causes of a failed write are named in the program's words, the rest in the
// system's.
TEST(FileErrorText, CommonCausesInTheProgramsWords) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {ENOSPC, "ディスクの空き容量が足りません"}, {EDQUOT, "ディスクの空き容量が足りません"},
        {EACCES, "書き込みが許可されていません"},   {EPERM, "書き込みが許可されていません"},
        {EROFS, "ディスクが読み取り専用です"},      {ENOENT, "保存先のフォルダがありません"},
        {ENOTDIR, "保存先のフォルダがありません"},  {ENAMETOOLONG, "ファイルの名前が長すぎます"},
        {ELOOP, "リンクの連なりが長すぎます"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileErrorText(c.code), QString::fromUtf8(c.text)) << c.code;
    for (const int code : {EFBIG, EIO, EISDIR})
        EXPECT_EQ(FileErrorText(code), qt_error_string(code));
}

// A chain of links, relative ones through other folders, is followed to its end: the file there
// is replaced, its temporary made beside it, and leftovers looked for there; a chain that does
// not end within 40 links writes nothing. Each link stays.
TEST(FileReplacement, AChainOfLinksIsFollowedToItsEnd) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir root(dir.path());
    for (const char* folder : {"work", "mid", "store"}) ASSERT_TRUE(root.mkdir(folder));
    const QString end = dir.filePath("store/real2.tvk");
    {
        QFile f(end);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    ASSERT_TRUE(QFile::link("../store/real2.tvk", dir.filePath("mid/mid.tvk")));
    ASSERT_TRUE(QFile::link("../mid/mid.tvk", dir.filePath("work/chain.tvk")));
    const QString leftover = dir.filePath("store/real2.tvk.~AbCdE");
    Put(leftover, QDateTime::currentDateTime().addSecs(-3600));

    QStringList synced;
    SetFileDiskCalls({.sync = [&synced](int fd) {
        synced << QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget();
        return ::fsync(fd);
    }});
    QString error;
    const bool written = ReplaceFile(dir.filePath("work/chain.tvk"), "new", &error);
    SetFileDiskCalls({});
    ASSERT_TRUE(written) << error.toStdString();
    EXPECT_EQ(Content(end), "new");
    ASSERT_EQ(synced.size(), 1);
    EXPECT_EQ(QFileInfo(synced[0]).dir().canonicalPath(),
              QDir(dir.filePath("store")).canonicalPath());
    EXPECT_EQ(QFileInfo(dir.filePath("mid/mid.tvk")).symLinkTarget(), end);
    EXPECT_EQ(QFileInfo(dir.filePath("work/chain.tvk")).symLinkTarget(),
              dir.filePath("mid/mid.tvk"));
    RemoveLeftoverTemporaries(dir.filePath("work/chain.tvk"), end);
    EXPECT_FALSE(QFileInfo::exists(leftover));

    // 40 links in a row are followed, 41 are not; a loop never ends.
    for (const int links : {40, 41}) {
        SCOPED_TRACE(links);
        const QString chain = dir.filePath(QStringLiteral("chain%1").arg(links));
        ASSERT_TRUE(root.mkdir(QFileInfo(chain).fileName()));
        for (int i = 0; i < links; ++i)
            ASSERT_TRUE(QFile::link(QStringLiteral("%1.tvk").arg(i + 1),
                                    QStringLiteral("%1/%2.tvk").arg(chain).arg(i)));
        const QString last = QStringLiteral("%1/%2.tvk").arg(chain).arg(links);
        EXPECT_EQ(ReplaceFile(chain + QStringLiteral("/0.tvk"), "new", &error), links <= 40);
        EXPECT_EQ(Content(last), links <= 40 ? QByteArray("new") : QByteArray());
        if (links > 40) {
            EXPECT_EQ(error, FileErrorText(ELOOP));
        }
    }
    ASSERT_TRUE(QFile::link("b.tvk", dir.filePath("a.tvk")));
    ASSERT_TRUE(QFile::link("a.tvk", dir.filePath("b.tvk")));
    EXPECT_FALSE(ReplaceFile(dir.filePath("a.tvk"), "new", &error));
    EXPECT_TRUE(QFileInfo(dir.filePath("a.tvk")).isSymLink());
    EXPECT_TRUE(QFileInfo(dir.filePath("b.tvk")).isSymLink());
}

// A file system that keeps no modes or owners (FAT through FUSE) refuses to copy them with
// ENOSYS, EPERM or ENOTSUP, as the system refuses an owner the user may not give: the file is
// replaced all the same, no more open than it was. Another failure of the copy fails the
// replacement and leaves the old file.
TEST(FileReplacement, AModeOrOwnerThatCannotBeCopiedStillSaves) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("lesson.tvk");
    // The system's call, or a refusal with `code`.
    const auto refusedOr = [](int code, auto call) {
        return [code, call](auto... arguments) {
            if (code == 0) return call(arguments...);
            errno = code;
            return -1;
        };
    };
    const struct {
        const char* what;
        int chmodError, chownError;
        bool replaced;
    } cases[] = {
        {"mode: not implemented", ENOSYS, 0, true},
        {"mode: not permitted", EPERM, 0, true},
        {"mode: not supported", ENOTSUP, 0, true},
        {"owner: not implemented", 0, ENOSYS, true},
        {"owner: not permitted", 0, EPERM, true},
        {"owner: not supported", 0, ENOTSUP, true},
        {"mode: an input/output error", EIO, 0, false},
        {"owner: an input/output error", 0, EIO, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("old");
        }
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);
        SetFileDiskCalls({.chmod = refusedOr(c.chmodError, ::fchmod),
                          .chown = refusedOr(c.chownError, ::fchown)});
        QString error;
        const bool replaced = ReplaceFile(target, "new", &error);
        SetFileDiskCalls({});
        EXPECT_EQ(replaced, c.replaced) << error.toStdString();
        EXPECT_EQ(Content(target), c.replaced ? "new" : "old");
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"lesson.tvk"});
    }
}

// Only a regular file is replaced: a folder and a FIFO, also behind a link, are refused at once
// and stay; a missing file at a chain's end is made there. (No device is tried: a writer that
// failed the test would replace it.)
TEST(FileReplacement, OnlyARegularFileIsReplaced) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.tvk"));
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("fifo.tvk")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("fifo.tvk", dir.filePath("to_fifo.tvk")));
    for (const char* name : {"folder.tvk", "fifo.tvk", "to_fifo.tvk"}) {
        SCOPED_TRACE(name);
        QString error;
        EXPECT_FALSE(ReplaceFile(dir.filePath(name), "new", &error));
        EXPECT_EQ(error, QStringLiteral("通常のファイルではありません"));
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("fifo.tvk")).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.tvk")).isDir());
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"fifo.tvk", "folder.tvk", "to_fifo.tvk"}));

    ASSERT_TRUE(QFile::link("new/made.tvk", dir.filePath("to_new.tvk")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("new"));
    EXPECT_TRUE(ReplaceFile(dir.filePath("to_new.tvk"), "new"));
    EXPECT_EQ(Content(dir.filePath("new/made.tvk")), "new");
    EXPECT_TRUE(QFileInfo(dir.filePath("to_new.tvk")).isSymLink());
}

// The owner's call comes before the mode's: a change of owner by an ordinary user clears the
// set-user-ID and set-group-ID bits, which the mode then gives back.
TEST(FileReplacement, TheOwnerIsGivenBeforeTheMode) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("shared.tvk");
    for (const mode_t mode : {mode_t(02775), mode_t(04755), mode_t(06770)}) {
        SCOPED_TRACE(testing::Message() << std::oct << mode);
        {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("old");
        }
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), mode), 0);
        QStringList calls;
        SetFileDiskCalls({.chmod =
                              [&calls](int fd, mode_t m) {
                                  calls << QStringLiteral("mode");
                                  return ::fchmod(fd, m);
                              },
                          .chown = [&calls](int fd, uid_t owner, gid_t group) {
                              calls << QStringLiteral("owner");
                              // As the system does for an ordinary user.
                              struct stat st {};
                              if (::fchown(fd, owner, group) != 0 || ::fstat(fd, &st) != 0)
                                  return -1;
                              return ::fchmod(fd, st.st_mode & 01777);
                          }});
        const bool replaced = ReplaceFile(target, "new");
        SetFileDiskCalls({});
        ASSERT_TRUE(replaced);
        EXPECT_EQ(calls, (QStringList{"owner", "mode"}));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(Content(target), "new");
    }
}

// Who saves: the file's owner, or a user who may not give the new file the old owner, or the old
// group (the system refuses, and the new file has the user's own).
enum class TSaver { Owner, NotTheOwner, NotInTheGroup };

TFileDiskCalls CallsOf(TSaver saver) {
    if (saver == TSaver::Owner) return {};
    return {.chown = [](int, uid_t, gid_t) {
                errno = EPERM;
                return -1;
            },
            .stat = [saver](int fd, struct stat* st) {
                const int result = ::fstat(fd, st);
                (saver == TSaver::NotTheOwner ? st->st_uid : st->st_gid) += 1;
                return result;
            }};
}

ino_t InodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// When another file takes the name of the one being saved: never, after the old file was looked at
// and before it is opened for the write in place (the look at what the temporary got comes between
// them), or once the temporary is written.
enum class TOtherFile { Never, BeforeTheOpen, BeforeTheCommit };

// What fails with an input/output error once the commit has begun: nothing, or one of the steps
// that keep the copy and tie it to the file before the first byte in place.
enum class TFailing {
    Nothing,
    CopysMark,
    CopysSync,
    FoldersSync,
    KeyOnTheFile,
    // The key refused, as a file system that keeps attributes may for its own reasons.
    KeyRefused,
    KeysSync
};

// A file whose owner or group the new one cannot take is written in place once the whole
// temporary is on the disk: it stays the same file, with its owner, group and mode, holding exactly
// the new bytes also where they are fewer than the old, and the temporary goes. Where it can, the
// file is still replaced by a rename. A write in place broken off after its first byte leaves the
// whole temporary, without the mark, named in the message; one broken off before leaves the file
// as it was and no temporary. Another file put at the name since the old one was looked at is not
// written into. The write in place does not begin where its copy could not be kept and tied to the
// file for another cause than a full disk (the copy's mark, the copy's sync or its folder's, the
// key on the file or its sync failing): the save fails with that cause, and the file keeps its
// bytes, its inode and no key, with no copy or temporary beside it. The file carries the key of
// the write only while its copy is kept.
TEST(FileReplacement, AFileWhoseOwnerCannotBeKeptIsWrittenInPlace) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("shared.tvk");
    const QByteArray old(64, 'o'), someones = "someone's";
    constexpr qsizetype Longer = 100, Shorter = 20;
    const qsizetype mark = InPlaceCopyMarkSize();
    const struct {
        const char* what;
        TSaver saver;
        qsizetype size; // of the new content
        qint64 room; // bytes written before the disk is full; -1: room enough
        TOtherFile other;
        bool written, inPlace, copyKept;
        TFailing failing = TFailing::Nothing;
    } cases[] = {
        {"the owner's own save", TSaver::Owner, Longer, -1, TOtherFile::Never, true, false, false},
        {"a save that cannot give the owner", TSaver::NotTheOwner, Longer, -1, TOtherFile::Never,
         true, true, false},
        {"a save that cannot give the group", TSaver::NotInTheGroup, Longer, -1, TOtherFile::Never,
         true, true, false},
        {"a shorter save that cannot give the owner", TSaver::NotTheOwner, Shorter, -1,
         TOtherFile::Never, true, true, false},
        {"full inside the copy's mark", TSaver::NotTheOwner, Longer, Longer + mark - 1,
         TOtherFile::Never, false, true, false},
        {"full at the first byte in place", TSaver::NotTheOwner, Longer, Longer + mark,
         TOtherFile::Never, false, true, false},
        {"full inside the file in place", TSaver::NotTheOwner, Longer, Longer + mark + 10,
         TOtherFile::Never, false, true, true},
        {"another file at the name before the open", TSaver::NotTheOwner, Longer, -1,
         TOtherFile::BeforeTheOpen, false, false, false},
        {"another file at the name before the commit", TSaver::NotTheOwner, Longer, -1,
         TOtherFile::BeforeTheCommit, false, false, false},
        {"the copy's mark failing", TSaver::NotTheOwner, Longer, -1, TOtherFile::Never, false, true,
         false, TFailing::CopysMark},
        {"the copy's sync failing", TSaver::NotTheOwner, Longer, -1, TOtherFile::Never, false, true,
         false, TFailing::CopysSync},
        {"its folder's sync failing", TSaver::NotTheOwner, Longer, -1, TOtherFile::Never, false,
         true, false, TFailing::FoldersSync},
        {"the key on the file failing", TSaver::NotTheOwner, Longer, -1, TOtherFile::Never, false,
         true, false, TFailing::KeyOnTheFile},
        {"the key refused on the file", TSaver::NotTheOwner, Longer, -1, TOtherFile::Never, false,
         true, false, TFailing::KeyRefused},
        {"the key's sync failing", TSaver::NotTheOwner, Longer, -1, TOtherFile::Never, false, true,
         false, TFailing::KeysSync},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::remove(dir.filePath(name)));
        {
            QFile f(target);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
        const ino_t inode = InodeOf(target);
        const QByteArray fresh(c.size, 'n');
        // The old file stays open while another takes its name, so that the new one cannot get
        // its inode number.
        QFile held(target);
        const auto putSomeones = [&] {
            if (held.isOpen()) return;
            EXPECT_TRUE(held.open(QIODevice::ReadOnly));
            EXPECT_TRUE(QFile::remove(target));
            QFile f(target);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(someones);
        };
        TFileDiskCalls calls = CallsOf(c.saver);
        // Once the commit has begun, the step of the row fails.
        bool committing = false;
        ino_t temporary = 0;
        const auto fails = [&](TFailing step, bool there) {
            if (!committing || c.failing != step || !there) return false;
            errno = EIO;
            return true;
        };
        const auto inodeOf = [](int fd) {
            struct stat st {};
            return ::fstat(fd, &st) == 0 ? st.st_ino : 0;
        };
        if (c.failing != TFailing::Nothing) {
            calls.write = [&](int fd, const void* data, size_t size) -> ssize_t {
                if (fails(TFailing::CopysMark, inodeOf(fd) == temporary)) return -1;
                return ::write(fd, data, size);
            };
            calls.sync = [&](int fd) {
                struct stat st {};
                ::fstat(fd, &st);
                if (fails(TFailing::CopysSync, st.st_ino == temporary) ||
                    fails(TFailing::FoldersSync, S_ISDIR(st.st_mode)) ||
                    fails(TFailing::KeysSync, st.st_ino == inode))
                    return -1;
                return ::fsync(fd);
            };
            calls.key = [&](int fd, const QByteArray& key) {
                if (fails(TFailing::KeyOnTheFile, true)) return -1;
                if (fails(TFailing::KeyRefused, true)) {
                    errno = EACCES;
                    return -1;
                }
                return ::fsetxattr(fd, InPlaceAttribute, key.constData(), size_t(key.size()), 0);
            };
        }
        if (c.other == TOtherFile::BeforeTheOpen) {
            calls.stat = [&putSomeones, look = calls.stat](int fd, struct stat* st) {
                putSomeones();
                return look(fd, st);
            };
        }
        TFileReplacement file(target);
        QString error;
        bool committed = false;
        {
            std::optional<LimitedRoom> full;
            if (c.room >= 0)
                full.emplace(TLimit::FullDisk, c.room, calls);
            else
                SetFileDiskCalls(calls);
            committed = file.Write(fresh);
            if (c.other != TOtherFile::BeforeTheOpen) {
                ASSERT_TRUE(committed) << file.ErrorText().toStdString();
            }
            if (c.other == TOtherFile::BeforeTheCommit) putSomeones();
            temporary = InodeOf(file.Temporary());
            committing = true;
            committed = committed && file.Commit();
            error = file.ErrorText();
            if (!full) SetFileDiskCalls({});
        }
        EXPECT_EQ(committed, c.written) << error.toStdString();
        const QStringList others = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        if (c.other != TOtherFile::Never) {
            EXPECT_EQ(Content(target), someones);
            EXPECT_EQ(others, QStringList{"shared.tvk"});
            EXPECT_EQ(error, QStringLiteral("保存の間に別のファイルがこの名前になりました"));
            continue;
        }
        EXPECT_EQ(InodeOf(target) == inode, c.inPlace);
        EXPECT_EQ(::getxattr(QFile::encodeName(target).constData(), InPlaceAttribute, nullptr, 0) >=
                      0,
                  c.copyKept);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        if (c.written) {
            EXPECT_EQ(Content(target), fresh);
            EXPECT_EQ(others, QStringList{"shared.tvk"});
        } else if (!c.copyKept) {
            EXPECT_EQ(Content(target), old);
            EXPECT_EQ(others, QStringList{"shared.tvk"});
            EXPECT_EQ(error, FileErrorText(c.failing == TFailing::Nothing      ? ENOSPC
                                           : c.failing == TFailing::KeyRefused ? EACCES
                                                                               : EIO));
            EXPECT_FALSE(file.KeptCopy().has_value());
        } else {
            ASSERT_EQ(others.size(), 2);
            const QString copy = dir.filePath(others[others[0] == "shared.tvk" ? 1 : 0]);
            EXPECT_EQ(InPlaceCopyTextAt(target, copy), fresh);
            EXPECT_EQ(InPlaceCopiesOf(target), QStringList{copy});
            ASSERT_TRUE(file.KeptCopy().has_value());
            EXPECT_EQ(file.KeptCopy()->path, copy);
            EXPECT_EQ(file.KeptCopy()->inode, InodeOf(copy));
            EXPECT_FALSE(HasTemporaryAttribute(copy));
            EXPECT_EQ(error, FileErrorText(ENOSPC) +
                                 QStringLiteral("\n保存する内容は次のファイルに残っています\n") +
                                 copy);
        }
    }
}

// The copy of a write in place reaches the disk before the first byte is written into the file:
// with the disk calls recorded, the copy's sync and its folder's (its name), and the file's (the
// key on it), all come before the first write into the file.
TEST(FileReplacement, TheCopyIsOnTheDiskBeforeTheFirstByteInPlace) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("shared.tvk");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(64, 'o'));
    }
    const ino_t inode = InodeOf(target);
    ino_t temporary = 0;
    QStringList calls;
    TFileDiskCalls recorded = CallsOf(TSaver::NotTheOwner);
    recorded.write = [&](int fd, const void* data, size_t size) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_ino == inode)
            calls << QStringLiteral("write into the file");
        return ::write(fd, data, size);
    };
    recorded.sync = [&](int fd) {
        struct stat st {};
        ::fstat(fd, &st);
        if (S_ISDIR(st.st_mode))
            calls << QStringLiteral("sync of the copy's folder");
        else if (st.st_ino == temporary)
            calls << QStringLiteral("sync of the copy");
        else if (st.st_ino == inode)
            calls << QStringLiteral("sync of the file");
        return ::fsync(fd);
    };
    SetFileDiskCalls(recorded);
    TFileReplacement file(target);
    const bool written = file.Write(QByteArray(100, 'n'));
    temporary = InodeOf(file.Temporary());
    calls.clear();
    const bool committed = written && file.Commit();
    SetFileDiskCalls({});
    ASSERT_TRUE(committed) << file.ErrorText().toStdString();
    EXPECT_EQ(InodeOf(target), inode);
    const qsizetype first = calls.indexOf(QStringLiteral("write into the file"));
    ASSERT_GE(first, 0) << calls.join(u',').toStdString();
    EXPECT_EQ(calls.first(first).join(u',').toStdString(),
              "sync of the copy,sync of the copy's folder,sync of the file");
}

// A file written beside another, with a link at its name, replaces the link itself: nothing is
// made or changed where the link, or a chain of them, leads, also where it leads nowhere or to a
// folder; the temporary is made beside the name and looked for there.
TEST(FileReplacement, ALinkAtTheNameIsReplacedItself) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir root(dir.path());
    for (const char* folder : {"lesson", "outside"}) ASSERT_TRUE(root.mkdir(folder));
    const QString text = dir.filePath("outside/text.txt");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("teacher's text");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(text).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("../outside/text.txt", dir.filePath("outside/mid.txt")));
    const struct {
        const char* name;
        const char* link;
    } cases[] = {
        {"dangling.jpg", "../outside/created.jpg"},
        {"to_text.jpg", "../outside/text.txt"},
        {"chain.jpg", "../outside/mid.txt"},
        {"loop.jpg", "loop.jpg"},
        {"folder.jpg", "../outside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = dir.filePath(QStringLiteral("lesson/") + c.name);
        ASSERT_TRUE(QFile::link(QString::fromUtf8(c.link), name));
        QString error;
        EXPECT_TRUE(ReplaceFile(name, "picture", &error, {.links = TLinkAtName::Replace}))
            << error.toStdString();
        EXPECT_FALSE(QFileInfo(name).isSymLink());
        EXPECT_EQ(Content(name), "picture");
    }
    EXPECT_EQ(QDir(dir.filePath("outside")).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{"mid.txt", "text.txt"}));
    EXPECT_EQ(Content(text), "teacher's text");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(text).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Leftovers beside the name, not beside where a link there leads.
    const QString name = dir.filePath("lesson/lesson.tvq");
    ASSERT_TRUE(QFile::link("../outside/text.txt", name));
    const QString beside = name + QStringLiteral(".~AbCdE");
    const QString there = text + QStringLiteral(".~AbCdE");
    for (const QString& leftover : {beside, there})
        Put(leftover, QDateTime::currentDateTime().addSecs(-3600));
    RemoveLeftoverTemporaries(name, text, TLinkAtName::Replace);
    EXPECT_FALSE(QFileInfo::exists(beside));
    EXPECT_TRUE(QFileInfo::exists(there));
}

// A file written beside another takes that one's permissions from its making on, also where the
// user's file mode mask would give it fewer, never more open than a file it copies; a replaced one
// keeps its own, never more open than either. One that cannot take the other's group (its saver is
// not in it) gives its own group nothing.
TEST(FileReplacement, AFileBesideAnotherIsNoMoreOpenThanIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("lesson.tvq");
    const mode_t mask = ::umask(022);
    const struct {
        int old; // -1: no file there
        int like; // -1: none given
        mode_t limit;
        mode_t result;
        bool othersGroup = false; // the like file's group is one the saver may not give
    } cases[] = {
        {-1, 0600, 0777, 0600}, {-1, 0660, 0777, 0660}, {-1, 0664, 0640, 0640},
        {-1, -1, 0600, 0600},   {-1, -1, 0777, 0644},    {0644, 0600, 0777, 0600},
        {0640, 0666, 0777, 0640}, {0664, 0666, 0604, 0604},
        {-1, 0640, 0777, 0600, true}, {-1, 0664, 0777, 0604, true}, {-1, 0610, 0777, 0600, true},
        {-1, 0600, 0777, 0600, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << "old " << c.old << ", like " << c.like
                                        << ", limit " << c.limit
                                        << (c.othersGroup ? ", another's group" : ""));
        QFile::remove(target);
        if (c.old >= 0) {
            Put(target, QDateTime::currentDateTime(), false);
            ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), mode_t(c.old)), 0);
        }
        // The temporary's permissions at every step while it is written.
        std::vector<mode_t> seen;
        const auto look = [&seen](int fd) {
            struct stat st {};
            ::fstat(fd, &st);
            seen.push_back(st.st_mode & 07777);
        };
        SetFileDiskCalls({.write =
                              [&look](int fd, const void* data, size_t size) {
                                  look(fd);
                                  return ::write(fd, data, size);
                              },
                          .chmod =
                              [&look](int fd, mode_t mode) {
                                  look(fd);
                                  return ::fchmod(fd, mode);
                              },
                          .chown = [othersGroup = c.othersGroup](int fd, uid_t owner, gid_t group) {
                              if (!othersGroup) return ::fchown(fd, owner, group);
                              errno = EPERM;
                              return -1;
                          }});
        TReplacementRules rules{.links = TLinkAtName::Replace, .modeLimit = c.limit};
        const gid_t group = c.othersGroup ? ::getgid() + 1 : ::getgid();
        if (c.like >= 0) rules.like = TFileAccess{mode_t(c.like), ::getuid(), group};
        const bool written = ReplaceFile(target, "after-images", nullptr, rules);
        SetFileDiskCalls({});
        ASSERT_TRUE(written);
        ASSERT_FALSE(seen.empty());
        for (const mode_t m : seen) EXPECT_EQ(m & ~c.result, 0u) << std::oct << m;
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.result);
    }
    ::umask(mask);
}

} // namespace
