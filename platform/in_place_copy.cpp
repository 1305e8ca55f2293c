/*
 * Builds and reads the mark that ends an in-place copy: after the text come a tag, the text's
 * length, a tie to the file written in place, and the text's SHA-256 hash, as little-endian 8-byte
 * numbers. InPlaceCopyEndOf reads a mark back from a file's last bytes, trying the current layout
 * before the earlier one. InPlaceCopyText adds the hash check. CopyOfUnfinishedWrite judges from
 * the tie and the file's state whether a copy holds an unfinished write's whole text.
 */
#include "platform/in_place_copy.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <algorithm>

#include <sys/stat.h>

namespace {

// Bytes no project text ends in: a project text is UTF-16 or Shift JIS text. The mark of the
// current version ends in a tag of its own, so that each version's mark is told by its length.
constexpr char Tag[] = "\0tarvik in-place copy 2\0";
// Only the literal's terminator is dropped, so the tag keeps its leading and trailing zero bytes.
constexpr qsizetype TagSize = sizeof(Tag) - 1;
// The mark of the earlier version: the tag, the length and the hash.
constexpr char EarlierTag[] = "\0tarvik in-place copy\0";
constexpr qsizetype EarlierTagSize = sizeof(EarlierTag) - 1;
constexpr qsizetype LengthSize = 8;
constexpr qsizetype HashSize = 32;
constexpr qsizetype EarlierMarkSize = EarlierTagSize + LengthSize + HashSize;

// The current mark: the tag, the length, the tie (device, inode, birth, old size, key, flags), the
// hash.
constexpr qsizetype FlagsSize = 8;
constexpr qsizetype TieSize = 8 + 8 + 8 + 8 + InPlaceKeySize + FlagsSize;
constexpr qsizetype MarkSize = TagSize + LengthSize + TieSize + HashSize;
// Bits of the flags word: Spent marks a copy whose tie is void, read back with no tie.
constexpr quint64 KeyOnFile = 1;
constexpr quint64 Spent = 2;

QByteArray HashOf(QByteArrayView text) {
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256);
}

QByteArray Number(quint64 n) {
    QByteArray bytes(8, Qt::Uninitialized);
    qToLittleEndian<quint64>(n, bytes.data());
    return bytes;
}

quint64 NumberAt(QByteArrayView bytes, qsizetype at) {
    return qFromLittleEndian<quint64>(bytes.data() + at);
}

// A spent mark keeps the length and hash but zeroes the tie, so it has the same size as a tied
// mark and can overwrite it in place.
QByteArray MarkOf(qint64 textSize, const std::optional<TInPlaceTie>& tie, const QByteArray& hash) {
    QByteArray mark = QByteArray(Tag, TagSize) + Number(quint64(textSize));
    if (tie) {
        // A longer key is cut and a shorter one padded with zero bytes, so the tie is always
        // TieSize long.
        QByteArray key = tie->key.left(InPlaceKeySize);
        key.append(InPlaceKeySize - key.size(), '\0');
        mark += Number(tie->device) + Number(tie->inode) + Number(quint64(tie->birth)) +
                Number(quint64(tie->oldSize)) + key + Number(tie->keyOnFile ? KeyOnFile : 0);
    } else {
        mark += QByteArray(TieSize - FlagsSize, '\0') + Number(Spent);
    }
    return mark + hash;
}

} // namespace

qsizetype InPlaceCopyMarkSize() {
    return MarkSize;
}

// Enough trailing bytes for either version's mark, so one read from the end serves both.
qsizetype InPlaceCopyEndSize() {
    return std::max(MarkSize, EarlierMarkSize);
}

QByteArray InPlaceCopyMark(const QByteArray& text, const TInPlaceTie& tie) {
    return MarkOf(text.size(), tie, HashOf(text));
}

QByteArray SpentInPlaceCopyMark(const TInPlaceCopyEnd& end) {
    return MarkOf(end.textSize, std::nullopt, end.hash);
}

