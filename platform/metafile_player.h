// Playing EMF and WMF pictures (ours and other programs') onto a raster: the format is told by
// the bytes, every record is checked before use, and what a file may ask for is capped.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// The picture of an EMF or WMF file at its physical size on a screen of 96 pixels an inch (EMF:
// the header's frame; WMF: the placeable bounding box at its units an inch, else the window
// extent one unit a pixel); a null image with the reason in *error when the file is not a metafile, is unsafe
// or asks for more than the picture caps. A file that draws nothing is a white picture.
QImage PlayMetafileFile(const QString& path, QString* error);

// The same for a metafile's bytes, played at the given size instead when one is given.
QImage PlayMetafileBytes(const QByteArray& bytes, QString* error, QSize size = {});

// The picture's own size as the file's header gives it, also beyond the picture caps; an invalid
// size when the bytes are no metafile or give no size.
QSize MetafileOwnSize(const QByteArray& bytes);
