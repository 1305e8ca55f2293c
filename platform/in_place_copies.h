// The in-place copies on the disk, beside the files written in place (platform/in_place_copy.h):
// those the opening of a file is told of, and their removal once a save of it has finished. A file
// named like a copy is judged from its end (its mark and its length) before its text is read to
// compare its hash.
#pragma once

#include "platform/in_place_copy.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include <sys/types.h>

// A file named like an in-place copy (InPlaceReportOf): where it is, which file it is, who made it
// and when.
struct TInPlaceCopyFile {
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
    uid_t owner = 0;
    // The owner's name, or its number where the user database has none.
    QString ownerName;
    QDateTime changed;
};

// The file at `path` (no link) as a copy is named to the user; none where there is none.
std::optional<TInPlaceCopyFile> InPlaceCopyFileAt(const QString& path);

// The largest text an in-place copy is judged for: the largest lesson. A file named like a copy
// that is larger is never read (a replacement that wrote more judges up to what it wrote).
inline constexpr qint64 MaxInPlaceCopyTextBytes = qint64(64) << 20;

// What the opening of `target` (the file a link names) is told of writes in place into it.
struct TInPlaceReport {
    // A write into it did not finish: it carries that write's key, and its text may be mixed.
    bool unfinished = false;
    // The copies that hold the whole text of the write that did not finish
    // (CopyOfUnfinishedWrite), judged from their end before their text is read to compare its
    // hash, the newest first: regular files beside it named "<file>.~" and five letters or digits.
    // A file too large for a copy is never read.
    QList<TInPlaceCopyFile> offered;
    // Only where a write did not finish and no copy is offered: the files named like its copies
    // that this user may not read, made by a user who could have written it, the newest first.
    QList<TInPlaceCopyFile> unreadable;
};
TInPlaceReport InPlaceReportOf(const QString& target);
// The paths of the copies InPlaceReportOf offers.
QStringList InPlaceCopiesOf(const QString& target);
// The text the in-place copy of `target` at `path` holds, judged as InPlaceReportOf judges it; none
// where the file is not one to offer.
std::optional<QByteArray> InPlaceCopyTextAt(const QString& target, const QString& path);
// Removes `path` where it is an in-place copy of the file named `target`, tied to it or not, spent
// or an earlier version's; false, and nothing removed, for any other file, and where the removal
// failed.
bool RemoveInPlaceCopy(const QString& target, const QString& path);

// The state of the regular file `fd` is open on; none, with errno set, for anything else.
std::optional<TFileState> FileStateOf(int fd);

// Once the file `named` is whole after a save: removes the in-place copies beside it of a text no
// larger than `limit` that the user was told of (`told`, the very files), and those that are spent
// or an earlier version's; a told one that cannot be removed is spent where it can be written. Any
// other copy stays, its text unread: it may hold the only whole text of a write no one has been
// told of. The told copies that stay.
QStringList RemoveToldInPlaceCopies(const QString& named, const QList<TInPlaceCopyFile>& told,
                                    qint64 limit);
