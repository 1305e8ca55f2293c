// The graph exported as a metafile and printed: the stated size and resolution of the enhanced
// metafile, the picture against the screen's, the byte-level header rewrite, the page placement
// of a print, and the screen's state after every way an export can end. The fixture document's
// files are written next to the test program (graph_export.*) for scripts/compare-metafiles.sh.
#include "render/graph_print.h"
#include "render/metafile_export.h"
#include "render/metafile_resolution.h"

#include "coords/scale.h"
#include "core/dialog_services.h"
#include "core/document_tables.h"
#include "core/layer_images.h"
#include "core/notes_services.h"
#include "core/palette.h"
#include "core/start_globals.h"
#include "core/template_records.h"
#include "engine/lexer.h"
#include "engine/relation_compiler.h"
#include "engine/token_codes.h"
#include "platform/bitmap.h"
#include "platform/input_state.h"
#include "platform/metafile_player.h"
#include "platform/printer.h"
#include "render/change_tracking.h"
#include "render/module_init.h"
#include "render/redraw_drawers.h"
#include "render/set_scales.h"
#include "tests/engine/compile_support.h"
#include "tests/engine/engine_setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <uemf.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

constexpr TColor Blue = 0xFF0000, Green = 0x008000, Red = 0x0000FF;

QString BuildFile(const char* name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

const U_EMRHEADER& HeaderOf(const QByteArray& emf) {
    return *reinterpret_cast<const U_EMRHEADER*>(emf.constData());
}

// Pixels that are not the background of a picture, as a grid of cells of m x m pixels.
std::vector<bool> InkCells(const QImage& image, int m, int cols, int rows) {
    std::vector<bool> ink(std::size_t(cols * rows), false);
    const QRgb paper = image.pixel(image.width() - 1, image.height() - 1) | 0xFF000000;
    for (int y = 0; y < std::min(image.height(), rows * m); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < std::min(image.width(), cols * m); ++x)
            if ((line[x] | 0xFF000000) != paper) ink[std::size_t(y / m * cols + x / m)] = true;
    }
    return ink;
}

bool HasColour(const QImage& image, TColor c) {
    const QRgb want = ColorToRgb32(c) | 0xFF000000;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xFF000000) == want) return true;
    return false;
}

// The share of the inked cells of a that have ink of b within one cell.
double Covered(const std::vector<bool>& a, const std::vector<bool>& b, int cols, int rows) {
    int inked = 0, matched = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < cols; ++x) {
            if (!a[std::size_t(y * cols + x)]) continue;
            ++inked;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int u = x + dx, v = y + dy;
                    near = u >= 0 && v >= 0 && u < cols && v < rows && b[std::size_t(v * cols + u)];
                }
            matched += near;
        }
    return inked == 0 ? 0 : double(matched) / inked;
}

// A document of each kind the export draws: y = 2 sin x, the relation x² + y² = 16, a point
// and a circle, on a view of -5..5 by -4..4 with axes and grid.
class MetafileExport : public ::testing::Test {
protected:
    void SetUp() override {
        StartEvaluationTest();
        FillTemplateRecords();
        InitScale();
        SetStandardPalette();
        View(640, 480);
        PrintMagnification = 1;
        ClearInputState();
        RedrawDrawers = DefaultRedrawDrawers();

        TEquationFunction& f = YfxFunctions[1];
        f.equation = Compiled(QStringLiteral("2sin(x)"), -1);
        ASSERT_FALSE(f.equation.ExecType.empty());
        f.visible = true;
        f.Colorno = Blue;
        f.Lwidth = 2;
        f.Lstyle = 1;

        TEquationFunction& c = CfnFunctions[1];
        c = DefaultEquation;
        std::u16string text = u"x^2+y^2=16", tokens;
        NormalizeFormulaText(text, tokens);
        c.equationO.TextType = QString::fromStdU16String(text);
        c.equationO.DispType = tokens;
        ASSERT_TRUE(CompileEquation(c));
        c.visible = true;
        c.Colorno = Green;

        Point(1, 1, "(1,2)", "");
        Point(2, 2, "(-2,-1)", "1.5");
        MarkAllChanged();
        MarkNameRangeChanged(tk::y1, tk::y1 + MaxYfx - 1);
        MarkNameRangeChanged(tk::C1, tk::C1 + MaxCfn - 1);
        MarkValuesChanged();
    }

