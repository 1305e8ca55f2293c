// The pens, brushes and fonts of written EMF and WMF files, followed through the object table as
// a player does; the 8-bit text of WMF files; transparent copies as a mask and a picture.
#include "tests/support/metafile_readback.h"
#include "platform/bitmap.h"
#include "platform/fonts.h"
#include "platform/metafile.h"

#include <QFontMetrics>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iconv.h>
#include <uemf.h>
#include <uwmf.h>

namespace {

struct Format {
    const char* name;
    bool (TMetafile::*save)(const QString&, int) const;
    ReadBack (*read)(const QString&);
    uint32_t text, blit, polyline;
};
const Format kFormats[] = {
    {"emf", &TMetafile::SaveEmf, &ReadEmfFile, U_EMR_EXTTEXTOUTW, U_EMR_STRETCHDIBITS, U_EMR_POLYLINE},
    {"wmf", &TMetafile::SaveWmf, &ReadWmfFile, U_WMR_EXTTEXTOUT, U_WMR_STRETCHDIB, U_WMR_POLYLINE},
};

ReadBack WriteAndRead(const TMetafile& mf, const Format& f) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.") + f.name);
    EXPECT_TRUE((mf.*f.save)(path, 96));
    ReadBack back = f.read(path);
    EXPECT_TRUE(back.read);
    for (const std::string& fault : back.faults) ADD_FAILURE() << fault;
    return back;
}

std::vector<ReadDrawing> OfType(const ReadBack& back, uint32_t type) {
    std::vector<ReadDrawing> out;
    for (const ReadDrawing& d : back.drawings)
        if (d.type == type) out.push_back(d);
    return out;
}

QString FromShiftJis(const QByteArray& bytes) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == iconv_t(-1)) return {};
    QByteArray in = bytes, out(bytes.size() * 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = std::size_t(in.size()), outLeft = std::size_t(out.size());
    const bool ok = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != std::size_t(-1);
    iconv_close(cd);
    return ok ? QString::fromUtf8(out.constData(), outPtr - out.constData()) : QString();
}

} // namespace

// Each drawing is done with the pen, brush and font of its own state, never those of the state
// before; a clip change in between (which restores the saved context in WMF) changes nothing.
TEST(MetafileObjects, EveryDrawingUsesTheObjectsOfItsOwnState) {
    struct Step {
        TColor pen;
        int width;
        TColor brush;
        int height;
        std::uint8_t style;
        bool clip;
    };
    const Step steps[] = {
        {0x0000FF, 1, 0xFFFFFF, -12, fsItalic, false}, {0x00FF00, 3, 0xC0C0C0, -16, 0, false},
        {0xFF0000, 2, 0x00FFFF, -20, fsBold, true},    {0x808080, 1, 0xFF00FF, -12, 0, true},
        {0x000080, 4, 0x008000, -16, fsItalic, false},
    };
    TMetafile mf;
    mf.Width = 200;
    mf.Height = 200;
    TMetafileCanvas c(mf);
    for (const Step& s : steps) {
        if (s.clip)
            c.SetClipRect(Rect(0, 0, 150, 150));
        else
            c.ClearClip();
        c.Pen.Color = s.pen;
        c.Pen.Width = s.width;
        c.Brush.Color = s.brush;
        c.Font.Height = s.height;
        c.Font.Style = s.style;
        c.MoveTo(1, 1);
        c.LineTo(50, 60);
        c.Rectangle(10, 10, 40, 40);
        c.TextOut(5, 5, "label");
    }
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        const ReadBack back = WriteAndRead(mf, f);
        const std::vector<ReadDrawing> texts = OfType(back, f.text);
        ASSERT_EQ(texts.size(), std::size(steps));
        std::size_t step = 0;
        for (const ReadDrawing& d : back.drawings) {
            ASSERT_LT(step, std::size(steps));
            const Step& s = steps[step];
            ASSERT_GE(d.pen, 0);
            ASSERT_GE(d.brush, 0);
            EXPECT_EQ(back.objects[std::size_t(d.pen)].color, s.pen) << step;
            EXPECT_EQ(back.objects[std::size_t(d.pen)].penWidth, s.width) << step;
            EXPECT_EQ(back.objects[std::size_t(d.brush)].color, s.brush) << step;
            if (d.type != f.text) continue;
            ASSERT_GE(d.font, 0) << step;
            const ReadObject& font = back.objects[std::size_t(d.font)];
            EXPECT_EQ(font.fontHeight, s.height) << step;
            EXPECT_EQ(font.italic, (s.style & fsItalic) != 0) << step;
            EXPECT_EQ(font.fontWeight, (s.style & fsBold) ? U_FW_BOLD : U_FW_NORMAL) << step;
            EXPECT_EQ(font.face, "Times New Roman");
            ++step;
        }
        EXPECT_EQ(step, std::size(steps));
    }
}

