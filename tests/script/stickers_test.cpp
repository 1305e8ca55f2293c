// Stickers: the note text cut into blocks, the blocks placed on the sticker images so that each
// keeps its place, re-rendering when shown values change, and drawing into output pictures.
#include "core/document_options.h"
#include "core/document_reset.h"
#include "core/document_tables.h"
#include "core/graph_window_services.h"
#include "core/palette.h"
#include "core/start_globals.h"
#include "document/panel_state.h"
#include "engine/token_codes.h"
#include "platform/metafile.h"
#include "render/change_tracking.h"
#include "script/sticker_host.h"
#include "script/sticker_layout.h"
#include "script/sticker_marks.h"
#include "script/sticker_parse.h"
#include "script/sticker_places.h"
#include "script/sticker_render.h"
#include "tests/script/sticker_document.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

using Blocks = std::vector<QStringList>;

// Parameters a, b, c, d, m, n, p, q are token codes tk::a + 0..7.
constexpr char16_t Prm(int k) {
    return char16_t(tk::a + k);
}

Blocks ParsedBlocks() {
    Blocks out;
    for (int i = 1; i <= MemoStr.count; ++i) out.push_back(MemoStr.block[i]);
    return out;
}

void SavePicture(const QImage& picture, const QString& name) {
    EXPECT_TRUE(picture.save(QDir(QCoreApplication::applicationDirPath()).filePath(name)));
}

// Pixels of exactly this colour.
int CountColour(const QImage& picture, TColor c) {
    const QRgb want = ColorToRgb32(c);
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) | 0xFF000000u) == want) ++n;
    return n;
}

class Stickers : public ::testing::Test {
protected:
    BoundedArray<TMemoImage, 1, 11> images;
    TMemoImageList list{};
    int panelLayouts = 0;
    bool savedStartingUp = StartingUp;

    void SetUp() override {
        StartStickerTest();
        for (int i = 1; i <= 11; ++i) list[i] = &images[i];
        StickerHost().Images = list;
        StickerHost().SetPanel6Stat = [this] { ++panelLayouts; };
    }
    void TearDown() override {
        StartingUp = savedStartingUp;
        StickerHost() = TStickerHost{};
        GraphAreaForm().NowMouseDown = false;
        PrintMagnification = 1;
        ClearChangedSets();
        ClearMacroAndMemos();
    }

    void Parse(const QStringList& lines) { ParseMemo(lines); }
    void Place(int i, TStickerParent parent, int left, int top) {
        images[i].Parent = parent;
        images[i].Left = left;
        images[i].Top = top;
    }
};

TEST_F(Stickers, NoteLinesAreCutIntoBlocks) {
    const QString e;
    struct Case {
        const char* what;
        QStringList lines;
        Blocks blocks;
    } cases[] = {
        {"one empty line stays inside the sticker", {"a", e, "b"}, {{"a", e, "b"}}},
        {"two empty lines separate", {"a", e, e, "b"}, {{"a"}, {"b"}}},
        {"a longer run is one separator", {"a", e, e, e, e, "b"}, {{"a"}, {"b"}}},
        {"comment lines count as empty", {"a", "// note", e, "b"}, {{"a"}, {"b"}}},
        {"script lines are left out", {"#Sub Go", "a", "#End", "b"}, {{"a", "b"}}},
        {"blank lines between separators take no slot",
         {"a", e, e, "  ", "\t", e, e, "b"},
         {{"a"}, {"b"}}},
        {"trailing blank lines are dropped", {"a", "b", " ", e}, {{"a", "b"}}},
        {"leading separators are skipped", {e, e, "a"}, {{"a"}}},
        {"only blanks give no sticker", {" ", e, e, "//x"}, {}},
    };
    for (const Case& c : cases) {
        Parse(c.lines);
        EXPECT_EQ(ParsedBlocks(), c.blocks) << c.what;
        EXPECT_EQ(MemoStr.count, int(c.blocks.size())) << c.what;
    }
}

