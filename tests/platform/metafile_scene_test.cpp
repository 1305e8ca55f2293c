// A graph-like scene recorded on the metafile canvas, written beside the test program as
// metafile_scene.emf, metafile_scene.wmf and its replay metafile_scene_reference.png, so that
// scripts/compare-metafiles.sh can open the files in other programs for a person to compare.
#include "tests/support/metafile_readback.h"
#include "platform/bitmap.h"
#include "platform/metafile.h"
#include "platform/metafile_player.h"

#include <QCoreApplication>
#include <QDir>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <uemf.h>
#include <uwmf.h>
#include <vector>

namespace {

constexpr int kWidth = 480, kHeight = 360;

void DrawScene(TCanvas& c, const TBitmap& sprite) {
    c.Brush.Color = clWhite;
    c.FillRect(Rect(0, 0, kWidth, kHeight));
    // Dotted grid every 40 pixels.
    c.Pen.Style = psDot;
    c.Pen.Color = 0xC0C0C0;
    for (int x = 40; x < kWidth; x += 40) c.MoveTo(x, 0), c.LineTo(x, kHeight);
    for (int y = 20; y < kHeight; y += 40) c.MoveTo(0, y), c.LineTo(kWidth, y);
    // Axes through (240, 180) with arrow heads.
    c.Pen.Style = psSolid;
    c.Pen.Color = clBlack;
    c.Brush.Color = clBlack;
    c.MoveTo(10, 180), c.LineTo(465, 180);
    c.MoveTo(240, 350), c.LineTo(240, 15);
    const TPoint right[] = {{470, 180}, {458, 175}, {458, 185}};
    const TPoint up[] = {{240, 10}, {235, 22}, {245, 22}};
    c.Polygon(right);
    c.Polygon(up);
    // A hatched triangle and two ellipses.
    c.Pen.Color = 0x008000;
    c.Brush.Style = bsFDiagonal;
    c.Brush.Color = 0x008000;
    const TPoint triangle[] = {{280, 300}, {440, 300}, {360, 220}};
    c.Polygon(triangle);
    c.Brush.Style = bsSolid;
    c.Brush.Color = 0xFFE0C0;
    c.Pen.Color = 0xC00000;
    c.Ellipse(40, 210, 160, 290);
    c.Brush.Style = bsClear;
    c.Pen.Color = 0x0000C0;
    c.Pen.Width = 2;
    c.Ellipse(300, 40, 440, 120);
    // y = sin x, 3 pixels wide, one period over 200 pixels.
    std::vector<TPoint> sine;
    for (int x = 20; x <= 460; x += 2)
        sine.push_back({x, 180 - int(std::lround(80 * std::sin((x - 240) * 2 * std::numbers::pi / 200)))});
    c.Pen.Width = 3;
    c.Pen.Color = 0xFF0000;
    c.Polyline(sine);
    // XOR and NOT lines across the filled ellipse.
    c.Pen.Width = 4;
    c.Pen.Mode = pmXor;
    c.Pen.Color = 0x00FFFF;
    c.MoveTo(30, 230), c.LineTo(170, 270);
    c.Pen.Mode = pmNot;
    c.MoveTo(30, 270), c.LineTo(170, 230);
    c.Pen = TPen{};
    // Labels: Latin in two fonts, Japanese.
    c.Brush.Style = bsClear;
    c.Font.Name = QStringLiteral("Times New Roman");
    c.Font.Height = -16;
    c.Font.Style = fsItalic;
    c.TextOut(462, 186, QStringLiteral("x"));
    c.TextOut(248, 6, QStringLiteral("y"));
    c.TextOut(300, 130, QStringLiteral("y = sin x"));
    c.Font.Style = 0;
    c.Font.Height = -12;
    c.TextOut(226, 184, QStringLiteral("O"));
    c.TextOut(336, 184, QStringLiteral("π/2 ≈ 1.57, 30°"));
    c.Font.Name = QStringLiteral("ＭＳ Ｐゴシック");
    c.Font.Height = -20;
    c.Font.Style = fsBold;
    c.Font.Color = 0x800080;
    c.TextOut(20, 20, QStringLiteral("グラフ 点Ａ"));
    c.Font.Style = 0;
    c.Font.Height = -14;
    c.Font.Color = clBlack;
    c.TextOut(20, 300, QStringLiteral("楕円"));
    // A stretched and a transparent copy of the same picture.
    c.StretchDraw(Rect(60, 60, 156, 120), sprite);
    c.DrawTransparent(180, 60, sprite, clWhite);
}

// A green disc with a red square on white, the transparent colour.
void PaintSprite(TBitmap& sprite) {
    sprite.Fill(clWhite);
    TCanvas& s = sprite.Canvas();
    s.Brush.Color = 0x20A020;
    s.Pen.Color = 0x004000;
    s.Ellipse(1, 1, 23, 14);
    s.Brush.Color = 0x2020E0;
    s.FillRect(Rect(8, 4, 16, 11));
}

// The scene recorded once, and the recording replayed onto a bitmap.
struct RecordedScene {
    TBitmap sprite{24, 15};
    TMetafile mf;
    TMetafileCanvas recorder{mf};
    TBitmap reference{kWidth, kHeight};
    RecordedScene() {
        PaintSprite(sprite);
        mf.Width = kWidth;
        mf.Height = kHeight;
        DrawScene(recorder, sprite);
        mf.Replay(reference.Canvas());
    }
};

} // namespace

