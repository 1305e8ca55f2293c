// The whole new text of a file written in place, kept beside it until the write in place is on
// the disk. The copy ends in a mark: a tag, the text's length, what ties the copy to the write in
// place that made it, and the text's SHA-256, so that the program knows its own copy by its content
// on any file system, and a person's file named like one is never offered or removed.
//
// The tie names the file written into (its device, inode and time of birth where the file system
// keeps one), its size before the write, and a random key that the write put on that file, as the
// extended attribute InPlaceAttribute, before its first byte, and takes off once it is whole: a
// copy is the copy of a write that did not finish only while the file at the lesson's name is that
// file and still carries its key. A copy whose tie a finished save could not remove it is spent:
// its tie is cleared and it is never offered again, but still known as the program's. A copy an
// earlier version made carries no tie, and counts as spent.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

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

// The text of a copy `bytes` whose mark matches it (spent and earlier ones too); none for anything
// else.
std::optional<QByteArray> InPlaceCopyText(const QByteArray& bytes);
