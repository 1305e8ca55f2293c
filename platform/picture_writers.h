// The encoders behind WritePictureFile. Each takes an opaque 32-bit picture and writes it to the
// device; false with the reason in *error when it cannot.
#pragma once

#include <QImage>
#include <QIODevice>
#include <QString>

// Qt's PNG quality for zlib's level 1: graphs are mostly flat colour, which the fastest level
// packs nearly as small as the default at a fraction of the time.
inline constexpr int kPngQuality = 85;

// BMP (24 bits a pixel), PNG or JPEG ("bmp", "png", "jpeg") through Qt's writers, which on
// Debian use the system's libpng and libjpeg-turbo.
bool WriteQtPicture(const QImage& picture, QIODevice& out, const char* format, int quality,
                    QString* error);

// GIF through giflib: an exact palette for up to 256 colours, median cut above.
bool WriteGifPicture(const QImage& picture, QIODevice& out, QString* error);
