// A BMP read into the picture for views a band of rows at a time. Qt's reader decodes each band:
// it is handed the file's own header, colours (the table filled up where it is short) and masks
// with the band's height, and the band's rows, read from the file as they are needed. Run-length
// compressed rows are read whole and expanded into 8-bit rows a band at a time, for a header
// changed to 8 bits a pixel uncompressed.
#include "platform/picture_stream.h"

#include "platform/bmp_colour_table.h"
#include "platform/bmp_fields.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

enum BmpCompression { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// The header fields a band changes, as the file gives them.
struct BmpForm {
    bool core = false; // the old 12-byte header: 16-bit sizes, no compression
    int width = 0;
    int height = 0; // below zero: rows from the top
    int bits = 0;
    int compression = kRgb;
    std::uint32_t colours = 0; // the colour table's entries the header names; 0: all of its bits
    qsizetype rowsAt = 0;      // where the rows start
};

// The form of a BMP this reader bands, from the file's first bytes; false for any other, which is
// decoded whole.
bool ReadBmpForm(const QByteArray& b, qint64 fileBytes, BmpForm& f) {
    if (b.size() < 26) return false;
    const std::uint32_t header = BmpField(b, 14, 4);
    f.rowsAt = qsizetype(BmpField(b, 10, 4));
    if (header == 12) {
        f.core = true;
        f.width = int(std::int16_t(BmpField(b, 18, 2)));
        f.height = int(std::int16_t(BmpField(b, 20, 2)));
        f.bits = int(BmpField(b, 24, 2));
    } else if (header >= 40 && b.size() >= 54) {
        f.width = int(BmpField(b, 18, 4));
        f.height = int(BmpField(b, 22, 4));
        f.bits = int(BmpField(b, 28, 2));
        f.compression = int(BmpField(b, 30, 4));
        f.colours = BmpField(b, 46, 4);
    } else {
        return false;
    }
    const bool plain =
        f.compression == kRgb || f.compression == kBitFields || f.compression == kAlphaBitFields;
    const bool known = (plain && (f.bits == 1 || f.bits == 4 || f.bits == 8 || f.bits == 16 ||
                                  f.bits == 24 || f.bits == 32)) ||
                       (f.compression == kRle8 && f.bits == 8 && f.height > 0) ||
                       (f.compression == kRle4 && f.bits == 4 && f.height > 0);
    return known && f.width > 0 && f.height != 0 && f.rowsAt >= 14 + qsizetype(header) &&
           f.rowsAt <= fileBytes;
}

// The file's header and colours up to its rows (`head`, its table whole), for `rows` rows of
// `rowBytes` bytes each.
QByteArray BandHeader(const QByteArray& head, const BmpForm& f, int rows, qsizetype rowBytes) {
    QByteArray band = head;
    PutBmpField(band, 2, 4, std::uint32_t(head.size() + rows * rowBytes));
    const int height = f.height < 0 ? -rows : rows;
    if (f.core) {
        PutBmpField(band, 20, 2, std::uint32_t(height));
    } else {
        PutBmpField(band, 22, 4, std::uint32_t(height));
        PutBmpField(band, 34, 4, std::uint32_t(rows * rowBytes));
    }
    return band;
}

// Qt's reading of a band, as ARGB32 rows; null when it cannot read it.
QImage DecodeBand(const QByteArray& band) {
    QBuffer buffer;
    buffer.setData(band);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer, "bmp");
    reader.setDecideFormatFromContent(false);
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

qsizetype RowBytes(int width, int bits) {
    return qsizetype((std::int64_t(width) * bits + 31) / 32 * 4);
}

// Uncompressed rows read from the file a band at a time from the top; rows missing from a file
// cut short are 0.
bool PlainBands(QIODevice& file, const QByteArray& head, const BmpForm& f,
                TViewPictureBuilder& into) {
    const int height = std::abs(f.height);
    const qsizetype rowBytes = RowBytes(f.width, f.bits);
    const int bandRows = int(std::clamp<std::int64_t>(kBmpBandPixels / f.width, 1, height));
    for (int y0 = 0; y0 < height; y0 += bandRows) {
        const int rows = std::min(bandRows, height - y0);
        // From the bottom, the band's rows are the file's rows height-y0-rows..height-y0-1.
        const qsizetype first = f.height < 0 ? y0 : height - y0 - rows;
        QByteArray band = BandHeader(head, f, rows, rowBytes);
        if (file.seek(f.rowsAt + first * rowBytes)) band.append(file.read(rows * rowBytes));
        band.append(head.size() + rows * rowBytes - band.size(), '\0');
        const QImage image = DecodeBand(band);
        if (image.size() != QSize(f.width, rows)) return false;
        for (int k = 0; k < rows; ++k)
            into.Row(y0 + k, reinterpret_cast<const QRgb*>(image.constScanLine(k)));
    }
    return true;
}

// Where the expansion of run-length rows has got to: the file's rows count from the bottom.
struct RleCursor {
    const std::uint8_t* at;
    const std::uint8_t* end;
    int x = 0;
    int row = 0;
    bool done = false;
};

// Expands runs into the band of 8-bit rows first..limit-1 (from the bottom, `stride` bytes a
// row) until the runs reach row `limit`, end, or break off; pixels the runs skip stay 0, pixels
// past a row's end are dropped. False when an 8-bit absolute run breaks off.
bool ExpandRuns(RleCursor& c, bool four, int width, int first, int limit, std::uint8_t* band,
                qsizetype stride) {
    const auto put = [&](int x, std::uint8_t index) {
        if (x < width && c.row >= first && c.row < limit)
            band[(c.row - first) * stride + x] = index;
    };
    while (!c.done && c.row < limit) {
        if (c.end - c.at < 2) {
            c.done = true;
            break;
        }
        const int n = c.at[0];
        int v = c.at[1];
        c.at += 2;
        if (n > 0) { // n pixels of one index, or of two alternating ones
            for (int i = 0; i < n; ++i) put(c.x + i, four ? (i & 1 ? v & 15 : v >> 4) : v);
            c.x += n;
        } else if (v == 0) { // end of the row
            c.x = 0;
            ++c.row;
        } else if (v == 1) { // end of the picture
            c.done = true;
        } else if (v == 2) { // a move right and up
            if (c.end - c.at < 2) {
                c.done = true;
                break;
            }
            c.x += c.at[0];
            c.row += c.at[1];
            c.at += 2;
        } else { // v indices as they are, padded to an even byte count
            qsizetype bytes = four ? (v + 1) / 2 : v;
            if (c.end - c.at < bytes) {
                // Qt's reader refuses an 8-bit run cut short and keeps what a 4-bit one holds.
                if (!four) return false;
                bytes = c.end - c.at;
                v = int(bytes * 2);
                c.done = true;
            }
            for (int i = 0; i < v; ++i)
                put(c.x + i, four ? (i & 1 ? c.at[i / 2] & 15 : c.at[i / 2] >> 4) : c.at[i]);
            c.x += v;
            c.at += bytes + (bytes & 1);
            if (c.at > c.end) c.at = c.end;
        }
    }
    return true;
}

// Run-length rows, expanded a band at a time from the bottom into 8-bit rows that Qt reads
// with the file's colours.
bool RleBands(const QByteArray& head, const QByteArray& runs, const BmpForm& f,
              TViewPictureBuilder& into) {
    const int height = f.height;
    const qsizetype stride = RowBytes(f.width, 8);
    const int bandRows = int(std::clamp<std::int64_t>(kBmpBandPixels / f.width, 1, height));
    BmpForm eight = f;
    eight.compression = kRgb;
    eight.bits = 8;
    const auto* data = reinterpret_cast<const std::uint8_t*>(runs.constData());
    RleCursor cursor{data, data + runs.size()};
    std::vector<std::uint8_t> band(std::size_t(stride) * std::size_t(bandRows));
    for (int first = 0; first < height; first += bandRows) {
        const int rows = std::min(bandRows, height - first);
        std::fill(band.begin(), band.end(), 0);
        if (!ExpandRuns(cursor, f.compression == kRle4, f.width, first, first + rows, band.data(),
                        stride))
            return false;
        QByteArray header = BandHeader(head, eight, rows, stride);
        PutBmpField(header, 28, 2, 8);
        PutBmpField(header, 30, 4, kRgb);
        PutBmpField(header, 46, 4, f.colours ? f.colours : 1u << f.bits);
        header.append(reinterpret_cast<const char*>(band.data()), rows * stride);
        const QImage image = DecodeBand(header);
        if (image.size() != QSize(f.width, rows)) return false;
        // The band's file rows first.. from the bottom are the picture's rows from height-1-first
        // up.
        for (int k = 0; k < rows; ++k)
            into.Row(height - 1 - first - k,
                     reinterpret_cast<const QRgb*>(image.constScanLine(rows - 1 - k)));
    }
    return true;
}

} // namespace

