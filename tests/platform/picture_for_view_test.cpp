// Pictures read for views: a picture larger than any view draws it is held reduced, with its
// middle at its own size, whatever its kind; one no larger is held as it is.
#include "platform/metafile.h"
#include "platform/picture_file.h"
#include "platform/picture_for_view.h"
#include "platform/picture_stream.h"
#include "tests/support/graph_picture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <png.h>

#include <string>

namespace {

TEST(PictureForView, TheWholeIsReducedOnlyPastBothSidesOfTheLargestView) {
    const QSize largest(64, 48);
    const struct {
        QSize size, whole;
        QRect middle;
    } cases[] = {
        {{64, 300}, {64, 300}, {}},   // as wide as the view: stretched to its width at most
        {{300, 48}, {300, 48}, {}},   // as high
        {{65, 49}, {64, 49}, {0, 0, 64, 48}},
        {{400, 300}, {64, 48}, {168, 126, 64, 48}},
        {{400, 100}, {192, 48}, {168, 26, 64, 48}}, // wide: its height reaches the view's
        {{100, 400}, {64, 256}, {18, 176, 64, 48}}, // tall: its width does
        {{16384, 6103}, {129, 48}, {8160, 3027, 64, 48}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width()) + "x" + std::to_string(c.size.height()));
        EXPECT_EQ(WholeSizeForView(c.size, largest), c.whole);
        if (c.whole != c.size) EXPECT_EQ(MiddleForView(c.size, largest), c.middle);
    }
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The reduced whole as the average of the pixels each of its pixels covers.
QImage Averaged(const QImage& picture, QSize whole) {
    QImage out(whole, QImage::Format_RGB32);
    for (int ty = 0; ty < whole.height(); ++ty)
        for (int tx = 0; tx < whole.width(); ++tx) {
            int sum[3] = {}, n = 0;
            for (int y = 0; y < picture.height(); ++y) {
                if (y * whole.height() / picture.height() != ty) continue;
                for (int x = 0; x < picture.width(); ++x) {
                    if (x * whole.width() / picture.width() != tx) continue;
                    const QRgb p = picture.pixel(x, y);
                    sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p), ++n;
                }
            }
            out.setPixel(tx, ty, qRgb((sum[0] + n / 2) / n, (sum[1] + n / 2) / n, (sum[2] + n / 2) / n));
        }
    return out;
}

int LargestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                largest = std::max(largest, std::abs(d));
        }
    return largest;
}

// Every kind the reader takes gives, read for views, the picture's own size, the reduced whole
// as the average of the picture read whole, and its middle as the picture's own pixels: PNG
// and JPEG decoded row by row, BMP and GIF decoded whole and reduced, metafiles played at the
// reduced size and for the middle.
TEST(PictureForView, EveryKindIsReducedAndKeepsItsMiddle) {
    const QSize largest(64, 48);
    const QImage graph = GraphPicture(400, 300, 20);
    QTemporaryDir dir;
    QString error;
    const struct {
        const char* name;
        TPictureKind kind;
        int tolerance; // between the two decodings of a lossy file
    } kinds[] = {{"png", TPictureKind::Png, 0},
                 {"jpg", TPictureKind::Jpeg, 2},
                 {"bmp", TPictureKind::Bmp, 0},
                 {"gif", TPictureKind::Gif, 0},
                 {"emf", TPictureKind::Emf, 0},
                 {"wmf", TPictureKind::Wmf, 0}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        const QString path = dir.filePath(QStringLiteral("graph.") + QString::fromLatin1(k.name));
        if (k.kind == TPictureKind::Emf || k.kind == TPictureKind::Wmf) {
            TMetafile mf;
            mf.Width = 400;
            mf.Height = 300;
            TMetafileCanvas c(mf);
            c.Brush.Color = 0x00C0FF;
            c.Rectangle(20, 30, 380, 250);
            c.Pen.Width = 5;
            c.Pen.Color = 0xFF0000;
            c.Ellipse(150, 100, 260, 200);
            ASSERT_TRUE(k.kind == TPictureKind::Emf ? mf.SaveEmf(path) : mf.SaveWmf(path));
        } else {
            ASSERT_TRUE(WritePictureFile(graph, path, k.kind, &error)) << error.toStdString();
        }
        const QImage read = ReadPictureFile(path).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(read.size(), QSize(400, 300));
        const TPictureForView shown = ReadPictureFileForView(path, largest);
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.size, QSize(400, 300));
        EXPECT_EQ(shown.middleAt, QPoint(168, 126));
        ASSERT_EQ(shown.middle.size(), largest);
        EXPECT_LE(LargestDifference(shown.middle, read.copy(QRect(QPoint(168, 126), largest))),
                  k.tolerance);
        ASSERT_EQ(shown.whole.size(), largest);
        // A metafile is drawn anew at the reduced size, not averaged.
        if (k.kind != TPictureKind::Emf && k.kind != TPictureKind::Wmf)
            EXPECT_LE(LargestDifference(shown.whole, Averaged(read, largest)), k.tolerance);
        // The same bytes from memory.
        const TPictureForView fromBytes = ReadPictureBytesForView(FileBytes(path), largest);
        EXPECT_EQ(fromBytes.whole, shown.whole);
        EXPECT_EQ(fromBytes.middle, shown.middle);
        // For larger views the picture is kept as it is.
        const TPictureForView kept = ReadPictureFileForView(path, QSize(400, 2000));
        EXPECT_EQ(kept.whole.convertToFormat(QImage::Format_RGB32), read);
        EXPECT_TRUE(kept.middle.isNull());
    }
}

