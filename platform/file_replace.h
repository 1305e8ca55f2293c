// Files replaced whole. The new content goes to a temporary file beside the old one, named
// "<file>.~tarvik-" and six letters or digits, is synced to the disk, and takes the file's name by
// a rename only once all of it is there: a failure or a crash never leaves a file half written
// under its name. Files that belong together are all written before the first is committed, so
// that a full disk or a failed write leaves every one of them as it was.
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
    // usual permissions, a replaced one keeps its own. False with the cause in ErrorText.
    bool Write(const QByteArray& bytes);
    // The written file takes the target's name. False with the cause in ErrorText.
    bool Commit();
    const QString& ErrorText() const { return error_; }

private:
    void Discard();
    bool Fail(int code);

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

// The cause of a failed write, for the user: a full disk, a missing permission, a
// read-only disk and a missing folder in the program's own words, any other by the system's text
// for the error number.
QString FileErrorText(int code);

// Removes what replacements of `target` broken off by a crash left beside it: regular files named
// "<target>.~tarvik-" and six letters or digits, last changed more than five minutes before the
// file `justWritten` was (one changed later may be written by another running copy of the
// program). No other file is touched.
void RemoveLeftoverTemporaries(const QString& target, const QString& justWritten);

// The calls that put file content on the disk; tests stand in for them to make the disk fill up
// or to see when a file is synced. An empty member is the system's call.
struct TFileDiskCalls {
    std::function<ssize_t(int fd, const void* data, size_t size)> write;
    std::function<int(int fd)> sync;
};
void SetFileDiskCalls(TFileDiskCalls calls);
