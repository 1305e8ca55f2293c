// The metafile player's handling of files it cannot trust: every broken file ends with an error
// result and no picture; a file that draws nothing is a white picture; records of other programs
// (mapping modes, world transforms, 16-bit polygons, Bézier curves, paths, pattern blits) land
// where they should; parts of a bitmap come back as they were copied.
#include "platform/bitmap.h"
#include "platform/metafile.h"
#include "platform/metafile_player.h"
#include "platform/metafile_records.h"
#include "platform/picture_file.h"
#include "tests/support/test_time_bound.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <uemf.h>
#include <uwmf.h>

namespace {

// A small recording with a made pen, a polyline and a copy of a bitmap one row high.
QByteArray SmallFile(bool emf, int width = 40, int height = 30, int bitmapWidth = 4) {
    TMetafile mf;
    mf.Width = width;
    mf.Height = height;
    TMetafileCanvas c(mf);
    c.Pen.Width = 3;
    c.Pen.Color = 0x0000FF;
    const TPoint pts[] = {{2, 2}, {30, 5}, {10, 25}};
    c.Polyline(pts);
    TBitmap picture(bitmapWidth, 1);
    picture.Fill(0x00FF00);
    c.Draw(20, 20, picture);
    QTemporaryDir dir;
    const QString path = dir.filePath(emf ? "small.emf" : "small.wmf");
    EXPECT_TRUE(emf ? mf.SaveEmf(path) : mf.SaveWmf(path));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The offset of the n-th record of the type.
qsizetype RecordAt(const QByteArray& bytes, bool emf, std::uint32_t type, int n = 0) {
    qsizetype found = -1;
    const auto visit = [&](const TMetafileRecord& r) {
        if (r.type == type && n-- == 0) {
            found = r.data - bytes.constData();
            return false;
        }
        return true;
    };
    if (emf)
        WalkEmfRecords(bytes, visit, nullptr);
    else
        WalkWmfRecords(bytes, nullptr, nullptr, visit, nullptr);
    EXPECT_GE(found, 0) << "no record of type " << type;
    return found;
}

template <class T> QByteArray Patched(QByteArray bytes, qsizetype at, T value) {
    qToLittleEndian<T>(value, bytes.data() + at);
    return bytes;
}

QImage Play(const QByteArray& bytes, QString* error) {
    return PlayMetafileBytes(bytes, error);
}

} // namespace

// Each broken file ends with an error; beside the object tables' limit, an index of the last
// slot is no fault and plays.
TEST(MetafilePlayer, BrokenFilesEndWithAnErrorResult) {
    const QByteArray emf = SmallFile(true), wmf = SmallFile(false);
    ASSERT_FALSE(Play(emf, nullptr).isNull());
    ASSERT_FALSE(Play(wmf, nullptr).isNull());

    const qsizetype second = qsizetype(qFromLittleEndian<quint32>(emf.constData() + 4));
    const qsizetype select = RecordAt(emf, true, U_EMR_SELECTOBJECT);
    const qsizetype polyline = RecordAt(emf, true, U_EMR_POLYLINE);
    const qsizetype blit = RecordAt(emf, true, U_EMR_STRETCHDIBITS);
    const qsizetype bmi = blit + qFromLittleEndian<quint32>(emf.constData() + blit + 48);
    const qsizetype eof = RecordAt(emf, true, U_EMR_EOF);

    const qsizetype wSelect = RecordAt(wmf, false, U_WMR_SELECTOBJECT);
    const qsizetype wPolyline = RecordAt(wmf, false, U_WMR_POLYLINE);
    const qsizetype wBlit = RecordAt(wmf, false, U_WMR_STRETCHDIB);
    // The packed bitmap follows the rop, usage, source and destination of the record.
    const qsizetype wDib = wBlit + 6 + 4 + 2 + 8 * 2;

    // The object tables' sizes in the headers: EMF slots 1..size - 1, WMF slots 0..size - 1.
    const quint32 handles = qFromLittleEndian<quint16>(emf.constData() + 56);
    const quint16 objects = qFromLittleEndian<quint16>(wmf.constData() + 22 + 10);
    ASSERT_GT(handles, 1u);
    ASSERT_GT(objects, 0u);
    const auto beyond = [](quint32 index) {
        return QStringLiteral("index %1 beyond the table of %1").arg(index).toStdString();
    };
    const std::string emfBeyond = beyond(handles), wmfBeyond = beyond(objects);

    const QByteArray huge = Patched<qint32>(Patched<qint32>(emf, bmi + 4, 100000), bmi + 8, 100000);
    const QByteArray wHuge =
        Patched<qint32>(Patched<qint32>(wmf, wDib + 4, 100000), wDib + 8, 100000);
    const struct {
        const char* what;
        QByteArray bytes;
        const char* reason; // none: the file plays
    } cases[] = {
        {"EMF record longer than the file",
         Patched<quint32>(emf, second + 4, quint32(emf.size()) * 2), "bytes left"},
        {"EMF record of size 0", Patched<quint32>(emf, second + 4, 0), "size 0"},
        {"EMF handle 70000", Patched<quint32>(emf, select + 8, 70000), "index 70000 beyond"},
        {"EMF handle of the last slot", Patched<quint32>(emf, select + 8, handles - 1), nullptr},
        {"EMF handle of the table's size", Patched<quint32>(emf, select + 8, handles),
         emfBeyond.c_str()},
        {"EMF points beyond the record", Patched<quint32>(emf, polyline + 24, 1000000),
         "malformed"},
        {"EMF bitmap of 100000 x 100000", huge, "malformed"},
        {"EMF frame of 20000 pixels", Patched<qint32>(emf, 32, 20000 * 2540 / 96),
         "more than 16384"},
        {"EMF truncated header", emf.left(60), "no EMF header"},
        {"EMF without its end record", emf.left(eof), "before its end record"},
        {"WMF of only a header", wmf.left(22 + 18), "no WMF header"},
        {"WMF record longer than the file", Patched<quint32>(wmf, 40, quint32(wmf.size())),
         "longer than the bytes left"},
        {"WMF object beyond the table", Patched<quint16>(wmf, wSelect + 6, 60000),
         "index 60000 beyond"},
        {"WMF object of the last slot", Patched<quint16>(wmf, wSelect + 6, objects - 1), nullptr},
        {"WMF object of the table's size", Patched<quint16>(wmf, wSelect + 6, objects),
         wmfBeyond.c_str()},
        {"WMF points beyond the record", Patched<quint16>(wmf, wPolyline + 6, 30000), "malformed"},
        {"WMF bitmap of 100000 x 100000", wHuge, "malformed"},
        // A bitmap whose pixels are all there but that is wider than the picture caps.
        {"EMF bitmap of 16385 x 1", SmallFile(true, 40, 30, 16385), "beyond 16384 pixels"},
        {"WMF bitmap of 16385 x 1", SmallFile(false, 40, 30, 16385), "beyond 16384 pixels"},
        {"neither", QByteArray("GIF89a and more bytes than a header of a metafile needs...."),
         "not an EMF or WMF"},
    };
    for (const auto& c : cases) {
        QString error;
        const bool plays = c.reason == nullptr;
        EXPECT_EQ(Play(c.bytes, &error).isNull(), !plays) << c.what;
        if (plays)
            EXPECT_TRUE(error.isEmpty()) << c.what << ": " << error.toStdString();
        else
            EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason)))
                << c.what << ": " << error.toStdString();
        EXPECT_EQ(ReadPictureBytes(c.bytes).isNull(), !plays) << c.what;
    }
}

