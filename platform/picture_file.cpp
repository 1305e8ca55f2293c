#include "platform/picture_file.h"

#include "platform/metafile_player.h"
#include "platform/metafile_records.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>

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
        return Refused(why, {TPictureRefusal::Cause::PictureTooLarge, 0, size});
    return Refused(why, {});
}

QImage DecodeWithQt(QIODevice& device, const char* format, TPictureRefusal* why) {
    QImageReader reader(&device, format);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(kAllocationLimitMb);
    // The header's size is checked before any pixel is decoded.
    const QSize size = reader.size();
    if (!PictureSizeAllowed(size)) return RefusedBySize(why, size);
    const QImage picture = OnWhite(reader.read());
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
    switch (SniffPictureKind(device.peek(8))) {
    case TPictureKind::Bmp: return DecodeWithQt(device, "bmp", why);
    case TPictureKind::Gif: return DecodeWithQt(device, "gif", why);
    case TPictureKind::Jpeg: return DecodeWithQt(device, "jpeg", why);
    case TPictureKind::Png: return DecodeWithQt(device, "png", why);
    default: return Refused(why, {});
    }
}

TPictureRefusal FileTooLarge(std::int64_t bytes) {
    return {TPictureRefusal::Cause::FileTooLarge, bytes, {}};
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
    // Opened without waiting, so that a FIFO put in the file's place cannot hold the reader;
    // the checks are made on the open file itself.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Refused(why, {});
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Refused(why, {});
    }
    if (st.st_size > kMaxPictureFileBytes) {
        ::close(fd);
        return Refused(why, FileTooLarge(st.st_size));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Refused(why, {});
    }
    return DecodePicture(file, why);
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
