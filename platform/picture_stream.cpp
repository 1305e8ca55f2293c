// PNG, JPEG and GIF pictures decoded row by row into a picture for views, through libpng,
// libjpeg and giflib, so that a large picture is never held whole. An interlaced PNG, whose rows
// come in seven passes, is read once for each band of rows.
#include "platform/picture_stream.h"

#include <gif_lib.h>
#include <png.h>
// jpeglib.h needs size_t and FILE declared before it.
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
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

std::optional<TPictureForView> StreamPng(const QByteArray& bytes, QSize size, QSize largest,
                                         std::size_t bandBytes) {
    PngReading first(bytes);
    if (!first.Ready(size)) return TPictureForView{};
    TViewPictureBuilder builder(size, largest);
    if (!builder.Ok()) return TPictureForView{};
    std::vector<png_byte> row(std::size_t(size.width()) * 4);
    if (!first.Interlaced())
        return PngRows(first.png, first.info, row, builder) ? builder.Take() : TPictureForView{};
    const int bandRows =
        int(std::clamp<std::size_t>(bandBytes / row.size(), 1, std::size_t(size.height())));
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

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JpegExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

void JpegMessage(j_common_ptr) {}

bool JpegRows(jpeg_decompress_struct& cinfo, JpegError& error, std::vector<JSAMPLE>& row,
              TViewPictureBuilder& into) {
    if (setjmp(error.jump)) return false;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        JSAMPROW rows[] = {row.data()};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) return false;
        into.Row(y, reinterpret_cast<const QRgb*>(row.data()));
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

// Reads the header; false when it cannot, *plain false for colours the program leaves to Qt's
// reader (CMYK).
bool JpegSetUp(jpeg_decompress_struct& cinfo, JpegError& error, const QByteArray& bytes,
               bool* plain) {
    if (setjmp(error.jump)) return false;
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    *plain = cinfo.jpeg_color_space != JCS_CMYK && cinfo.jpeg_color_space != JCS_YCCK;
    cinfo.out_color_space = JCS_EXT_BGRA;
    return true;
}

std::optional<TPictureForView> StreamJpeg(const QByteArray& bytes, QSize size, QSize largest) {
    jpeg_decompress_struct cinfo{};
    JpegError error{};
    cinfo.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegExit;
    error.manager.output_message = JpegMessage;
    jpeg_create_decompress(&cinfo);
    std::optional<TPictureForView> result;
    bool plain = true;
    if (!JpegSetUp(cinfo, error, bytes, &plain) ||
        QSize(int(cinfo.image_width), int(cinfo.image_height)) != size) {
        result = TPictureForView{};
    } else if (plain) {
        std::vector<JSAMPLE> row(std::size_t(size.width()) * 4);
        TViewPictureBuilder builder(size, largest);
        result = builder.Ok() && JpegRows(cinfo, error, row, builder) ? builder.Take()
                                                                      : TPictureForView{};
    }
    jpeg_destroy_decompress(&cinfo);
    return result;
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

// The first image of a GIF on its screen, as Qt's reader lays it and the reader lays it on white:
// pixels of the transparent index white; around an image smaller than the screen, white when the
// file has a transparent index, else the background colour, else black. Interlaced images are
// left to Qt.
std::optional<TPictureForView> StreamGif(const QByteArray& bytes, QSize size, QSize largest) {
    GifSource source{bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, ReadGifBytes, &error);
    if (!gif) return TPictureForView{};
    std::optional<TPictureForView> result = TPictureForView{};
    int transparent = -1;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    bool image = false;
    while (!image && DGifGetRecordType(gif, &type) == GIF_OK && type != TERMINATE_RECORD_TYPE) {
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK) break;
            // The graphic control block: flags, delay, transparent index.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4 && (block[1] & 1))
                transparent = block[4];
            while (block && DGifGetExtensionNext(gif, &block) == GIF_OK) {}
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            image = DGifGetImageDesc(gif) == GIF_OK;
            if (!image) break;
        }
    }
    const ColorMapObject* screenMap = gif->SColorMap;
    const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : screenMap;
    const GifImageDesc& d = gif->Image;
    if (image && gif->Image.Interlace) {
        result.reset();
    } else if (image && map && QSize(gif->SWidth, gif->SHeight) == size) {
        const auto colour = [](const ColorMapObject* m, int index) {
            const GifColorType& c = m->Colors[index];
            return qRgb(c.Red, c.Green, c.Blue);
        };
        const int bg = gif->SBackGroundColor;
        const QRgb white = qRgb(255, 255, 255);
        const QRgb back = transparent >= 0                          ? white
                          : screenMap && bg < screenMap->ColorCount ? colour(screenMap, bg)
                                                                    : qRgb(0, 0, 0);
        std::vector<QRgb> row(std::size_t(size.width()));
        std::vector<GifPixelType> line(std::size_t(std::max(d.Width, 1)));
        TViewPictureBuilder builder(size, largest);
        bool ok = builder.Ok();
        for (int y = 0; ok && y < size.height(); ++y) {
            std::fill(row.begin(), row.end(), back);
            if (y >= d.Top && y < d.Top + d.Height) {
                ok = DGifGetLine(gif, line.data(), d.Width) == GIF_OK;
                for (int x = 0; ok && x < d.Width; ++x) {
                    const int index = line[std::size_t(x)];
                    const int at = d.Left + x;
                    if (at < size.width())
                        row[std::size_t(at)] = index == transparent            ? white
                                               : index < map->ColorCount ? colour(map, index)
                                                                         : back;
                }
            }
            if (ok) builder.Row(y, row.data());
        }
        if (ok) result = builder.Take();
    }
    DGifCloseFile(gif, &error);
    return result;
}

} // namespace

std::optional<TPictureForView> StreamPicture(const QByteArray& bytes, TPictureKind kind,
                                             QSize size, QSize largest,
                                             std::size_t pngBandBytes) {
    switch (kind) {
    case TPictureKind::Png: return StreamPng(bytes, size, largest, pngBandBytes);
    case TPictureKind::Jpeg: return StreamJpeg(bytes, size, largest);
    case TPictureKind::Gif: return StreamGif(bytes, size, largest);
    default: return std::nullopt;
    }
}