// More records than a picture may have are refused without playing to the end of the file.
TEST(MetafilePlayer, AMillionRecordsAreTheLimit) {
    const QByteArray blank = SmallFile(true);
    const qsizetype headerSize = qsizetype(qFromLittleEndian<quint32>(blank.constData() + 4));
    QByteArray many = blank.left(headerSize);
    QByteArray bkMode(12, '\0');
    qToLittleEndian<quint32>(U_EMR_SETBKMODE, bkMode.data());
    qToLittleEndian<quint32>(12, bkMode.data() + 4);
    qToLittleEndian<quint32>(U_TRANSPARENT, bkMode.data() + 8);
    many.reserve(headerSize + 12 * qsizetype(kMaxMetafileRecords + 1) + 20);
    for (std::size_t i = 0; i < kMaxMetafileRecords; ++i) many += bkMode;
    many += blank.right(20); // the end record
    QString error;
    EXPECT_TRUE(Play(many, &error).isNull());
    EXPECT_TRUE(error.contains(QStringLiteral("1000000"))) << error.toStdString();
}

// A metafile of 100 x 100 pixels whose records each stretch a bitmap of side x side pixels, kept
// small as a PNG, into a square of 10 x 10 pixels.
QByteArray StretchedBitmaps(bool emf, int side, int count) {
    QImage bitmap(side, side, QImage::Format_Mono);
    bitmap.fill(0);
    QByteArray png;
    QBuffer buffer(&png);
    EXPECT_TRUE(buffer.open(QIODevice::WriteOnly) && bitmap.save(&buffer, "png"));
    PU_BITMAPINFO bmi = bitmapinfo_set(
        bitmapinfoheader_set(side, side, 1, 0, U_BI_PNG, std::uint32_t(png.size()), 0, 0, 0, 0),
        nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(emf ? "stretched.emf" : "stretched.wmf");
    const QByteArray name = path.toLocal8Bit();
    if (emf) {
        EMFTRACK* et = nullptr;
        EMFHANDLES* eht = nullptr;
        EXPECT_EQ(emf_start(name.constData(), 1 << 20, 1 << 20, &et), 0);
        EXPECT_EQ(emf_htable_create(16, 16, &eht), 0);
        const auto add = [&](char* rec) {
            emf_append(reinterpret_cast<U_ENHMETARECORD*>(rec), et, U_REC_FREE);
        };
        add(U_EMRHEADER_set(U_RECTL{0, 0, 99, 99}, U_RECTL{0, 0, 2646, 2646}, nullptr, 0, nullptr,
                            sizel_set(960, 960), sizel_set(254, 254), 0));
        for (int k = 0; k < count; ++k)
            add(U_EMRSTRETCHDIBITS_set(U_RCL_DEF, point32_set(10, 10), point32_set(10, 10),
                                       point32_set(0, 0), point32_set(side, side),
                                       U_DIB_RGB_COLORS, U_SRCCOPY, bmi,
                                       std::uint32_t(png.size()), png.data()));
        add(U_EMREOF_set(0, nullptr, et));
        EXPECT_EQ(emf_finish(et, eht), 0);
        emf_free(&et);
        emf_htable_free(&eht);
    } else {
        WMFTRACK* wt = nullptr;
        EXPECT_EQ(wmf_start(name.constData(), 1 << 20, 1 << 20, &wt), 0);
        U_PAIRF* inches = U_PAIRF_set(100 / 96.0f, 100 / 96.0f);
        wmf_header_append(reinterpret_cast<U_METARECORD*>(U_WMRHEADER_set(inches, 96)), wt,
                          U_REC_FREE);
        std::free(inches);
        const auto add = [&](char* rec) {
            wmf_append(reinterpret_cast<U_METARECORD*>(rec), wt, U_REC_FREE);
        };
        add(U_WMRSETWINDOWEXT_set(point16_set(100, 100)));
        for (int k = 0; k < count; ++k)
            add(U_WMRSTRETCHDIB_set(point16_set(10, 10), point16_set(10, 10), point16_set(0, 0),
                                    point16_set(int16_t(side), int16_t(side)), U_DIB_RGB_COLORS,
                                    U_SRCCOPY, bmi, std::uint32_t(png.size()), png.constData()));
        add(U_WMREOF_set());
        EXPECT_EQ(wmf_finish(wt), 0);
        wmf_free(&wt);
    }
    std::free(bmi);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The work of playing a file is bounded by the pixels it writes: a file whose records write
// more than the limit is refused when they pass it, one that breaks off is refused before its
// picture is made. The pixels of bitmaps the records hold count as they are decoded, also of
// bitmaps stretched into a few pixels. The 72-byte file (a pie across a frame of 8871 x 3910 pixels, then a record
// longer than the file) took seconds to draw and was refused after.
TEST(MetafilePlayer, PlayingWritesABoundedNumberOfPixels) {
    TestTimeBound::Allow(std::chrono::seconds(600)); // six files written up to the limit
    QFile broken(QDir(QCoreApplication::applicationDirPath())
                     .filePath(QStringLiteral("fixtures/metafiles/pie-past-record.wmf")));
    ASSERT_TRUE(broken.open(QIODevice::ReadOnly));
    const QByteArray brokenBytes = broken.readAll();
    ASSERT_EQ(brokenBytes.size(), 72);
    QString error;
    std::uint64_t written = 1;
    EXPECT_TRUE(PlayMetafileBytes(brokenBytes, &error, {}, &written).isNull());
    EXPECT_TRUE(error.contains(QStringLiteral("longer than the bytes left"))) << error.toStdString();
    EXPECT_EQ(written, 0u);
    TPictureRefusal why;
    why.cause = TPictureRefusal::Cause::FileTooLarge;
    EXPECT_TRUE(ReadPictureBytes(brokenBytes, &why).isNull());
    EXPECT_EQ(why.cause, TPictureRefusal::Cause::NotAPicture);

    // Frames of 2000 x 2000 pixels filled whole, again and again: 49 fills stay within the limit
    // with the picture's own pixels, 50 pass it. Bitmaps of as many pixels stretched into a frame
    // of 100 x 100 pixels: 49 stay within, 50 pass it.
    constexpr int side = 2000;
    constexpr std::uint64_t frame = std::uint64_t(side) * side;
    ASSERT_EQ(kMaxMetafilePixelsWritten, 50 * frame);
    const struct {
        bool emf;
        int fills;
        int stretches = 0;
    } files[] = {{true, 49}, {true, 50}, {false, 50}, {true, 0, 49}, {true, 0, 50}, {false, 0, 50}};
    for (const auto& [emf, fills, stretches] : files) {
        SCOPED_TRACE(std::string(emf ? "EMF, " : "WMF, ") + std::to_string(fills) + " fills, " +
                     std::to_string(stretches) + " stretched bitmaps");
        QByteArray bytes;
        if (stretches > 0) {
            bytes = StretchedBitmaps(emf, side, stretches);
        } else {
            TMetafile mf;
            mf.Width = side;
            mf.Height = side;
            TMetafileCanvas c(mf);
            for (int k = 0; k < fills; ++k) {
                c.Brush.Color = k % 2 ? 0x00FF00 : 0x0000FF;
                c.FillRect(TRect{0, 0, side, side});
            }
            QTemporaryDir dir;
            const QString path = dir.filePath(emf ? "fills.emf" : "fills.wmf");
            ASSERT_TRUE(emf ? mf.SaveEmf(path) : mf.SaveWmf(path));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            bytes = f.readAll();
        }
        error.clear();
        const bool past = fills + stretches == 50;
        const QImage picture = PlayMetafileBytes(bytes, &error, {}, &written);
        ASSERT_EQ(picture.isNull(), past) << error.toStdString();
        if (past) {
            EXPECT_TRUE(error.contains(QStringLiteral("more than 200000000 pixels")))
                << error.toStdString();
            EXPECT_GT(written, kMaxMetafilePixelsWritten);
            EXPECT_LE(written, kMaxMetafilePixelsWritten + frame);
        } else if (stretches > 0) {
            EXPECT_EQ(picture.size(), QSize(100, 100));
            EXPECT_EQ(written, 100 * 100 + stretches * (frame + 10 * 10));
        } else {
            EXPECT_EQ(picture.size(), QSize(side, side));
            EXPECT_EQ(written, frame * (fills + 1));
        }
    }
}

// The picture a metafile is played onto holds 25,000,000 pixels at most.
TEST(MetafilePlayer, PicturesOfMoreThanTheirLimitArePlayedNoMore) {
    ASSERT_EQ(kMaxMetafilePixels, 5000 * 5000);
    for (const int width : {5000, 5001}) {
        TMetafile mf;
        mf.Width = width;
        mf.Height = 5000;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("large.emf"));
        ASSERT_TRUE(mf.SaveEmf(path));
        QString error;
        const QImage picture = PlayMetafileFile(path, &error);
        EXPECT_EQ(picture.isNull(), width > 5000) << width;
        if (width > 5000) {
            EXPECT_TRUE(error.contains(QStringLiteral("more than 25000000 pixels")))
                << error.toStdString();
        }
    }
    // Under a graph, a picture that views would draw at more pixels than that is played smaller
    // as a whole, and at its own size for its middle.
    TMetafile mf;
    mf.Width = 2400;
    mf.Height = 12000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tall.emf"));
    ASSERT_TRUE(mf.SaveEmf(path));
    const TPictureForView shown = ReadPictureFileForView(path, QSize(2502, 1602));
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size, QSize(2400, 12000));
    EXPECT_LE(std::int64_t(shown.whole.width()) * shown.whole.height(), kMaxMetafilePixels);
    EXPECT_GT(std::int64_t(shown.whole.width()) * shown.whole.height(), kMaxMetafilePixels * 99 / 100);
    EXPECT_EQ(shown.middle.size(), QSize(2400, 1602));
    EXPECT_EQ(shown.middleAt, QPoint(0, 5199));
}

