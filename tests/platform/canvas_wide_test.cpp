// Wide pens and fills combine each covered pixel exactly once in every pen mode, stay inside the
// clip, and whole-layer copies combine every pixel, whatever path the canvas takes for them.
#include "platform/bitmap.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Drawing = std::function<void(TCanvas&)>;

struct WideCase {
    const char* name;
    int width;
    TPenStyle style;
    TPenEndCap cap;
    Drawing draw;
};

const TPoint kZigzag[] = {{3, 30}, {20, 4}, {22, 36}, {40, 6}, {41, 33}, {12, 20}, {44, 18}};

std::vector<WideCase> Cases() {
    std::vector<WideCase> cases;
    const std::pair<const char*, Drawing> shapes[] = {
        {"zigzag", [](TCanvas& c) { c.Polyline(kZigzag); }},
        {"line", [](TCanvas& c) { c.MoveTo(2, 38), c.LineTo(45, 3); }},
        {"polygon", [](TCanvas& c) { c.Polygon(kZigzag); }},
        {"rectangle", [](TCanvas& c) { c.Rectangle(5, 5, 30, 25); }},
        {"ellipse", [](TCanvas& c) { c.Ellipse(4, 3, 44, 37); }},
        {"arc", [](TCanvas& c) { c.Arc(4, 3, 44, 37, 44, 20, 4, 36); }},
        {"pie", [](TCanvas& c) { c.Pie(4, 3, 44, 37, 44, 20, 24, 3); }},
    };
    for (const auto& [name, draw] : shapes)
        for (int width : {2, 3, 6})
            for (TPenStyle style : {psSolid, psDash, psDot})
                for (TPenEndCap cap : {pecRound, pecFlat, pecSquare})
                    cases.push_back({name, width, style, cap, draw});
    return cases;
}

void SetPen(TCanvas& c, const WideCase& w, TPenMode mode, TColor color) {
    c.Pen.Width = w.width;
    c.Pen.Style = w.style;
    c.Pen.Geometric = true;
    c.Pen.EndCap = w.cap;
    c.Pen.Mode = mode;
    c.Pen.Color = color;
    c.Brush.Style = bsClear;
}

std::string Describe(const WideCase& w) {
    return std::string(w.name) + " width " + std::to_string(w.width) + " style " +
           std::to_string(int(w.style)) + " cap " + std::to_string(int(w.cap));
}

} // namespace

TEST(WidePens, EveryModeCombinesTheCopyModeFootprintOnce) {
    // The footprint in copy mode is the set of pixels the stroke covers; XOR with white must
    // invert exactly those (a pixel combined twice would come back), mask must AND exactly those.
    const TColor background = 0x3C9AF0, pen = 0x0F5A33;
    for (const WideCase& w : Cases()) {
        TBitmap footprint(48, 40), xored(48, 40), masked(48, 40);
        SetPen(footprint.Canvas(), w, pmCopy, clBlack);
        w.draw(footprint.Canvas());
        SetPen(xored.Canvas(), w, pmXor, clWhite);
        w.draw(xored.Canvas());
        masked.Fill(background);
        SetPen(masked.Canvas(), w, pmMask, pen);
        w.draw(masked.Canvas());
        int covered = 0, wrongXor = 0, wrongMask = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 48; ++x) {
                const bool in = footprint.Canvas().GetPixel(x, y) == clBlack;
                covered += in;
                wrongXor += xored.Canvas().GetPixel(x, y) != (in ? clBlack : clWhite);
                wrongMask +=
                    masked.Canvas().GetPixel(x, y) != (in ? (pen & background) : background);
            }
        EXPECT_GT(covered, 0) << Describe(w);
        EXPECT_EQ(wrongXor, 0) << Describe(w);
        EXPECT_EQ(wrongMask, 0) << Describe(w);
    }
}

TEST(WidePens, ClippedDrawingEqualsTheUnclippedOneInsideTheClip) {
    // A width not a multiple of 8 and a clip off the chunk grid test the edges of the mask.
    const TRect clip = Rect(7, 5, 37, 29);
    for (const WideCase& w : Cases())
        for (TPenMode mode : {pmCopy, pmXor}) {
            TBitmap whole(45, 40), clipped(45, 40);
            for (TBitmap* b : {&whole, &clipped}) {
                b->Fill(0x808080);
                SetPen(b->Canvas(), w, mode, 0x2050F0);
                b->Canvas().Brush.Style = bsSolid;
                b->Canvas().Brush.Color = 0x00C000;
            }
            clipped.Canvas().SetClipRect(clip);
            w.draw(whole.Canvas());
            w.draw(clipped.Canvas());
            int wrong = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 45; ++x) {
                    const bool inside =
                        x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom;
                    wrong += clipped.Canvas().GetPixel(x, y) !=
                             (inside ? whole.Canvas().GetPixel(x, y) : TColor(0x808080));
                }
            EXPECT_EQ(wrong, 0) << Describe(w) << " mode " << int(mode);
        }
}

TEST(WidePens, ZeroLengthWideLineDrawsNothing) {
    for (TPenEndCap cap : {pecRound, pecFlat, pecSquare}) {
        TBitmap b(12, 12);
        b.Canvas().Pen.Width = 5;
        b.Canvas().Pen.Geometric = true;
        b.Canvas().Pen.EndCap = cap;
        b.Canvas().MoveTo(6, 6);
        b.Canvas().LineTo(6, 6);
        EXPECT_EQ(b.Canvas().GetPixel(6, 6), clWhite) << int(cap);
    }
}

TEST(LayerCopies, AndAndOrCombineEveryPixelOfLongRows) {
    // Rows longer than the blocks the copy skips, with lone pixels at block edges and in the
    // tail, on a target that is not white.
    const int w = 53;
    TBitmap layer(w, 2), target(w, 2);
    for (int x : {0, 15, 16, 31, 47, 52}) layer.Canvas().SetPixel(x, 0, 0x10F0F0);
    for (int x : {1, 17, 50}) layer.Canvas().SetPixel(x, 1, clBlack);
    for (TCopyMode rop : {SRCAND, SRCPAINT}) {
        target.Fill(0x4080C0);
        for (int x = 0; x < w; x += 5) target.Canvas().SetPixel(x, 1, 0x00FF00);
        TBitmap before(target.Image());
        target.Canvas().CopyMode = rop;
        target.Canvas().Draw(0, 0, layer);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < w; ++x) {
                const TColor s = layer.Canvas().GetPixel(x, y);
                const TColor d = before.Canvas().GetPixel(x, y);
                EXPECT_EQ(target.Canvas().GetPixel(x, y), rop == SRCAND ? (s & d) : (s | d))
                    << std::hex << rop << " " << std::dec << x << "," << y;
            }
    }
}
