// Picture files written in each kind and read back, the reader's limits on bad input, and what a
// failed write leaves behind.
#include "platform/picture_file.h"
#include "tests/support/graph_picture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Collects every distinct pixel value in the image. The count checks that GraphPicture gave the
// number of colours asked for, and bounds a GIF's palette at 256.
QSet<QRgb> ColorsOf(const QImage& picture) {
    QSet<QRgb> colors;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) colors.insert(picture.pixel(x, y));
    return colors;
}

// Mean and largest difference of the colour channels.
struct TError {
    double mean = 0;
    int largest = 0;
};

// Compares only red, green and blue, so alpha is ignored. The loops walk a's size, so b must be at
// least as large as a. The mean divides by three channels a pixel: in a 2 x 1 image with one
// channel off by 6, the mean is 6 / 6 = 1.0.
TError Difference(const QImage& a, const QImage& b) {
    TError e;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                sum += std::abs(d);
                e.largest = std::max(e.largest, std::abs(d));
            }
        }
    e.mean = sum / (3.0 * a.width() * a.height());
    return e;
}

// A file that cannot be opened reads as empty bytes, so a comparison with the expected content
// fails instead of stopping the test.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An ASSERT_ inside a void helper returns only from this helper on failure, not from the calling
// test.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Reads a little-endian 16-bit value at a byte offset, as BMP and GIF headers store them: bytes
// 0x40 0x01 give 320.
std::uint16_t Word(const QByteArray& b, int at) {
    return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

// The extension matches with or without its dot and in any letter case; .tif, an empty string and
// a lone dot have no kind.
TEST(PictureFile, KindsByExtension) {
    const struct {
        const char* ext;
        TPictureKind kind;
    } cases[] = {{".bmp", TPictureKind::Bmp}, {".GIF", TPictureKind::Gif},
                 {".jpg", TPictureKind::Jpeg}, {".jpeg", TPictureKind::Jpeg},
                 {"png", TPictureKind::Png}, {".Emf", TPictureKind::Emf},
                 {".wmf", TPictureKind::Wmf}, {".tif", TPictureKind::None},
                 {"", TPictureKind::None}, {".", TPictureKind::None}};
    for (const auto& c : cases)
        EXPECT_EQ(PictureKindOf(QString::fromLatin1(c.ext)), c.kind) << c.ext;
}

TEST(PictureFile, EachKindRoundTrips) {
    QTemporaryDir dir;
    // 320 x 200 pixels in exactly 200 colours, few enough for a GIF palette without loss; the
    // assert below holds the generator to that count.
    const QImage graph = GraphPicture(320, 200, 200);
    ASSERT_EQ(ColorsOf(graph).size(), 200);

    const QString bmp = dir.filePath("graph.bmp"), png = dir.filePath("graph.png"),
                  jpg = dir.filePath("graph.jpg"), gif = dir.filePath("graph.gif");
    QString error;
    ASSERT_TRUE(WritePictureFile(graph, bmp, TPictureKind::Bmp, &error)) << error.toStdString();
    ASSERT_TRUE(WritePictureFile(graph, png, TPictureKind::Png, &error)) << error.toStdString();
    ASSERT_TRUE(WritePictureFile(graph, jpg, TPictureKind::Jpeg, &error)) << error.toStdString();
    ASSERT_TRUE(WritePictureFile(graph, gif, TPictureKind::Gif, &error)) << error.toStdString();

    // Read back by Qt's own readers, deciding the kind from the bytes.
    for (const QString& exact : {bmp, png, gif}) {
        QImageReader reader(exact);
        reader.setDecideFormatFromContent(true);
        const QImage back = reader.read().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(back.size(), graph.size()) << exact.toStdString();
        // BMP, PNG and GIF must come back pixel for pixel. JPEG is lossy, so it is held only to a
        // mean error.
        EXPECT_EQ(Difference(back, graph).largest, 0) << exact.toStdString();
    }
    const TError jpegError =
        Difference(QImage(jpg).convertToFormat(QImage::Format_RGB32), graph);
    // Quality 100, with the colour planes at half resolution as JPEG writers make them.
    EXPECT_LT(jpegError.mean, 6.0);

    const QByteArray bmpBytes = ReadAll(bmp);
    EXPECT_TRUE(bmpBytes.startsWith("BM"));
    // Offset 28 is the bit count of the 40-byte info header, which follows the 14-byte file
    // header.
    EXPECT_EQ(Word(bmpBytes, 28), 24); // bits a pixel
    EXPECT_EQ(QImageReader(jpg).format(), "jpeg");
    EXPECT_EQ(QImageReader(png).format(), "png");

    const QByteArray gifBytes = ReadAll(gif);
    EXPECT_TRUE(gifBytes.startsWith("GIF8"));
    // The logical screen width and height follow the six-byte signature.
    EXPECT_EQ(Word(gifBytes, 6), 320);
    EXPECT_EQ(Word(gifBytes, 8), 200);
    // The low three bits n of the packed byte give a table of 2 << n entries, so 7 gives 256.
    const int packed = std::uint8_t(gifBytes[10]);
    EXPECT_TRUE(packed & 0x80);     // a global colour table...
    EXPECT_EQ(2 << (packed & 7), 256); // ...of 256 entries for 200 colours

    // The program's own reader takes each back as well.
    EXPECT_EQ(ReadPictureFile(png).convertToFormat(QImage::Format_RGB32), graph);
    EXPECT_EQ(ReadPictureFile(gif).convertToFormat(QImage::Format_RGB32), graph);
}

TEST(PictureFile, GifOfFewColoursHasASmallTable) {
    QTemporaryDir dir;
    QImage two(5, 3, QImage::Format_RGB32);
    two.fill(Qt::white);
    two.setPixel(2, 1, qRgb(200, 0, 0));
    const QString gif = dir.filePath("two.gif");
    ASSERT_TRUE(WritePictureFile(two, gif, TPictureKind::Gif, nullptr));
    // Two colours take the smallest table: size bits 0 give 2 << 0 = 2 entries.
    EXPECT_EQ(2 << (std::uint8_t(ReadAll(gif)[10]) & 7), 2);
    EXPECT_EQ(QImage(gif).convertToFormat(QImage::Format_RGB32), two);
}

TEST(PictureFile, GifOfAGradientKeepsCloseColours) {
    QImage gradient(600, 600, QImage::Format_RGB32);
    // Red follows x and green follows y, so the 600 x 600 pixels hold over 100000 colours, and a
    // 256-entry palette has to merge them.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 600; ++x)
            gradient.setPixel(x, y, qRgb(x * 255 / 599, y * 255 / 599, x * y * 255 / (599 * 599)));
    ASSERT_GT(ColorsOf(gradient).size(), 100000);
    QTemporaryDir dir;
    const QString gif = dir.filePath("gradient.gif");
    QString error;
    ASSERT_TRUE(WritePictureFile(gradient, gif, TPictureKind::Gif, &error))
        << error.toStdString();
    const QImage back = QImage(gif).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(back.size(), gradient.size());
    EXPECT_LE(ColorsOf(back).size(), 256);
    const TError e = Difference(back, gradient);
    // 256 median-cut boxes over colours of 5 bits a channel.
    EXPECT_LT(e.mean, 10.0);
    EXPECT_LT(e.largest, 64);
}

// Builds a 54-byte BMP header, a 14-byte file header and a 40-byte info header, for one plane at
// 24 bits a pixel, followed by dataBytes of filler. dataBytes does not depend on width and height,
// so the header can announce far more pixels than follow it.
QByteArray BmpHeader(std::int32_t width, std::int32_t height, int dataBytes) {
    QByteArray b(54, '\0');
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, 54 + dataBytes);
    put32(10, 54);
    // 40 is the size of the info header, which also marks its layout.
    put32(14, 40);
    put32(18, std::uint32_t(width));
    put32(22, std::uint32_t(height));
    b[26] = 1;
    b[28] = 24;
    return b + QByteArray(dataBytes, '\x7F');
}

