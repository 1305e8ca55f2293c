// The two record sets a metafile is played from; each plays onto a white picture already made
// at the size the caller chose.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

// A picture's own size is its physical size at this many pixels an inch.
inline constexpr double kMetafilePixelsPerInch = 96;

// The picture's own pixel size; false with the reason when the header gives none.
bool EmfPictureSize(const QByteArray& bytes, QSize* size, QString* error);
bool WmfPictureSize(const QByteArray& bytes, QSize* size, QString* error);

// Plays every record onto the picture, the file's frame mapped onto `frame` in the picture's
// pixels (the picture may hold only part of it); false with the reason when a record is unsafe
// or the records write more pixels than a file may. *written: the pixels written, the picture's
// own included.
bool PlayEmfRecords(const QByteArray& bytes, QImage& picture, QRect frame, QString* error,
                    std::uint64_t* written);
bool PlayWmfRecords(const QByteArray& bytes, QImage& picture, QRect frame, QString* error,
                    std::uint64_t* written);