// A file that draws nothing is still a picture: white, at its physical size on a 96-dpi screen.
TEST(MetafilePlayer, BlankFilesAreWhitePictures) {
    for (const bool emf : {true, false}) {
        TMetafile mf;
        mf.Width = 40;
        mf.Height = 20;
        QTemporaryDir dir;
        const QString path = dir.filePath(emf ? "blank.emf" : "blank.wmf");
        ASSERT_TRUE(emf ? mf.SaveEmf(path, 120) : mf.SaveWmf(path, 120));
        QString error;
        const QImage picture = PlayMetafileFile(path, &error);
        ASSERT_FALSE(picture.isNull()) << error.toStdString();
        EXPECT_EQ(picture.size(), QSize(32, 16));
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ASSERT_EQ(picture.pixel(x, y), 0xFFFFFFFFu);
        EXPECT_EQ(ReadPictureFile(path).size(), QSize(32, 16));
    }
}

// Records other programs write: an anisotropic mapping of ten logical units a pixel, a world
// transform, 16-bit polygons and a polyline, a Bézier curve from the current position, a
// two-ring polygon with a hole and a pattern blit without a bitmap.
TEST(MetafilePlayer, OtherProgramsRecordsLandWhereTheyShould) {
    QTemporaryDir dir;
    const QString path = dir.filePath("records.emf");
    EMFTRACK* et = nullptr;
    EMFHANDLES* eht = nullptr;
    ASSERT_EQ(emf_start(path.toLocal8Bit().constData(), 1 << 16, 1 << 12, &et), 0);
    ASSERT_EQ(emf_htable_create(16, 16, &eht), 0);
    const auto add = [&](char* rec) {
        ASSERT_NE(rec, nullptr);
        emf_append(reinterpret_cast<U_ENHMETARECORD*>(rec), et, U_REC_FREE);
    };
    // 100 x 100 pixels at 96 pixels an inch on a device of 960 pixels in 254 millimetres.
    add(U_EMRHEADER_set(U_RECTL{0, 0, 99, 99}, U_RECTL{0, 0, 2646, 2646}, nullptr, 0, nullptr,
                         sizel_set(960, 960), sizel_set(254, 254), 0));
    add(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC));
    add(U_EMRSETWINDOWEXTEX_set(sizel_set(1000, 1000)));
    add(U_EMRSETVIEWPORTEXTEX_set(sizel_set(100, 100)));
    add(selectobject_set(U_NULL_PEN, eht));
    uint32_t red = 0, blue = 0, pen = 0;
    add(createbrushindirect_set(&red, eht, logbrush_set(U_BS_SOLID, colorref3_set(255, 0, 0), 0)));
    add(selectobject_set(red, eht));
    const U_POINT16 square[] = {point16_set(100, 100), point16_set(400, 100),
                                point16_set(400, 400), point16_set(100, 400)};
    add(U_EMRPOLYGON16_set(U_RCL_DEF, 4, square));
    // The same square moved 500 logical units right by the world transform.
    add(U_EMRSETWORLDTRANSFORM_set(xform_set(1, 0, 0, 1, 500, 0)));
    add(U_EMRPOLYGON16_set(U_RCL_DEF, 4, square));
    add(U_EMRMODIFYWORLDTRANSFORM_set(xform_set(1, 0, 0, 1, 0, 0), U_MWT_IDENTITY));
    add(createbrushindirect_set(&blue, eht, logbrush_set(U_BS_SOLID, colorref3_set(0, 0, 255), 0)));
    add(selectobject_set(blue, eht));
    add(U_EMRBITBLT_set(U_RCL_DEF, point32_set(100, 600), point32_set(300, 300), point32_set(0, 0),
                         xform_set(1, 0, 0, 1, 0, 0), colorref3_set(0, 0, 0), U_DIB_RGB_COLORS,
                         U_PATCOPY, nullptr, 0, nullptr));
    // A ring with a hole: the hole shows the paper.
    const U_POINT16 rings[] = {point16_set(550, 550), point16_set(950, 550), point16_set(950, 950),
                               point16_set(550, 950), point16_set(650, 650), point16_set(850, 650),
                               point16_set(850, 850), point16_set(650, 850)};
    const uint32_t counts[] = {4, 4};
    add(U_EMRPOLYPOLYGON16_set(U_RCL_DEF, 2, counts, 8, rings));
    add(createpen_set(&pen, eht, logpen_set(U_PS_SOLID, point32_set(1, 0), colorref3_set(0, 128, 0))));
    add(selectobject_set(pen, eht));
    const U_POINT16 line[] = {point16_set(50, 500), point16_set(950, 500)};
    add(U_EMRPOLYLINE16_set(U_RCL_DEF, 2, line));
    // A curve from (500, 50) up towards the top edge and back to (900, 50), then a line on from
    // where it ends.
    add(U_EMRMOVETOEX_set(point32_set(500, 50)));
    const U_POINT16 curve[] = {point16_set(600, 0), point16_set(800, 0), point16_set(900, 50)};
    add(U_EMRPOLYBEZIERTO16_set(U_RCL_DEF, 3, curve));
    add(U_EMRLINETO_set(point32_set(900, 90)));
    add(U_EMREOF_set(0, nullptr, et));
    ASSERT_EQ(emf_finish(et, eht), 0);
    emf_free(&et);
    emf_htable_free(&eht);

    QString error;
    const QImage picture = PlayMetafileFile(path, &error);
    ASSERT_FALSE(picture.isNull()) << error.toStdString();
    ASSERT_EQ(picture.size(), QSize(100, 100));
    const auto colour = [&](int x, int y) { return picture.pixel(x, y) & 0xFFFFFF; };
    EXPECT_EQ(colour(25, 25), 0xFF0000u); // the square
    EXPECT_EQ(colour(75, 25), 0xFF0000u); // moved by the world transform
    EXPECT_EQ(colour(25, 75), 0x0000FFu); // the pattern blit
    EXPECT_EQ(colour(60, 60), 0x0000FFu); // the ring
    EXPECT_EQ(colour(75, 75), 0xFFFFFFu); // its hole
    EXPECT_EQ(colour(30, 50), 0x008000u); // the polyline
    EXPECT_EQ(colour(90, 7), 0x008000u);  // the line from the curve's end
    EXPECT_EQ(colour(5, 5), 0xFFFFFFu);   // paper
    int drawn = 0;
    for (int y = 0; y < 7; ++y)
        for (int x = 50; x < 90; ++x) drawn += colour(x, y) == 0x008000u;
    EXPECT_GT(drawn, 35);
}

