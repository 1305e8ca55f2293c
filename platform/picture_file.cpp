#include "platform/picture_file.h"

#include "platform/bmp_colour_table.h"
#include "platform/jpeg_scans.h"
#include "platform/metafile_player.h"
#include "platform/metafile_records.h"
#include "platform/picture_stream.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Qt's allocation limit in megabytes, room for the largest picture allowed at 32 bits a pixel.
constexpr int kAllocationLimitMb = int(kMaxPicturePixels * 4 / (1024 * 1024)) + 1;

// The kind of picture the bytes start with; None when they start as no kind the program reads.
TPictureKind SniffPictureKind(const QByteArray& head) {
    if (head.startsWith("BM")) return TPictureKind::Bmp;
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a")) return TPictureKind::Gif;
    if (head.startsWith("\xFF\xD8\xFF")) return TPictureKind::Jpeg;
    if (head.startsWith("\x89PNG\r\n\x1A\n")) return TPictureKind::Png;
    return TPictureKind::None;
}

// A null picture, with the cause when the caller asks for it.
QImage Refused(TPictureRefusal* why, TPictureRefusal refusal) {
    if (why) *why = refusal;
    return {};
}

// Beyond the caps, a picture too large; anything else that gave no picture is no picture.
QImage RefusedBySize(TPictureRefusal* why, QSize size) {
    if (size.isValid() && !PictureSizeAllowed(size))
        return Refused(why, {TPictureRefusal::Cause::PictureTooLarge, 0, size, 0, 0});
    return Refused(why, {});
}

const char* QtFormat(TPictureKind kind) {
    switch (kind) {
    case TPictureKind::Bmp: return "bmp";
    case TPictureKind::Gif: return "gif";
    case TPictureKind::Jpeg: return "jpeg";
    case TPictureKind::Png: return "png";
    default: return nullptr;
    }
}

// The scans of the JPEG on the device, which is then read again from its start.
int CountScans(QIODevice& device) {
    const int scans = JpegScans(device, kMostJpegScans);
    device.seek(0);
    return scans;
}

// A reader of the kind that trusts no name; the header's size is checked before any pixel is
// decoded.
struct QtReader {
    int scans = 0; // of a JPEG, counted before anything is decoded
    QImageReader reader;
    QSize size;
    QtReader(QIODevice& device, const char* format)
        : scans(std::strcmp(format, "jpeg") == 0 ? CountScans(device) : 0),
          reader(&device, format) {
        reader.setDecideFormatFromContent(false);
        reader.setAutoTransform(false);
        reader.setAllocationLimit(kAllocationLimitMb);
        size = reader.size();
        // Qt gives a BMP stored from the top row down a negative height.
        if (size.height() < 0 && size.height() > std::numeric_limits<int>::min())
            size.setHeight(-size.height());
    }
};

// A JPEG of more scans than it may have, refused before it is decoded.
bool TooManyScans(const QtReader& qt, TPictureRefusal* why) {
    if (qt.scans <= kMostJpegScans) return false;
    Refused(why, {TPictureRefusal::Cause::TooManyScans, 0, qt.size, 0, 0});
    return true;
}

// Whether the picture at the device's start is a BMP whose colour table Qt would read past its
// rows' start.
bool ShortBmpTable(QIODevice& device, const char* format) {
    return std::strcmp(format, "bmp") == 0 && BmpColourTableShort(device);
}

QImage DecodeWithQt(QIODevice& device, const char* format, TPictureRefusal* why) {
    const bool shortTable = ShortBmpTable(device, format);
    QtReader qt(device, format);
    if (!PictureSizeAllowed(qt.size)) return RefusedBySize(why, qt.size);
    if (TooManyScans(qt, why)) return {};
    const QImage picture = OnWhite(
        shortTable ? ReadBmpWithWholeColourTable(device, kAllocationLimitMb) : qt.reader.read());
    return picture.isNull() ? Refused(why, {}) : picture;
}

QImage DecodeMetafile(const QByteArray& bytes, TPictureRefusal* why) {
    const QImage picture = PlayMetafileBytes(bytes, nullptr);
    return picture.isNull() ? RefusedBySize(why, MetafileOwnSize(bytes)) : picture;
}

QImage DecodePicture(QIODevice& device, TPictureRefusal* why) {
    // Metafiles are told by their header records and played by the program's own player.
    if (SniffMetafile(device.peek(44)) != TMetafileFormat::None)
        return DecodeMetafile(device.readAll(), why);
    const char* format = QtFormat(SniffPictureKind(device.peek(8)));
    return format ? DecodeWithQt(device, format, why) : Refused(why, {});
}

TPictureForView RefusedForView(TPictureRefusal* why, TPictureRefusal refusal) {
    Refused(why, refusal);
    return {};
}

// A metafile played at the reduced size, and at its own size for the middle only.
TPictureForView MetafileForView(const QByteArray& bytes, QSize largest, TPictureRefusal* why) {
    const QSize own = MetafileOwnSize(bytes);
    if (!PictureSizeAllowed(own)) {
        RefusedBySize(why, own);
        return {};
    }
    QSize reduced = WholeSizeForView(own, largest);
    // A drawing is played afresh at any size: one larger than a metafile may be played at is
    // played smaller still.
    const double over = double(reduced.width()) * reduced.height() / double(kMaxMetafilePixels);
    if (over > 1)
        reduced = QSize(std::max(1, int(reduced.width() / std::sqrt(over))),
                        std::max(1, int(reduced.height() / std::sqrt(over))));
    TPictureForView shown{own, PlayMetafileBytes(bytes, nullptr, reduced), {}, {}};
    if (shown.whole.isNull()) return RefusedForView(why, {});
    if (reduced != own) {
        const QRect middle = MiddleForView(own, largest);
        shown.middle = PlayMetafileBytes(bytes, nullptr, own, nullptr, middle);
        shown.middleAt = middle.topLeft();
        if (shown.middle.isNull()) return RefusedForView(why, {});
    }
    return shown;
}