TEST(MetafileScene, WritesTheSceneAsEmfWmfAndReplayedPicture) {
    RecordedScene scene;
    const TMetafile& mf = scene.mf;
    const TBitmap& reference = scene.reference;
    const QDir here(QCoreApplication::applicationDirPath());
    ASSERT_TRUE(reference.Image().save(here.filePath(QStringLiteral("metafile_scene_reference.png"))));

    struct File {
        const char* name;
        bool (TMetafile::*save)(const QString&, int) const;
        ReadBack (*read)(const QString&);
        uint32_t text;
    };
    const File files[] = {
        {"metafile_scene.emf", &TMetafile::SaveEmf, &ReadEmfFile, U_EMR_EXTTEXTOUTW},
        {"metafile_scene.wmf", &TMetafile::SaveWmf, &ReadWmfFile, U_WMR_EXTTEXTOUT},
    };
    for (const File& f : files) {
        SCOPED_TRACE(f.name);
        const QString path = here.filePath(QString::fromLatin1(f.name));
        ASSERT_TRUE((mf.*f.save)(path, 96));
        const ReadBack back = f.read(path);
        EXPECT_TRUE(back.read);
        for (const std::string& fault : back.faults) ADD_FAILURE() << fault;
        int texts = 0;
        for (const ReadDrawing& d : back.drawings)
            if (d.type == f.text) {
                ++texts;
                EXPECT_GE(d.font, 0) << d.text.constData();
            }
        EXPECT_EQ(texts, 7);
    }
}

namespace {

// The share of pixels of a that are not within one pixel of the same colour in b.
double Unmatched(const QImage& a, const QImage& b) {
    long long unmatched = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int u = x + dx, v = y + dy;
                    near = u >= 0 && v >= 0 && u < b.width() && v < b.height() &&
                           (a.pixel(x, y) | 0xFF000000) == (b.pixel(u, v) | 0xFF000000);
                }
            unmatched += !near;
        }
    return double(unmatched) / (double(a.width()) * a.height());
}

} // namespace

// Our own files played back give the recording's picture: every pixel has its colour in the
// replay within one pixel, but for a few of the text, whose fonts the WMF names in 8 bits.
TEST(MetafileScene, OwnFilesPlayBackAsTheRecording) {
    RecordedScene scene;
    const TMetafile& mf = scene.mf;
    const TBitmap& reference = scene.reference;

    const QDir here(QCoreApplication::applicationDirPath());
    for (const char* kind : {"emf", "wmf"}) {
        SCOPED_TRACE(kind);
        const QString path = here.filePath(QStringLiteral("metafile_played.") + QLatin1String(kind));
        ASSERT_TRUE(QLatin1String(kind) == QLatin1String("emf") ? mf.SaveEmf(path, 96)
                                                                  : mf.SaveWmf(path, 96));
        QString error;
        const QImage played = PlayMetafileFile(path, &error);
        ASSERT_FALSE(played.isNull()) << error.toStdString();
        EXPECT_EQ(played.size(), QSize(kWidth, kHeight));
        ASSERT_TRUE(played.save(here.filePath(QStringLiteral("metafile_played_%1.png").arg(QLatin1String(kind)))));
        EXPECT_LT(Unmatched(reference.Image(), played), 0.002);
        EXPECT_LT(Unmatched(played, reference.Image()), 0.002);
    }
}