// A part of a bitmap copied into a metafile plays back as the same copy drawn directly, pixel
// for pixel: the file keeps the bitmap whole and the part by its source rectangle, whose rows
// count from the bottom of the stored bitmap.
TEST(MetafilePlayer, PartsOfABitmapPlayBackAsDrawn) {
    // Each pixel of its own colour, so that a row or column off shows.
    TBitmap source(6, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x)
            source.Canvas().SetPixel(x, y, TColor(0x102030 + 0x2800 * y + 0x28 * x));
    const struct {
        const char* what;
        TRect dest, src;
    } cases[] = {
        {"whole", Rect(2, 3, 8, 8), Rect(0, 0, 6, 5)},
        {"top rows", Rect(2, 3, 8, 5), Rect(0, 0, 6, 2)},
        {"bottom rows", Rect(2, 3, 8, 5), Rect(0, 3, 6, 5)},
        {"middle", Rect(10, 1, 13, 3), Rect(2, 1, 5, 3)},
        {"one pixel", Rect(20, 10, 21, 11), Rect(5, 0, 6, 1)},
        {"right column, twice the size", Rect(4, 12, 6, 22), Rect(5, 0, 6, 5)},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        for (const bool emf : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (emf ? " EMF" : " WMF"));
            TMetafile mf;
            mf.Width = 24;
            mf.Height = 24;
            TMetafileCanvas recorder(mf);
            recorder.CopyRect(c.dest, source, c.src);
            TBitmap direct(24, 24);
            direct.Fill(clWhite);
            direct.Canvas().CopyRect(c.dest, source, c.src);
            const QString path = dir.filePath(emf ? "part.emf" : "part.wmf");
            ASSERT_TRUE(emf ? mf.SaveEmf(path) : mf.SaveWmf(path));
            QString error;
            const QImage played = PlayMetafileFile(path, &error);
            ASSERT_EQ(played.size(), QSize(24, 24)) << error.toStdString();
            int wrong = 0;
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 24; ++x)
                    wrong +=
                        (played.pixel(x, y) & 0xFFFFFF) != (direct.Image().pixel(x, y) & 0xFFFFFF);
            EXPECT_EQ(wrong, 0);
        }
    }
}
