// The exact pixels of relation pictures, held as hashes: classic curves at every scan density,
// the two large views of the relation scan benchmark, regions with their borders and hatches,
// and a curve at the metafile magnification. A change of any pixel shows here; where a drawing
// change is meant, the failure prints the new table row to paste in.
#include "render/relation_drawing.h"
#include "render/relation_scan.h"
#include "tests/render/relation_fixture.h"

#include <cstdint>

namespace {

// FNV-1a over the colour of every pixel, row by row.
std::uint64_t PixelHash(const TBitmap& b) {
    std::uint64_t h = 0xCBF29CE484222325ULL;
    const QImage image = b.Image().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            h ^= line[x] & 0xFFFFFF;
            h *= 0x100000001B3ULL;
        }
    }
    return h;
}

// Also folds the region marks of the condition pass into the hash.
std::uint64_t MarkHash(std::uint64_t h, const TPlotPixels& marks) {
    for (int r = 0; r < marks.Rows(); ++r)
        for (int c = 0; c < marks.Columns(); ++c) {
            h ^= marks(c, r);
            h *= 0x100000001B3ULL;
        }
    return h;
}

struct Case {
    const char* text;
    int scanWidth;
    std::uint64_t hash;
};

void Check(const Case& c, std::uint64_t got, const char* where) {
    EXPECT_EQ(got, c.hash) << where << ": {\"" << c.text << "\", " << c.scanWidth << ", 0x"
                           << std::hex << got << "ULL},";
}

} // namespace

class RelationPixels : public RelationTest {
protected:
    // The condition pass of a one-condition relation, its pixels and its marks.
    static std::uint64_t CurveHash(const char* text, int scanWidth, std::uint8_t border = 0) {
        ScanWidth = static_cast<std::uint8_t>(scanWidth);
        TEquationFunction E = Relation(text, 0xA03000);
        E.BdrNo = border;
        TBitmap b;
        b.SetSize(MainScale->x.VHigh + 1, MainScale->y.VHigh + 1);
        b.Fill(clWhite);
        TPlotPixels marks;
        marks.Reset(MainScale->x.VHigh, MainScale->y.VHigh);
        TNullCanvas a;
        DrawCfnGraphsub(*MainScale, b.Canvas(), a, E, E.subequations[0], false, false, marks, 1,
                        true);
        return MarkHash(PixelHash(b), marks);
    }
};

TEST_F(RelationPixels, ClassicCurvesAtEveryScanDensity) {
    const Case cases[] = {
        {"x^2+y^2=4", 1, 0xf93aa6f2c12176f5ULL},
        {"x^2+y^2=4", 4, 0x7480f40cf531fe45ULL},
        {"x^2-y^2=1", 4, 0x8c712c956b74e351ULL},
        {"x^y=y^x", 2, 0xdf84e8949669d2f2ULL},
        {"x^y=y^x", 4, 0x645bbf9a1677f5b2ULL},
        {"sin(x)=cos(y)", 4, 0x3aa49f5a8dfe034aULL},
        {"(x^2+y^2)^2=8(x^2-y^2)", 4, 0x9a38b88d07f0428dULL},
        {"abs(x)+abs(y)=3", 8, 0xc53c9bdf6f0fa355ULL},
        {"y=1/x", 4, 0x4d6107f7ad28304eULL},
        {"x^3+y^3=6x*y", 1, 0xed58d596ccdf9646ULL},
        {"x^3+y^3=6x*y", 8, 0x99f992beeb05f356ULL},
        {"y^2=x^3-4x", 4, 0xb73857529366a46dULL},
        {"x^2/16+y^2/4=1", 2, 0x1dbad5dc970a8d05ULL},
        {"y^2=x^2*(x+2)", 4, 0x24bbcaedba6afdd6ULL},
        {"sin(x^2+y^2)=0", 4, 0xde18803ae6a2b406ULL},
        {"sin(x*y)=0.2", 1, 0x7337a3aaf748ba7ULL},
        {"sin(x*y)=0.2", 4, 0x97b4a99ab7277decULL},
        {"x*y>1", 4, 0x5e6e9dd2a3fb1fdcULL},
        {"sin(x*y)<=0.2", 2, 0x4d8638b735ee1acdULL},
    };
    View(299, 299, -5, 5, -5, 5);
    for (const Case& c : cases) Check(c, CurveHash(c.text, c.scanWidth), "300 x 300");
}

// The benchmark's view: 1280 x 800 pixels of -8..8 across.
TEST_F(RelationPixels, LargeView) {
    const Case cases[] = {
        {"x^2+y^2=4", 4, 0x413325059186a2c9ULL},
        {"sin(x*y)=0.2", 4, 0xfc5e07a58e0dea22ULL},
    };
    View(1279, 799, -8, 8, -5, 5);
    for (const Case& c : cases) Check(c, CurveHash(c.text, c.scanWidth), "1280 x 800");
}

// Strict inequalities draw their border dashed or in a lighter shade; the whole relation pass
// adds the region's hatch.
TEST_F(RelationPixels, RegionsWithBordersAndHatches) {
    View(299, 299, -5, 5, -5, 5);
    const Case dashed = {"x^2+y^2<4", 4, 0xfc103640cd350936ULL};
    Check(dashed, CurveHash(dashed.text, dashed.scanWidth, 4), "dashed border");
    const Case light = {"sin(x*y)>0.2", 4, 0x4c637c869a3439e6ULL};
    Check(light, CurveHash(light.text, light.scanWidth, 0), "light border");

    const Case hatched[] = {
        {"x^2+y^2<9", 4, 0xa64bc17a7a2f4eb5ULL},
        {"y>x^2-3", 4, 0xd07050cd1b9ee32bULL},
        {"x^2+y^2<9 and y>x", 2, 0xeb9aca5936518619ULL},
    };
    for (const Case& c : hatched) {
        ScanWidth = static_cast<std::uint8_t>(c.scanWidth);
        TEquationFunction E = Relation(c.text, 0x0000C0);
        E.HptnNo = 3;
        E.BdrNo = 4;
        TBitmap b;
        Blank(b);
        TNullCanvas a;
        Tcfnimage image;
        DrawCfnGraphsubPlus(*MainScale, b.Canvas(), a, image, E, false, false, false);
        Check(c, PixelHash(b), "hatched region");
    }
}

// At the metafile magnification the pieces are placed four times as finely.
TEST_F(RelationPixels, CurveAtMetafileMagnification) {
    View(299, 299, -5, 5, -5, 5);
    const Case cases[] = {
        {"x^3+y^3=6x*y", 4, 0x9d63a273f836b787ULL},
        {"sin(x*y)=0.2", 2, 0x68d7e079780d99fbULL},
    };
    PrintMagnification = 4;
    for (const Case& c : cases) {
        ScanWidth = static_cast<std::uint8_t>(c.scanWidth);
        const TEquationFunction E = Relation(c.text, 0xA03000);
        TBitmap b;
        b.SetSize(1200, 1200);
        b.Fill(clWhite);
        TPlotPixels marks;
        marks.Reset(MainScale->x.VHigh, MainScale->y.VHigh);
        TNullCanvas a;
        DrawCfnGraphsub(*MainScale, b.Canvas(), a, E, E.subequations[0], false, false, marks, 1,
                        true);
        Check(c, PixelHash(b), "magnification 4");
    }
    PrintMagnification = 1;
}
