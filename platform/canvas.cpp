/*
 * Implements the public drawing calls of TCanvas on top of its protected Do hooks. Each call puts
 * its arguments in order, drops degenerate input, and then hands the work to the derived canvas.
 * Box-shaped figures get their corners sorted, so callers may give the corners in any order. Text
 * measures come from the font helpers. Clip calls update the shared clip state before
 * DoClipChanged tells the derived canvas. The pen position is kept here, so LineTo moves it even
 * on a canvas that draws nothing.
 */
#include "platform/canvas.h"

#include "platform/bitmap.h"
#include "platform/fonts.h"

#include <cmath>

// A negative Height is the em height in pixels: Height -16 at 96 pixels per inch gives 16 * 72 /
// 96 = 12 points. A positive cell height gives a negative size.
int TFont::Size() const {
    return int(std::lround(-double(Height) * 72.0 / PixelsPerInch));
}

// The inverse of Size, rounded to whole pixels: 12 points at 96 pixels per inch store Height -16,
// and 11 points store -15.
void TFont::SetSize(int points) {
    Height = -int(std::lround(double(points) * PixelsPerInch / 72.0));
}

void TCanvas::LineTo(int x, int y) {
    const TPoint to{x, y};
    // The pen moves to the end point after the line, so successive LineTo calls chain into a path.
    DoLine(PenPos, to);
    PenPos = to;
}

void TCanvas::Polyline(std::span<const TPoint> points) {
    // Fewer than two points make no line, so nothing reaches the derived canvas.
    if (points.size() >= 2) DoPolyline(points);
}

void TCanvas::Polygon(std::span<const TPoint> points) {
    if (points.size() >= 2) DoPolygon(points);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    // The corners are sorted, so Rectangle(10, 20, 0, 5) draws TRect{0, 5, 10, 20}.
    DoRectangle(TRect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
}

void TCanvas::FillRect(const TRect& r) {
    // Unlike Rectangle, the corners here are not sorted, so an inverted rectangle counts as empty
    // and is skipped.
    if (!r.IsEmpty()) DoFillRect(r);
}

void TCanvas::FrameRect(const TRect& r) {
    if (!r.IsEmpty()) DoFrameRect(r);
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    DoEllipse(TRect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    // Arc, Pie and Chord share DoArc and differ only in the kind; the two ray points pass through
    // unsorted.
    DoArc(ArcKind::Arc,
          TRect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)},
          TPoint{x3, y3}, TPoint{x4, y4});
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    DoArc(ArcKind::Pie,
          TRect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)},
          TPoint{x3, y3}, TPoint{x4, y4});
}

void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    DoArc(ArcKind::Chord,
          TRect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)},
          TPoint{x3, y3}, TPoint{x4, y4});
}

void TCanvas::TextOut(int x, int y, const QString& text) {
    if (!text.isEmpty()) DoTextOut(x, y, text);
}

TSize TCanvas::TextExtent(const QString& text) const {
    // The width is the font's advance for this text, and the height is the font's line height
    // whatever the text.
    return TSize{TextAdvance(Font, text), FontLineHeight(Font)};
}

int TCanvas::TextWidth(const QString& text) const {
    return TextAdvance(Font, text);
}

// Every line of a font has the same height, whatever its text.
int TCanvas::TextHeight(const QString&) const {
    return FontLineHeight(Font);
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
    if (bitmap.Empty()) return;
    // The whole bitmap is copied at its own size, so the destination box is the bitmap's size
    // placed at (x, y).
    DoCopy(TRect{x, y, x + bitmap.Width(), y + bitmap.Height()}, bitmap.Image(),
           TRect{0, 0, bitmap.Width(), bitmap.Height()});
}

void TCanvas::StretchDraw(const TRect& dest, const TBitmap& bitmap) {
    if (bitmap.Empty() || dest.IsEmpty()) return;
    // The whole bitmap is scaled to fill dest.
    DoCopy(dest, bitmap.Image(), TRect{0, 0, bitmap.Width(), bitmap.Height()});
}

void TCanvas::CopyRect(const TRect& dest, const TBitmap& source, const TRect& sourceRect) {
    if (source.Empty() || sourceRect.IsEmpty() || dest.IsEmpty()) return;
    DoCopy(dest, source.Image(), sourceRect);
}

void TCanvas::DrawTransparent(int x, int y, const TBitmap& bitmap, TColor transparent) {
    if (!bitmap.Empty()) DoDrawTransparent(x, y, bitmap.Image(), transparent);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    DoSetPixel(x, y, color);
}

void TCanvas::FloodFill(int x, int y) {
    DoFloodFill(x, y);
}

void TCanvas::SetClipRect(const TRect& r) {
    // The rectangle is stored as given, without being intersected with anything, and the flag is
    // set before the hook runs.
    clipOn = true;
    clip = r;
    DoClipChanged();
}

void TCanvas::ClearClip() {
    clipOn = false;
    clip = TRect{};
    // The stored rectangle is reset to all zeros, so ClipRect reads an empty rectangle after
    // clearing.
    DoClipChanged();
}
