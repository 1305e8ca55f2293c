/*
 * Converts device-independent bitmaps from metafile records into 32-bit RGB images. ReadHeader
 * parses the 12-byte core header or an info header of 40 bytes or more, along with the colour
 * masks and the colour table. DecodeDib checks the sizes against the limits and the bytes given,
 * then passes embedded JPEG or PNG data to the picture reader or converts the pixels row by row.
 * DecodePackedDib serves blocks where the pixels directly follow the header and table. Bitmaps
 * with positive height are stored bottom-up and have their rows reversed.
 */
#include "platform/metafile_dib_read.h"

#include "platform/metafile_records.h"
#include "platform/picture_file.h"

#include <QByteArray>
#include <bit>
#include <cstdint>
#include <vector>

namespace {

constexpr std::uint32_t kRgb = 0, kBitfields = 3, kJpeg = 4, kPng = 5;

struct DibHeader {
    std::uint32_t size = 0;
    std::int64_t width = 0, height = 0;
    int bitCount = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t colorsUsed = 0;
    // The default masks give 5 bits each to red, green and blue for uncompressed 16-bit pixels.
    std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    std::size_t tableEnd = 0; // header, masks and colour table
    std::vector<QRgb> table;
};

// One channel of a masked pixel value scaled to 0..255.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;
    explicit Channel(std::uint32_t m) : mask(m) {
        // A zero mask makes the channel read as 0.
        if (!m) return;
        shift = std::countr_zero(m);
        max = m >> shift;
    }
    std::uint32_t Of(std::uint32_t v) const {
        if (!max) return 0;
        // Scales with rounding. Example: mask 0x7C00 gives shift 10 and max 31, so a raw 16
        // becomes (16 × 255 + 15) / 31 = 132 and a raw 31 becomes 255.
        return std::uint32_t((std::uint64_t((v & mask) >> shift) * 255 + max / 2) / max);
    }
};

bool ReadHeader(const char* bmi, std::size_t bmiSize, DibHeader& h) {
    if (bmiSize < 12) return false;
    h.size = MetafileGet<std::uint32_t>(bmi);
    std::size_t entrySize = 4;
    // The 12-byte header has 16-bit width and height and three-byte table entries. A larger header
    // must fit in bmiSize, and any other size fails.
    if (h.size == 12) {
        h.width = MetafileGet<std::uint16_t>(bmi + 4);
        h.height = MetafileGet<std::uint16_t>(bmi + 6);
        h.bitCount = MetafileGet<std::uint16_t>(bmi + 10);
        entrySize = 3;
    } else if (h.size >= 40 && h.size <= bmiSize) {
        h.width = MetafileGet<std::int32_t>(bmi + 4);
        h.height = MetafileGet<std::int32_t>(bmi + 8);
        h.bitCount = MetafileGet<std::uint16_t>(bmi + 14);
        h.compression = MetafileGet<std::uint32_t>(bmi + 16);
        h.colorsUsed = MetafileGet<std::uint32_t>(bmi + 32);
    } else {
        return false;
    }
    std::size_t at = h.size;
    // Uncompressed 32-bit pixels are also read through masks, with 8 bits per channel.
    if (h.bitCount == 32 && h.compression == kRgb)
        h.masks[0] = 0xFF0000, h.masks[1] = 0xFF00, h.masks[2] = 0xFF;
    if (h.compression == kBitfields) {
        // The masks follow a 40-byte header and are part of longer ones.
        const std::size_t maskAt = h.size == 40 ? at : 40;
        if (maskAt + 12 > bmiSize) return false;
        for (int i = 0; i < 3; ++i)
            h.masks[i] = MetafileGet<std::uint32_t>(bmi + maskAt + 4 * std::size_t(i));
        if (h.size == 40) at += 12;
    }
    // colorsUsed is cut to 2^bitCount, and the table is padded with black to that size, so every
    // index stays inside it. Example: an 8-bit table with two entries grows to 256, with indices 2
    // and above black.
    if (h.bitCount <= 8 && h.bitCount > 0) {
        const std::size_t most = std::size_t(1) << h.bitCount;
        std::size_t n = h.colorsUsed ? std::min<std::size_t>(h.colorsUsed, most) : most;
        // Files that stop the table short keep the entries they have.
        n = std::min(n, (bmiSize - std::min(bmiSize, at)) / entrySize);
        for (std::size_t i = 0; i < n; ++i) {
            const auto* e = reinterpret_cast<const unsigned char*>(bmi + at + i * entrySize);
            h.table.push_back(qRgb(e[2], e[1], e[0]));
        }
        h.table.resize(most, qRgb(0, 0, 0));
        at += n * entrySize;
    }
    h.tableEnd = at;
    return true;
}

} // namespace

