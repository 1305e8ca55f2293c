// Files replaced whole. The new content goes to a temporary file beside the old one, named
// "<file>." and six letters or digits, is flushed to the disk, and takes the file's name by a
// rename only once all of it is there: a failure or a crash never leaves a file half written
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

    // Writes all of bytes to a new temporary file and flushes it to the disk. A new file gets the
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

// The cause of a failed file operation, for the user: a full disk in the program's own words,
// any other by the system's text for the error number.
QString FileErrorText(int code);

// Removes what replacements of `target` broken off by a crash left beside it: the files named
// "<target>." and six letters or digits. No other file is touched.
void RemoveLeftoverTemporaries(const QString& target);

// The call that writes file content; tests stand in for it to make the disk fill up. An empty
// call restores the system's write.
using TFileWriteCall = std::function<ssize_t(int fd, const void* data, size_t size)>;
void SetFileWriteCall(TFileWriteCall call);
