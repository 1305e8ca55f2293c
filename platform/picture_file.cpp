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

QImage DecodeWithQt(QIODevice& device, const char* format) {
    QImageReader reader(&device, format);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(kAllocationLimitMb);
    // The header's size is checked before any pixel is decoded.
    if (!PictureSizeAllowed(reader.size())) return {};
    return OnWhite(reader.read());
}

QImage DecodePicture(QIODevice& device) {
    // Metafiles are told by their header records and played by the program's own player.
    if (SniffMetafile(device.peek(44)) != TMetafileFormat::None)
        return PlayMetafileBytes(device.readAll(), nullptr);
    switch (SniffPictureKind(device.peek(8))) {
    case TPictureKind::Bmp: return DecodeWithQt(device, "bmp");
    case TPictureKind::Gif: return DecodeWithQt(device, "gif");
    case TPictureKind::Jpeg: return DecodeWithQt(device, "jpeg");
    case TPictureKind::Png: return DecodeWithQt(device, "png");
    default: return {};
    }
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

QImage ReadPictureFile(const QString& path) {
    // Opened without waiting, so that a FIFO put in the file's place cannot hold the reader;
    // the checks are made on the open file itself.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxPictureFileBytes) {
        ::close(fd);
        return {};
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    return DecodePicture(file);
}

QImage ReadPictureBytes(const QByteArray& bytes) {
    if (bytes.size() > kMaxPictureFileBytes) return {};
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    return DecodePicture(buffer);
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