// Labels in changing fonts, colours and clips: every object is deleted once replaced and at the
// end, so the table stays at a handful of slots however long the picture is.
TEST(MetafileObjects, TheObjectTableStaysSmallOverAThousandLabels) {
    TMetafile mf;
    mf.Width = 400;
    mf.Height = 400;
    TMetafileCanvas c(mf);
    for (int i = 0; i < 1000; ++i) {
        if (i % 7 == 0) c.SetClipRect(Rect(0, 0, 300 + i % 50, 300));
        if (i % 11 == 0) c.ClearClip();
        c.Font.Height = -10 - i % 5;
        c.Font.Style = std::uint8_t(i % 3 == 0 ? fsBold : 0);
        c.Font.Color = TColor(i * 0x010203 & 0xFFFFFF);
        c.Brush.Style = i % 2 ? bsClear : bsSolid;
        c.TextOut(i % 300, i % 290, QString::number(i));
    }
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        const ReadBack back = WriteAndRead(mf, f);
        EXPECT_EQ(OfType(back, f.text).size(), 1000u);
        EXPECT_LE(back.maxLive, 4);
        EXPECT_LE(back.tableSize, 5u);
    }
}

// WMF text is 8-bit: Latin-1 as it is, Japanese (and what Shift-JIS has beyond Latin-1) in
// Shift-JIS with the Japanese character set, Symbol codes as they are. Faces go by their
// Latin-letter names where they have one, else in the text's encoding.
TEST(MetafileObjects, WmfTextKeepsItsCharactersInTheFontsCharacterSet) {
    struct Case {
        const char16_t* face;
        const char16_t* text;
        std::uint8_t charset;
        const char16_t* storedFace; // as a reader decodes it; null: not checked
    };
    const Case cases[] = {
        {u"Times New Roman", u"グラフ", U_SHIFTJIS_CHARSET, u"Times New Roman"},
        {u"Times New Roman", u"点Ａ(1, 2) θ=30°", U_SHIFTJIS_CHARSET, u"Times New Roman"},
        {u"ＭＳ Ｐゴシック", u"グラフ", U_SHIFTJIS_CHARSET, u"MS PGothic"},
        {u"ＭＳ Ｐゴシック", u"x=1 ±2", DEFAULT_CHARSET, u"MS PGothic"},
        {u"游ゴシック", u"x=1 ±2", U_SHIFTJIS_CHARSET, u"游ゴシック"},
        {u"游ゴシック", u"y=x²", DEFAULT_CHARSET, nullptr}, // Shift-JIS has no ²
        {u"Times New Roman", u"y=x² ×½", DEFAULT_CHARSET, u"Times New Roman"},
        {u"Symbol", u"pq\xF0A3", U_SYMBOL_CHARSET, u"Symbol"}, // π θ ≤, none in Windows-1252
    };
    TMetafile mf;
    mf.Width = 300;
    mf.Height = 300;
    TMetafileCanvas c(mf);
    for (const Case& k : cases) {
        c.Font.Name = QString::fromStdU16String(k.face);
        c.TextOut(10, 10, QString::fromStdU16String(k.text));
    }
    const ReadBack back = WriteAndRead(mf, kFormats[1]);
    const std::vector<ReadDrawing> texts = OfType(back, U_WMR_EXTTEXTOUT);
    ASSERT_EQ(texts.size(), std::size(cases));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const Case& k = cases[i];
        const QString text = QString::fromStdU16String(k.text);
        const ReadDrawing& d = texts[i];
        ASSERT_GE(d.font, 0) << i;
        const ReadObject& font = back.objects[std::size_t(d.font)];
        EXPECT_EQ(font.charset, k.charset) << i;
        EXPECT_EQ(d.dx.size(), std::size_t(d.text.size())) << i;
        const bool shiftJis = k.charset == U_SHIFTJIS_CHARSET;
        if (k.storedFace) {
            EXPECT_EQ(shiftJis ? FromShiftJis(font.face) : QString::fromLatin1(font.face),
                      QString::fromStdU16String(k.storedFace))
                << i;
        }
        if (shiftJis) {
            EXPECT_EQ(FromShiftJis(d.text), text) << i;
            // A double-byte character's advance sits on its first byte.
            TFont used;
            used.Name = QString::fromStdU16String(k.face);
            EXPECT_EQ(d.dx[0], QFontMetrics(MakeQFont(used)).horizontalAdvance(text[0])) << i;
            if (text[0].unicode() > 0xFF) {
                EXPECT_EQ(d.dx[1], 0) << i;
            }
        } else if (k.charset == U_SYMBOL_CHARSET) {
            EXPECT_EQ(d.text, QByteArray("pq\xA3")) << i;
        } else {
            EXPECT_EQ(d.text, text.toLatin1()) << i;
        }
    }
}

