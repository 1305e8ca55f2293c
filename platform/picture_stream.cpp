// PNG and GIF pictures decoded row by row into a picture for views, through libpng and giflib,
// so that a large picture is never held whole. An interlaced PNG or GIF, whose rows come in
// passes, is read once for each band of rows.
#include "platform/picture_stream.h"

#include <QBuffer>

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

struct PngSource {
    const QByteArray& bytes;
    qsizetype at = 0;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (qsizetype(count) > source->bytes.size() - source->at) png_error(png, "the file ends early");
    std::memcpy(out, source->bytes.constData() + source->at, count);
    source->at += qsizetype(count);
}

void PngWarning(png_structp, png_const_charp) {}

// A damaged file ends the reading without a word: the caller reports it.
[[noreturn]] void PngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Plays the rows of a non-interlaced PNG into the builder; false when libpng stops with an error
// (the builder may then hold part of the picture). Kept free of objects with destructors, since
// an error leaves it by longjmp.
bool PngRows(png_structp png, png_infop info, std::vector<png_byte>& row,
             TViewPictureBuilder& into) {
    if (setjmp(png_jmpbuf(png))) return false;
    const int height = int(png_get_image_height(png, info));
    for (int y = 0; y < height; ++y) {
        png_read_row(png, row.data(), nullptr);
        into.Row(y, reinterpret_cast<const QRgb*>(row.data()));
    }
    return true;
}

// Reads the seven passes of an interlaced PNG and keeps the pixels of rows y0..y1-1 in band,
// `width` pixels a row; false when libpng stops with an error.
bool PngBand(png_structp png, png_infop info, std::vector<png_byte>& row, png_uint_32 y0,
             png_uint_32 y1, std::vector<QRgb>& band) {
    if (setjmp(png_jmpbuf(png))) return false;
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    for (int pass = 0; pass < 7; ++pass) {
        const png_uint_32 columns = PNG_PASS_COLS(width, pass);
        if (columns == 0) continue;
        const png_uint_32 rows = PNG_PASS_ROWS(height, pass);
        for (png_uint_32 r = 0; r < rows; ++r) {
            png_read_row(png, row.data(), nullptr);
            const png_uint_32 y = PNG_ROW_FROM_PASS_ROW(r, pass);
            if (y < y0 || y >= y1) continue;
            const auto* in = reinterpret_cast<const QRgb*>(row.data());
            QRgb* out = band.data() + std::size_t(y - y0) * width;
            for (png_uint_32 c = 0; c < columns; ++c) out[PNG_COL_FROM_PASS_COL(c, pass)] = in[c];
        }
    }
    return true;
}

// Reads the header and sets the reading up for 8-bit BGRA rows; false when it cannot.
bool PngSetUp(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == png_get_image_width(png, info) * 4;
}

// One reading of a PNG from its start, set up for BGRA rows.
class PngReading {
public:
    explicit PngReading(const QByteArray& bytes) : source{bytes} {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
        if (png) info = png_create_info_struct(png);
        if (!info) return;
        png_set_read_fn(png, &source, ReadPngBytes);
        ready = PngSetUp(png, info);
    }
    ~PngReading() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
    PngReading(const PngReading&) = delete;
    PngReading& operator=(const PngReading&) = delete;

    bool Ready(QSize size) const {
        return ready && QSize(int(png_get_image_width(png, info)),
                              int(png_get_image_height(png, info))) == size;
    }
    bool Interlaced() const { return png_get_interlace_type(png, info) != PNG_INTERLACE_NONE; }

    PngSource source;
    png_structp png = nullptr;
    png_infop info = nullptr;
    bool ready = false;
};

TPictureForView StreamPng(const QByteArray& bytes, QSize size, QSize largest,
                          const TStreamLimits& limits) {
    PngReading first(bytes);
    if (!first.Ready(size)) return TPictureForView{};
    TViewPictureBuilder builder(size, largest);
    if (!builder.Ok()) return TPictureForView{};
    std::vector<png_byte> row(std::size_t(size.width()) * 4);
    if (!first.Interlaced())
        return PngRows(first.png, first.info, row, builder) ? builder.Take() : TPictureForView{};
    const int bandRows = BandRows(DecoderRoom(bytes.size(), size, largest, limits), limits,
                                  std::int64_t(row.size()), size.height());
    if (bandRows == 0) return TPictureForView{};
    std::vector<QRgb> band(std::size_t(bandRows) * std::size_t(size.width()));
    for (int y0 = 0; y0 < size.height(); y0 += bandRows) {
        const int y1 = std::min(size.height(), y0 + bandRows);
        std::optional<PngReading> again;
        PngReading* reading = &first;
        if (y0 > 0) {
            again.emplace(bytes);
            if (!again->Ready(size)) return TPictureForView{};
            reading = &*again;
        }
        if (!PngBand(reading->png, reading->info, row, png_uint_32(y0), png_uint_32(y1), band))
            return TPictureForView{};
        for (int y = y0; y < y1; ++y)
            builder.Row(y, band.data() + std::size_t(y - y0) * std::size_t(size.width()));
    }
    return builder.Take();
}

