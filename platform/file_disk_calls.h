// The system calls through which files are replaced, and the in-place copies kept beside them
// written, judged and removed.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <functional>

#include <sys/stat.h>
#include <sys/types.h>

// The calls that mark a temporary, put file content on the disk, give a replacing file the old
// one's mode and owner and tell what it got, put the key of a write in place on the file and read
// it, open, read and remove a file named like an in-place copy, and tell whether a user is a member
// of a group; tests stand in for them to make the disk fill up, to see when a file is marked,
// synced or read, to act as a file system without modes or attributes, as another user or as a
// folder with the sticky bit, or to stop at the rename. An empty member is the system's call (the
// file's folder is synced through `sync` too).
struct TFileDiskCalls {
    std::function<int(int fd)> mark = {};
    std::function<ssize_t(int fd, const void* data, size_t size)> write = {};
    std::function<int(int fd)> sync = {};
    std::function<int(int fd, mode_t mode)> chmod = {};
    std::function<int(int fd, uid_t owner, gid_t group)> chown = {};
    std::function<int(int fd, struct stat* st)> stat = {};
    std::function<int(const char* from, const char* to)> rename = {};
    std::function<int(int fd, const QByteArray& key)> key = {};
    std::function<ssize_t(int fd, void* data, size_t size)> readKey = {};
    std::function<int(const char* path, int flags)> open = {};
    std::function<ssize_t(int fd, void* data, size_t size, off_t offset)> read = {};
    std::function<int(const char* path)> remove = {};
    std::function<bool(uid_t user, gid_t group)> member = {};
};
void SetFileDiskCalls(TFileDiskCalls calls);

namespace disk_calls {

// The calls tests stand in for; an empty member is the system's call.
const TFileDiskCalls& Calls();
// Writes all of bytes, counting in done what went. 0, or the error.
int WriteAll(int fd, const QByteArray& bytes, qsizetype& done);
int Sync(int fd);
// Whether the open file `fd` is the one `st` describes.
bool SameFile(int fd, const struct stat& st);

} // namespace disk_calls
