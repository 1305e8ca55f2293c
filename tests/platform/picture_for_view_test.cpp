// Pictures read for views: a picture larger than any view draws it is held reduced, with its
// middle at its own size, whatever its kind; one no larger is held as it is.
#include "platform/metafile.h"
#include "platform/picture_file.h"
#include "platform/picture_for_view.h"
#include "platform/picture_stream.h"
#include "tests/support/graph_picture.h"
#include "tests/support/picture_forms.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <png.h>

#include <string>

namespace {

// A picture is decoded row by row when it is reduced, or has more pixels than the largest view.
TEST(PictureForView, TheWholeIsReducedOnlyPastBothSidesOfTheLargestView) {
    const QSize largest(64, 48);
    const struct {
        QSize size, whole;
        QRect middle;
        bool streamed;
    } cases[] = {
        {{64, 300}, {64, 300}, {}, true}, // as wide as the view: stretched to its width at most
        {{300, 48}, {300, 48}, {}, true}, // as high
        {{64, 48}, {64, 48}, {}, false},  // the view's pixels
        {{48, 64}, {48, 64}, {}, false},
        {{49, 64}, {49, 64}, {}, true}, // one row of pixels more
        {{65, 49}, {64, 49}, {0, 0, 64, 48}, true},
        {{400, 300}, {64, 48}, {168, 126, 64, 48}, true},
        {{400, 100}, {192, 48}, {168, 26, 64, 48}, true}, // wide: its height reaches the view's
        {{100, 400}, {64, 256}, {18, 176, 64, 48}, true}, // tall: its width does
        {{16384, 6103}, {129, 48}, {8160, 3027, 64, 48}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.width()) + "x" + std::to_string(c.size.height()));
        EXPECT_EQ(WholeSizeForView(c.size, largest), c.whole);
        if (c.whole != c.size) {
            EXPECT_EQ(MiddleForView(c.size, largest), c.middle);
        }
        EXPECT_EQ(StreamedForView(c.size, largest), c.streamed);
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
            out.setPixel(tx, ty,
                         qRgb((sum[0] + n / 2) / n, (sum[1] + n / 2) / n, (sum[2] + n / 2) / n));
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

// Every kind and form the reader takes gives, read for views, the picture's own size, the
// reduced whole as the average of the picture Qt reads whole, and its middle as the picture's own
// pixels: PNG, JPEG, GIF and BMP decoded row by row or in bands, metafiles played at the reduced
// size and for the middle. A picture no larger than a view draws it but of more pixels than the
// largest view is decoded the same way, and kept whole as Qt reads it.
TEST(PictureForView, EveryKindIsReducedAndKeepsItsMiddle) {
    using namespace picture_forms;
    const QSize largest(64, 48);
    const QImage graph = GraphPicture(400, 300, 20);
    const QImage sixteen = GraphPicture(400, 300, 16);
    QImage two(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            two.setPixel(x, y, (x / 7 + y / 5) % 3 ? qRgb(250, 240, 200) : qRgb(20, 40, 90));
    QTemporaryDir dir;
    QString error;
    const struct {
        const char* name;
        TPictureKind kind;
        QByteArray bytes; // empty: written by the program's own writer
        int tolerance;    // between two decodings of a lossy file
    } kinds[] = {
        {"png", TPictureKind::Png, {}, 0},
        {"jpg", TPictureKind::Jpeg, {}, 2},
        {"progressive.jpg", TPictureKind::Jpeg, Jpeg(graph, {.progressive = true}), 0},
        {"cmyk.jpg", TPictureKind::Jpeg, Jpeg(graph, {.cmyk = true}), 0},
        {"progressive-cmyk.jpg", TPictureKind::Jpeg, Jpeg(graph, {.progressive = true, .cmyk = true}), 0},
        {"bmp", TPictureKind::Bmp, {}, 0},
        {"1.bmp", TPictureKind::Bmp, Bmp(two, {1}), 0},
        {"4.bmp", TPictureKind::Bmp, Bmp(sixteen, {4}), 0},
        {"8.bmp", TPictureKind::Bmp, Bmp(graph, {8}), 0},
        {"8-top-down.bmp", TPictureKind::Bmp, Bmp(graph, {8, kBmpRgb, true}), 0},
        {"8-old-header.bmp", TPictureKind::Bmp, Bmp(graph, {8, kBmpRgb, false, true}), 0},
        {"16.bmp", TPictureKind::Bmp, Bmp(graph, {16}), 0},
        {"16-masks.bmp", TPictureKind::Bmp, Bmp(graph, {16, kBmpBitFields}), 0},
        {"24-old-header.bmp", TPictureKind::Bmp, Bmp(graph, {24, kBmpRgb, false, true}), 0},
        {"32.bmp", TPictureKind::Bmp, Bmp(graph, {32}), 0},
        {"rle8.bmp", TPictureKind::Bmp, Bmp(graph, {8, kBmpRle8}), 0},
        {"rle4.bmp", TPictureKind::Bmp, Bmp(sixteen, {4, kBmpRle4}), 0},
        {"rle4-no-count.bmp", TPictureKind::Bmp,
         Bmp(sixteen, {.bits = 4, .compression = kBmpRle4, .allColours = true}), 0},
        {"gif", TPictureKind::Gif, {}, 0},
        {"interlaced.gif", TPictureKind::Gif, InterlacedGif(graph), 0},
        {"emf", TPictureKind::Emf, {}, 0},
        {"wmf", TPictureKind::Wmf, {}, 0}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        const QString path = dir.filePath(QStringLiteral("graph.") + QString::fromLatin1(k.name));
        if (!k.bytes.isEmpty()) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(k.bytes) == k.bytes.size());
        } else if (k.kind == TPictureKind::Emf || k.kind == TPictureKind::Wmf) {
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
        if (k.kind != TPictureKind::Emf && k.kind != TPictureKind::Wmf) {
            EXPECT_LE(LargestDifference(shown.whole, Averaged(read, largest)), k.tolerance);
        }
        // The same bytes from memory.
        const TPictureForView fromBytes = ReadPictureBytesForView(FileBytes(path), largest);
        EXPECT_EQ(fromBytes.whole, shown.whole);
        EXPECT_EQ(fromBytes.middle, shown.middle);
        // For larger views the picture is kept as it is: read whole up to the largest view's
        // pixels, decoded row by row past them.
        for (const QSize larger : {QSize(400, 300), QSize(400, 299)}) {
            const TPictureForView kept = ReadPictureFileForView(path, larger);
            EXPECT_LE(LargestDifference(kept.whole.convertToFormat(QImage::Format_RGB32), read),
                      k.tolerance);
            EXPECT_EQ(kept.whole.size(), read.size());
            EXPECT_TRUE(kept.middle.isNull());
        }
    }
}

// A BMP of the old 12-byte header holds fewer colours than its bits give (it counts none, so a
// reader takes all that the bits give) and its rows where the file says they begin: read whole,
// for views in bands and whole, and from memory, it shows its own pixels, never rows taken for
// colours or read from past its end.
TEST(PictureForView, AnOldHeaderWithFewColoursShowsItsOwnPixels) {
    using namespace picture_forms;
    const QSize largest(64, 48);
    QTemporaryDir dir;
    const struct {
        const char* name;
        int bits;
        int colours;
    } cases[] = {{"8 bits, 20 colours", 8, 20}, {"4 bits, 9 colours", 4, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage source = GraphPicture(400, 300, c.colours);
        const QImage own = source.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither)
                               .convertToFormat(QImage::Format_RGB32);
        const QString path = dir.filePath(QStringLiteral("old.bmp"));
        const QByteArray bytes = Bmp(source, {c.bits, kBmpRgb, false, true});
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        f.close();
        EXPECT_EQ(ReadPictureFile(path).convertToFormat(QImage::Format_RGB32), own);
        EXPECT_EQ(ReadPictureBytes(bytes).convertToFormat(QImage::Format_RGB32), own);
        EXPECT_EQ(ReadPictureFileForView(path, QSize(400, 300))
                      .whole.convertToFormat(QImage::Format_RGB32),
                  own);
        for (const TPictureForView& shown :
             {ReadPictureFileForView(path, largest), ReadPictureBytesForView(bytes, largest)}) {
            ASSERT_EQ(shown.middle.size(), largest);
            EXPECT_EQ(LargestDifference(shown.middle, own.copy(QRect(shown.middleAt, largest))), 0);
            ASSERT_EQ(shown.whole.size(), largest);
            EXPECT_EQ(LargestDifference(shown.whole, Averaged(own, largest)), 0);
        }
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
            static_cast<QByteArray*>(png_get_io_ptr(p))
                ->append(reinterpret_cast<char*>(data), qsizetype(n));
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(rgb.width()), png_uint_32(rgb.height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_bytep> rows;
    for (int y = 0; y < rgb.height(); ++y)
        rows.push_back(const_cast<png_bytep>(rgb.constScanLine(y)));
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// A picture is read within the reading's bound or refused: an interlaced PNG or GIF, whose rows
// come in passes, is read again for each band of rows, in bands as large as the bound and the band
// limit allow, and refused when it would be read more than kMostBandReadings times; a progressive
// JPEG, held whole as coefficients, is read when they fit their own limit and the reading with
// them the bound of several scans, and refused as too large, naming what it would hold, when
// not; a BMP takes its header and one band of rows; a BMP or JPEG read from a file does not hold
// the file. What is read is the picture Qt reads whole, reduced.
TEST(PictureForView, APictureIsReadWithinTheReadingsBound) {
    using namespace picture_forms;
    const QSize largest(64, 48);
    const QImage graph = GraphPicture(203, 157, 20);
    const QSize size = graph.size();
    const QByteArray png = InterlacedPng(graph), gif = InterlacedGif(graph);
    const QByteArray progressive = Jpeg(graph, {.progressive = true}), baseline = Jpeg(graph, {});
    // An 8-bit BMP of the picture's 20 colours, whose header and colours are held besides a band.
    const QByteArray bmp = Bmp(graph, {8});
    const std::int64_t bmpHead = 14 + 40 + 4 * 20;
    // Reading bounds that leave the decoder `room` bytes beside the file and the picture.
    const auto bound = [&](const QByteArray& bytes, std::int64_t room) {
        return bytes.size() + PictureForViewBytes(size, largest) + room;
    };
    // 157 rows in at most 16 readings take bands of 10 rows, of 4 bytes a pixel for a PNG and
    // one index for a GIF; the progressive JPEG holds 20x26 blocks of brightness and 10x13 of
    // each of its two colours, of 128 bytes each.
    const std::int64_t pngBand = 10 * 203 * 4, gifBand = 10 * 203;
    const std::int64_t coefficients = (20 * 26 + 2 * 10 * 13) * 128;
    const struct {
        const char* name;
        const QByteArray& bytes;
        TPictureKind kind;
        TStreamLimits limits;
        bool read;
        bool fromFile = false; // read from a file, which is not held
        TPictureRefusal::Cause cause = TPictureRefusal::Cause::NotAPicture;
    } cases[] = {
        {"png, one band", png, TPictureKind::Png, {}, true},
        {"png, bands of 20 rows", png, TPictureKind::Png, {kReadingBytes, 20 * 203 * 4}, true},
        {"png, 16 readings", png, TPictureKind::Png, {kReadingBytes, pngBand}, true},
        {"png, 18 readings", png, TPictureKind::Png, {kReadingBytes, pngBand - 1}, false},
        {"png, room for 16 readings", png, TPictureKind::Png, {bound(png, pngBand)}, true},
        {"png, room for 18", png, TPictureKind::Png, {bound(png, pngBand - 1)}, false},
        {"gif, one band", gif, TPictureKind::Gif, {}, true},
        {"gif, 16 readings", gif, TPictureKind::Gif, {kReadingBytes, gifBand}, true},
        {"gif, 18 readings", gif, TPictureKind::Gif, {kReadingBytes, gifBand - 1}, false},
        {"gif, room for 16 readings", gif, TPictureKind::Gif, {bound(gif, gifBand)}, true},
        {"gif, room for 18", gif, TPictureKind::Gif, {bound(gif, gifBand - 1)}, false},
        {"jpeg, coefficients at their limit",
         progressive,
         TPictureKind::Jpeg,
         {kReadingBytes, kBandBytes, coefficients},
         true},
        {"jpeg, a byte less",
         progressive,
         TPictureKind::Jpeg,
         {kReadingBytes, kBandBytes, coefficients - 1},
         false,
         false,
         TPictureRefusal::Cause::DecodingTooLarge},
        {"jpeg, reading at the bound of several scans",
         progressive,
         TPictureKind::Jpeg,
         {kReadingBytes, kBandBytes, kMaxCoefficientBytes, bound(progressive, coefficients)},
         true},
        {"jpeg, a byte less",
         progressive,
         TPictureKind::Jpeg,
         {kReadingBytes, kBandBytes, kMaxCoefficientBytes, bound(progressive, coefficients) - 1},
         false,
         false,
         TPictureRefusal::Cause::DecodingTooLarge},
        {"jpeg file, at the bound without the file",
         progressive,
         TPictureKind::Jpeg,
         {kReadingBytes, kBandBytes, kMaxCoefficientBytes, bound({}, coefficients)},
         true,
         true},
        {"jpeg of one scan, no room", baseline, TPictureKind::Jpeg, {bound(baseline, 0)}, true},
        {"bmp in memory, room for a band",
         bmp,
         TPictureKind::Bmp,
         {bound(bmp, bmpHead + kBmpBandWorkBytes)},
         true},
        {"bmp in memory, a byte less",
         bmp,
         TPictureKind::Bmp,
         {bound(bmp, bmpHead + kBmpBandWorkBytes - 1)},
         false},
        {"bmp file, room for a band",
         bmp,
         TPictureKind::Bmp,
         {bound({}, bmpHead + kBmpBandWorkBytes)},
         true,
         true},
        {"bmp file, a byte less",
         bmp,
         TPictureKind::Bmp,
         {bound({}, bmpHead + kBmpBandWorkBytes - 1)},
         false,
         true},
        {"jpeg of one scan, file and picture past the bound",
         baseline,
         TPictureKind::Jpeg,
         {bound(baseline, -1)},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage read = ReadPictureBytes(c.bytes).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(read.size(), size);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("picture")));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.write(c.bytes) == c.bytes.size());
        TPictureRefusal why;
        const TPictureForView shown =
            !c.fromFile ? StreamPicture(c.bytes, c.kind, size, largest, c.limits, &why)
            : c.kind == TPictureKind::Bmp ? StreamBmp(file, 0, size, largest, c.limits)
                                          : StreamJpeg(file, 0, size, largest, c.limits, &why);
        ASSERT_EQ(!shown.isNull(), c.read);
        if (!c.read) {
            EXPECT_EQ(why.cause, c.cause);
            // What the decoding would hold, a byte past the limit it names.
            if (c.cause == TPictureRefusal::Cause::DecodingTooLarge) {
                EXPECT_EQ(why.size, size);
                EXPECT_EQ(why.decodingBytes, why.decodingLimit + 1);
            }
            continue;
        }
        EXPECT_EQ(shown.whole, Averaged(read, WholeSizeForView(size, largest)));
        EXPECT_EQ(shown.middle, read.copy(MiddleForView(size, largest)));
    }
    EXPECT_EQ(ReadPictureBytes(png).convertToFormat(QImage::Format_RGB32), graph);
    for (const QByteArray* bytes : {&png, &gif})
        EXPECT_TRUE(ReadPictureBytesForView(bytes->left(bytes->size() * 3 / 4), largest).isNull());
}

// A BMP's runs may skip pixels (a move, a row or the picture ended early): they take the first
// colour, which Qt's reader leaves unset. An 8-bit absolute run cut short refuses the picture, as
// Qt's reader does.
// A JPEG of more scans than it may have is refused as such before it is decoded, however it is
// read: whole, for views as it is, or row by row from its file; one of as many is taken. Its
// scans are counted by their markers, not by the bytes that look like one inside its segments,
// and also behind a segment whose length is below 2, which libjpeg reads as holding nothing.
TEST(PictureForView, AJpegOfMoreScansThanItMayHaveIsRefused) {
    using namespace picture_forms;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray progressive = SweepJpeg(16, 16, {.progressive = true});
    // The first scan's header, of three components, also stands 600 times in an application
    // segment, which holds no scan.
    const QByteArray payload = WithEmptyScans(progressive, 1).chopped(2).right(14).repeated(600);
    QByteArray segment("\xFF\xEE", 2);
    segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF));
    const QByteArray disguised = progressive.left(2) + segment + payload + progressive.mid(2);
    const int bound = 500;
    const struct {
        int scans;
        bool taken;
    } cases[] = {{1, true}, {bound, true}, {bound + 1, false}, {10'000, false}};
    const struct {
        const char* name;
        const QByteArray& form;
        QByteArray before; // stands right before the scans
    } forms[] = {
        {"", progressive, {}},
        {" behind a segment", disguised, {}},
        {" after a segment of length 0", progressive, QByteArray("\xFF\xEF\x00\x00", 4)},
        {" after a segment of length 1", progressive, QByteArray("\xFF\xEF\x00\x01", 4)},
        {" after a segment of length 2", progressive, QByteArray("\xFF\xEF\x00\x02", 4)},
    };
    for (const auto& c : cases) {
        for (const auto& f : forms) {
            SCOPED_TRACE(std::to_string(c.scans) + f.name);
            const QByteArray jpeg = WithEmptyScans(f.form, c.scans, f.before);
            const QString path = dir.filePath(QStringLiteral("scans.jpg"));
            {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(jpeg);
            }
            TPictureRefusal whole, forView, rowByRow;
            const bool read[] = {
                !ReadPictureBytes(jpeg, &whole).isNull(),
                !ReadPictureBytesForView(jpeg, {64, 64}, &forView).isNull(),
                !ReadPictureFileForView(path, {8, 8}, &rowByRow).isNull(),
            };
            for (int i = 0; i < 3; ++i) {
                const TPictureRefusal& why = i == 0 ? whole : i == 1 ? forView : rowByRow;
                SCOPED_TRACE(i);
                EXPECT_EQ(read[i], c.taken);
                if (c.taken) continue;
                EXPECT_EQ(why.cause, TPictureRefusal::Cause::TooManyScans);
                EXPECT_EQ(why.size, QSize(16, 16));
            }
        }
    }
}

// A JPEG decoded row by row ends of itself once libjpeg comes to more scans than it may have,
// whatever counted them before.
TEST(PictureForView, AJpegDecodedRowByRowEndsPastTheScansItMayHave) {
    using namespace picture_forms;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray progressive = SweepJpeg(16, 16, {.progressive = true});
    for (const int scans : {500, 501}) {
        SCOPED_TRACE(scans);
        QFile file(dir.filePath(QStringLiteral("scans.jpg")));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        file.write(WithEmptyScans(progressive, scans));
        TPictureRefusal why;
        const TPictureForView shown = StreamJpeg(file, 0, QSize(16, 16), {8, 8}, {}, &why);
        EXPECT_EQ(shown.isNull(), scans > 500);
        if (scans > 500) {
            EXPECT_EQ(why.cause, TPictureRefusal::Cause::TooManyScans);
            EXPECT_EQ(why.size, QSize(16, 16));
        }
    }
}

// A JPEG read row by row asks whether to stop as libjpeg takes in each row of blocks of each
// scan and gives each row: told to, it ends at once and gives nothing.
TEST(PictureForView, AJpegReadRowByRowStopsWhenToldTo) {
    using namespace picture_forms;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("scans.jpg"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(WithEmptyScans(SweepJpeg(64, 64, {.progressive = true}), 400));
    }
    for (const int stopAt : {1, 50, 1000}) {
        SCOPED_TRACE(stopAt);
        int asked = 0;
        TPictureRefusal why;
        const TPictureForView shown =
            ReadPictureFileForView(path, {8, 8}, &why, [&] { return ++asked >= stopAt; });
        EXPECT_TRUE(shown.isNull());
        EXPECT_EQ(why.cause, TPictureRefusal::Cause::Stopped);
        EXPECT_EQ(asked, stopAt);
    }
    int asked = 0;
    EXPECT_FALSE(
        ReadPictureFileForView(path, {8, 8}, nullptr, [&] { return ++asked < 0; }).isNull());
    EXPECT_GT(asked, 400); // a row of blocks in each scan, a row of pixels at the end
}

TEST(PictureForView, PixelsABmpsRunsSkipTakeTheFirstColour) {
    const auto file = [](const QByteArray& runs) {
        QByteArray b("BM");
        const auto put = [&b](std::uint32_t v, int n) { picture_forms::Put(b, v, n); };
        put(14 + 40 + 8 * 4 + std::uint32_t(runs.size()), 4), put(0, 4), put(14 + 40 + 8 * 4, 4);
        put(40, 4), put(6, 4), put(4, 4), put(1, 2), put(8, 2), put(1, 4);
        put(std::uint32_t(runs.size()), 4), put(0, 4), put(0, 4), put(8, 4), put(0, 4);
        for (std::uint32_t i = 0; i < 8; ++i) put(i * 0x201030u + 0x0F0000u, 4);
        return b + runs;
    };
    const auto colour = [](int i) { return QRgb(0xFF000000u | (i * 0x201030u + 0x0F0000u)); };
    // From the bottom row: 3 of index 1 and the row's end; 2, 3, 4 as they are, 3 of 5 and the
    // row's end; a move 2 right and 1 up; 2 of 6 and the picture's end.
    const QByteArray runs("\x03\x01\x00\x00\x00\x03\x02\x03\x04\x00\x03\x05\x00\x00"
                          "\x00\x02\x02\x01\x02\x06\x00\x01",
                          22);
    const int expected[4][6] = {
        {0, 0, 6, 6, 0, 0}, {0, 0, 0, 0, 0, 0}, {2, 3, 4, 5, 5, 5}, {1, 1, 1, 0, 0, 0}};
    const TPictureForView shown =
        StreamPicture(file(runs), TPictureKind::Bmp, QSize(6, 4), QSize(100, 100));
    ASSERT_EQ(shown.whole.size(), QSize(6, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(shown.whole.pixel(x, y), colour(expected[y][x])) << x << "," << y;
    // Without the picture's end the rows given are read.
    EXPECT_EQ(
        StreamPicture(file(runs.left(20)), TPictureKind::Bmp, QSize(6, 4), QSize(100, 100)).whole,
        shown.whole);
    // An absolute run of 3 with 2 indices left.
    EXPECT_TRUE(StreamPicture(file(runs.left(8)), TPictureKind::Bmp, QSize(6, 4), QSize(100, 100))
                    .isNull());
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