TEST_F(Stickers, AtMostTenBlocksAndTheFirstLinesAreTheirIdentities) {
    QStringList lines;
    for (int i = 1; i <= 11; ++i) lines << QStringLiteral("s%1").arg(i) << "" << "";
    Parse(lines);
    ASSERT_EQ(MemoStr.count, 10);
    EXPECT_EQ(MemoStr.block[10], QStringList{"s10"});
    EXPECT_TRUE(MemoStr.block[11].isEmpty());
    EXPECT_EQ(MemoStr.table[3], "s3");
    EXPECT_TRUE(MemoStr.table[11].isEmpty());

    // The identities of the previous parse move to btable.
    Parse(QStringList{"new", "", "", "s1"});
    EXPECT_EQ(MemoStr.btable[1], "s1");
    EXPECT_EQ(MemoStr.btable[10], "s10");
    EXPECT_EQ(MemoStr.table[1], "new");
    EXPECT_EQ(MemoStr.table[2], "s1");
    EXPECT_TRUE(MemoStr.table[3].isEmpty());
}

TEST_F(Stickers, ValueMarkersGiveTheNamesABlockShows) {
    struct Case {
        const char* line;
        std::vector<char16_t> shown, notShown;
    } cases[] = {
        {"x = !{a+1}", {tk::a}, {}},
        {"?{b|3} and !!{c}", {Prm(1), Prm(2)}, {}},
        {"cut at the bar !{m|n}", {Prm(4)}, {Prm(5)}},
        {"no closing brace !{p+q", {Prm(6)}, {Prm(7)}},
        {"a formula without value {a}", {}, {tk::a}},
        {"point !{P}", {tk::PointP}, {}},
    };
    for (const Case& c : cases) {
        Parse(QStringList{QString::fromUtf8(c.line)});
        const QString& names = MemoStr.memofunction[1];
        for (char16_t t : c.shown) EXPECT_TRUE(names.contains(QChar(t))) << c.line;
        for (char16_t t : c.notShown) EXPECT_FALSE(names.contains(QChar(t))) << c.line;
    }
}

TEST_F(Stickers, EachStickerKeepsThePlaceOfItsFirstLine) {
    Parse(QStringList{"A", "1", "", "", "B"});
    LayoutStickers(list);
    // No sticker had a place yet: both are docked in the notes panel.
    EXPECT_EQ(images[1].Parent, TStickerParent::Docked);
    EXPECT_EQ(images[2].Parent, TStickerParent::Docked);
    Place(1, TStickerParent::Graph, 100, 50);
    Place(2, TStickerParent::Graph, 200, 80);

    // A new sticker before the others: A and B find their places by their first lines, the new
    // one is docked.
    Parse(QStringList{"N", "", "", "A", "1", "", "", "B"});
    LayoutStickers(list);
    EXPECT_EQ(images[1].Parent, TStickerParent::Docked);
    EXPECT_EQ(images[2].Parent, TStickerParent::Graph);
    EXPECT_EQ(QPoint(images[2].Left, images[2].Top), QPoint(100, 50));
    EXPECT_EQ(images[3].Parent, TStickerParent::Graph);
    EXPECT_EQ(QPoint(images[3].Left, images[3].Top), QPoint(200, 80));

    // Editing a first line: that sticker takes its own slot's place, which no block claimed.
    Place(1, TStickerParent::Graph, 300, 30);
    Parse(QStringList{"N", "", "", "A edited", "1", "", "", "B"});
    LayoutStickers(list);
    EXPECT_EQ(QPoint(images[1].Left, images[1].Top), QPoint(300, 30));
    EXPECT_EQ(images[2].Parent, TStickerParent::Graph);
    EXPECT_EQ(QPoint(images[2].Left, images[2].Top), QPoint(100, 50));

    // Fewer stickers: the images beyond them are hidden.
    images[3].Visible = true;
    Parse(QStringList{"N"});
    LayoutStickers(list);
    EXPECT_FALSE(images[3].Visible);
}

