// The two record sets a metafile is played from; each plays onto a white picture already made
// at the size the caller chose.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// A picture's own size is its physical size at this many pixels an inch.
inline constexpr double kMetafilePixelsPerInch = 96;

// The picture's own pixel size; false with the reason when the header gives none.
bool EmfPictureSize(const QByteArray& bytes, QSize* size, QString* error);
bool WmfPictureSize(const QByteArray& bytes, QSize* size, QString* error);

// Plays every record onto the picture; false with the reason when a record is unsafe.
bool PlayEmfRecords(const QByteArray& bytes, QImage& picture, QString* error);
bool PlayWmfRecords(const QByteArray& bytes, QImage& picture, QString* error);
