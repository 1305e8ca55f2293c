// Qt's BMP reader takes a colour table of every entry the header counts (all that the bits give
// where it counts none, as the old 12-byte header never does) and reads the rows from where that
// table ends, never going back to where the file says they begin. A file whose rows begin before
// the table's end would have rows taken for colours and its last rows read from past its end,
// from memory never written. Such a file is handed to Qt with its table filled up to its whole
// size by black entries and its rows' offset moved past them: Qt reads its own colours and rows.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QImage>

// The bytes missing from the colour table of the BMP whose first bytes (its headers at least) are
// `head`; 0 for a BMP whose table is whole and for any other picture.
qsizetype BmpColourTableShortfall(const QByteArray& head);

// `bytes`, the BMP's first bytes up to its rows or the whole file, with the table filled up and
// the rows' offset and the file's size in its header moved with them; any other bytes as they
// are.
QByteArray BmpWithWholeColourTable(const QByteArray& bytes);

// Qt's reading of the whole BMP from the device's start, its colour table filled up where it is
// short, within the allocation limit.
QImage ReadBmpWithWholeColourTable(QIODevice& device, int allocationLimitMb);

// Whether the BMP at the device's start has a short colour table; false for any other picture.
bool BmpColourTableShort(QIODevice& device);
