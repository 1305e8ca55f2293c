#include "platform/picture_file.h"

#include <QImageReader>
#include <QPainter>

QImage ReadPictureFile(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(false);
    return OnWhite(reader.read());
}

QImage OnWhite(const QImage& picture) {
    if (picture.isNull() || !picture.hasAlphaChannel()) return picture;
    QImage opaque(picture.size(), QImage::Format_RGB32);
    if (opaque.isNull()) return opaque;
    opaque.fill(Qt::white);
    QPainter p(&opaque);
    p.drawImage(0, 0, picture);
    return opaque;
}