// A picture of a kind Qt reads, for views: its header's size checked, then decoded row by row by
// `stream` (given the size and where to say why it gave no picture) when StreamedForView or
// `rowByRow`, else whole by Qt.
template <class Stream>
TPictureForView QtKindForView(QIODevice& device, const char* format, QSize largest,
                              TPictureRefusal* why, const Stream& stream, bool rowByRow = false) {
    const bool shortTable = ShortBmpTable(device, format);
    QtReader qt(device, format);
    if (!PictureSizeAllowed(qt.size)) {
        RefusedBySize(why, qt.size);
        return {};
    }
    if (TooManyScans(qt, why)) return {};
    TPictureForView shown;
    TPictureRefusal refusal;
    if (rowByRow || StreamedForView(qt.size, largest)) {
        shown = stream(qt.size, &refusal);
    } else {
        const QImage picture =
            shortTable ? ReadBmpWithWholeColourTable(device, kAllocationLimitMb) : qt.reader.read();
        if (!picture.isNull()) shown = PictureForView(picture, largest);
    }
    return shown.isNull() ? RefusedForView(why, refusal) : shown;
}

TPictureForView DecodeForView(const QByteArray& bytes, QSize largest, TPictureRefusal* why) {
    if (SniffMetafile(bytes.left(44)) != TMetafileFormat::None)
        return MetafileForView(bytes, largest, why);
    const TPictureKind kind = SniffPictureKind(bytes.left(8));
    const char* format = QtFormat(kind);
    if (!format) return RefusedForView(why, {});
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return RefusedForView(why, {});
    return QtKindForView(buffer, format, largest, why, [&](QSize size, TPictureRefusal* cause) {
        return StreamPicture(bytes, kind, size, largest, {}, cause);
    });
}

TPictureRefusal FileTooLarge(std::int64_t bytes) {
    return {TPictureRefusal::Cause::FileTooLarge, bytes, {}, 0, 0};
}

// Opens the picture file without waiting, so that a FIFO put in the file's place cannot hold the
// reader; the checks are made on the open file itself. False with the cause when it is no
// regular file or larger than the cap.
bool OpenPictureFile(const QString& path, QFile& file, TPictureRefusal* why) {
    const auto refuse = [why](TPictureRefusal refusal) {
        if (why) *why = refusal;
        return false;
    };
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refuse({});
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse({TPictureRefusal::Cause::NotAFile, 0, {}, 0, 0});
    }
    if (st.st_size > kMaxPictureFileBytes) {
        ::close(fd);
        return refuse(FileTooLarge(st.st_size));
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse({});
    }
    return true;
}

} // namespace

TPictureKind PictureKindOf(const QString& ext) {
    QString e = ext.toLower();
    if (e.startsWith(QLatin1Char('.'))) e.remove(0, 1);
    if (e == QLatin1String("bmp")) return TPictureKind::Bmp;
    if (e == QLatin1String("gif")) return TPictureKind::Gif;
    if (e == QLatin1String("jpg") || e == QLatin1String("jpeg")) return TPictureKind::Jpeg;
    if (e == QLatin1String("png")) return TPictureKind::Png;
    if (e == QLatin1String("emf")) return TPictureKind::Emf;
    if (e == QLatin1String("wmf")) return TPictureKind::Wmf;
    return TPictureKind::None;
}

bool PictureSizeAllowed(QSize size) {
    return size.width() > 0 && size.height() > 0 && size.width() <= kMaxPictureSide &&
           size.height() <= kMaxPictureSide &&
           std::int64_t(size.width()) * size.height() <= kMaxPicturePixels;
}

QImage ReadPictureFile(const QString& path, TPictureRefusal* why) {
    QFile file;
    return OpenPictureFile(path, file, why) ? DecodePicture(file, why) : QImage();
}

TPictureForView ReadPictureFileForView(const QString& path, QSize largest, TPictureRefusal* why,
                                       const std::function<bool()>& stopped) {
    QFile file;
    if (!OpenPictureFile(path, file, why)) return {};
    // A BMP's or JPEG's rows are read from the file as they are decoded, without holding the file.
    // A JPEG whose reading may be stopped is always decoded so, by libjpeg, which asks `stopped`
    // as it goes: Qt's reader could not be stopped.
    const TPictureKind kind = SniffMetafile(file.peek(44)) == TMetafileFormat::None
                                  ? SniffPictureKind(file.peek(8))
                                  : TPictureKind::None;
    if (kind == TPictureKind::Bmp || kind == TPictureKind::Jpeg)
        return QtKindForView(
            file, QtFormat(kind), largest, why,
            [&](QSize size, TPictureRefusal* cause) {
                return kind == TPictureKind::Bmp
                           ? StreamBmp(file, 0, size, largest)
                           : StreamJpeg(file, 0, size, largest, {}, cause, stopped);
            },
            kind == TPictureKind::Jpeg && bool(stopped));
    return DecodeForView(file.readAll(), largest, why);
}

TPictureForView ReadPictureBytesForView(const QByteArray& bytes, QSize largest,
                                        TPictureRefusal* why) {
    if (bytes.size() > kMaxPictureFileBytes) return RefusedForView(why, FileTooLarge(bytes.size()));
    return DecodeForView(bytes, largest, why);
}

QImage ReadPictureBytes(const QByteArray& bytes, TPictureRefusal* why) {
    if (bytes.size() > kMaxPictureFileBytes) return Refused(why, FileTooLarge(bytes.size()));
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return Refused(why, {});
    return DecodePicture(buffer, why);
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
