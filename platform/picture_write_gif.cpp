/*
 * Writes a picture as a one-frame GIF through giflib onto a Qt device. Each pixel first gets an
 * index into a table of at most 256 colours: an exact table when the picture has no more colours
 * than that, otherwise one chosen by giflib's quantizer. The table is sized to a power of two,
 * then the descriptors and each row of indices are written through a callback that hands giflib's
 * bytes to the device. The writer is closed whether or not the writing failed.
 */
#include "platform/picture_writers.h"

#include <gif_lib.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// A GIF's width and height are 16-bit fields, so neither may pass this.
constexpr int kGifMaxSide = 65535;

struct TGifPalette {
    std::vector<GifByteType> indices; // one per pixel, row by row
    std::array<GifColorType, 256> colors{};
    int count = 0;
};

GifColorType ColorOf(QRgb c) {
    return GifColorType{GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c))};
}

// The exact palette of a picture of at most 256 colours; false when it has more. An open
// addressed table keyed by the colour (never 0: the pixels are opaque).
bool ExactPalette(const QImage& picture, TGifPalette& palette) {
    constexpr std::uint32_t kSlots = 1024;
    std::array<QRgb, kSlots> keys{};
    std::array<GifByteType, kSlots> values{};
    const int w = picture.width(), h = picture.height();
    palette.indices.resize(std::size_t(w) * h);
    GifByteType* out = palette.indices.data();
    QRgb last = 0;
    GifByteType lastIndex = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Setting the alpha byte makes every key nonzero, so 0 can mark an empty slot, and
            // colours that differ only in alpha share one entry.
            const QRgb c = row[x] | 0xFF000000u;
            // A run of equal pixels reuses the last index without a lookup; `last` starts at 0,
            // which no pixel can equal, so the first pixel is always looked up.
            if (c != last) {
                // The top 10 bits of a multiplicative hash pick one of 1024 slots. Linear probing
                // always ends, since at most 256 of the slots are ever filled.
                std::uint32_t slot = (c * 2654435761u) >> 22;
                while (keys[slot] != 0 && keys[slot] != c) slot = (slot + 1) & (kSlots - 1);
                if (keys[slot] == 0) {
                    // A 257th distinct colour ends the exact palette.
                    if (palette.count == 256) return false;
                    keys[slot] = c;
                    values[slot] = GifByteType(palette.count);
                    palette.colors[palette.count++] = ColorOf(c);
                }
                last = c;
                lastIndex = values[slot];
            }
            *out++ = lastIndex;
        }
    }
    return true;
}

// A palette of 256 colours chosen by median cut (giflib's quantizer).
bool QuantizedPalette(const QImage& picture, TGifPalette& palette) {
    const int w = picture.width(), h = picture.height();
    const std::size_t n = std::size_t(w) * h;
    std::vector<GifByteType> r(n), g(n), b(n);
    std::size_t i = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < w; ++x, ++i) {
            r[i] = GifByteType(qRed(row[x]));
            g[i] = GifByteType(qGreen(row[x]));
            b[i] = GifByteType(qBlue(row[x]));
        }
    }
    palette.indices.resize(n);
    // The count is passed by pointer, as the number of colours asked of the quantizer.
    palette.count = 256;
    return GifQuantizeBuffer(unsigned(w), unsigned(h), &palette.count, r.data(), g.data(),
                             b.data(), palette.indices.data(), palette.colors.data()) == GIF_OK;
}

int WriteBytes(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* out = static_cast<QIODevice*>(gif->UserData);
    // Returns what the device reports written, so a failed write reaches giflib.
    return int(out->write(reinterpret_cast<const char*>(bytes), length));
}

struct TMapFree {
    void operator()(ColorMapObject* m) const { GifFreeMapObject(m); }
};

QString GifError(int code) {
    const char* text = GifErrorString(code);
    return text ? QString::fromLatin1(text) : QStringLiteral("GIF error %1").arg(code);
}

} // namespace

bool WriteGifPicture(const QImage& picture, QIODevice& out, QString* error) {
    const int w = picture.width(), h = picture.height();
    if (w > kGifMaxSide || h > kGifMaxSide) {
        *error = QStringLiteral("GIF に書ける大きさ（65535 ピクセル）を超えています");
        return false;
    }
    TGifPalette palette;
    // The reset drops the indices and colours left by the exact attempt before quantizing.
    if (!ExactPalette(picture, palette)) {
        palette = TGifPalette{};
        if (!QuantizedPalette(picture, palette)) {
            *error = QStringLiteral("GIF の色を減らせませんでした");
            return false;
        }
    }
    // The colour table's size is a power of two; unused entries stay black.
    const int bits = GifBitSize(palette.count);
    const std::unique_ptr<ColorMapObject, TMapFree> map(
        GifMakeMapObject(1 << bits, palette.colors.data()));
    if (!map) {
        *error = GifError(E_GIF_ERR_NOT_ENOUGH_MEM);
        return false;
    }
    int code = 0;
    GifFileType* gif = EGifOpen(&out, WriteBytes, &code);
    if (!gif) {
        *error = GifError(code);
        return false;
    }
    // Background index 0; one image at the origin covering the whole screen, not interlaced, with
    // no local colour table.
    bool ok = EGifPutScreenDesc(gif, w, h, bits, 0, map.get()) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(gif, palette.indices.data() + std::size_t(y) * w, w) == GIF_OK;
    if (!ok) code = gif->Error;
    // Closing writes the trailer and frees the writer, also after a failure.
    int closeCode = 0;
    // The close's own error code is reported only when every earlier step succeeded, so the first
    // failure's code is kept.
    if (EGifCloseFile(gif, &closeCode) != GIF_OK && ok) {
        ok = false;
        code = closeCode;
    }
    if (!ok) *error = GifError(code);
    return ok;
}