struct GifSource {
    const QByteArray& bytes;
    qsizetype at = 0;
};

int ReadGifBytes(GifFileType* gif, GifByteType* out, int count) {
    auto* source = static_cast<GifSource*>(gif->UserData);
    const int n = int(std::min<qsizetype>(count, source->bytes.size() - source->at));
    std::memcpy(out, source->bytes.constData() + source->at, std::size_t(std::max(n, 0)));
    source->at += std::max(n, 0);
    return n;
}

// One reading of a GIF from its start to the lines of its first image, with the transparent
// index its graphic control block gives.
class GifReading {
public:
    explicit GifReading(const QByteArray& bytes) : source{bytes} {
        int error = 0;
        gif = DGifOpen(&source, ReadGifBytes, &error);
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        while (gif && !image && DGifGetRecordType(gif, &type) == GIF_OK &&
               type != TERMINATE_RECORD_TYPE) {
            if (type == EXTENSION_RECORD_TYPE) {
                int code = 0;
                GifByteType* block = nullptr;
                if (DGifGetExtension(gif, &code, &block) != GIF_OK) break;
                // The graphic control block: flags, delay, transparent index.
                if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4 && (block[1] & 1))
                    transparent = block[4];
                while (block && DGifGetExtensionNext(gif, &block) == GIF_OK) {
                }
            } else if (type == IMAGE_DESC_RECORD_TYPE) {
                image = DGifGetImageDesc(gif) == GIF_OK;
                if (!image) break;
            }
        }
    }
    ~GifReading() {
        int error = 0;
        if (gif) DGifCloseFile(gif, &error);
    }
    GifReading(const GifReading&) = delete;
    GifReading& operator=(const GifReading&) = delete;

    const ColorMapObject* Map() const {
        return gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
    }
    // At the lines of an image with colours, on a screen of `size`; an image of more pixels
    // than a picture may have is not decoded.
    bool Ready(QSize size) const {
        return image && Map() && QSize(gif->SWidth, gif->SHeight) == size &&
               std::int64_t(gif->Image.Width) * gif->Image.Height <= kMaxPicturePixels;
    }

    GifSource source;
    GifFileType* gif = nullptr;
    int transparent = -1;
    bool image = false;
};

// The rows of an interlaced image come in four passes: each pass's first row and step.
constexpr int kGifPassStart[] = {0, 4, 2, 1};
constexpr int kGifPassStep[] = {8, 8, 4, 2};

// Reads the passes of an interlaced image and keeps its rows r0..r1-1 in band, `width` indices
// a row; false when the lines break off.
bool GifBand(GifFileType* gif, int r0, int r1, std::vector<GifPixelType>& line,
             std::vector<GifPixelType>& band) {
    const int width = gif->Image.Width, height = gif->Image.Height;
    for (int pass = 0; pass < 4; ++pass) {
        for (int r = kGifPassStart[pass]; r < height; r += kGifPassStep[pass]) {
            // The last pass's rows past the band are not needed.
            if (pass == 3 && r >= r1) return true;
            const bool kept = r >= r0 && r < r1;
            GifPixelType* into =
                kept ? band.data() + std::size_t(r - r0) * std::size_t(width) : line.data();
            if (DGifGetLine(gif, into, width) != GIF_OK) return false;
        }
    }
    return true;
}

