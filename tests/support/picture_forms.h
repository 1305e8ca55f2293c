// Picture files in the forms Qt's writers do not make, written here for tests: BMP of 1, 4 and 8
// bits a pixel (uncompressed or run-length compressed), of 16 bits with masks and of 32 bits, from
// the top, or with the old 12-byte header; interlaced GIF; progressive, full-colour and CMYK JPEG.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

#include <cstdio>
#include <gif_lib.h>
#include <jpeglib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace picture_forms {

inline void Put(QByteArray& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.append(char(v >> (8 * i) & 0xFF));
}

// The runs of one row of indices: runs of three or more as counted runs, the rest as absolute
// runs (three or more) or short counted ones, as an encoder writes them.
inline void RunsOfRow(QByteArray& out, const std::vector<int>& row, bool four) {
    const int w = int(row.size());
    const auto runAt = [&](int x) {
        int n = 1;
        while (x + n < w && n < 255 && row[std::size_t(x + n)] == row[std::size_t(x)]) ++n;
        return n;
    };
    int x = 0;
    while (x < w) {
        int n = runAt(x);
        if (n >= 3) {
            Put(out, std::uint32_t(n), 1);
            Put(out, std::uint32_t(four ? row[std::size_t(x)] * 17 : row[std::size_t(x)]), 1);
            x += n;
            continue;
        }
        int end = x;
        while (end < w && end - x < 255 && runAt(end) < 3) ++end;
        n = end - x;
        if (n < 3) {
            for (; x < end; ++x) {
                Put(out, 1, 1);
                Put(out, std::uint32_t(four ? row[std::size_t(x)] << 4 : row[std::size_t(x)]), 1);
            }
            continue;
        }
        Put(out, 0, 1);
        Put(out, std::uint32_t(n), 1);
        QByteArray literal;
        for (int i = 0; i < n; ++i) {
            const int v = row[std::size_t(x + i)];
            if (!four)
                literal.append(char(v));
            else if (i % 2 == 0)
                literal.append(char(v << 4));
            else
                literal[literal.size() - 1] = char(literal.back() | v);
        }
        if (literal.size() % 2) literal.append('\0');
        out.append(literal);
        x = end;
    }
}

// BMP compressions.
enum { kBmpRgb = 0, kBmpRle8 = 1, kBmpRle4 = 2, kBmpBitFields = 3 };

struct BmpForm {
    int bits = 24;
    int compression = kBmpRgb;
    bool topDown = false;
    bool core = false;
    bool allColours = false; // the header counts 0 colours: a table of all that the bits give
};

