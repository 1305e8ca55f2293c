// Files replaced whole. The new content goes to a temporary file beside the old one, named
// "<file>.~" and five letters or digits (seven bytes: a file name of up to 248 bytes has room for
// it), is synced to the disk, and takes the file's name by a rename only once
// all of it is there: a failure or a crash never leaves a file half written under its name. Files
// that belong together are all written before the first is committed, so that a full disk or a
// failed write leaves every one of them as it was. A link, or a chain of them, is followed to the
// file it names: that file is replaced, beside it, and the links stay.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include <sys/types.h>

class TFileReplacement {
public:
    explicit TFileReplacement(QString target);
    // A temporary file not committed is removed.
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    // Writes all of bytes to a new temporary file and syncs it to the disk. A new file gets the
    // usual permissions, a replaced one keeps its own mode and owner where the file system keeps
    // them (and is never made more open than it was where it does not); anything but a regular
    // file (a folder, a FIFO, a device) is not replaced. False with the cause in ErrorText.
    bool Write(const QByteArray& bytes);
    // The written file takes the target's name. False with the cause in ErrorText.
    bool Commit();
    const QString& ErrorText() const { return error_; }

private:
    void Discard();
    bool Fail(int code);
    bool Fail(const QString& text);

    QString target_;
    QString temporary_;
    QString error_;
};

// Replaces the file at `target` with `bytes` as a TFileReplacement does. False with the cause in
// *error.
bool ReplaceFile(const QString& target, const QByteArray& bytes, QString* error = nullptr);

// Removes the file at `path`; one that is not there counts as removed. False with the cause in
// *error.
bool RemoveFile(const QString& path, QString* error = nullptr);

// The cause of a failed write, for the user: a full disk, a missing permission, a read-only disk,
// a missing folder, a name too long and a chain of links too long in the program's own words, any
// other by the system's text for the error number.
QString FileErrorText(int code);

// The extended attribute a temporary file carries until it takes its target's name: a file a
// person named like a temporary one has none, and stays.
inline constexpr char TemporaryAttribute[] = "user.tarvik.temporary";

// Removes what replacements of `target` broken off by a crash left beside the file it names, where
// they make their temporaries: regular files named "<file>.~" and five letters or digits that carry
// TemporaryAttribute, or "<file>.~tarvik-" and six as earlier versions named them, last changed
// more than five minutes before the file `justWritten` was (one changed later may be written by
// another running copy of the program). No other file is touched.
void RemoveLeftoverTemporaries(const QString& target, const QString& justWritten);

// The file `path` names: each link of a chain followed to what it points to, a relative one from
// the link's folder, with every folder on the way resolved; `path` itself, its folder resolved,
// when it is no link or names nothing. Empty, with the cause in *code, when the chain does not end
// (a loop).
QString LinkedFile(const QString& path, int* code = nullptr);

// What `path` stands for: the file at the end of its chain when `path` is a link, else `path` as
// it is (also when the chain does not end). What a project keeps beside its file lies beside that.
QString FileBehindLink(const QString& path);

// The calls that put file content on the disk and give a replacing file the old one's mode and
// owner; tests stand in for them to make the disk fill up, to see when a file is synced or to
// act as a file system without modes. An empty member is the system's call.
struct TFileDiskCalls {
    std::function<ssize_t(int fd, const void* data, size_t size)> write;
    std::function<int(int fd)> sync;
    std::function<int(int fd, mode_t mode)> chmod;
    std::function<int(int fd, uid_t owner, gid_t group)> chown;
};
void SetFileDiskCalls(TFileDiskCalls calls);
