/*
 * Encodes the picture to the device with a QImageWriter for the named format; a negative quality
 * keeps the writer's default, and on failure the writer's reason goes to *error.
 */
#include "platform/picture_writers.h"

#include <QImageWriter>

bool WriteQtPicture(const QImage& picture, QIODevice& out, const char* format, int quality,
                    QString* error) {
    QImageWriter writer(&out, format);
    if (quality >= 0) writer.setQuality(quality);
    if (writer.write(picture)) return true;
    *error = writer.errorString();
    return false;
}