TEST_F(Stickers, HiddenStyleNoStickersAndStartUpLeaveTheImagesAlone) {
    Parse(QStringList{"A", "", "", "B"});
    for (int i = 1; i <= 11; ++i) images[i].Visible = true;

    StartingUp = true;
    LayoutStickers(list);
    EXPECT_TRUE(images[1].Visible);
    EXPECT_EQ(images[1].Parent, TStickerParent::None);
    StartingUp = false;

    StickerStyle = 0;
    LayoutStickers(list);
    for (int i = 1; i <= 11; ++i) EXPECT_FALSE(images[i].Visible) << i;
    EXPECT_EQ(panelLayouts, 0);
    // The hidden style renders nothing: the image keeps its (empty) picture and stays hidden.
    RenderSticker(MemoStr.block[1], images[1], true);
    EXPECT_FALSE(images[1].Visible);
    EXPECT_TRUE(images[1].Picture.Empty());

    StickerStyle = 3;
    Parse(QStringList{});
    images[2].Visible = true;
    LayoutStickers(list);
    EXPECT_FALSE(images[2].Visible);
    EXPECT_EQ(panelLayouts, 1);
}

TEST_F(Stickers, ChangedNamesMarkTheStickersThatShowThem) {
    PntFunctions[2].kind = pkParametricCurve;
    Parse(QStringList{"!{a}", "", "", "!{b}", "", "", "text only", "", "", "!{Q}"});
    ASSERT_EQ(MemoStr.count, 4);

    MarkStickersForRewrite(); // nothing changed
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(MemoStr.ReWriteon[i]) << i;

    MarkNamesChanged(std::u16string{Prm(1)});
    MarkStickersForRewrite();
    EXPECT_FALSE(MemoStr.ReWriteon[1]);
    EXPECT_TRUE(MemoStr.ReWriteon[2]);
    EXPECT_FALSE(MemoStr.ReWriteon[3]);
    // A curve's values change with any name.
    EXPECT_TRUE(MemoStr.ReWriteon[4]);

    // A mark stays until a final rendering.
    ClearChangedSets();
    MarkNamesChanged(std::u16string{tk::a});
    MarkStickersForRewrite();
    EXPECT_TRUE(MemoStr.ReWriteon[1]);
    EXPECT_TRUE(MemoStr.ReWriteon[2]);
}

TEST_F(Stickers, RefreshRendersMarkedStickersAndMeasuresAgainAfterADrag) {
    Parse(QStringList{"a = !{a}", "", "", "plain"});
    LayoutStickers(list);
    RefreshStickers(list, true);
    EXPECT_EQ(panelLayouts, 1);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_TRUE(images[i].Visible) << i;
        EXPECT_FALSE(MemoStr.ReWriteon[i]) << i;
        EXPECT_EQ(images[i].Width(), images[i].Extent.cx) << i;
        EXPECT_EQ(images[i].Height(), images[i].Extent.cy) << i;
    }
    const TSize plain = images[2].Extent;

    // During a drag the marked sticker is drawn at its last extent and stays marked.
    Parse(QStringList{"a = !{a}", "", "", "plain, now with a much longer line"});
    MemoStr.btable = MemoStr.table;
    GraphAreaForm().NowMouseDown = true;
    MarkNamesChanged(std::u16string{tk::a});
    RefreshStickers(list, false);
    EXPECT_TRUE(MemoStr.ReWriteon[1]);
    EXPECT_FALSE(MemoStr.ReWriteon[2]); // not marked, not rendered
    StickerHost().NowParamDraw = [] { return true; };
    GraphAreaForm().NowMouseDown = false;
    RefreshStickers(list, true);
    EXPECT_EQ(images[2].Width(), plain.cx);
    EXPECT_TRUE(MemoStr.ReWriteon[2]);

    // The first refresh after it measures again.
    StickerHost().NowParamDraw = [] { return false; };
    ClearChangedSets();
    RefreshStickers(list, false);
    EXPECT_FALSE(MemoStr.ReWriteon[1]);
    EXPECT_FALSE(MemoStr.ReWriteon[2]);
    EXPECT_GT(images[2].Width(), plain.cx);
}