// The picture as a BMP of the form; for 1, 4 and 8 bits it has at most that many colours.
inline QByteArray Bmp(const QImage& picture, BmpForm f) {
    const int w = picture.width(), h = picture.height();
    const QImage indexed = picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const bool palette = f.bits <= 8;
    const int colours = !palette ? 0 : f.allColours ? 1 << f.bits : int(indexed.colorCount());
    QByteArray rows;
    for (int k = 0; k < h; ++k) {
        const int y = f.topDown ? k : h - 1 - k;
        std::vector<int> index(static_cast<std::size_t>(w));
        for (int x = 0; x < w; ++x) index[std::size_t(x)] = palette ? indexed.pixelIndex(x, y) : 0;
        if (f.compression == kBmpRle8 || f.compression == kBmpRle4) {
            RunsOfRow(rows, index, f.compression == kBmpRle4);
            Put(rows, 0, 1);
            Put(rows, k == h - 1 ? 1 : 0, 1); // end of the row, or of the picture
            continue;
        }
        QByteArray row;
        for (int x = 0; x < w; ++x) {
            const QRgb c = rgb.pixel(x, y);
            const int i = index[std::size_t(x)];
            if (f.bits == 1 || f.bits == 4) {
                const int per = 8 / f.bits;
                if (x % per == 0) row.append('\0');
                row[row.size() - 1] = char(row.back() | i << (8 - f.bits * (x % per + 1)));
            } else if (f.bits == 8) {
                row.append(char(i));
            } else if (f.bits == 16) { // 5-6-5 masks
                Put(row, std::uint32_t(qRed(c) >> 3 << 11 | qGreen(c) >> 2 << 5 | qBlue(c) >> 3),
                    2);
            } else {
                Put(row, std::uint32_t(qBlue(c) | qGreen(c) << 8 | qRed(c) << 16), f.bits / 8);
            }
        }
        while (row.size() % 4) row.append('\0');
        rows.append(row);
    }
    QByteArray info;
    if (f.core) {
        Put(info, 12, 4), Put(info, std::uint32_t(w), 2), Put(info, std::uint32_t(h), 2);
        Put(info, 1, 2), Put(info, std::uint32_t(f.bits), 2);
    } else {
        Put(info, 40, 4), Put(info, std::uint32_t(w), 4);
        Put(info, std::uint32_t(f.topDown ? -h : h), 4), Put(info, 1, 2);
        Put(info, std::uint32_t(f.bits), 2), Put(info, std::uint32_t(f.compression), 4);
        Put(info, std::uint32_t(rows.size()), 4), Put(info, 2835, 4), Put(info, 2835, 4);
        Put(info, std::uint32_t(f.allColours ? 0 : colours), 4), Put(info, 0, 4);
        if (f.compression == kBmpBitFields)
            Put(info, 0xF800, 4), Put(info, 0x07E0, 4), Put(info, 0x001F, 4);
    }
    for (int i = 0; i < colours; ++i) {
        const QRgb c = i < indexed.colorCount() ? indexed.color(i) : qRgb(0, 0, 0);
        Put(info, std::uint32_t(qBlue(c) | qGreen(c) << 8 | qRed(c) << 16), f.core ? 3 : 4);
    }
    QByteArray file("BM");
    Put(file, std::uint32_t(14 + info.size() + rows.size()), 4);
    Put(file, 0, 4);
    Put(file, std::uint32_t(14 + info.size()), 4);
    return file + info + rows;
}

// The picture, of at most 256 colours, as an interlaced GIF; with a frame, only the frame's
// pixels are in its image, and the screen around it is left to the background colour.
inline QByteArray InterlacedGif(const QImage& picture, QRect frame = {}) {
    const QImage indexed = picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    if (frame.isNull()) frame = indexed.rect();
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(
        &bytes,
        [](GifFileType* g, const GifByteType* data, int n) {
            static_cast<QByteArray*>(g->UserData)->append(reinterpret_cast<const char*>(data), n);
            return n;
        },
        &error);
    std::vector<GifColorType> colours(256);
    for (int i = 0; i < indexed.colorCount(); ++i) {
        const QRgb c = indexed.color(i);
        colours[std::size_t(i)] = {GifByteType(qRed(c)), GifByteType(qGreen(c)),
                                   GifByteType(qBlue(c))};
    }
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    EGifPutScreenDesc(gif, indexed.width(), indexed.height(), 8, 0, map);
    EGifPutImageDesc(gif, frame.left(), frame.top(), frame.width(), frame.height(), true, nullptr);
    const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int r = start[pass]; r < frame.height(); r += step[pass])
            EGifPutLine(gif,
                        const_cast<GifPixelType*>(indexed.constScanLine(frame.top() + r)) +
                            frame.left(),
                        frame.width());
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return bytes;
}

struct JpegForm {
    bool progressive = false;
    bool cmyk = false;
    bool fullColour = false; // YCbCr colours at full resolution (4:4:4), else at half (4:2:0)
};

