// Picture files: read through Qt's image readers (BMP, PNG, JPEG, GIF) and the metafile player
// (EMF, WMF) within size caps, and written as BMP, PNG and JPEG through Qt's writers and as GIF
// through giflib.
#pragma once

#include "platform/picture_for_view.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>

// The kinds of picture file the program writes, by extension.
enum class TPictureKind { None, Bmp, Gif, Jpeg, Png, Emf, Wmf };

// The kind of the extension, with or without its dot and in any case (".jpeg" is JPEG); None for
// any other.
TPictureKind PictureKindOf(const QString& ext);

// Limits on what is read: the file's bytes, each side and the whole picture.
inline constexpr std::int64_t kMaxPictureFileBytes = 64LL * 1024 * 1024;
inline constexpr int kMaxPictureSide = 16384;
inline constexpr std::int64_t kMaxPicturePixels = 100'000'000;

// True when a picture of this size may be decoded or taken in.
bool PictureSizeAllowed(QSize size);

// Why a file or bytes gave no picture.
struct TPictureRefusal {
    // TooManyScans: a JPEG of more than kMostJpegScans scans; NotAFile: a name that is no regular
    // file (a folder, a FIFO); Stopped: the reading was stopped (Esc, a close).
    enum class Cause {
        NotAPicture,
        FileTooLarge,
        PictureTooLarge,
        DecodingTooLarge,
        TooManyScans,
        NotAFile,
        Stopped
    };
    Cause cause = Cause::NotAPicture;
    std::int64_t fileBytes = 0; // FileTooLarge: the file's size in bytes
    // PictureTooLarge, DecodingTooLarge, TooManyScans: the picture's size as its header gives it
    QSize size;
    // DecodingTooLarge, for a JPEG of several scans: the bytes its decoding would hold, and the
    // limit they pass.
    std::int64_t decodingBytes = 0;
    std::int64_t decodingLimit = 0;
};

// The picture of the file, opaque (transparent parts on white); a null image, with the cause in
// *why, when the path is not a regular file, is larger than the caps or cannot be read as a
// picture.
QImage ReadPictureFile(const QString& path, TPictureRefusal* why = nullptr);

// The same for a picture's bytes (from a file, the clipboard or a project).
QImage ReadPictureBytes(const QByteArray& bytes, TPictureRefusal* why = nullptr);

// The picture of the file or bytes as views of at most `largest` pixels show it (see
// picture_for_view.h), refused as above. A picture larger than that, or of more pixels than the
// largest view, is never held whole: PNG, JPEG, GIF and BMP are decoded row by row or band by
// band (picture_stream.h), and refused as no picture when that cannot be done within the
// reading's bound, a JPEG of several scans beyond its own limits as too large; a BMP or JPEG
// file is read as it is decoded, without holding the file. Metafiles are played at the reduced
// size and for the middle. A JPEG of more than kMostJpegScans scans is refused before it is
// decoded. With `stopped` given a JPEG file of any size is decoded row by row, and `stopped`,
// asked again and again as it is, stops the reading when it turns true.
TPictureForView ReadPictureFileForView(const QString& path, QSize largest,
                                       TPictureRefusal* why = nullptr,
                                       const std::function<bool()>& stopped = {});
TPictureForView ReadPictureBytesForView(const QByteArray& bytes, QSize largest,
                                        TPictureRefusal* why = nullptr);

// The picture with its transparent parts on white.
QImage OnWhite(const QImage& picture);

// Writes the picture as a file of the kind (BMP, GIF, JPEG or PNG); false with the reason in
// *error when it cannot. A failed write leaves no half file and an older file of the name intact.
bool WritePictureFile(const QImage& picture, const QString& path, TPictureKind kind,
                      QString* error);