TEST_F(Stickers, StickersArePulledInsideTheDrawingArea) {
    Parse(QStringList{"x"});
    struct Case {
        const char* what;
        TStickerParent parent;
        int left, top;
        bool right, bottom; // expected to end 7 pixels inside that edge
        int wantLeft, wantTop;    // otherwise
    } cases[] = {
        {"near the right edge", TStickerParent::Graph, 795, 100, true, false, 0, 100},
        {"near the bottom", TStickerParent::Graph, 100, 598, false, true, 100, 0},
        {"near the top left", TStickerParent::Graph, -20, 3, false, false, 7, 7},
        {"docked is not clamped vertically", TStickerParent::Docked, 4, 598, false, false, 4, 598},
    };
    for (const Case& c : cases) {
        Place(1, c.parent, c.left, c.top);
        RenderSticker(MemoStr.block[1], images[1], true);
        const TMemoImage& im = images[1];
        if (c.right)
            EXPECT_EQ(im.Left + im.Width(), 800 - 7) << c.what;
        else
            EXPECT_EQ(im.Left, c.wantLeft) << c.what;
        if (c.bottom)
            EXPECT_EQ(im.Top + im.Height(), 600 - 7) << c.what;
        else
            EXPECT_EQ(im.Top, c.wantTop) << c.what;
    }
}

// A sticker's picture is bounded whatever its note: past 500 lines, past a height of 2500 pixels
// or past 1000 characters a line, the text is cut and the cut shows (the lines left out are
// replaced by a mark that counts them; a long line ends in "…").
TEST_F(Stickers, LongNotesAreCutWithAMark) {
    StickerStyle = 3;
    const auto picture = [&](const QStringList& block) {
        Place(1, TStickerParent::Docked, 0, 0);
        RenderSticker(block, images[1], true);
        return images[1].Picture.Image();
    };
    const auto lines = [](int n, const QString& text) {
        QStringList block;
        for (int i = 1; i <= n; ++i) block << text.arg(i);
        return block;
    };
    // At the tiniest size 500 lines fit within the height: the line limit is the one met.
    StickerSize = 1;
    const QStringList dots = lines(501, QStringLiteral("."));
    EXPECT_NE(picture(dots.mid(0, 500)), picture(dots.mid(0, 499) << StickerCutMark(1)));
    EXPECT_EQ(picture(dots), picture(dots.mid(0, 500) << StickerCutMark(1)));

    // At a classroom size the height is met first: the 100,000 lines show as the lines up to
    // about 2500 pixels and the mark for the rest.
    StickerSize = 12;
    const QStringList note = lines(100000, QStringLiteral("Line %1 of the note"));
    const QImage cut = picture(note);
    SavePicture(cut, QStringLiteral("sticker_cut.png"));
    EXPECT_GT(cut.height(), 2500);
    EXPECT_LT(cut.height(), 2600);
    EXPECT_LT(cut.width(), 400);
    // The last line is the mark counting the lines left out: the bottom of the picture is that
    // of a short sticker ending in the mark. Every line after the first takes the same height,
    // so the cut comes near 2500 / that height.
    StickerStyle = 1;
    const QImage plain = picture(note);
    const int step = picture(note.mid(0, 2)).height() - picture(note.mid(0, 1)).height();
    ASSERT_GT(step, 0);
    const auto sameBottom = [&](const QImage& a, const QImage& b) {
        const int w = std::min(a.width(), b.width());
        for (int y = 1; y <= 2 * step; ++y)
            for (int x = 0; x < w; ++x)
                if (a.pixel(x, a.height() - y) != b.pixel(x, b.height() - y)) return false;
        return true;
    };
    int matches = 0;
    for (int k = 2500 / step - 3; k <= 2500 / step + 3; ++k)
        if (sameBottom(plain, picture({note[k - 1], StickerCutMark(note.size() - k)}))) ++matches;
    EXPECT_EQ(matches, 1);
    StickerStyle = 3;
    // A line wider than 2500 pixels is cut at that width.
    const QString wide(1001, u'w');
    EXPECT_EQ(picture({wide.left(400)}).width(), 2500);

    // At the tiniest size a line of 1000 characters is shown whole; a longer one is cut.
    StickerSize = 1;
    EXPECT_LT(picture({wide.left(1000)}).width(), 2500);
    EXPECT_NE(picture({wide.left(1000)}), picture({wide.left(999) + u'…'}));
    EXPECT_EQ(picture({wide}), picture({wide.left(1000) + u'…'}));
}