std::optional<TInPlaceCopyEnd> InPlaceCopyEndOf(QByteArrayView end, qint64 fileSize) {
    if (end.size() > fileSize) return std::nullopt;
    if (end.size() >= MarkSize) {
        const QByteArrayView mark = end.last(MarkSize);
        // The stored length must equal what precedes the mark: a 100-byte text gives a file of 100
        // + MarkSize bytes that stores 100.
        const qint64 textSize = fileSize - MarkSize;
        if (mark.first(TagSize) == QByteArrayView(Tag, TagSize) &&
            NumberAt(mark, TagSize) == quint64(textSize)) {
            TInPlaceCopyEnd copy{.textSize = textSize,
                                 .markSize = MarkSize,
                                 .hash = mark.last(HashSize).toByteArray()};
            const qsizetype at = TagSize + LengthSize;
            const quint64 flags = NumberAt(mark, at + TieSize - FlagsSize);
            if (!(flags & Spent)) {
                copy.tie = TInPlaceTie{
                    .device = NumberAt(mark, at),
                    .inode = NumberAt(mark, at + 8),
                    .birth = qint64(NumberAt(mark, at + 16)),
                    .oldSize = qint64(NumberAt(mark, at + 24)),
                    .key = mark.sliced(at + 32, InPlaceKeySize).toByteArray(),
                    .keyOnFile = (flags & KeyOnFile) != 0,
                };
            }
            return copy;
        }
    }
    // An earlier version's mark has no tie, so CopyOfUnfinishedWrite never accepts it.
    if (end.size() >= EarlierMarkSize) {
        const QByteArrayView mark = end.last(EarlierMarkSize);
        const qint64 textSize = fileSize - EarlierMarkSize;
        if (mark.first(EarlierTagSize) == QByteArrayView(EarlierTag, EarlierTagSize) &&
            NumberAt(mark, EarlierTagSize) == quint64(textSize))
            return TInPlaceCopyEnd{.textSize = textSize,
                                   .markSize = EarlierMarkSize,
                                   .hash = mark.last(HashSize).toByteArray()};
    }
    return std::nullopt;
}

std::optional<QByteArray> InPlaceCopyText(const QByteArray& bytes) {
    const QByteArrayView all(bytes);
    const std::optional<TInPlaceCopyEnd> end =
        InPlaceCopyEndOf(all.last(std::min(all.size(), InPlaceCopyEndSize())), all.size());
    if (!end) return std::nullopt;
    const QByteArrayView text = all.first(end->textSize);
    if (HashOf(text) != end->hash) return std::nullopt;
    return text.toByteArray();
}

// True whenever FileStateOf set a key, even the empty one it sets for a key too long to read.
bool UnfinishedWriteInto(const TFileState& file) {
    return file.key.has_value();
}

bool MayHaveWritten(const TCopyMaker& maker, const TFileState& file) {
    // The owner's bits are checked first: an owner without S_IWUSR could not have written,
    // whatever the group or other bits allow.
    if (maker.user == file.owner) return (file.mode & S_IWUSR) != 0;
    if (maker.inFileGroup) return (file.mode & S_IWGRP) != 0;
    return (file.mode & S_IWOTH) != 0;
}

bool CopyOfUnfinishedWrite(const TInPlaceCopyEnd& end, const TCopyMaker& maker,
                           const TFileState& file) {
    if (!end.tie || !MayHaveWritten(maker, file)) return false;
    const TInPlaceTie& tie = *end.tie;
    // A write leaves the file no larger than its old size or the new text: with an old size of 500
    // and a text of 800, a file of 900 bytes rules the copy out.
    if (file.size > std::max(tie.oldSize, end.textSize)) return false;
    // Where attributes work, the key alone ties the copy; otherwise device, inode and birth do, a
    // zero birth counting as unknown.
    if (file.attributes) return tie.keyOnFile && file.key == tie.key;
    // Tied to this very file; a file made since at the same inode number has another birth.
    return !tie.keyOnFile && tie.device == quint64(file.device) &&
           tie.inode == quint64(file.inode) &&
           (tie.birth == 0 || file.birth == 0 || tie.birth == file.birth);
}
