// Decoding a picture row by row into the picture for views, for the kinds whose library reads
// that way, so that a large picture is never held whole.
#pragma once

#include "platform/picture_file.h"
#include "platform/picture_for_view.h"

#include <QByteArray>
#include <QSize>

#include <cstddef>
#include <optional>

// The pixels an interlaced PNG is read for at a time: its passes are read again for each band of
// rows this large.
inline constexpr std::size_t kPngBandBytes = 64 * 1024 * 1024;

// The picture for views of a PNG, a GIF (not interlaced) or a JPEG (not CMYK) of the given size,
// decoded row by row; a null picture when the bytes break off or are not such a picture of that
// size; nullopt for any other kind or form, which the caller decodes whole.
std::optional<TPictureForView> StreamPicture(const QByteArray& bytes, TPictureKind kind,
                                             QSize size, QSize largest,
                                             std::size_t pngBandBytes = kPngBandBytes);