// A GIF whose logical screen is 65535 x 65535, with one 1 x 1 image in it.
QByteArray HugeScreenGif() {
    const unsigned char bytes[] = {'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0,
                                   0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0,
                                   0, 2, 2, 0x4C, 0x01, 0, 0x3B};
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TEST(PictureFile, BadInputsReadAsNoPicture) {
    QTemporaryDir dir;
    const QImage graph = GraphPicture(64, 48, 20);
    const QByteArray png = Encoded(graph, "png");
    QByteArray badMarker = Encoded(graph, "jpeg");
    badMarker[3] = '\x02'; // the marker after the start of image
    const QByteArray smallBmp = Encoded(graph, "bmp");
    // The small BMP must read here, so the refusal of its padded copy further down comes from the
    // file size alone.
    ASSERT_FALSE(ReadPictureBytes(smallBmp).isNull());

    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {{"truncated.png", png.left(png.size() / 2)},
                 {"bad_marker.jpg", badMarker},
                 {"huge_screen.gif", HugeScreenGif()},
                 {"huge.bmp", BmpHeader(100000, 100000, 300)},
                 {"tall.bmp", BmpHeader(4, 20000, 300)},
                 {"empty.png", QByteArray()},
                 {"text.png", QByteArray("not a picture at all")}};
    // Each bad input goes through both entry points, from a file and from memory, and both must
    // refuse it.
    for (const auto& f : files) {
        const QString path = dir.filePath(QString::fromLatin1(f.name));
        WriteAll(path, f.bytes);
        EXPECT_TRUE(ReadPictureFile(path).isNull()) << f.name;
        EXPECT_TRUE(ReadPictureBytes(f.bytes).isNull()) << f.name;
    }

    // Not a regular file: a folder, a FIFO (read at once, not waited on) and a missing name.
    EXPECT_TRUE(ReadPictureFile(dir.path()).isNull());
    const QString fifo = dir.filePath("pipe.png");
    // Nothing opens the FIFO for writing, so a reader that blocked on opening or reading it would
    // hang the test here.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_TRUE(ReadPictureFile(fifo).isNull());
    EXPECT_TRUE(ReadPictureFile(dir.filePath("missing.png")).isNull());

    // A readable BMP followed by padding to 65 MB: refused by its file size alone.
    const QString big = dir.filePath("big.bmp");
    WriteAll(big, smallBmp);
    {
        QFile f(big);
        // Resizing grows the file with zero bytes after the BMP's own data.
        ASSERT_TRUE(f.resize(65LL * 1024 * 1024));
    }
    EXPECT_TRUE(ReadPictureFile(big).isNull());
    // With only 1 KB of padding the same file reads again, which shows the refusal above came from
    // the size and not from the padding.
    QFile(big).resize(smallBmp.size() + 1024);
    EXPECT_FALSE(ReadPictureFile(big).isNull());
}

TEST(PictureFile, FailedWritesSayWhyAndKeepTheOldFile) {
    QTemporaryDir dir;
    // Noise of 256 colours, so that every kind of file of it is larger than the disk below.
    QImage graph(200, 120, QImage::Format_RGB32);
    std::uint32_t seed = 1;
    for (int y = 0; y < graph.height(); ++y)
        for (int x = 0; x < graph.width(); ++x) {
            // A linear congruential step from seed 1 gives the same noise on every run. The top
            // byte of the state sets red and a green tied to it, which makes 256 colours.
            seed = seed * 1664525u + 1013904223u;
            graph.setPixel(x, y, qRgb(int(seed >> 24), int(seed >> 24) ^ 0x55, 0));
        }
    QString error;

    const QString missing = dir.filePath("no_folder/graph.png");
    // With the parent folder missing, the write fails and neither the folder nor the file appears.
    EXPECT_FALSE(WritePictureFile(graph, missing, TPictureKind::Png, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(missing));

    // A folder in the file's place cannot be replaced.
    const QString folder = dir.filePath("taken.gif");
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken.gif"));
    error.clear();
    EXPECT_FALSE(WritePictureFile(graph, folder, TPictureKind::Gif, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // Writing EMF fails, and so does writing a null image, which leaves no file behind.
    EXPECT_FALSE(WritePictureFile(graph, dir.filePath("graph.emf"), TPictureKind::Emf, &error));
    EXPECT_FALSE(WritePictureFile(QImage(), dir.filePath("null.png"), TPictureKind::Png, &error));
    EXPECT_FALSE(QFile::exists(dir.filePath("null.png")));

    // A disk that fills up while writing: the old file stays as it was and nothing is left over.
    const QString old = dir.filePath("old.bmp");
    ASSERT_TRUE(WritePictureFile(GraphPicture(40, 30, 10), old, TPictureKind::Bmp, &error));
    const QByteArray before = ReadAll(old);
    for (const TPictureKind kind : {TPictureKind::Bmp, TPictureKind::Png, TPictureKind::Gif}) {
        // A file size limit of 2000 bytes makes any write past that size fail. SIGXFSZ is ignored
        // so that the process gets an error from the write instead of being killed. The limit and
        // the handler are restored right after the write, before the checks.
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 2000;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        error.clear();
        const bool written = WritePictureFile(graph, old, kind, &error);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_FALSE(written);
        EXPECT_FALSE(error.isEmpty());
        // After each failed attempt the old file must be byte for byte as it was.
        EXPECT_EQ(ReadAll(old), before);
    }
    // Only old.bmp may remain, with nothing left over from the failed writes. The taken.gif folder
    // is not listed because QDir::Files leaves folders out.
    const QStringList left = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_EQ(left, QStringList{"old.bmp"});
}

} // namespace
