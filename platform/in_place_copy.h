// The whole new text of a file written in place, kept beside it until the write in place is on
// the disk. The copy ends in a mark: a tag, the text's length, what ties the copy to the write in
// place that made it, and the text's SHA-256, so that the program knows its own copy by its content
// on any file system, and a person's file named like one is never offered or removed.
//
// The tie is a random key that the write puts on the file, as the extended attribute
// InPlaceAttribute, before its first byte, and takes off once the file is whole. Only a user who
// may write the file can put a key on it, and the key goes with the file wherever it is copied or
// linked: a file that carries a key is one a write into did not finish, and its copy is the one
// whose mark holds that key. Where the file system keeps no user attributes at all the tie names
// the file itself instead (its device, inode and time of birth), with its size before the write.
// A copy that a finished save could not remove is spent: its tie is cleared and it is never
// offered again, but still known as the program's. A copy an earlier version made carries no tie,
// and counts as spent.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

#include <sys/types.h>

// The extended attribute a file written in place carries from before its first byte until it is
// whole: the key of its copy's tie.
inline constexpr char InPlaceAttribute[] = "user.tarvik.in-place";
// Bytes of that key.
inline constexpr qsizetype InPlaceKeySize = 16;

// What ties a copy to the write in place that made it.
struct TInPlaceTie {
    quint64 device = 0;
    quint64 inode = 0;
    // Nanoseconds since 1970 of the file's making; 0 where the file system keeps none.
    qint64 birth = 0;
    // The file's size before the write.
    qint64 oldSize = 0;
    QByteArray key;
    // The file carried the key from before the write's first byte: where the file system keeps no
    // attributes it does not, and the rest of the tie alone is judged.
    bool keyOnFile = false;
};

// A file written in place, as it is now.
struct TFileState {
    dev_t device = 0;
    ino_t inode = 0;
    qint64 birth = 0; // nanoseconds since 1970; 0 where the file system keeps none
    qint64 size = 0;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    // False where the file system keeps no user attributes at all.
    bool attributes = true;
    // What InPlaceAttribute holds, whatever its length; none where the file carries none.
    std::optional<QByteArray> key;
};

// The user who made a copy, and whether that user is a member of the written file's group.
struct TCopyMaker {
    uid_t user = 0;
    bool inFileGroup = false;
};

// The mark that follows `text` in its copy.
QByteArray InPlaceCopyMark(const QByteArray& text, const TInPlaceTie& tie);
// Bytes of a mark.
qsizetype InPlaceCopyMarkSize();
// Bytes of a file's end that tell whether it is a copy: the largest mark, an earlier version's
// included.
qsizetype InPlaceCopyEndSize();

// What the end of a file tells of it as a copy.
struct TInPlaceCopyEnd {
    // Bytes of the text before the mark.
    qint64 textSize = 0;
    // Bytes of the mark, which ends the file.
    qsizetype markSize = 0;
    // The SHA-256 the text must have.
    QByteArray hash;
    // None for a spent copy, and for one an earlier version made.
    std::optional<TInPlaceTie> tie;
};
// Judges the last bytes `end` of a file of `fileSize` bytes (as many as InPlaceCopyEndSize, fewer
// only where the file is shorter): the copy they end, none where they end no copy's mark of that
// length. The text itself is not judged: its hash has to be compared.
std::optional<TInPlaceCopyEnd> InPlaceCopyEndOf(QByteArrayView end, qint64 fileSize);
// The mark, in the current version, of the copy `end` judged once it is spent: its tie cleared.
QByteArray SpentInPlaceCopyMark(const TInPlaceCopyEnd& end);

// Whether a write into `file` did not finish: the file carries a key. Its text may be mixed.
bool UnfinishedWriteInto(const TFileState& file);
// Whether `maker` could have written `file`, by its owner, group and mode.
bool MayHaveWritten(const TCopyMaker& maker, const TFileState& file);
// Whether the copy ending in `end`, made by `maker`, holds the whole text of the write into `file`
// that did not finish: its mark holds the key the file carries, its maker could have written the
// file, and the file is no larger than that write could have left it. Where the file system keeps
// no attributes, the copy's tie names the file itself instead of a key. Its hash is not judged
// here.
bool CopyOfUnfinishedWrite(const TInPlaceCopyEnd& end, const TCopyMaker& maker,
                           const TFileState& file);

// The text of a copy `bytes` whose mark matches it (spent and earlier ones too); none for anything
// else.
std::optional<QByteArray> InPlaceCopyText(const QByteArray& bytes);
