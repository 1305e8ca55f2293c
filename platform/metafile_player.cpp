#include "platform/metafile_player.h"

#include "platform/metafile_formats.h"
#include "platform/metafile_records.h"
#include "platform/picture_file.h"

#include <QFile>
#include <QFileInfo>

QImage PlayMetafileBytes(const QByteArray& bytes, QString* error, QSize size,
                         std::uint64_t* written, QRect part) {
    if (written) *written = 0;
    const TMetafileFormat format = SniffMetafile(bytes);
    if (format == TMetafileFormat::None) {
        if (error) *error = QStringLiteral("not an EMF or WMF file");
        return {};
    }
    const bool emf = format == TMetafileFormat::Emf;
    QSize own;
    if (!(emf ? EmfPictureSize(bytes, &own, error) : WmfPictureSize(bytes, &own, error)))
        return {};
    // An empty size asks for the picture's own size.
    if (size.isEmpty()) size = own;
    if (!PictureSizeAllowed(size)) {
        if (error)
            *error = QStringLiteral("a picture of %1 × %2 pixels is beyond the limits")
                         .arg(size.width())
                         .arg(size.height());
        return {};
    }
    // A file that breaks off or holds a malformed record is refused before anything is drawn.
    const auto check = [](const TMetafileRecord&) { return true; };
    if (!(emf ? WalkEmfRecords(bytes, check, error)
              : WalkWmfRecords(bytes, nullptr, nullptr, check, error)))
        return {};
    const QRect whole(QPoint(0, 0), size);
    // The part is cropped to the picture; an empty part means the whole. A 400 × 300 picture with
    // part (300, 200, 200, 200) plays (300, 200, 100, 100).
    part = part.isEmpty() ? whole : part.intersected(whole);
    // The product is taken in 64 bits so that it cannot overflow int.
    if (std::int64_t(part.width()) * part.height() > kMaxMetafilePixels) {
        if (error)
            *error = QStringLiteral("a picture of %1 × %2 pixels is more than %3 pixels to play")
                         .arg(part.width())
                         .arg(part.height())
                         .arg(kMaxMetafilePixels);
        return {};
    }
    QImage picture(part.size(), QImage::Format_RGB32);
    if (picture.isNull()) {
        if (error) *error = QStringLiteral("no memory for the picture");
        return {};
    }
    // Areas the records never draw stay white.
    picture.fill(Qt::white);
    // The whole picture is shifted so the part's top-left lands at the image origin; a part at
    // (300, 200) gives frame (−300, −200, 400, 300).
    const QRect frame = whole.translated(-part.topLeft());
    if (!(emf ? PlayEmfRecords(bytes, picture, frame, error, written)
              : PlayWmfRecords(bytes, picture, frame, error, written)))
        return {};
    return picture;
}

// The size stays the default invalid QSize when the format is unknown or the size cannot be found,
// since errors are discarded.
QSize MetafileOwnSize(const QByteArray& bytes) {
    QSize size;
    switch (SniffMetafile(bytes)) {
    // Plays EMF or WMF bytes into a white RGB32 image. PlayMetafileBytes sniffs the format, gets
    // the picture's own size, and checks the size against the limits. It then walks every record
    // once without drawing, so a broken file is refused before any pixels are written. Next it
    // crops the requested part and allocates only that part. Last it plays the records into a
    // frame shifted by the part's top-left. MetafileOwnSize reports only the size, and
    // PlayMetafileFile reads a file from disk and passes its bytes on at their own size.
    case TMetafileFormat::Emf: EmfPictureSize(bytes, &size, nullptr); break;
    case TMetafileFormat::Wmf: WmfPictureSize(bytes, &size, nullptr); break;
    case TMetafileFormat::None: break;
    }
    return size;
}

QImage PlayMetafileFile(const QString& path, QString* error) {
    if (!QFileInfo(path).isFile()) {
        if (error) *error = QStringLiteral("no such file");
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return {};
    }
    // The size limit is checked before readAll, so an oversized file is never loaded.
    if (file.size() > kMaxPictureFileBytes) {
        if (error) *error = QStringLiteral("the file is larger than %1 bytes").arg(kMaxPictureFileBytes);
        return {};
    }
    // The picture is played at its own size and as a whole.
    return PlayMetafileBytes(file.readAll(), error);
}