    void TearDown() override {
        RedrawDrawers = DefaultRedrawDrawers();
        Dialogs().ComputePrintSize = [](int& W, int& H) { W = H = 0; };
        ClearInputState();
        ClearAllObjects();
        MainScale->Pntvalue = TPntValue{};
        SetStandardPalette();
        PrintMagnification = 1;
        ClearChangeFlags();
    }

    static void View(int w, int h) {
        for (ScaleSubT* a : {&MainScale->x, &MainScale->y}) {
            a->VLow = 0;
            a->VHigh = (a == &MainScale->x ? w : h) - 1;
        }
        MainScale->x.SetArea(-5, 5);
        MainScale->y.SetArea(-4, 4);
        MainScale->x.SetRatio();
        MainScale->y.SetRatio();
        MainScale->SetXvalue();
        for (int i = 0; i <= LastLayer; ++i) LImage[i].SetSize(w, h);
    }

    static void Point(int i, std::uint8_t kind, const char* at, const char* r) {
        TPointFunction& p = PntFunctions[i];
        p = DefaultPoint;
        p.kind = kind;
        p.visible = true;
        p.pV = Compiled(QString::fromLatin1(at), i);
        if (*r) p.Pr = Compiled(QString::fromLatin1(r), i);
        p.PColorNo = Red;
        p.RcolorNo = Red;
        p.PWidth = 4;
        p.RWidth = 2;
    }

    // The screen's picture: one redraw of the whole document.
    static void Redraw() { SetScales(*MainScale, LImage); }
};

} // namespace

// Clipboard copies are 4 times as dense as the view, files and copies with Alt held 16 times;
// either way the header states 128 dots per inch per step, so the frame is the view's size on
// a 128-dpi screen: 127 mm by 95.25 mm for 640 x 480.
TEST_F(MetafileExport, SizeAndStatedResolutionFollowTheMagnification) {
    Redraw();
    const struct {
        bool hires, alt;
        int m;
    } cases[] = {{false, false, 4}, {false, true, 16}, {true, false, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m);
        SetKeyDown(vk::Menu, c.alt);
        TExportMetafile mf;
        ASSERT_EQ(GetMetaData(*MainScale, mf, c.hires), TExportOutcome::Made);
        EXPECT_EQ(mf.Magnification, c.m);
        EXPECT_EQ(mf.Picture.Width, 640 * c.m);
        EXPECT_EQ(mf.Picture.Height, 480 * c.m);
        EXPECT_EQ(PrintMagnification, 1);
        EXPECT_FALSE(IsAllChanged());

        const U_EMRHEADER& h = HeaderOf(mf.Emf);
        ASSERT_EQ(h.emr.iType, uint32_t(U_EMR_HEADER));
        EXPECT_EQ(h.nBytes, uint32_t(mf.Emf.size()));
        EXPECT_EQ(h.rclFrame.left, 0);
        EXPECT_EQ(h.rclFrame.top, 0);
        EXPECT_EQ(h.rclFrame.right, 12700);
        EXPECT_EQ(h.rclFrame.bottom, 9525);
        // Readers scale by the reference device's pixels per millimetre: exact, not rounded.
        const double dpi = 128.0 * c.m;
        EXPECT_NEAR(h.szlDevice.cx * 25.4 / h.szlMillimeters.cx, dpi, 1E-9);
        EXPECT_NEAR(h.szlDevice.cy * 25.4 / h.szlMillimeters.cy, dpi, 1E-9);
        EXPECT_NEAR(h.szlDevice.cx * 25400.0 / h.szlMicrometers.cx, dpi, 1E-9);
    }
}