TDibResult DecodeDib(const char* bmi, std::size_t bmiSize, const char* bits, std::size_t bitsSize,
                     QImage& out, bool* bottomUp) {
    DibHeader h;
    if (!ReadHeader(bmi, bmiSize, h)) return TDibResult::Malformed;
    if (bottomUp) *bottomUp = h.height > 0;
    const std::int64_t w = h.width, rows = h.height < 0 ? -h.height : h.height;
    if (w <= 0 || rows <= 0) return TDibResult::Malformed;
    if (w > kMaxPictureSide || rows > kMaxPictureSide || w * rows > kMaxMetafilePixels)
        return TDibResult::TooLarge;
    if (h.compression == kJpeg || h.compression == kPng) {
        out = ReadPictureBytes(QByteArray(bits, qsizetype(bitsSize)));
        return out.isNull() ? TDibResult::Unsupported : TDibResult::Ok;
    }
    if (h.compression != kRgb && h.compression != kBitfields) return TDibResult::Unsupported;
    switch (h.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return TDibResult::Unsupported;
    }
    // Rows are padded to whole 32-bit words: 3 pixels at 24 bits is 72 bits, rounded up to 96
    // bits, which is 12 bytes.
    const std::int64_t stride = (w * h.bitCount + 31) / 32 * 4;
    // The size limits above keep this product small enough for 64 bits.
    if (std::uint64_t(stride * rows) > bitsSize) return TDibResult::Malformed;
    QImage img(int(w), int(rows), QImage::Format_RGB32);
    if (img.isNull()) return TDibResult::TooLarge;
    const Channel r(h.masks[0]), g(h.masks[1]), b(h.masks[2]);
    for (std::int64_t y = 0; y < rows; ++y) {
        const auto* s = reinterpret_cast<const unsigned char*>(bits + y * stride);
        // A negative height means the rows are stored top-down; otherwise the first stored row is
        // the bottom one.
        QRgb* d = reinterpret_cast<QRgb*>(img.scanLine(int(h.height < 0 ? y : rows - 1 - y)));
        for (std::int64_t x = 0; x < w; ++x) {
            switch (h.bitCount) {
            // Packed indices start at the high bits: bit 7 holds the first of eight pixels, and
            // the high nibble holds the first of two.
            case 1: d[x] = h.table[(s[x >> 3] >> (7 - (x & 7))) & 1]; break;
            case 4: d[x] = h.table[(s[x >> 1] >> (x & 1 ? 0 : 4)) & 15]; break;
            case 8: d[x] = h.table[s[x]]; break;
            // 24-bit pixels are stored as blue, green, red.
            case 24: d[x] = qRgb(s[3 * x + 2], s[3 * x + 1], s[3 * x]); break;
            case 16: {
                // 16-bit values are little-endian.
                const std::uint32_t v = s[2 * x] | std::uint32_t(s[2 * x + 1]) << 8;
                d[x] = qRgb(int(r.Of(v)), int(g.Of(v)), int(b.Of(v)));
                break;
            }
            default: {
                const std::uint32_t v = MetafileGet<std::uint32_t>(reinterpret_cast<const char*>(s) + 4 * x);
                d[x] = qRgb(int(r.Of(v)), int(g.Of(v)), int(b.Of(v)));
                break;
            }
            }
        }
    }
    out = img;
    return TDibResult::Ok;
}

TDibResult DecodePackedDib(const char* dib, std::size_t size, QImage& out, bool* bottomUp) {
    DibHeader h;
    // The pixels start after the header, masks and table. A table that runs past size is
    // malformed.
    if (!ReadHeader(dib, size, h) || h.tableEnd > size) return TDibResult::Malformed;
    return DecodeDib(dib, h.tableEnd, dib + h.tableEnd, size - h.tableEnd, out, bottomUp);
}
