// Picture files read through Qt's image readers (BMP, PNG, JPEG, GIF), within
// the readers' allocation limit.
#pragma once

#include <QImage>
#include <QString>

// The picture of the file, opaque (transparent parts on white); a null image
// when the file cannot be read as a picture.
QImage ReadPictureFile(const QString& path);

// The picture with its transparent parts on white.
QImage OnWhite(const QImage& picture);