// The export draws what the screen shows, at the same places: each inked screen pixel has ink
// in or beside its cell of the magnified picture, and the other way round.
TEST_F(MetafileExport, PictureMatchesTheScreenAtItsMagnification) {
    Redraw();
    const QImage screen = LImage[0].Image().copy();
    TExportMetafile mf;
    ASSERT_EQ(GetMetaData(*MainScale, mf, false), TExportOutcome::Made);
    TBitmap replay(mf.Picture.Width, mf.Picture.Height);
    mf.Picture.Replay(replay.Canvas());

    ASSERT_TRUE(screen.save(BuildFile("graph_export_screen.png")));
    ASSERT_TRUE(replay.Image()
                    .scaled(640, 480, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .save(BuildFile("graph_export_replay.png")));
    ASSERT_TRUE(mf.SaveEmf(BuildFile("graph_export.emf")));
    ASSERT_TRUE(mf.SaveWmf(BuildFile("graph_export.wmf")));

    const auto onScreen = InkCells(screen, 1, 640, 480);
    const auto exported = InkCells(replay.Image(), 4, 640, 480);
    EXPECT_GT(Covered(onScreen, exported, 640, 480), 0.95);
    EXPECT_GT(Covered(exported, onScreen, 640, 480), 0.95);
    // The colours of the objects are kept.
    for (TColor c : {Blue, Green, Red}) EXPECT_TRUE(HasColour(replay.Image(), c)) << std::hex << c;
}

// The exported EMF and WMF, played back at the view's size, show the screen's picture with a
// hatched region and a sticker's bitmap over it: every inked pixel of one has ink within one
// pixel in the other (the played pictures are written next to the test program).
TEST_F(MetafileExport, PlayedFilesMatchTheScreenAtTheViewSize) {
    TEquationFunction& region = CfnFunctions[2];
    region = DefaultEquation;
    std::u16string text = u"y<x-3", tokens;
    NormalizeFormulaText(text, tokens);
    region.equationO.TextType = QString::fromStdU16String(text);
    region.equationO.DispType = tokens;
    ASSERT_TRUE(CompileEquation(region));
    region.visible = true;
    region.Colorno = 0x800080;
    region.HptnNo = 2;
    MarkNameRangeChanged(tk::C1, tk::C1 + MaxCfn - 1);
    // The sticker is a picture over the graph on the screen and a bitmap in the export.
    TBitmap sticker(60, 24);
    sticker.Fill(0xA0E0FF);
    sticker.Canvas().Brush.Style = bsClear;
    sticker.Canvas().TextOut(6, 4, QStringLiteral("note"));
    const TRect place{20, 400, 80, 424};
    Notes().DrawStickersTo = [&](TCanvas& c) {
        const int m = PrintMagnification;
        c.StretchDraw(TRect{place.Left * m, place.Top * m, place.Right * m, place.Bottom * m},
                      sticker);
    };
    struct Restore {
        ~Restore() { Notes().DrawStickersTo = [](TCanvas&) {}; }
    } restore;

    Redraw();
    TBitmap screen(640, 480);
    screen.Assign(LImage[0].Image());
    screen.Canvas().Draw(place.Left, place.Top, sticker);
    ASSERT_TRUE(screen.Image().save(BuildFile("graph_played_screen.png")));
    TExportMetafile mf;
    ASSERT_EQ(GetMetaData(*MainScale, mf, false), TExportOutcome::Made);
    QTemporaryDir dir;
    const QString wmf = dir.filePath(QStringLiteral("graph.wmf"));
    ASSERT_TRUE(mf.SaveWmf(wmf));
    QFile wmfFile(wmf);
    ASSERT_TRUE(wmfFile.open(QIODevice::ReadOnly));
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {{"emf", mf.Emf}, {"wmf", wmfFile.readAll()}};
    const auto onScreen = InkCells(screen.Image(), 1, 640, 480);
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        QString error;
        const QImage played = PlayMetafileBytes(f.bytes, &error, QSize(640, 480));
        ASSERT_FALSE(played.isNull()) << error.toStdString();
        ASSERT_TRUE(played.save(BuildFile((std::string("graph_played_") + f.name + ".png").c_str())));
        const auto back = InkCells(played, 1, 640, 480);
        EXPECT_GT(Covered(onScreen, back, 640, 480), 0.97);
        EXPECT_GT(Covered(back, onScreen, 640, 480), 0.97);
        for (TColor c : {Blue, Green, Red, TColor(0x800080), TColor(0xA0E0FF)})
            EXPECT_TRUE(HasColour(played, c)) << std::hex << c;
    }
}

namespace {

// An enhanced metafile of w x h pixels with one line, written at dpi.
QByteArray SmallEmf(int w, int h, int dpi) {
    TMetafile mf;
    mf.Width = w;
    mf.Height = h;
    TMetafileCanvas c(mf);
    c.MoveTo(1, 1);
    c.LineTo(w - 2, h - 2);
    QTemporaryDir dir;
    const QString path = dir.filePath("small.emf");
    EXPECT_TRUE(mf.SaveEmf(path, dpi));
    return ReadAll(path);
}

} // namespace

