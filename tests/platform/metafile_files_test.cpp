// EMF and WMF files written from a recording, read back with libuemf's record checks, and a PDF
// printed through the printer adaptor.
#include "platform/bitmap.h"
#include "platform/metafile.h"
#include "platform/printer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <uemf.h>
#include <uemf_safe.h>
#include <uwmf.h>
#include <uwmf_endian.h>
#include <zlib.h>

namespace {

void Record(TMetafile& mf) {
    mf.Width = 200;
    mf.Height = 100;
    TMetafileCanvas c(mf);
    c.Pen.Mode = pmMask;
    c.MoveTo(1, 1);
    c.LineTo(50, 60);
    const TPoint pts[] = {{10, 10}, {90, 20}, {40, 80}};
    c.Pen.Width = 3;
    c.Pen.Geometric = true;
    c.Pen.EndCap = pecFlat;
    c.Pen.Style = psDash;
    c.Polyline(pts);
    c.Brush.Style = bsCross;
    c.Polygon(pts);
    c.SetClipRect(Rect(0, 0, 100, 100));
    c.Ellipse(100, 10, 180, 90);
    c.ClearClip();
    c.Font.Name = "Times New Roman";
    c.TextOut(5, 5, "x=1");
    TBitmap pic(4, 4);
    c.CopyMode = SRCAND;
    c.Draw(150, 50, pic);
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The page content streams of a PDF, inflated.
QByteArray PdfContents(const QByteArray& pdf) {
    QByteArray all;
    qsizetype at = 0;
    while ((at = pdf.indexOf("stream\n", at)) >= 0) {
        const qsizetype begin = at + 7, end = pdf.indexOf("endstream", begin);
        if (end < 0) break;
        std::vector<Bytef> out(1 << 20);
        uLongf outLen = out.size();
        if (uncompress(out.data(), &outLen, reinterpret_cast<const Bytef*>(pdf.constData() + begin),
                       uLong(end - begin)) == Z_OK)
            all.append(reinterpret_cast<const char*>(out.data()), qsizetype(outLen));
        at = end + 9;
    }
    return all;
}

} // namespace

TEST(MetafileFiles, EmfHasAValidHeaderTheRecordsAndTheResolution) {
    TMetafile mf;
    Record(mf);
    QTemporaryDir dir;
    const QString path = dir.filePath("graph.emf");
    ASSERT_TRUE(mf.SaveEmf(path, 120));
    QByteArray data = ReadAll(path);
    ASSERT_GT(data.size(), int(sizeof(U_EMRHEADER)));
    const char* p = data.constData();
    const char* end = p + data.size();
    const auto* header = reinterpret_cast<const U_EMRHEADER*>(p);
    EXPECT_EQ(header->emr.iType, uint32_t(U_EMR_HEADER));
    EXPECT_EQ(header->dSignature, uint32_t(U_ENHMETA_SIGNATURE));
    EXPECT_EQ(header->nBytes, uint32_t(data.size()));
    // 120 pixels per inch: the frame of 200 pixels is 200/120 inch = 4233 hundredths of a mm.
    EXPECT_EQ(header->rclFrame.right, 4233);
    EXPECT_NEAR(header->szlDevice.cx * 25.4 / header->szlMillimeters.cx, 120.0, 1e-9);
    std::multiset<uint32_t> types;
    uint32_t records = 0;
    while (p < end) {
        const auto* rec = reinterpret_cast<const U_ENHMETARECORD*>(p);
        ASSERT_GE(rec->nSize, 8u);
        ASSERT_LE(p + rec->nSize, end);
        EXPECT_EQ(U_emf_record_safe(p), 1) << "record type " << rec->iType;
        types.insert(rec->iType);
        ++records;
        p += rec->nSize;
    }
    EXPECT_EQ(records, header->nRecords);
    for (uint32_t t :
         {U_EMR_MOVETOEX, U_EMR_LINETO, U_EMR_POLYLINE, U_EMR_POLYGON, U_EMR_ELLIPSE,
          U_EMR_EXTTEXTOUTW, U_EMR_STRETCHDIBITS, U_EMR_EXTCREATEPEN, U_EMR_CREATEBRUSHINDIRECT,
          U_EMR_EXTCREATEFONTINDIRECTW, U_EMR_SETROP2, U_EMR_INTERSECTCLIPRECT, U_EMR_EOF})
        EXPECT_EQ(types.count(t) > 0, true) << "missing record type " << t;
}

TEST(MetafileFiles, WmfIsPlaceableWithTheRecords) {
    TMetafile mf;
    Record(mf);
    QTemporaryDir dir;
    const QString path = dir.filePath("graph.wmf");
    ASSERT_TRUE(mf.SaveWmf(path, 120));
    const QByteArray data = ReadAll(path);
    ASSERT_GT(data.size(), 40);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    auto u16 = [&](int at) { return int(bytes[at] | (bytes[at + 1] << 8)); };
    auto u32 = [&](int at) { return unsigned(u16(at)) | (unsigned(u16(at + 2)) << 16); };
    EXPECT_EQ(u32(0), 0x9AC6CDD7u);   // placeable key
    EXPECT_EQ(u16(10) - u16(6), 200); // bounding box right - left in units
    EXPECT_EQ(u16(12) - u16(8), 100);
    EXPECT_EQ(u16(14), 120); // units per inch
    // After the 22-byte placeable header: the 18-byte header, then records (size in words).
    int at = 22;
    EXPECT_EQ(u16(at), 1); // memory metafile
    at += 18;
    std::set<int> functions;
    while (at + 6 <= data.size()) {
        const unsigned words = u32(at);
        ASSERT_GE(words, 3u);
        functions.insert(u16(at + 4));
        at += int(words * 2);
        if (u16(at - 2 * int(words) + 4) == 0) break; // EOF record
    }
    EXPECT_EQ(at, data.size());
    for (int f : {0x0214 /*MoveTo*/, 0x0213 /*LineTo*/, 0x0325 /*Polyline*/, 0x0324 /*Polygon*/,
                  0x0418 /*Ellipse*/, 0x0a32 /*ExtTextOut*/, 0x0f43 /*StretchDIB*/,
                  0x02fa /*CreatePenIndirect*/, 0x0104 /*SetROP2*/, 0x0416 /*IntersectClipRect*/})
        EXPECT_EQ(functions.count(f), 1u) << std::hex << f;
}

// 16-bit coordinates reach 32767: a picture 40000 pixels wide is written at half its density
// with half the units per inch, the same size on paper, instead of with clamped coordinates.
TEST(MetafileFiles, WmfBeyondSixteenBitsIsWrittenAtAFractionOfItsDensity) {
    TMetafile mf;
    mf.Width = 40000;
    mf.Height = 1000;
    TMetafileCanvas c(mf);
    c.Pen.Width = 16;
    c.MoveTo(2, 2);
    c.LineTo(39998, 998);
    QTemporaryDir dir;
    const QString path = dir.filePath("wide.wmf");
    ASSERT_TRUE(mf.SaveWmf(path, 2048));
    const QByteArray data = ReadAll(path);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    auto u16 = [&](int at) { return int(bytes[at] | (bytes[at + 1] << 8)); };
    EXPECT_EQ(u16(10) - u16(6), 20000); // frame in units
    EXPECT_EQ(u16(12) - u16(8), 500);
    EXPECT_EQ(u16(14), 1024);           // units per inch
    std::map<int, std::vector<int>> params; // the last record of each function
    for (int at = 22 + 18; at + 6 <= data.size();) {
        const int words = u16(at) | (u16(at + 2) << 16);
        ASSERT_GE(words, 3);
        std::vector<int> p;
        for (int i = 6; i < words * 2; i += 2) p.push_back(int16_t(u16(at + i)));
        params[u16(at + 4)] = p;
        at += words * 2;
    }
    EXPECT_EQ(params[0x020C], (std::vector<int>{500, 20000})); // SetWindowExt: y, x
    EXPECT_EQ(params[0x0214], (std::vector<int>{1, 1}));       // MoveTo: y, x
    EXPECT_EQ(params[0x0213], (std::vector<int>{499, 19999})); // LineTo
    ASSERT_GE(params[0x02FA].size(), 2u);                      // CreatePenIndirect: style, width
    EXPECT_EQ(params[0x02FA][1], 8);
}

TEST(Printer, PdfHasOnePageWithTheBitmapWhereAsked) {
    QTemporaryDir dir;
    const QString path = dir.filePath("print.pdf");
    TPrinter printer;
    printer.SetPdfOutput(path);
    printer.Title = "graph";
    ASSERT_TRUE(printer.BeginDoc());
    EXPECT_GT(printer.PageWidth(), 1000);
    EXPECT_EQ(printer.Resolution(), printer.Device().resolution());
    TBitmap picture(40, 20);
    picture.Fill(0x0000FF);
    const TRect where{printer.Resolution(), printer.Resolution() * 2, printer.Resolution() * 3,
                      printer.Resolution() * 3};
    printer.DrawBitmap(where, picture);
    ASSERT_TRUE(printer.EndDoc());
    const QByteArray pdf = ReadAll(path);
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_TRUE(pdf.contains("/Count 1"));
    EXPECT_TRUE(pdf.contains("/Subtype /Image"));
    EXPECT_TRUE(pdf.contains("/Width 40"));
    EXPECT_FALSE(pdf.contains("/DCTDecode")); // kept lossless
    // Placed in device pixels: each of the 40 pixels spans r / 20, the corner at (r, 2r).
    const int r = printer.Resolution();
    const QByteArray content = PdfContents(pdf);
    const QByteArray placement =
        QStringLiteral("%1 0 0 %1 %2 %3 cm").arg(r / 20).arg(r).arg(2 * r).toLatin1();
    EXPECT_TRUE(content.contains(placement)) << content.constData();
}

// A PDF is written into a temporary beside the file named and takes the name only when the
// document ends. Until then the file at the name stays as it was; abandoned, the document leaves
// it so and nothing beside it. A person's file named like a temporary stays either way, and a PDF
// named for one document is forgotten.
TEST(Printer, APdfTakesItsNameOnlyWhenTheDocumentEnds) {
    QTemporaryDir dir;
    const QString path = dir.filePath("print.pdf");
    const QString temporaryLike = path + QStringLiteral(".~Kept1");
    const QByteArray kept = "a person's own file\n";
    for (const QString& name : {path, temporaryLike}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(kept) == kept.size());
    }
    const auto files = [&dir] { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); };
    const QStringList before = files();
    for (const bool end : {false, true}) {
        SCOPED_TRACE(end ? "ended" : "abandoned");
        TPrinter printer;
        printer.PrintOnceToPdf(path);
        ASSERT_TRUE(printer.BeginDoc());
        TBitmap picture(40, 20);
        picture.Fill(0x0000FF);
        printer.DrawBitmap(TRect{0, 0, 400, 200}, picture);
        EXPECT_EQ(ReadAll(path).toStdString(), kept.toStdString());
        EXPECT_EQ(files().size(), before.size() + 1) << files().join(u' ').toStdString();
        if (end) {
            ASSERT_TRUE(printer.EndDoc()) << printer.ErrorText().toStdString();
            EXPECT_TRUE(ReadAll(path).startsWith("%PDF"));
        } else {
            printer.AbandonDoc();
            EXPECT_EQ(ReadAll(path).toStdString(), kept.toStdString());
        }
        EXPECT_EQ(files().join(u' ').toStdString(), before.join(u' ').toStdString());
        EXPECT_EQ(ReadAll(temporaryLike).toStdString(), kept.toStdString());
        EXPECT_TRUE(printer.Device().outputFileName().isEmpty());
    }
}