// The picture as an interlaced PNG (Adam7), which Qt does not write.
QByteArray InterlacedPng(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<QByteArray*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data),
                                                                qsizetype(n));
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(rgb.width()), png_uint_32(rgb.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_bytep> rows;
    for (int y = 0; y < rgb.height(); ++y) rows.push_back(const_cast<png_bytep>(rgb.constScanLine(y)));
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// An interlaced PNG, whose rows come in seven passes, is read again for each band of rows: the
// same picture for any band, down to one row, as a plain PNG gives.
TEST(PictureForView, AnInterlacedPngIsReadInBands) {
    const QSize largest(64, 48);
    const QImage graph = GraphPicture(203, 157, 20);
    const QByteArray interlaced = InterlacedPng(graph);
    ASSERT_FALSE(interlaced.isEmpty());
    const QImage read = ReadPictureBytes(interlaced).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(read, graph);
    for (const std::size_t band : {kPngBandBytes, std::size_t(203 * 4 * 20), std::size_t(1)}) {
        SCOPED_TRACE(band);
        const std::optional<TPictureForView> shown =
            StreamPicture(interlaced, TPictureKind::Png, graph.size(), largest, band);
        ASSERT_TRUE(shown && !shown->isNull());
        EXPECT_EQ(shown->whole, Averaged(graph, WholeSizeForView(graph.size(), largest)));
        EXPECT_EQ(shown->middle, graph.copy(MiddleForView(graph.size(), largest)));
    }
    EXPECT_TRUE(ReadPictureBytesForView(interlaced.left(interlaced.size() * 3 / 4), largest).isNull());
}

// A picture with transparent parts lies on white in the reduced whole as in the whole picture;
// a PNG cut short read for views is refused as when read whole.
TEST(PictureForView, TransparencyLiesOnWhiteAndDamageIsRefused) {
    QImage clear(300, 200, QImage::Format_ARGB32);
    clear.fill(qRgba(0, 0, 255, 0));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x) clear.setPixel(x, y, qRgba(255, 0, 0, 255));
    const QByteArray png = Encoded(clear, "png");
    const TPictureForView shown = ReadPictureBytesForView(png, QSize(30, 20));
    ASSERT_EQ(shown.whole.size(), QSize(30, 20));
    EXPECT_EQ(shown.whole.pixel(5, 2), qRgb(255, 0, 0));
    EXPECT_EQ(shown.whole.pixel(5, 17), qRgb(255, 255, 255));
    EXPECT_EQ(shown.middle.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(shown.middle.pixel(0, 19), qRgb(255, 255, 255));

    const QByteArray cut = Encoded(GraphPicture(300, 200, 20), "png");
    TPictureRefusal why;
    why.cause = TPictureRefusal::Cause::FileTooLarge;
    EXPECT_TRUE(ReadPictureBytesForView(cut.left(cut.size() / 2), QSize(30, 20), &why).isNull());
    EXPECT_EQ(why.cause, TPictureRefusal::Cause::NotAPicture);
    EXPECT_TRUE(ReadPictureBytes(cut.left(cut.size() / 2)).isNull());
}

} // namespace
