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
#include "core/palette.h"
#include "core/start_globals.h"
#include "core/template_records.h"
#include "engine/lexer.h"
#include "engine/relation_compiler.h"
#include "engine/token_codes.h"
#include "platform/bitmap.h"
#include "platform/input_state.h"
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
#include <gtest/gtest.h>
#include <uemf.h>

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
        ASSERT_TRUE(GetMetaData(*MainScale, mf, c.hires));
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
        const double dpi = 128.0 * c.m;
        EXPECT_NEAR(h.szlDevice.cx * 25400.0 / h.szlMicrometers.cx, dpi, dpi * 1E-4);
        EXPECT_NEAR(h.szlDevice.cy * 25400.0 / h.szlMicrometers.cy, dpi, dpi * 1E-4);
        EXPECT_EQ(h.szlMillimeters.cx, std::lround(h.szlDevice.cx * 25.4 / dpi));
    }
}

// The export draws what the screen shows, at the same places: each inked screen pixel has ink
// in or beside its cell of the magnified picture, and the other way round.
TEST_F(MetafileExport, PictureMatchesTheScreenAtItsMagnification) {
    Redraw();
    const QImage screen = LImage[0].Image().copy();
    TExportMetafile mf;
    ASSERT_TRUE(GetMetaData(*MainScale, mf, false));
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
    const auto has = [&](TColor c) {
        const QRgb want = ColorToRgb32(c) | 0xFF000000;
        for (int y = 0; y < replay.Height(); y += 1)
            for (int x = 0; x < replay.Width(); ++x)
                if ((replay.Image().pixel(x, y) | 0xFF000000) == want) return true;
        return false;
    };
    for (TColor c : {Blue, Green, Red}) EXPECT_TRUE(has(c)) << std::hex << c;
}