// The first image of a GIF on its screen, as Qt's reader lays it and the reader lays it on white:
// pixels of the transparent index white; around an image smaller than the screen, white when the
// file has a transparent index, else the background colour, else black.
TPictureForView StreamGif(const QByteArray& bytes, QSize size, QSize largest,
                          const TStreamLimits& limits) {
    GifReading first(bytes);
    if (!first.Ready(size)) return {};
    const ColorMapObject* screenMap = first.gif->SColorMap;
    const ColorMapObject* map = first.Map();
    const GifImageDesc d = first.gif->Image;
    const int transparent = first.transparent;
    const auto colour = [](const ColorMapObject* m, int index) {
        const GifColorType& c = m->Colors[index];
        return qRgb(c.Red, c.Green, c.Blue);
    };
    const int bg = first.gif->SBackGroundColor;
    const QRgb white = qRgb(255, 255, 255);
    const QRgb back = transparent >= 0                          ? white
                      : screenMap && bg < screenMap->ColorCount ? colour(screenMap, bg)
                                                                : qRgb(0, 0, 0);
    TViewPictureBuilder builder(size, largest);
    if (!builder.Ok()) return {};
    std::vector<QRgb> row(std::size_t(size.width()));
    // Row y of the screen from a line of the image, or, outside the image, without one.
    const auto put = [&](int y, const GifPixelType* line) {
        std::fill(row.begin(), row.end(), back);
        for (int x = 0; line && x < d.Width && d.Left + x < size.width(); ++x) {
            const int index = line[x];
            row[std::size_t(d.Left + x)] = index == transparent      ? white
                                           : index < map->ColorCount ? colour(map, index)
                                                                     : back;
        }
        builder.Row(y, row.data());
    };
    const int top = std::min(d.Top, size.height());
    const int bottom = std::max(top, std::min(d.Top + d.Height, size.height()));
    for (int y = 0; y < top; ++y) put(y, nullptr);
    std::vector<GifPixelType> line(std::size_t(std::max(d.Width, 1)));
    if (!d.Interlace) {
        for (int y = top; y < bottom; ++y) {
            if (DGifGetLine(first.gif, line.data(), d.Width) != GIF_OK) return {};
            put(y, line.data());
        }
    } else if (bottom > top) {
        // Only the image's rows on the screen are kept, a band of them for each reading.
        const int rows = bottom - d.Top;
        const int bandRows = BandRows(DecoderRoom(bytes.size(), size, largest, limits), limits,
                                      std::max(d.Width, 1), rows);
        if (bandRows == 0) return {};
        std::vector<GifPixelType> band(std::size_t(bandRows) * std::size_t(std::max(d.Width, 1)));
        for (int r0 = 0; r0 < rows; r0 += bandRows) {
            const int r1 = std::min(rows, r0 + bandRows);
            std::optional<GifReading> again;
            GifReading* reading = &first;
            if (r0 > 0) {
                again.emplace(bytes);
                if (!again->Ready(size)) return {};
                reading = &*again;
            }
            if (!GifBand(reading->gif, r0, r1, line, band)) return {};
            for (int r = r0; r < r1; ++r)
                put(d.Top + r, band.data() + std::size_t(r - r0) * std::size_t(d.Width));
        }
    }
    for (int y = bottom; y < size.height(); ++y) put(y, nullptr);
    return builder.Take();
}

} // namespace

std::int64_t DecoderRoom(std::int64_t heldBytes, QSize size, QSize largest,
                         const TStreamLimits& limits) {
    return limits.readingBytes - heldBytes - PictureForViewBytes(size, largest);
}

int BandRows(std::int64_t room, const TStreamLimits& limits, std::int64_t rowBytes, int height) {
    const std::int64_t rows = std::min<std::int64_t>(
        std::min(room, limits.bandBytes) / std::max<std::int64_t>(rowBytes, 1), height);
    if (rows <= 0 || (height + rows - 1) / rows > kMostBandReadings) return 0;
    return int(rows);
}

bool StreamedForView(QSize size, QSize largest) {
    return WholeSizeForView(size, largest) != size ||
           std::int64_t(size.width()) * size.height() >
               std::int64_t(largest.width()) * largest.height();
}

TPictureForView StreamPicture(const QByteArray& bytes, TPictureKind kind, QSize size, QSize largest,
                              const TStreamLimits& limits, TPictureRefusal* why) {
    if (DecoderRoom(bytes.size(), size, largest, limits) < 0) return {};
    switch (kind) {
    case TPictureKind::Png: return StreamPng(bytes, size, largest, limits);
    case TPictureKind::Gif: return StreamGif(bytes, size, largest, limits);
    case TPictureKind::Jpeg:
    case TPictureKind::Bmp: {
        QBuffer buffer;
        buffer.setData(bytes);
        if (!buffer.open(QIODevice::ReadOnly)) return {};
        return kind == TPictureKind::Jpeg
                   ? StreamJpeg(buffer, bytes.size(), size, largest, limits, why)
                   : StreamBmp(buffer, bytes.size(), size, largest, limits);
    }
    default: return {};
    }
}