TEST_F(Stickers, StylesDrawTheirBoxUnderTheText) {
    StickerBGColorNo = 1;
    const TColor back = 0xE8FFFF, frame = 0x000000;
    Parse(QStringList{"Sticker <B>bold</B>", "second line x<sup>2</sup>"});
    QImage strip;
    for (int style = 1; style <= 4; ++style) {
        StickerStyle = std::uint8_t(style);
        Place(1, TStickerParent::Graph, 20, 20);
        RenderSticker(MemoStr.block[1], images[1], true);
        const QImage& p = images[1].Picture.Image();
        EXPECT_TRUE(images[1].Visible);
        EXPECT_TRUE(images[1].Transparent);
        // The text colour is the sticker colour.
        EXPECT_GT(CountColour(p, StickerColor), 20) << style;
        const int ground = CountColour(p, StickerGroundColor);
        const int filled = CountColour(p, back);
        // Corners stay ground in every style; only 3 and 4 fill the box.
        EXPECT_EQ(p.pixel(0, 0) | 0xFF000000u, ColorToRgb32(StickerGroundColor)) << style;
        EXPECT_EQ(filled > ground, style == 3 || style == 4) << style;
        // A frame shows in styles 2 and 3 along the middle of the left edge.
        EXPECT_EQ((p.pixel(0, p.height() / 2) | 0xFF000000u) == ColorToRgb32(frame),
                  style == 2 || style == 3)
            << style;
        if (strip.isNull()) {
            strip = QImage(p.width() * 4 + 30, p.height() + 10, QImage::Format_RGB32);
            strip.fill(Qt::white);
        }
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width() && (style - 1) * (p.width() + 6) + x < strip.width();
                 ++x)
                strip.setPixel((style - 1) * (p.width() + 6) + x, y + 5, p.pixel(x, y));
    }
    SavePicture(strip, QStringLiteral("stickers_styles.png"));
}

