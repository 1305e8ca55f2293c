// Writes in place as a saver who may not give a file its owner makes them, broken off by a full
// disk inside the file, which leave the whole new text beside it as its copy; a file system
// without attributes, and a folder with the sticky bit; and a copy as the earlier version marked
// it, without a tie.
#pragma once

#include "platform/file_replace.h"
#include "platform/in_place_copy.h"
#include "tests/support/limited_room.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <QtEndian>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// `calls` for a saver who may not give a file its owner: the system refuses the owner, and the
// new file has another one. The lesson is written in place.
inline TFileDiskCalls NotTheOwnersCalls(TFileDiskCalls calls = {}) {
    calls.chown = [](int, uid_t, gid_t) {
        errno = EPERM;
        return -1;
    };
    calls.stat = [](int fd, struct stat* st) {
        const int result = ::fstat(fd, st);
        st->st_uid += 1;
        return result;
    };
    return calls;
}

// A file system that keeps no extended attributes, as far as the key of a write in place goes:
// it can be neither put on a file nor read.
inline TFileDiskCalls WithoutAttributes(TFileDiskCalls calls = {}) {
    calls.key = [](int, const QByteArray&) {
        errno = ENOTSUP;
        return -1;
    };
    calls.readKey = [](int, void*, size_t) -> ssize_t {
        errno = ENOTSUP;
        return -1;
    };
    return calls;
}

// A folder with the sticky bit, the copies `theirs` in it another user's: their removal is
// refused, and, unless `writable` (the saver may write them, as a member of their group), so is
// their opening for a write.
inline TFileDiskCalls StickyFolder(const QStringList& theirs, bool writable,
                                   TFileDiskCalls calls = {}) {
    QSet<QByteArray> names;
    for (const QString& path : theirs) names.insert(QFile::encodeName(path));
    calls.remove = [names](const char* path) {
        if (!names.contains(path)) return ::unlink(path);
        errno = EPERM;
        return -1;
    };
    calls.open = [names, writable](const char* path, int flags) {
        if (names.contains(path) && !writable && (flags & O_ACCMODE) != O_RDONLY) {
            errno = EACCES;
            return -1;
        }
        return ::open(path, flags);
    };
    return calls;
}

// Writes `bytes` in place into `target` as a saver who may not give it its owner, with `others`
// for the other disk calls, until the disk is full `into` bytes into the file. The copy the write
// left beside it; empty where it left none.
inline QString BrokenOffWriteInPlace(const QString& target, const QByteArray& bytes,
                                     TFileDiskCalls others = {}, qint64 into = 10) {
    const QDir folder = QFileInfo(target).dir();
    const QStringList before = folder.entryList(QDir::Files | QDir::Hidden);
    {
        const LimitedRoom full(TLimit::FullDisk, bytes.size() + InPlaceCopyMarkSize() + into,
                               NotTheOwnersCalls(std::move(others)));
        if (ReplaceFile(target, bytes)) return {};
    }
    QStringList made = folder.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : before) made.removeAll(name);
    return made.size() == 1 ? folder.filePath(made[0]) : QString();
}

// The bytes of a copy of `text` as the earlier version marked it: its tag, the text's length and
// its SHA-256, and nothing that ties it to a write.
inline QByteArray EarlierInPlaceCopy(const QByteArray& text) {
    QByteArray length(8, Qt::Uninitialized);
    qToLittleEndian<quint64>(quint64(text.size()), length.data());
    return text + QByteArray("\0tarvik in-place copy\0", 22) + length +
           QCryptographicHash::hash(text, QCryptographicHash::Sha256);
}