// Only the physical sizes of the header change; the frame's pixel extent is kept, also when the
// file was written at a resolution whose frame in 0.01 mm is not exact (96 dpi).
TEST(MetafileResolution, HeaderStatesTheNewResolutionAndNothingElseChanges) {
    const int screenY = ScreenDpiY();
    const struct {
        int w, h, written, dpiX, dpiY;
        int frameRight, frameBottom, dpiYStated;
    } cases[] = {
        {2560, 1920, 96, 512, 512, 12700, 9525, 512},
        {100, 50, 120, 300, 0, 847, int(std::lround(50 * 2540.0 / screenY)), screenY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        const QByteArray before = SmallEmf(c.w, c.h, c.written);
        QByteArray emf = before;
        ASSERT_TRUE(SetMetafileResolution(emf, c.dpiX, c.dpiY));
        ASSERT_EQ(emf.size(), before.size());
        const U_EMRHEADER& h = HeaderOf(emf);
        const U_EMRHEADER& old = HeaderOf(before);
        EXPECT_EQ(h.rclFrame.right, c.frameRight);
        EXPECT_EQ(h.rclFrame.bottom, c.frameBottom);
        EXPECT_EQ(h.szlMillimeters.cx, std::lround(old.szlDevice.cx * 25.4 / c.dpiX));
        EXPECT_EQ(h.szlMicrometers.cx, std::lround(old.szlDevice.cx * 25400.0 / c.dpiX));
        EXPECT_EQ(h.szlMicrometers.cy, std::lround(old.szlDevice.cy * 25400.0 / c.dpiYStated));
        EXPECT_EQ(h.szlDevice.cx, old.szlDevice.cx);
        EXPECT_EQ(h.rclBounds.right, old.rclBounds.right);
        EXPECT_EQ(emf.mid(old.emr.nSize), before.mid(old.emr.nSize));
    }
}

// Bytes that are no well-formed enhanced metafile, and negative resolutions, are refused and
// left alone.
TEST(MetafileResolution, MalformedInputIsRefusedUnchanged) {
    const QByteArray good = SmallEmf(40, 30, 96);
    QByteArray zeroSize = good;
    qToLittleEndian<quint32>(0, zeroSize.data() + good.size() - 20 + 4);
    QByteArray noMillimetres = good;
    qToLittleEndian<qint32>(0, noMillimetres.data() + offsetof(U_EMRHEADER, szlMillimeters));
    const struct {
        const char* what;
        QByteArray bytes;
        int dpi;
    } cases[] = {
        {"empty", QByteArray(), 96},
        {"cut short", good.left(good.size() - 6), 96},
        {"no header first", good.mid(int(HeaderOf(good).emr.nSize)), 96},
        {"record of size 0", zeroSize, 96},
        {"no millimetres", noMillimetres, 96},
        {"negative resolution", good, -1},
    };
    for (const auto& c : cases) {
        QByteArray emf = c.bytes;
        EXPECT_FALSE(SetMetafileResolution(emf, c.dpi, 96)) << c.what;
        EXPECT_EQ(emf, c.bytes) << c.what;
    }
}

namespace {

// The page content streams of a PDF, inflated.
QByteArray PdfContents(const QByteArray& pdf) {
    QByteArray all;
    qsizetype at = 0;
    while ((at = pdf.indexOf("stream\n", at)) >= 0) {
        const qsizetype begin = at + 7, end = pdf.indexOf("endstream", begin);
        if (end < 0) break;
        const QByteArray packed = pdf.mid(begin, end - begin);
        QByteArray sized(4, '\0');
        qToBigEndian<quint32>(quint32(1 << 22), sized.data());
        const QByteArray text = qUncompress(sized + packed);
        if (text.contains(" cm")) all += text;
        at = end + 9;
    }
    return all;
}

// The pictures a PDF page draws, in device pixels: left, top, width, height.
std::vector<TRect> PdfPictures(const QByteArray& pdf) {
    static const QRegularExpression placed(
        QStringLiteral(R"(1 0 0 1 (\d+) (\d+) cm\s+(\d+) 0 0 -(\d+) 0 \d+ cm /Im\d+\s+Do)"));
    std::vector<TRect> pictures;
    auto it = placed.globalMatch(QString::fromLatin1(PdfContents(pdf)));
    while (it.hasNext()) {
        const auto m = it.next();
        const int x = m.captured(1).toInt(), y = m.captured(2).toInt();
        pictures.push_back(TRect{x, y, x + m.captured(3).toInt(), y + m.captured(4).toInt()});
    }
    return pictures;
}

// The pictures of a PDF stacked in their order, as the page shows them when they tile a column.
QImage PdfPicturesStacked(const QByteArray& pdf) {
    std::vector<QImage> parts;
    int width = 0, height = 0;
    static const QRegularExpression size(QStringLiteral(R"(/Width (\d+)\s+/Height (\d+))"));
    qsizetype at = 0;
    while ((at = pdf.indexOf("/Subtype /Image", at)) >= 0) {
        const auto m = size.match(QString::fromLatin1(pdf.mid(at, 80)));
        const qsizetype begin = pdf.indexOf("stream\n", at) + 7;
        const qsizetype end = pdf.indexOf("endstream", begin);
        if (!m.hasMatch() || begin < 7 || end < 0) break;
        const int w = m.captured(1).toInt(), h = m.captured(2).toInt();
        QByteArray sized(4, '\0');
        qToBigEndian<quint32>(quint32(w * h * 3), sized.data());
        const QByteArray rgb = qUncompress(sized + pdf.mid(begin, end - begin));
        if (rgb.size() != qsizetype(w) * h * 3) break;
        parts.push_back(
            QImage(reinterpret_cast<const uchar*>(rgb.constData()), w, h, w * 3, QImage::Format_RGB888)
                .convertToFormat(QImage::Format_RGB32));
        width = w;
        height += h;
        at = end;
    }
    QImage all(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    int y = 0;
    for (const QImage& part : parts) {
        for (int r = 0; r < part.height(); ++r)
            std::memcpy(all.scanLine(y + r), part.constScanLine(r), std::size_t(width) * 4);
        y += part.height();
    }
    return all;
}

// The share of pixels of two pictures of one size that differ by more than 96 in a channel.
double Differing(const QImage& a, const QImage& b) {
    long long differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            differ += std::abs(qRed(p) - qRed(q)) > 96 || std::abs(qGreen(p) - qGreen(q)) > 96 ||
                      std::abs(qBlue(p) - qBlue(q)) > 96;
        }
    return double(differ) / (double(a.width()) * a.height());
}

// What the drawers found while the picture was drawn, and whether one of them fails.
struct Watched {
    int magnification = 0;
    bool monochrome = false;
    TColor mesh = 0;
    bool fail = false;
} Watch;

void WatchingAxes(ScaleT& S, TCanvas& C) {
    Watch.magnification = PrintMagnification;
    Watch.monochrome = MonochromeOutput;
    Watch.mesh = MeshColor;
    if (Watch.fail) throw std::runtime_error("drawing failed");
    DefaultRedrawDrawers().SetAxes(S, C);
}

} // namespace

// The page holds one picture, made of bands that tile the placed rectangle: centred across the
// page, a thirtieth of the page from the top, or at the top when taller than 29/30 of the page
// (printed in black and white; both pages are written next to the test program).
TEST_F(MetafileExport, PrintPlacesThePictureOnOnePage) {
    View(640, 96);
    Redraw();
    for (const bool tall : {false, true}) {
        SCOPED_TRACE(tall);
        const QString path = BuildFile(tall ? "graph_print_bw.pdf" : "graph_print.pdf");
        TPrinter printer;
        printer.SetPdfOutput(path);
        const int PW = printer.PageWidth(), PH = printer.PageHeight();
        const int w = tall ? PW / 4 : PW / 2, h = tall ? PH - PH / 40 : w * 96 / 640;
        Dialogs().ComputePrintSize = [w, h](int& W, int& H) { W = w, H = h; };
        ASSERT_EQ(PrintGraph(*MainScale, printer, tall ? 11 : 10), TPrintOutcome::Printed);
        const QByteArray pdf = ReadAll(path);
        EXPECT_TRUE(pdf.contains("/Count 1"));
        const std::vector<TRect> bands = PdfPictures(pdf);
        ASSERT_EQ(bands.size(), 2u); // 10240 pixels wide: 768 rows a band
        const int top = tall ? 0 : PH / 30;
        EXPECT_EQ(bands.front().Top, top);
        for (std::size_t i = 0; i < bands.size(); ++i) {
            EXPECT_EQ(bands[i].Left, (PW - w) / 2);
            EXPECT_EQ(bands[i].Width(), w);
            if (i > 0) {
                EXPECT_EQ(bands[i].Top, bands[i - 1].Bottom);
            }
        }
        EXPECT_EQ(bands.back().Bottom, top + h);
        EXPECT_EQ(PrintPlacement(PW, PH, w, h), (TRect{(PW - w) / 2, top, (PW + w) / 2, top + h}));
        if (tall) continue;
        // The bands together are the whole colour picture, scaled to the printed size.
        MeshColor = SchemeColor2;
        TMetafile picture;
        ASSERT_EQ(DrawGraphMetafile(*MainScale, picture, 16), EvalOutcome::Done);
        SetStandardPalette();
        TBitmap whole(picture.Width, picture.Height);
        picture.Replay(whole.Canvas());
        const QImage expected =
            whole.Image().scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage page = PdfPicturesStacked(pdf);
        ASSERT_EQ(page.size(), expected.size());
        EXPECT_LT(Differing(page, expected), 0.002);
    }
}

// A picture whose band cannot be allocated is reported, not printed as a blank success.
TEST(PrintMetafile, BandThatCannotBeMadeIsReported) {
    QTemporaryDir dir;
    TPrinter printer;
    printer.SetPdfOutput(dir.filePath("print.pdf"));
    ASSERT_TRUE(printer.BeginDoc());
    TMetafile huge;
    huge.Width = 1 << 30;
    huge.Height = 10;
    EXPECT_FALSE(PrintMetafile(printer, huge, TRect{0, 0, 100, 10}));
    TMetafile small;
    small.Width = 40;
    small.Height = 10;
    EXPECT_TRUE(PrintMetafile(printer, small, TRect{0, 0, 100, 10}));
    EXPECT_TRUE(printer.EndDoc());
}

// Exports draw magnified, prints in the palette of their mode; afterwards, also when a drawer
// fails, the screen is drawn at 1:1, in colour, from a clean change record.
TEST_F(MetafileExport, ScreenStateComesBackOnEveryWayOut) {
    View(160, 120);
    Redraw();
    RedrawDrawers.SetAxes = WatchingAxes;
    QTemporaryDir dir;
    const struct {
        const char* what;
        int printMode; // 0: the clipboard export
        int magnification;
        bool monochrome;
        TColor mesh;
    } cases[] = {
        {"copy", 0, 4, false, SchemeColor1},
        {"colour print", 10, 16, false, SchemeColor2},
        {"black and white print", 11, 16, true, SchemeColor3},
    };
    for (const bool fail : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (fail ? ", failing" : ""));
            Watch = Watched{};
            Watch.fail = fail;
            TPrinter printer;
            printer.SetPdfOutput(dir.filePath("print.pdf"));
            Dialogs().ComputePrintSize = [](int& W, int& H) { W = 800, H = 600; };
            const auto run = [&] {
                TExportMetafile mf;
                if (c.printMode == 0) {
                    EXPECT_EQ(GetMetaData(*MainScale, mf, false), TExportOutcome::Made);
                } else {
                    EXPECT_EQ(PrintGraph(*MainScale, printer, c.printMode), TPrintOutcome::Printed);
                }
            };
            if (fail)
                EXPECT_THROW(run(), std::runtime_error);
            else
                run();
            EXPECT_EQ(Watch.magnification, c.magnification);
            EXPECT_EQ(Watch.monochrome, c.monochrome);
            EXPECT_EQ(Watch.mesh, c.mesh);
            EXPECT_EQ(PrintMagnification, 1);
            EXPECT_FALSE(MonochromeOutput);
            EXPECT_EQ(MeshColor, SchemeColor1);
            EXPECT_FALSE(IsAllChanged());
            EXPECT_FALSE(IsValuesChanged());
        }

    // The next redraw after a black-and-white print shows the function in its colour.
    RedrawDrawers = DefaultRedrawDrawers();
    MarkAllChanged();
    Redraw();
    EXPECT_TRUE(HasColour(LImage[0].Image(), Blue));
}
