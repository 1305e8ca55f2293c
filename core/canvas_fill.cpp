/*
 * Fills a canvas, a bitmap or a picture with one solid colour and draws a sunken frame around a
 * picture. FillImage and FillBitmap pass the bitmap's own size to FillCanvas, and PaintFramedImage
 * fills before it frames, so the frame lies on top of the fill.
 */
#include "core/canvas_fill.h"

#include <QGuiApplication>
#include <QPalette>

void FillCanvas(TCanvas& Canvas, TColor Color, int Width, int Height) {
    Canvas.Brush.Color = Color;
    Canvas.Brush.Style = bsSolid;
    // Clearing the bitmap keeps a pattern set by SetBrushPattern from taking the place of the
    // solid fill.
    Canvas.Brush.Bitmap = nullptr;
    Canvas.FillRect(Rect(0, 0, Width, Height + 1));
}

void FillImage(TBitmap& Image, TColor Color) {
    FillCanvas(Image.Canvas(), Color, Image.Width(), Image.Height());
}

void FillBitmap(TBitmap& Bitmap, TColor Color) {
    FillCanvas(Bitmap.Canvas(), Color, Bitmap.Width(), Bitmap.Height());
}

void PaintFramedImage(TBitmap& Image, TColor Color) {
    Image.Canvas().Pen.Color = Color;
    Image.Canvas().Brush.Color = Color;
    FillImage(Image, Color);
    DrawSunkenFrame(Image);
}

void DrawSunkenFrame(TBitmap& Image) {
    TCanvas& c = Image.Canvas();
    // w and h are the last pixel column and row, so a 10x10 picture is framed on 0..9.
    const int w = Image.Width() - 1, h = Image.Height() - 1;
    c.Pen.Color = clGray;
    c.MoveTo(0, h);
    c.LineTo(0, 0);
    c.LineTo(w, 0);
    // The light edge follows the application palette's Light role.
    c.Pen.Color = FromQColor(QGuiApplication::palette().color(QPalette::Light));
    c.LineTo(w, h);
    c.LineTo(0, h);
}

void NoOperation() {}