// Other programs draw the Symbol face with glyphs and spacing of their own (a tick label's minus
// sign set apart from its digits), so Symbol text goes out as the screen shows it: the EMF holds
// its Unicode characters in the serif face; the WMF holds what Windows-1252 has (the minus sign
// as the en dash) in that face and the rest in Symbol codes, each run where the screen draws it,
// its characters' advances as the screen's. A frame wider than 16-bit coordinates reach is written
// at half its density: the runs' places and the advances alike.
TEST(MetafileObjects, SymbolTextIsWrittenAsTheScreenShowsIt) {
    TMetafile mf;
    mf.Width = 300;
    mf.Height = 100;
    TMetafileCanvas c(mf);
    c.Font.Name = QStringLiteral("Symbol");
    c.Font.Charset = SYMBOL_CHARSET;
    c.Font.Height = -20;
    const QString label = QStringLiteral("-4.5p\u00B0"); // −4.5π°
    c.TextOut(10, 20, label);
    const QFontMetrics fm(MakeQFont(c.Font));
    const QString shown = DisplayText(c.Font, label);
    ASSERT_EQ(shown, QStringLiteral("\u22124.5\u03C0\u00B0"));

    const ReadBack emfBack = WriteAndRead(mf, kFormats[0]);
    const std::vector<ReadDrawing> emf = OfType(emfBack, U_EMR_EXTTEXTOUTW);
    ASSERT_EQ(emf.size(), 1u);
    EXPECT_EQ(QString::fromUtf8(emf[0].text), shown);
    const ReadObject& emfFont = emfBack.objects[std::size_t(emf[0].font)];
    EXPECT_EQ(emfFont.face, "Times New Roman");
    EXPECT_NE(emfFont.charset, U_SYMBOL_CHARSET);

    const struct {
        QByteArray text;
        const char* face;
        std::uint8_t charset;
        int from; // the first character of the run in the label
    } runs[] = {{QByteArray("\x96" "4.5"), "Times New Roman", U_ANSI_CHARSET, 0},
                {QByteArray("p"), "Symbol", U_SYMBOL_CHARSET, 4},
                {QByteArray("\xB0"), "Times New Roman", U_ANSI_CHARSET, 5}};
    for (const int width : {32767, 32768}) {
        SCOPED_TRACE(width);
        mf.Width = width;
        const auto units = [k = width > 32767 ? 2.0 : 1.0](int v) { return int(std::lrint(v / k)); };
        const ReadBack wmfBack = WriteAndRead(mf, kFormats[1]);
        const std::vector<ReadDrawing> wmf = OfType(wmfBack, U_WMR_EXTTEXTOUT);
        ASSERT_EQ(wmf.size(), std::size(runs));
        for (std::size_t i = 0; i < wmf.size(); ++i) {
            const ReadObject& font = wmfBack.objects[std::size_t(wmf[i].font)];
            EXPECT_EQ(wmf[i].text, runs[i].text) << i;
            EXPECT_EQ(font.face, runs[i].face) << i;
            EXPECT_EQ(font.charset, runs[i].charset) << i;
            ASSERT_EQ(wmf[i].points.size(), 1u) << i;
            EXPECT_EQ(wmf[i].points[0].first,
                      units(10 + fm.horizontalAdvance(shown.left(runs[i].from))))
                << i;
            EXPECT_EQ(wmf[i].points[0].second, units(20)) << i;
            ASSERT_EQ(wmf[i].dx.size(), std::size_t(runs[i].text.size())) << i;
            for (std::size_t j = 0; j < wmf[i].dx.size(); ++j)
                EXPECT_EQ(wmf[i].dx[j], units(fm.horizontalAdvance(shown[runs[i].from + int(j)])))
                    << i << ", " << j;
        }
    }
}