// A JPEG of the form whose rows of 8-bit RGB `rgbRow(y)` gives, made a row at a time: progressive
// or in one scan, in YCbCr or CMYK (black in the fourth channel, inverted as Adobe's files hold
// it, so that Qt's reader gives the picture back).
template <class Rows>
QByteArray JpegOfRows(int width, int height, JpegForm f, const Rows& rgbRow) {
    jpeg_compress_struct c{};
    jpeg_error_mgr e{};
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = JDIMENSION(width);
    c.image_height = JDIMENSION(height);
    c.input_components = f.cmyk ? 4 : 3;
    c.in_color_space = f.cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    if (f.fullColour) c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 1;
    if (f.progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(f.cmyk ? std::size_t(width) * 4 : 0);
    while (c.next_scanline < c.image_height) {
        const uchar* in = rgbRow(int(c.next_scanline));
        for (int x = 0; f.cmyk && x < width; ++x) {
            const int k = std::max({in[3 * x], in[3 * x + 1], in[3 * x + 2]});
            for (int i = 0; i < 3; ++i)
                row[std::size_t(4 * x + i)] = JSAMPLE(k ? in[3 * x + i] * 255 / k : 0);
            row[std::size_t(4 * x + 3)] = JSAMPLE(k);
        }
        JSAMPROW rows[] = {f.cmyk ? row.data() : const_cast<JSAMPLE*>(in)};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    const QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    std::free(out);
    return bytes;
}

// The picture as a JPEG of the form.
inline QByteArray Jpeg(const QImage& picture, JpegForm f) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    return JpegOfRows(rgb.width(), rgb.height(), f, [&](int y) { return rgb.constScanLine(y); });
}

// The JPEG with the size its frame header gives changed and its scans left as they are, for the
// checks a reader makes of the header before it decodes a pixel.
inline QByteArray WithJpegSize(QByteArray jpeg, int width, int height) {
    const auto put = [&jpeg](qsizetype at, int v) {
        jpeg[at] = char(v >> 8);
        jpeg[at + 1] = char(v & 0xFF);
    };
    // After the start marker, segments of a marker and a big-endian length.
    for (qsizetype at = 2; at + 9 < jpeg.size();) {
        const int marker = uchar(jpeg[at + 1]);
        if (marker >= 0xC0 && marker <= 0xC2) {
            put(at + 5, height);
            put(at + 7, width);
            break;
        }
        at += 2 + (uchar(jpeg[at + 2]) << 8 | uchar(jpeg[at + 3]));
    }
    return jpeg;
}

// The JPEG with application segments of `bytes` in all after its start, as a camera's embedded
// previews are, which a reader passes over.
inline QByteArray WithApplicationBytes(const QByteArray& jpeg, qsizetype bytes) {
    QByteArray segments;
    while (segments.size() < bytes) {
        const qsizetype payload = std::min<qsizetype>(65533, bytes - segments.size());
        segments.append("\xFF\xEF", 2);
        segments.append(char((payload + 2) >> 8)).append(char((payload + 2) & 0xFF));
        segments.append(payload, '\x55');
    }
    return jpeg.left(2) + segments + jpeg.mid(2);
}

// A JPEG of the form and size too large to hold as a picture: colours running across it, even
// over each block of 8 x 8 pixels, so that it is quickly made and read.
inline QByteArray SweepJpeg(int width, int height, JpegForm f) {
    std::vector<uchar> row(std::size_t(width) * 3);
    return JpegOfRows(width, height, f, [&](int y) {
        if (y % 8 == 0)
            for (int x = 0; x < width; ++x) {
                row[std::size_t(3 * x)] = uchar(x / 8 * 8 * 255 / width);
                row[std::size_t(3 * x + 1)] = uchar(y * 255 / height);
                row[std::size_t(3 * x + 2)] = uchar((x / 8 + y / 8) % 2 * 255);
            }
        return row.data();
    });
}

// A JPEG of several scans cut after the header of its first scan, that header standing for
// `scans` scans without coded data, then the end marker: a small file each of whose scans is a
// pass over all the picture's blocks. `before` stands before the first scan.
inline QByteArray WithEmptyScans(const QByteArray& jpeg, int scans, const QByteArray& before = {}) {
    for (qsizetype at = 2; at + 3 < jpeg.size();) {
        const int length = uchar(jpeg[at + 2]) << 8 | uchar(jpeg[at + 3]);
        if (uchar(jpeg[at + 1]) == 0xDA) {
            const QByteArray header = jpeg.mid(at, 2 + length);
            return jpeg.left(at) + before + header.repeated(scans) + QByteArray("\xFF\xD9", 2);
        }
        at += 2 + length;
    }
    return {};
}

} // namespace picture_forms
