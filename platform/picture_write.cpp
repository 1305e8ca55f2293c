#include "platform/picture_file.h"

#include "platform/file_replace.h"
#include "platform/picture_writers.h"

#include <QBuffer>

namespace {

bool Encode(const QImage& opaque, QIODevice& out, TPictureKind kind, QString* error) {
    switch (kind) {
    case TPictureKind::Bmp: return WriteQtPicture(opaque, out, "bmp", -1, error);
    case TPictureKind::Png: return WriteQtPicture(opaque, out, "png", kPngQuality, error);
    case TPictureKind::Jpeg: return WriteQtPicture(opaque, out, "jpeg", 100, error);
    case TPictureKind::Gif: return WriteGifPicture(opaque, out, error);
    default:
        *error = QStringLiteral("この形式の画像は書けません");
        return false;
    }
}

} // namespace

bool WritePictureFile(const QImage& picture, const QString& path, TPictureKind kind,
                      QString* error) {
    QString reason;
    if (!error) error = &reason;
    if (picture.isNull()) {
        *error = QStringLiteral("画像がありません");
        return false;
    }
    // A 32-bit picture without alpha: Qt's BMP writer then writes 24 bits a pixel.
    const QImage opaque = OnWhite(picture).convertToFormat(QImage::Format_RGB32);
    // The whole picture is encoded before the file is touched; it then replaces the file in one
    // piece, so that a full disk never leaves a picture cut short under the name.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return Encode(opaque, buffer, kind, error) && ReplaceFile(path, bytes, error);
}
