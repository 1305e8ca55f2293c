// Decoding a picture row by row, or band by band, into the picture for views, so that a large
// picture is never held whole.
#pragma once

#include "platform/picture_file.h"
#include "platform/picture_for_view.h"

#include <QByteArray>
#include <QIODevice>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <functional>

// What a reading may hold at once: the file's bytes, the picture for views and the decoder's own
// buffers. With the program's own memory this keeps any background taken under 300 MB.
inline constexpr std::int64_t kReadingBytes = 192LL * 1024 * 1024;

// libjpeg holds a JPEG of several scans (progressive) whole as coefficients until its last scan,
// 64 of two bytes for each 8 x 8 block of each colour component. They may take as much as those
// of a 6000 x 5000 picture at full colour resolution, three components of 750 x 625 blocks...
inline constexpr std::int64_t kMaxCoefficientBytes = 3LL * 750 * 625 * 64 * 2;
// ...and with the file's bytes held and the picture for views, its reading may hold this much:
// under 350 MB with the program's own memory.
inline constexpr std::int64_t kScansReadingBytes = 256LL * 1024 * 1024;

// The most a band of rows holds, for the pictures that are read again for each band (an
// interlaced PNG or GIF, whose rows come in passes).
inline constexpr std::int64_t kBandBytes = 64LL * 1024 * 1024;

// The most times a picture is read again for its bands: one whose bands would have to be
// smaller is refused.
inline constexpr int kMostBandReadings = 16;

// A BMP's rows are handed to Qt's reader about this many pixels at a time; a band takes its rows,
// Qt's reading of them and their conversion, at most 4 bytes a pixel each.
inline constexpr std::int64_t kBmpBandPixels = 1 << 18;
inline constexpr std::int64_t kBmpBandWorkBytes = 3 * 4 * kBmpBandPixels;

struct TStreamLimits {
    std::int64_t readingBytes = kReadingBytes;
    std::int64_t bandBytes = kBandBytes;
    std::int64_t coefficientBytes = kMaxCoefficientBytes;
    std::int64_t scansReadingBytes = kScansReadingBytes;
};

// What a decoder may still take beside the `heldBytes` of the file held in memory and the picture
// for views of a picture of `size`; below zero when those alone pass the bound.
std::int64_t DecoderRoom(std::int64_t heldBytes, QSize size, QSize largest,
                         const TStreamLimits& limits);

// The rows of each band for a picture of `height` rows of `rowBytes` read again for each band,
// within `room` bytes and the band limit; 0 when it would be read more than kMostBandReadings
// times.
int BandRows(std::int64_t room, const TStreamLimits& limits, std::int64_t rowBytes, int height);

// True when a picture of this size is read row by row for views of at most `largest` pixels:
// when it is larger than those views draw it, or has more pixels than the largest view. A smaller
// one is read whole as it always was.
bool StreamedForView(QSize size, QSize largest);

// The picture for views of a PNG, JPEG, GIF or BMP picture of the given size; a null picture when
// the bytes break off, are not such a picture of that size, or cannot be decoded within the
// limits, with the cause in *why when that is the decoding of a JPEG of several scans.
TPictureForView StreamPicture(const QByteArray& bytes, TPictureKind kind, QSize size, QSize largest,
                              const TStreamLimits& limits = {}, TPictureRefusal* why = nullptr);

// The same for a JPEG read from a file or buffer as it is decoded, of which `heldBytes` are held
// in memory besides. One of several scans is refused as DecodingTooLarge, before anything is
// decoded, when its coefficients pass their limit or its reading with them the scans' bound.
// `stopped` is asked as libjpeg reports its progress, for each row of blocks it takes in and each
// row it gives: when it turns true the reading ends as Stopped. A JPEG found to hold more than
// kMostJpegScans scans as it is decoded ends as TooManyScans.
TPictureForView StreamJpeg(QIODevice& file, std::int64_t heldBytes, QSize size, QSize largest,
                           const TStreamLimits& limits = {}, TPictureRefusal* why = nullptr,
                           const std::function<bool()>& stopped = {});

// The same for a BMP read from a file or buffer, of which `heldBytes` are held in memory besides:
// uncompressed rows handed to Qt's reader a band at a time as they are read, run-length
// compressed rows expanded into bands of 8-bit rows first.
TPictureForView StreamBmp(QIODevice& file, std::int64_t heldBytes, QSize size, QSize largest,
                          const TStreamLimits& limits = {});
