// Entry points of the typesetter: a formula at a point of any canvas, and a formula filling a
// picture with its caption.
#include "core/numeric.h"
#include "engine/display_form.h"
#include "engine/formula_limits.h"
#include "engine/formula_typesetter.h"
#include "platform/bitmap.h"

#include <algorithm>

namespace {

constexpr TColor kCaptionColor = 0x008000;

// The formula colour is colour 4 of the palette, black in both palettes; the palette module
// and its framed pictures are still to come, so these private stand-ins draw the same.
constexpr TColor kFormulaColor = clBlack;
constexpr TColor kFrameLight = clWhite;

void DrawFrame(TBitmap& Image) {
    TCanvas& c = Image.Canvas();
    const int w = Image.Width() - 1, h = Image.Height() - 1;
    c.Pen.Style = psSolid;
    c.Pen.Mode = pmCopy;
    c.Pen.Width = 1;
    c.Pen.Color = clGray;
    c.MoveTo(0, h);
    c.LineTo(0, 0);
    c.LineTo(w, 0);
    c.Pen.Color = kFrameLight;
    c.LineTo(w, h);
    c.LineTo(0, h);
}

void PaintBackground(TBitmap& Image, TColor Color) {
    TCanvas& c = Image.Canvas();
    c.Pen.Color = Color;
    c.Brush.Color = Color;
    c.Brush.Style = bsSolid;
    c.Brush.Bitmap = nullptr;
    c.FillRect(Rect(0, 0, Image.Width(), Image.Height()));
    DrawFrame(Image);
}

int Rnd(Extended x) {
    return static_cast<int>(Round(x));
}

void DrawCaptionAndFormula(TBitmap& Image, int Size, int Top, const std::u16string& Tokens,
                           bool Highlight, bool StackFractions, const QString& Caption,
                           int& FormulaTop, int& FormulaBottom) {
    TCanvas& canvas = Image.Canvas();
    canvas.Font.Name = QStringLiteral("Times New Roman");
    canvas.Font.Charset = DEFAULT_CHARSET;
    canvas.Font.Style = 0;
    canvas.Font.Width = 0;
    canvas.Font.SetSize(Size);
    if (!Highlight) {
        const TColor fontColor = canvas.Font.Color;
        const TBrush brush = canvas.Brush;
        canvas.Brush.Style = bsClear;
        canvas.Font.Color = kCaptionColor;
        canvas.TextOut(2, 0, Caption);
        canvas.Font.Color = fontColor;
        canvas.Brush = brush;
    }
    const int x = canvas.TextWidth(Caption) + 2 + canvas.TextWidth(QStringLiteral("8")) / 2;
    int width = 0;
    DrawFormulaAt(canvas, x, Top, Size, kFormulaColor, Highlight, Tokens, width, FormulaTop,
                  FormulaBottom, true, StackFractions);
}

} // namespace

void DrawFormulaAt(TCanvas& Canvas, int X, int Y, int Size, TColor Color, bool Highlight,
                   const std::u16string& Tokens, int& Width, int& Top, int& Bottom, bool Draw,
                   bool StackFractions) {
    const int S = Rnd(std::max(Canvas.Font.PixelsPerInch, 96) / Extended(72) * Size);
    // No picture shows more than a formula's length of text, and a longer token string is drawn
    // as plain text (DisplayTextForDrawing): what lies beyond is not copied.
    std::u16string text = Tokens.substr(0, MaxFormulaLength + 2);
    DisplayTextForDrawing(text);
    int depth = 0;
    TypesetFormula(Canvas, X, Y, S, Color, Highlight, text, Width, Top, Bottom, depth, Draw,
                   StackFractions);
}

int CenterFormulaTop(TBitmap& Image, int Size) {
    TFont& font = Image.Canvas().Font;
    font.SetSize(Size);
    return Rnd((Image.Height() - font.PixelsPerInch / Extended(72) * Size) / 2);
}

void DrawFormulaImage(TBitmap& Image, int TextSize, const std::u16string& Tokens, bool Highlight,
                      bool StackFractions, const QString& Caption, TColor BackColor) {
    if (Image.Empty()) return;
    PaintBackground(Image, BackColor);
    int size = Rnd(TextSize * Extended(1.2));
    int top = CenterFormulaTop(Image, size);
    int fTop = 0, fBottom = 0;
    DrawCaptionAndFormula(Image, size, top, Tokens, Highlight, StackFractions, Caption, fTop,
                          fBottom);
    const int height = Image.Height();
    if (top + fTop < 1 || top + fBottom >= height) {
        PaintBackground(Image, BackColor);
        if (fBottom - fTop > height - 2) {
            const Extended f = Extended(height - 2) / (fBottom - fTop);
            size = std::max(1, Rnd(size * f));
            top = 1 - Rnd(fTop * f);
        }
        DrawCaptionAndFormula(Image, size, top, Tokens, Highlight, StackFractions, Caption, fTop,
                              fBottom);
    }
    DrawFrame(Image);
}
