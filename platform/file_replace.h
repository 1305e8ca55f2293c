// Files replaced whole. The new content goes to a temporary file beside the old one, named
// "<file>.~" and five letters or digits (seven bytes: a file name of up to 248 bytes has room for
// it), marked as the program's from its making on, is synced to the disk, and takes the file's
// name by a rename only once all of it is there: a failure or a crash never leaves a file half
// written under its name. Files that belong together are all written before the first is
// committed, so that a full disk or a failed write leaves every one of them as it was. A file
// whose owner or group the new one cannot take is written in place instead, once the whole
// temporary is on the disk, so that it stays its owner's.
#pragma once

#include "platform/file_disk_calls.h"
#include "platform/in_place_copies.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <sys/types.h>

// The permission bits, owner and group of a file.
struct TFileAccess {
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
};

// Those of the file `path` names (a link by the file at its chain's end); none where there is none.
std::optional<TFileAccess> FileAccessOf(const QString& path);

// What a replacement does with a link at its target's name.
enum class TLinkAtName {
    // The file the link, or a chain of them, names is replaced, beside it, and the links stay:
    // the file a person chose.
    Follow,
    // The link itself is replaced and nothing is written where it points: a file the program adds
    // beside another, where a link someone put there must not choose where it writes.
    Replace,
};

struct TReplacementRules {
    TLinkAtName links = TLinkAtName::Follow;
    // The file the written one lies beside: a new file takes its permissions from its making on,
    // and its owner and group where the user may give them (the group alone where only that); a
    // replaced one keeps its own, never more open than these permissions.
    std::optional<TFileAccess> like = {};
    // No more open than this, new or replaced: the permissions of a file it copies.
    mode_t modeLimit = 0777;
    // The in-place copies of the file the user was told of (see TFileReplacement::Commit).
    QList<TInPlaceCopyFile> told = {};
};

class TFileReplacement {
public:
    explicit TFileReplacement(QString target, TReplacementRules rules = {});
    // A temporary file not committed is removed.
    ~TFileReplacement();
    TFileReplacement(const TFileReplacement&) = delete;
    TFileReplacement& operator=(const TFileReplacement&) = delete;

    // Writes all of bytes to a new temporary file and syncs it to the disk. A new file gets the
    // usual permissions (or those of the rules), a replaced one keeps its own mode, owner and group
    // where the file system keeps them (and is never made more open than it was where it does not);
    // anything but a regular file (a folder, a FIFO, a device) is not replaced. False with the
    // cause in ErrorText.
    bool Write(const QByteArray& bytes);
    // The written file takes the target's name: by a rename, or, where it could not take the old
    // file's owner and group, written into the old file. Before the first byte in place the old
    // file carries the key of the write (InPlaceAttribute, where the file system keeps attributes)
    // and the whole temporary is marked as its in-place copy, tied to it
    // (platform/in_place_copy.h), all of it on the disk; once the file is whole, the key goes.
    // Then the copies beside it that the user was told of (the rules' `told`) go, and those that
    // are spent or an earlier version's; a told one that cannot be removed (a folder with the
    // sticky bit, a copy of another user) is spent where it can be written. Any other copy stays:
    // it may hold the only whole text of a write no one has been told of. False with the cause in
    // ErrorText; a write in place broken off after its first byte leaves the copy, named in
    // ErrorText and by KeptCopy.
    bool Commit();
    const QString& ErrorText() const { return error_; }
    // After a Commit: the in-place copies of the file the user was told of that could not be
    // removed. None of them is offered again.
    const QStringList& LeftCopies() const { return left_; }
    // After a Commit that failed inside its write in place: the copy that holds the whole text.
    const std::optional<TInPlaceCopyFile>& KeptCopy() const { return kept_; }
    // After Write and until Commit: the temporary file, marked as the program's, that holds it.
    const QString& Temporary() const { return temporary_; }
    // After Write: the permissions, owner and group the file at the target's name will have.
    const std::optional<TFileAccess>& Access() const { return access_; }

private:
    void Discard();
    bool Fail(int code);
    bool Fail(const QString& text);
    bool TakeName();
    bool WriteInPlace();
    int KeepCopy(const TInPlaceTie& tie);

    QString target_;
    TReplacementRules rules_;
    QString temporary_;
    QString error_;
    std::optional<TFileAccess> access_;
    // The old file, open where the commit writes into it to keep its owner and group, and the
    // bytes it then takes.
    int old_ = -1;
    QByteArray bytes_;
    qint64 size_ = 0;
    QStringList left_;
    std::optional<TInPlaceCopyFile> kept_;
};

// Replaces the file at `target` with `bytes` as a TFileReplacement does. False with the cause in
// *error.
bool ReplaceFile(const QString& target, const QByteArray& bytes, QString* error = nullptr,
                 TReplacementRules rules = {});

// Removes the file at `path` (a link itself, not what it names); one that is not there counts as
// removed. False with the cause in *error.
bool RemoveFile(const QString& path, QString* error = nullptr);

// The cause of a failed write, for the user: a full disk, a missing permission, a read-only disk,
// a missing folder, a name too long and a chain of links too long in the program's own words, any
// other by the system's text for the error number.
QString FileErrorText(int code);

// The extended attribute a temporary file carries until it takes its target's name: a file a
// person named like a temporary one has none, and stays.
inline constexpr char TemporaryAttribute[] = "user.tarvik.temporary";

// Removes what replacements of `target` broken off by a crash left where they make their
// temporaries (beside the file a link names where they follow it, `links`): regular files named
// "<file>.~" and five letters or digits that carry TemporaryAttribute, or "<file>.~tarvik-" and
// six as earlier versions named them, last changed more than five minutes before the file
// `justWritten` was (one changed later may be written by another running copy of the program). No
// other file is touched.
void RemoveLeftoverTemporaries(const QString& target, const QString& justWritten,
                               TLinkAtName links = TLinkAtName::Follow);

// Whether `path` is named as a temporary of the file `named` (its folder resolved), beside it: so
// too are its in-place copies.
bool NamedAsTemporaryOf(const QString& named, const QString& path);
// The regular files beside the file `named` that are named as its temporaries, the newest first.
// Nothing of them is read.
QStringList NamedAsTemporariesOf(const QString& named);

// The file `path` names: each link of a chain followed to what it points to, a relative one from
// the link's folder, with every folder on the way resolved; `path` itself, its folder resolved,
// when it is no link or names nothing. Empty, with the cause in *code, when the chain does not end
// (a loop).
QString LinkedFile(const QString& path, int* code = nullptr);

// What `path` stands for: the file at the end of its chain when `path` is a link, else `path` as
// it is (also when the chain does not end). What a project keeps beside its file lies beside that.
QString FileBehindLink(const QString& path);

// Where the link at `path` leads, for the user: the file at its chain's end, or what the link
// holds where the chain does not end.
QString LinkEnd(const QString& path);
