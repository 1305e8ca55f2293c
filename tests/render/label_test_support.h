// Shared setup of the label renderer tests: token tables for brace formulas, the label fonts,
// screen magnification, and the box of the ink on a bitmap.
#pragma once

#include "core/start_globals.h"
#include "core/value_modes.h"
#include "platform/bitmap.h"
#include "tests/engine/engine_setup.h"

#include <gtest/gtest.h>

#include <algorithm>

struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int count = 0;
    bool Empty() const { return right < 0; }
};

// The box and number of the pixels that are not white (of one colour when given), within
// columns [x0, x1).
inline Ink InkOf(const TBitmap& b, int x0 = 0, int x1 = 1 << 30, TColor only = -1) {
    Ink ink;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, b.Width()); ++x) {
            const QRgb p = b.Image().pixel(x, y) & 0xFFFFFF;
            if (p == 0xFFFFFF) continue;
            if (only >= 0 && p != (ColorToRgb32(only) & 0xFFFFFF)) continue;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            ++ink.count;
        }
    return ink;
}

class LabelRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartEvaluationTest();
        PrintMagnification = 1;
        SctickerLargeFont = QStringLiteral("ＭＳ Ｐゴシック");
        SctickerSmallFont = QStringLiteral("Times New Roman");
        savedComplex_ = ComplexMode;
        ComplexMode = false;
    }
    void TearDown() override { ComplexMode = savedComplex_; }

    // A white bitmap whose canvas font is 12 points (16 pixels), black.
    static void Prepare(TBitmap& b, int w = 400, int h = 120) {
        b.SetSize(w, h);
        b.Fill(clWhite);
        TFont& f = b.Canvas().Font;
        f = TFont{};
        f.SetSize(12);
        f.Color = clBlack;
    }

private:
    bool savedComplex_ = false;
};
