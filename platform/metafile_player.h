// Playing EMF and WMF pictures (ours and other programs') onto a raster: the format is told by
// the bytes, every record is checked before use, and what a file may ask for is capped.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>

// The picture of an EMF or WMF file at its physical size on a screen of 96 pixels an inch (EMF:
// the header's frame; WMF: the placeable bounding box at its units an inch, else the window
// extent one unit a pixel); a null image with the reason in *error when the file is not a metafile, is unsafe
// or asks for more than the picture caps. A file that draws nothing is a white picture.
QImage PlayMetafileFile(const QString& path, QString* error);

// The same for a metafile's bytes, played at the given size instead when one is given, and of
// that only the part given when one is. A picture (or part) of more than kMaxMetafilePixels is
// refused; every record is checked before the picture is made, and the playing stops, refused,
// once it has written kMaxMetafilePixelsWritten pixels; *written tells how many it wrote (0 when
// the file was refused before the picture was made).
QImage PlayMetafileBytes(const QByteArray& bytes, QString* error, QSize size = {},
                         std::uint64_t* written = nullptr, QRect part = {});

// The picture's own size as the file's header gives it, also beyond the picture caps; an invalid
// size when the bytes are no metafile or give no size.
QSize MetafileOwnSize(const QByteArray& bytes);
