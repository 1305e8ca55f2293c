// Records cut short, one of each kind the EMF and WMF players read: each is refused with the
// record named, and no reader looks past its end. The bytes end where an unreadable page begins,
// so a read past the record faults at once, also inside libuemf, which the sanitizers do not see.
#include "platform/metafile_player.h"
#include "platform/metafile_records.h"
#include "platform/picture_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <uemf.h>
#include <uwmf.h>

#include <cstring>
#include <initializer_list>

namespace {

// A copy of the bytes that ends right before a page that cannot be read.
class GuardedBytes {
public:
    explicit GuardedBytes(const QByteArray& bytes) : size_(std::size_t(bytes.size())) {
        const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
        span_ = (size_ + page - 1) / page * page + page;
        base_ = mmap(nullptr, span_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE(base_, MAP_FAILED);
        char* guard = static_cast<char*>(base_) + span_ - page;
        EXPECT_EQ(mprotect(guard, page, PROT_NONE), 0);
        start_ = guard - size_;
        std::memcpy(start_, bytes.constData(), size_);
    }
    ~GuardedBytes() { munmap(base_, span_); }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    QByteArray Bytes() const { return QByteArray::fromRawData(start_, qsizetype(size_)); }

private:
    std::size_t size_, span_;
    void* base_;
    char* start_;
};

QByteArray Words(std::initializer_list<quint16> words) {
    QByteArray b;
    for (quint16 w : words) b.append(char(w & 0xFF)).append(char(w >> 8));
    return b;
}

// A WMF record of the function with the payload, cut to `kept` bytes with its size field
// telling the cut length, as a damaged file would have it.
QByteArray WmfRecord(quint16 function, const QByteArray& payload, int kept) {
    QByteArray r(6, '\0');
    qToLittleEndian<quint32>(quint32(kept / 2), r.data());
    qToLittleEndian<quint16>(function, r.data() + 4);
    return (r + payload).left(kept);
}

// A placeable WMF of 200 x 100 units at 1440 an inch with a table of four objects, and two
// records of its own (libuemf takes no file of fewer than 62 bytes for a metafile).
QByteArray WmfHead(qsizetype recordBytes) {
    const QByteArray own = WmfRecord(0x020C, Words({100, 200}), 10) + WmfRecord(0x0102, Words({1}), 8);
    recordBytes += own.size();
    QByteArray b(22 + 18, '\0');
    char* p = b.data();
    qToLittleEndian<quint32>(0x9AC6CDD7u, p);
    qToLittleEndian<qint16>(200, p + 10);
    qToLittleEndian<qint16>(100, p + 12);
    qToLittleEndian<quint16>(1440, p + 14);
    quint16 check = 0;
    for (int i = 0; i < 10; ++i) check ^= qFromLittleEndian<quint16>(p + 2 * i);
    qToLittleEndian<quint16>(check, p + 20);
    qToLittleEndian<quint16>(1, p + 22);
    qToLittleEndian<quint16>(9, p + 24);
    qToLittleEndian<quint16>(0x300, p + 26);
    qToLittleEndian<quint32>(quint32((18 + recordBytes) / 2), p + 28);
    qToLittleEndian<quint16>(4, p + 32);
    qToLittleEndian<quint32>(quint32(recordBytes / 2), p + 34);
    return b + own;
}

// An EMF record of the type, its fields the given 32-bit values after the type and size, cut to
// `kept` bytes with its size field telling the cut length.
QByteArray EmfRecord(quint32 type, std::initializer_list<quint32> fields, std::size_t length,
                     int kept) {
    QByteArray r(qsizetype(length), '\0');
    qToLittleEndian<quint32>(type, r.data());
    qsizetype at = 8;
    for (quint32 v : fields) {
        qToLittleEndian<quint32>(v, r.data() + at);
        at += 4;
    }
    r = r.left(kept);
    qToLittleEndian<quint32>(quint32(kept), r.data() + 4);
    return r;
}

// An EMF header of a 100 x 100 pixel frame at 96 dpi with a table of four objects.
QByteArray EmfHead() {
    QByteArray h(88, '\0');
    char* p = h.data();
    qToLittleEndian<quint32>(U_EMR_HEADER, p);
    qToLittleEndian<quint32>(88, p + 4);
    qToLittleEndian<qint32>(99, p + 16);
    qToLittleEndian<qint32>(99, p + 20);
    qToLittleEndian<qint32>(2646, p + 32); // 100 pixels at 96 dpi in 0.01 mm
    qToLittleEndian<qint32>(2646, p + 36);
    qToLittleEndian<quint32>(U_ENHMETA_SIGNATURE, p + 40);
    qToLittleEndian<quint32>(0x10000, p + 44);
    qToLittleEndian<quint16>(4, p + 56);
    qToLittleEndian<qint32>(1024, p + 72);
    qToLittleEndian<qint32>(768, p + 76);
    qToLittleEndian<qint32>(271, p + 80);
    qToLittleEndian<qint32>(203, p + 84);
    return h;
}

const QByteArray EmfEnd = [] {
    QByteArray e(20, '\0');
    qToLittleEndian<quint32>(U_EMR_EOF, e.data());
    qToLittleEndian<quint32>(20, e.data() + 4);
    qToLittleEndian<quint32>(20, e.data() + 16);
    return e;
}();
const QByteArray WmfEnd = WmfRecord(0, {}, 6);

struct Case {
    const char* what;
    bool emf;
    QByteArray record;
};

// Plays the file both ways: the cut record at the very end of the bytes (nothing may be read
// past it) and followed by the end record (the record itself is refused, with its type). A WMF
// record the walker refuses already: its checks of the counts are what stand between the bytes
// and libuemf's readers, which take those counts on trust.
void ExpectRefused(const Case& c) {
    SCOPED_TRACE(c.what);
    const quint32 type = c.emf ? qFromLittleEndian<quint32>(c.record.constData())
                               : quint8(c.record[4]);
    const QByteArray head = c.emf ? EmfHead() : WmfHead(c.record.size() + WmfEnd.size());
    QString error;
    {
        const GuardedBytes last(head + c.record);
        EXPECT_TRUE(PlayMetafileBytes(last.Bytes(), &error, QSize(32, 32)).isNull());
    }
    const QByteArray ended = head + c.record + (c.emf ? EmfEnd : WmfEnd);
    const GuardedBytes whole(ended);
    error.clear();
    EXPECT_TRUE(PlayMetafileBytes(whole.Bytes(), &error, QSize(32, 32)).isNull());
    EXPECT_TRUE(error.contains(QStringLiteral("type %1").arg(type))) << error.toStdString();
    if (c.emf) return;
    error.clear();
    EXPECT_FALSE(WalkWmfRecords(
        whole.Bytes(), nullptr, nullptr, [](const TMetafileRecord&) { return true; }, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("type %1").arg(type))) << error.toStdString();
}

} // namespace

TEST(MetafileTruncatedRecords, EachKindTheWmfPlayerReadsIsRefused) {
    const QByteArray face = QByteArray("Arial").leftJustified(32, '\0');
    const QByteArray font = Words({quint16(-24), 0, 0, 0, 400, 0, 0, 0, 0}) + face;
    const QByteArray dib = Words({40, 0, 2, 0, 2, 0, 1, 24, 0, 0, 16, 0}) + QByteArray(28, '\0');
    const Case cases[] = {
        {"CREATEPENINDIRECT", false, WmfRecord(0x02FA, Words({0, 1, 0, 0, 0}), 14)},
        {"CREATEBRUSHINDIRECT", false, WmfRecord(0x02FC, Words({0, 0, 0, 0}), 12)},
        // Style BS_PATTERN begins with a bitmap header the record no longer holds.
        {"DIBCREATEPATTERNBRUSH", false, WmfRecord(0x0142, Words({3, 0, 0, 8, 8, 2, 1}), 12)},
        {"CREATEFONTINDIRECT", false, WmfRecord(0x02FB, font, 24)},
        {"SELECTOBJECT", false, WmfRecord(0x012D, Words({0}), 6)},
        {"DELETEOBJECT", false, WmfRecord(0x01F0, Words({0}), 6)},
        {"SETWINDOWORG", false, WmfRecord(0x020B, Words({0, 0}), 8)},
        {"SETWINDOWEXT", false, WmfRecord(0x020C, Words({100, 200}), 8)},
        {"OFFSETWINDOWORG", false, WmfRecord(0x020F, Words({1, 1}), 8)},
        {"SCALEWINDOWEXT", false, WmfRecord(0x0410, Words({1, 1, 1, 1}), 12)},
        {"SETBKMODE", false, WmfRecord(0x0102, Words({1}), 6)},
        {"SETBKCOLOR", false, WmfRecord(0x0201, Words({0, 0}), 8)},
        {"SETTEXTCOLOR", false, WmfRecord(0x0209, Words({0, 0}), 8)},
        {"SETTEXTALIGN", false, WmfRecord(0x012E, Words({0}), 6)},
        {"SETROP2", false, WmfRecord(0x0104, Words({13}), 6)},
        {"RESTOREDC", false, WmfRecord(0x0127, Words({quint16(-1)}), 6)},
        {"INTERSECTCLIPRECT", false, WmfRecord(0x0416, Words({9, 9, 1, 1}), 12)},
        {"MOVETO", false, WmfRecord(0x0214, Words({5, 5}), 8)},
        {"LINETO", false, WmfRecord(0x0213, Words({5, 5}), 8)},
        // Three points announced, one there.
        {"POLYLINE", false, WmfRecord(0x0325, Words({3, 1, 1, 5, 5, 9, 1}), 12)},
        {"POLYGON", false, WmfRecord(0x0324, Words({3, 1, 1, 5, 5, 9, 1}), 12)},
        {"POLYPOLYGON", false, WmfRecord(0x0538, Words({1, 3, 1, 1, 5, 5, 9, 1}), 14)},
        // Two of the three points there: the cut falls in the second half of the point array.
        {"POLYPOLYGON cut in its last point", false,
         WmfRecord(0x0538, Words({1, 3, 1, 1, 5, 5, 9, 1}), 18)},
        {"RECTANGLE", false, WmfRecord(0x041B, Words({9, 9, 1, 1}), 12)},
        {"ROUNDRECT", false, WmfRecord(0x061C, Words({2, 2, 9, 9, 1, 1}), 16)},
        {"ELLIPSE", false, WmfRecord(0x0418, Words({9, 9, 1, 1}), 12)},
        {"ARC", false, WmfRecord(0x0817, Words({0, 9, 9, 0, 9, 9, 1, 1}), 20)},
        {"PIE", false, WmfRecord(0x081A, Words({0, 9, 9, 0, 9, 9, 1, 1}), 20)},
        {"CHORD", false, WmfRecord(0x0830, Words({0, 9, 9, 0, 9, 9, 1, 1}), 20)},
        {"SETPIXEL", false, WmfRecord(0x041F, Words({0, 0, 5, 5}), 12)},
        // The string is there, the position after it is not.
        {"TEXTOUT", false, WmfRecord(0x0521, Words({4}) + "Text" + Words({5, 5}), 12)},
        {"TEXTOUT of a negative length", false,
         WmfRecord(0x0521, Words({0x8000}) + "Text" + Words({5, 5}), 16)},
        // Clipped: the rectangle is there, the string only in part.
        {"EXTTEXTOUT", false,
         WmfRecord(0x0A32, Words({5, 5, 4, 4, 1, 1, 9, 9}) + "Text", 24)},
        {"PATBLT", false, WmfRecord(0x061D, Words({0x0021, 0x00F0, 9, 9, 1, 1}), 16)},
        {"STRETCHDIB", false,
         WmfRecord(0x0F43, Words({0x0020, 0x00CC, 0, 2, 2, 0, 0, 2, 2, 0, 0}) + dib, 26)},
        {"DIBSTRETCHBLT", false,
         WmfRecord(0x0B41, Words({0x0020, 0x00CC, 2, 2, 0, 0, 2, 2, 0, 0}) + dib, 26)},
        {"DIBBITBLT", false, WmfRecord(0x0940, Words({0x0020, 0x00CC, 0, 0, 2, 2, 0, 0}) + dib, 22)},
    };
    for (const Case& c : cases) ExpectRefused(c);
}

TEST(MetafileTruncatedRecords, EachKindTheEmfPlayerReadsIsRefused) {
    const struct {
        quint32 type;
        std::initializer_list<quint32> fields;
        std::size_t length;
        int kept;
    } rows[] = {
        {U_EMR_CREATEPEN, {1, 0, 1, 0, 0}, 28, 24},
        {U_EMR_EXTCREATEPEN, {1, 0, 0, 0, 0, 0, 0, 0, 0}, 52, 40},
        {U_EMR_CREATEBRUSHINDIRECT, {1, 0, 0, 0}, 24, 20},
        // A bitmap announced beyond the record.
        {U_EMR_CREATEDIBPATTERNBRUSHPT, {1, 0, 32, 40, 72, 16}, 88, 40},
        {U_EMR_CREATEMONOBRUSH, {1, 0, 32, 40, 72, 16}, 88, 40},
        {U_EMR_EXTCREATEFONTINDIRECTW, {1, quint32(-24)}, 332, 60},
        {U_EMR_CREATEPALETTE, {1, 0x300, 1}, 20, 12},
        {U_EMR_SELECTOBJECT, {1}, 12, 8},
        {U_EMR_DELETEOBJECT, {1}, 12, 8},
        {U_EMR_SETMAPMODE, {8}, 12, 8},
        {U_EMR_SETWINDOWEXTEX, {100, 100}, 16, 12},
        {U_EMR_SETWINDOWORGEX, {0, 0}, 16, 12},
        {U_EMR_SETVIEWPORTEXTEX, {100, 100}, 16, 12},
        {U_EMR_SETVIEWPORTORGEX, {0, 0}, 16, 12},
        {U_EMR_SCALEVIEWPORTEXTEX, {1, 1, 1, 1}, 24, 20},
        {U_EMR_SCALEWINDOWEXTEX, {1, 1, 1, 1}, 24, 20},
        {U_EMR_SETWORLDTRANSFORM, {0x3F800000, 0, 0, 0x3F800000, 0, 0}, 32, 28},
        {U_EMR_MODIFYWORLDTRANSFORM, {0x3F800000, 0, 0, 0x3F800000, 0, 0, 1}, 36, 32},
        {U_EMR_SETBKMODE, {1}, 12, 8},
        {U_EMR_SETBKCOLOR, {0}, 12, 8},
        {U_EMR_SETTEXTCOLOR, {0}, 12, 8},
        {U_EMR_SETTEXTALIGN, {0}, 12, 8},
        {U_EMR_SETROP2, {13}, 12, 8},
        {U_EMR_RESTOREDC, {quint32(-1)}, 12, 8},
        {U_EMR_INTERSECTCLIPRECT, {1, 1, 9, 9}, 24, 20},
        // A region of one rectangle announced, its header only there.
        {U_EMR_EXTSELECTCLIPRGN, {48, 5, 32, 1, 1, 16}, 64, 32},
        {U_EMR_MOVETOEX, {5, 5}, 16, 12},
        {U_EMR_LINETO, {5, 5}, 16, 12},
        // Three points announced, one there.
        {U_EMR_POLYLINE, {0, 0, 9, 9, 3, 1, 1}, 52, 36},
        {U_EMR_POLYLINE16, {0, 0, 9, 9, 3, 0x10001}, 40, 32},
        {U_EMR_POLYGON, {0, 0, 9, 9, 3, 1, 1}, 52, 36},
        {U_EMR_POLYGON16, {0, 0, 9, 9, 3, 0x10001}, 40, 32},
        {U_EMR_POLYBEZIER, {0, 0, 9, 9, 4, 1, 1}, 60, 36},
        {U_EMR_POLYBEZIER16, {0, 0, 9, 9, 4, 0x10001}, 44, 32},
        {U_EMR_POLYBEZIERTO, {0, 0, 9, 9, 3, 1, 1}, 52, 36},
        {U_EMR_POLYBEZIERTO16, {0, 0, 9, 9, 3, 0x10001}, 40, 32},
        {U_EMR_POLYLINETO, {0, 0, 9, 9, 3, 1, 1}, 52, 36},
        {U_EMR_POLYLINETO16, {0, 0, 9, 9, 3, 0x10001}, 40, 32},
        {U_EMR_POLYPOLYLINE, {0, 0, 9, 9, 1, 3, 3, 1, 1}, 60, 44},
        {U_EMR_POLYPOLYLINE16, {0, 0, 9, 9, 1, 3, 3, 0x10001}, 48, 40},
        {U_EMR_POLYPOLYGON, {0, 0, 9, 9, 1, 3, 3, 1, 1}, 60, 44},
        {U_EMR_POLYPOLYGON16, {0, 0, 9, 9, 1, 3, 3, 0x10001}, 48, 40},
        {U_EMR_RECTANGLE, {1, 1, 9, 9}, 24, 20},
        {U_EMR_ROUNDRECT, {1, 1, 9, 9, 2, 2}, 32, 28},
        {U_EMR_ELLIPSE, {1, 1, 9, 9}, 24, 20},
        {U_EMR_ARC, {1, 1, 9, 9, 9, 0, 0, 9}, 40, 36},
        {U_EMR_PIE, {1, 1, 9, 9, 9, 0, 0, 9}, 40, 36},
        {U_EMR_CHORD, {1, 1, 9, 9, 9, 0, 0, 9}, 40, 36},
        {U_EMR_SETPIXELV, {5, 5, 0}, 20, 16},
        // Four characters announced at offset 76, beyond the cut.
        {U_EMR_EXTTEXTOUTW, {0, 0, 9, 9, 1, 0, 0, 5, 5, 4, 76, U_ETO_NO_RECT}, 84, 64},
        {U_EMR_EXTTEXTOUTA, {0, 0, 9, 9, 1, 0, 0, 5, 5, 4, 76, U_ETO_NO_RECT}, 80, 64},
        {U_EMR_BITBLT, {0, 0, 9, 9, 0, 0, 2, 2, 0x00CC0020}, 100, 80},
        {U_EMR_STRETCHBLT, {0, 0, 9, 9, 0, 0, 2, 2, 0x00CC0020}, 108, 96},
        {U_EMR_STRETCHDIBITS, {0, 0, 9, 9, 0, 0, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0x00CC0020, 2, 2},
         136, 76},
        {U_EMR_FILLPATH, {0, 0, 9, 9}, 24, 20},
        {U_EMR_STROKEPATH, {0, 0, 9, 9}, 24, 20},
        {U_EMR_STROKEANDFILLPATH, {0, 0, 9, 9}, 24, 20},
        {U_EMR_SELECTCLIPPATH, {5}, 12, 8},
    };
    for (const auto& r : rows) {
        const QByteArray record = EmfRecord(r.type, r.fields, r.length, r.kept);
        const std::string what = "EMF type " + std::to_string(r.type);
        ExpectRefused({what.c_str(), true, record});
    }
}

// A text record whose string length runs past the record, at the end of the file: refused as a
// picture with the record named, not read past.
TEST(MetafileTruncatedRecords, TextLongerThanItsRecordIsRefused) {
    QFile f(QDir(QCoreApplication::applicationDirPath())
                .filePath(QStringLiteral("fixtures/metafiles/text-past-record.wmf")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const GuardedBytes bytes(f.readAll());
    QString error;
    EXPECT_TRUE(PlayMetafileBytes(bytes.Bytes(), &error).isNull());
    EXPECT_TRUE(error.contains(QStringLiteral("type %1 is malformed").arg(U_WMR_TEXTOUT)))
        << error.toStdString();
    EXPECT_TRUE(ReadPictureBytes(bytes.Bytes()).isNull());
}