TEST_F(Stickers, OutputPicturesHoldTheStickersOverTheGraphAtTheirPlaces) {
    Parse(QStringList{"On the graph", "", "", "Docked", "", "", "Also on the graph"});
    LayoutStickers(list);
    Place(1, TStickerParent::Graph, 30, 40);
    Place(3, TStickerParent::Graph, 400, 300);
    RefreshStickers(list, true);

    TBitmap out(800, 600);
    out.Fill(clWhite);
    DrawStickersTo(list, out.Canvas());
    SavePicture(out.Image(), QStringLiteral("stickers_output.png"));
    const QImage& o = out.Image();
    // Each sticker on the graph is drawn where its image stands, the same picture as on screen.
    for (int i : {1, 3}) {
        const TMemoImage& im = images[i];
        const QImage& p = im.Picture.Image();
        int same = 0, inked = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) {
                const QRgb s = p.pixel(x, y) | 0xFF000000u;
                if (s == ColorToRgb32(StickerGroundColor)) continue;
                ++inked;
                if ((o.pixel(im.Left + x, im.Top + y) | 0xFF000000u) == s) ++same;
            }
        EXPECT_GT(inked, 100) << i;
        EXPECT_GT(same, inked * 9 / 10) << i;
    }
    // The docked one is not: nothing was drawn outside the two stickers.
    int outside = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const bool in1 = x >= images[1].Left && x < images[1].Left + images[1].Width() &&
                             y >= images[1].Top && y < images[1].Top + images[1].Height();
            const bool in3 = x >= images[3].Left && x < images[3].Left + images[3].Width() &&
                             y >= images[3].Top && y < images[3].Top + images[3].Height();
            if (!in1 && !in3 && (o.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++outside;
        }
    EXPECT_EQ(outside, 0);

    // At print magnification the box is about as many times larger, at the magnified place.
    TMetafile rec;
    TMetafileCanvas canvas(rec);
    PrintMagnification = 4;
    DrawStickersTo(list, canvas);
    PrintMagnification = 1;
    std::vector<const TMetafile::Record*> boxes;
    for (const auto& r : rec.Records())
        if (r.op == TMetafile::Op::Polygon) boxes.push_back(&r);
    ASSERT_EQ(boxes.size(), 2u);
    int minX = 1 << 30, maxX = -1, minY = 1 << 30;
    for (const TPoint& p : boxes[1]->points) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
    }
    EXPECT_EQ(minX, 4 * images[3].Left);
    EXPECT_EQ(minY, 4 * images[3].Top);
    // Text at four times the size measures a little narrower than four times the screen text.
    EXPECT_NEAR(double(maxX - minX + 1) / images[3].Width(), 4.0, 0.4);
    EXPECT_EQ(rec.StateOf(*boxes[1]).pen.Width, 2);

    // The hidden style exports no stickers.
    StickerStyle = 0;
    rec.Clear();
    DrawStickersTo(list, canvas);
    EXPECT_EQ(rec.Count(), 0u);
}

TEST_F(Stickers, AProjectsStickersTakeThePlacesReadWithIt) {
    MemoLines = QStringList{"#Sub Go", "#End", "first", "", "", "second"};
    PanelState.StickerLeft[1] = 120;
    PanelState.StickerTop[1] = 90;
    PanelState.StickerDocked[1] = false;
    PanelState.StickerDocked[2] = true;
    ReloadStickers(list);
    EXPECT_EQ(MemoStr.count, 2);
    EXPECT_EQ(images[1].Parent, TStickerParent::Graph);
    EXPECT_EQ(QPoint(images[1].Left, images[1].Top), QPoint(120, 90));
    EXPECT_EQ(images[2].Parent, TStickerParent::Docked);

    // A new project hides every image.
    images[1].Visible = true;
    HideStickers(list);
    for (int i = 1; i <= 11; ++i) EXPECT_FALSE(images[i].Visible) << i;
}

TEST_F(Stickers, DockedStickersStackInTheNotesPanel) {
    Parse(QStringList{"one", "", "", "two", "", "", "three"});
    LayoutStickers(list); // all docked
    Place(2, TStickerParent::Graph, 50, 50);
    RefreshStickers(list, true);
    const int bottom = PlaceDockedStickers(27);
    EXPECT_EQ(QPoint(images[1].Left, images[1].Top), QPoint(4, 27));
    const int gap = bottom - 27 - images[1].Height() - images[3].Height();
    EXPECT_EQ(images[3].Top, 27 + images[1].Height() + gap / 2);
    EXPECT_EQ(QPoint(images[2].Left, images[2].Top), QPoint(50, 50));
    EXPECT_EQ(DockedStickersBottom(27), bottom);
}

} // namespace
