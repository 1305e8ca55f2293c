#include "platform/in_place_copy.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace {

// Bytes no project text ends in: a project text is UTF-16 or Shift JIS text.
constexpr char Tag[] = "\0tarvik in-place copy\0";
constexpr qsizetype TagSize = sizeof(Tag) - 1;
constexpr qsizetype LengthSize = 8;
constexpr qsizetype HashSize = 32;

QByteArray HashOf(QByteArrayView text) {
    return QCryptographicHash::hash(text, QCryptographicHash::Sha256);
}

} // namespace

qsizetype InPlaceCopyMarkSize() {
    return TagSize + LengthSize + HashSize;
}

QByteArray InPlaceCopyMark(const QByteArray& text) {
    QByteArray length(LengthSize, Qt::Uninitialized);
    qToLittleEndian<quint64>(quint64(text.size()), length.data());
    return QByteArray(Tag, TagSize) + length + HashOf(text);
}

std::optional<QByteArray> InPlaceCopyText(const QByteArray& bytes) {
    const qsizetype size = bytes.size() - InPlaceCopyMarkSize();
    if (size < 0) return std::nullopt;
    const QByteArrayView mark = QByteArrayView(bytes).sliced(size);
    if (mark.first(TagSize) != QByteArrayView(Tag, TagSize) ||
        qFromLittleEndian<quint64>(mark.data() + TagSize) != quint64(size))
        return std::nullopt;
    const QByteArrayView text = QByteArrayView(bytes).first(size);
    if (mark.last(HashSize) != HashOf(text)) return std::nullopt;
    return text.toByteArray();
}