// A clear brush fills nothing in any reader: the stock null brush in EMF, a null-style brush in
// WMF (which has no stock objects).
TEST(MetafileObjects, ClearBrushIsTheNullBrush) {
    TMetafile mf;
    mf.Width = 100;
    mf.Height = 100;
    TMetafileCanvas c(mf);
    c.Brush.Color = 0xFFE0C0;
    c.Ellipse(5, 5, 50, 50);
    c.Brush.Style = bsClear;
    c.Ellipse(50, 5, 95, 50);
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        const ReadBack back = WriteAndRead(mf, f);
        ASSERT_EQ(back.drawings.size(), 2u);
        const ReadObject& filled = back.objects[std::size_t(back.drawings[0].brush)];
        const ReadObject& clear = back.objects[std::size_t(back.drawings[1].brush)];
        EXPECT_EQ(filled.style, uint32_t(U_BS_SOLID));
        EXPECT_EQ(filled.color, 0xFFE0C0u);
        if (f.text == U_EMR_EXTTEXTOUTW) {
            EXPECT_EQ(clear.stock, uint32_t(U_NULL_BRUSH));
        } else {
            EXPECT_EQ(clear.style, uint32_t(U_BS_NULL));
        }
    }
}

// A copy with a transparent colour is two blits: the mask (white where transparent) ANDed, then
// the picture (black where transparent) ORed.
TEST(MetafileObjects, TransparentCopyIsTheMaskThenThePicture) {
    TBitmap sprite(4, 3);
    sprite.Fill(0x2040C0);
    sprite.Canvas().SetPixel(0, 0, clWhite);
    sprite.Canvas().SetPixel(3, 2, clWhite);
    TMetafile mf;
    mf.Width = 50;
    mf.Height = 50;
    TMetafileCanvas c(mf);
    c.DrawTransparent(10, 20, sprite, clWhite);
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        const std::vector<ReadDrawing> blits = OfType(WriteAndRead(mf, f), f.blit);
        ASSERT_EQ(blits.size(), 2u);
        EXPECT_EQ(blits[0].rop, uint32_t(SRCAND));
        EXPECT_EQ(blits[1].rop, uint32_t(SRCPAINT));
        const QImage& mask = blits[0].picture;
        const QImage& picture = blits[1].picture;
        ASSERT_EQ(mask.size(), QSize(4, 3));
        ASSERT_EQ(picture.size(), QSize(4, 3));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x) {
                const bool clear = (x == 0 && y == 0) || (x == 3 && y == 2);
                EXPECT_EQ(mask.pixel(x, y) & 0xFFFFFF, clear ? 0xFFFFFFu : 0u) << x << ',' << y;
                EXPECT_EQ(picture.pixel(x, y) & 0xFFFFFF, clear ? 0u : 0xC04020u) << x << ',' << y;
            }
    }
}

// A long polyline keeps every point; WMF splits it into records that join end to start.
TEST(MetafileObjects, LongPolylineKeepsEveryPoint) {
    std::vector<TPoint> zigzag;
    for (int i = 0; i < 20001; ++i) zigzag.push_back({i % 1000, (i * 7) % 300});
    TMetafile mf;
    mf.Width = 1000;
    mf.Height = 300;
    TMetafileCanvas c(mf);
    c.Polyline(zigzag);
    std::vector<std::pair<int, int>> expected;
    for (TPoint p : zigzag) expected.emplace_back(p.x(), p.y());
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        std::vector<std::pair<int, int>> got;
        for (const ReadDrawing& d : OfType(WriteAndRead(mf, f), f.polyline)) {
            ASSERT_FALSE(d.points.empty());
            if (!got.empty()) {
                EXPECT_EQ(d.points.front(), got.back());
                got.pop_back();
            }
            got.insert(got.end(), d.points.begin(), d.points.end());
        }
        EXPECT_EQ(got, expected);
    }
}