TPictureForView StreamBmp(QIODevice& file, std::int64_t heldBytes, QSize size, QSize largest,
                          const TStreamLimits& limits) {
    const qint64 fileBytes = file.size();
    if (!file.seek(0)) return {};
    BmpForm form;
    if (!ReadBmpForm(file.peek(54), fileBytes, form)) {
        // A form Qt may read that is not banded here is decoded whole, when that fits.
        const std::int64_t whole = std::int64_t(size.width()) * size.height() * 4;
        if (whole > DecoderRoom(heldBytes, size, largest, limits)) return {};
        QImageReader reader(&file, "bmp");
        reader.setDecideFormatFromContent(false);
        const QImage picture = reader.read();
        return picture.size() == size ? PictureForView(picture, largest) : TPictureForView{};
    }
    if (QSize(form.width, std::abs(form.height)) != size) return {};
    const QByteArray fileHead = file.read(form.rowsAt);
    const QByteArray head = BmpWithWholeColourTable(fileHead);
    const bool runs = form.compression == kRle8 || form.compression == kRle4;
    const QByteArray runBytes = runs ? file.read(fileBytes - form.rowsAt) : QByteArray();
    if (fileHead.size() != form.rowsAt ||
        DecoderRoom(heldBytes + head.size() + runBytes.size() + kBmpBandWorkBytes, size, largest,
                    limits) < 0)
        return {};
    TViewPictureBuilder builder(size, largest);
    if (!builder.Ok()) return {};
    const bool read =
        runs ? RleBands(head, runBytes, form, builder) : PlainBands(file, head, form, builder);
    return read ? builder.Take() : TPictureForView{};
}
