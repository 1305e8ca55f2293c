/*
 * Works out how many colour-table bytes a BMP's header promises beyond the point where its rows
 * are said to begin, and mends such a file by inserting that many zero bytes before the rows. The
 * header's row offset and file size are moved past the inserted bytes. BmpColourTableShort looks
 * only at the first 54 bytes. ReadBmpWithWholeColourTable reads the whole device from its start
 * and hands the mended copy to Qt's BMP reader.
 */
#include "platform/bmp_colour_table.h"

#include "platform/bmp_fields.h"

#include <QBuffer>
#include <QImageReader>

#include <cstdint>

qsizetype BmpColourTableShortfall(const QByteArray& head) {
    if (head.size() < 26 || !head.startsWith("BM")) return 0;
    const std::uint32_t header = BmpField(head, 14, 4);
    const bool core = header == 12;
    // The 12-byte core header keeps its bit count at offset 24; a larger header needs 50 bytes so
    // that the colour count at offset 46 can be read.
    if (!core && (header < 40 || head.size() < 50)) return 0;
    const std::uint32_t bits = core ? BmpField(head, 24, 2) : BmpField(head, 28, 2);
    if (bits != 1 && bits != 4 && bits != 8) return 0;
    const std::uint32_t counted = core ? 0 : BmpField(head, 46, 4);
    // Qt refuses a table of more than 256 entries.
    const std::int64_t entries = counted ? counted : 1u << bits;
    if (entries > 256) return 0;
    // Example: 4 bits and no count give 16 entries, so with a 40-byte header the table ends at 14
    // + 40 + 16 * 4 = 118; rows said to begin at 70 leave 48 bytes to fill.
    const std::int64_t tableEnd = 14 + std::int64_t(header) + entries * (core ? 3 : 4);
    const std::int64_t rowsAt = BmpField(head, 10, 4);
    // Rows said to begin inside the header leave nothing to mend.
    if (rowsAt < 14 + std::int64_t(header)) return 0;
    return rowsAt < tableEnd ? qsizetype(tableEnd - rowsAt) : 0;
}

QByteArray BmpWithWholeColourTable(const QByteArray& bytes) {
    const qsizetype missing = BmpColourTableShortfall(bytes);
    if (missing == 0) return bytes;
    const qsizetype rowsAt = qsizetype(BmpField(bytes, 10, 4));
    // A row offset past the end of the given bytes leaves no place to insert, so the bytes come
    // back unmended.
    if (rowsAt > bytes.size()) return bytes;
    QByteArray whole = bytes;
    whole.insert(rowsAt, missing, '\0');
    PutBmpField(whole, 10, 4, std::uint32_t(rowsAt + missing));
    PutBmpField(whole, 2, 4, std::uint32_t(BmpField(bytes, 2, 4) + missing));
    return whole;
}

QImage ReadBmpWithWholeColourTable(QIODevice& device, int allocationLimitMb) {
    if (!device.seek(0)) return {};
    QBuffer buffer;
    buffer.setData(BmpWithWholeColourTable(device.readAll()));
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer, "bmp");
    // The buffer is read as BMP because of the format given, not by guessing from its content.
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(allocationLimitMb);
    return reader.read();
}

bool BmpColourTableShort(QIODevice& device) {
    return BmpColourTableShortfall(device.peek(54)) > 0;
}
