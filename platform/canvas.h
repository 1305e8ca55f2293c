// The drawing interface with GDI semantics that every drawer of the program uses.
#pragma once

#include "platform/canvas_types.h"

#include <QString>
#include <span>
#include <vector>

class QImage;
class TBitmap;

// Pen, brush, font, copy mode, pen position and clip are plain state; the drawing calls read
// them. Derived canvases draw into an image (TRasterCanvas), record (TMetafileCanvas) or only
// follow the pen position (TNullCanvas).
class TCanvas {
public:
    TPen Pen;
    TBrush Brush;
    TFont Font;
    TCopyMode CopyMode = SRCCOPY;
    TPoint PenPos;

    virtual ~TCanvas() = default;

    void MoveTo(int x, int y) { PenPos = TPoint{x, y}; }
    // Draws from the pen position to (x, y); the end pixel is not drawn.
    void LineTo(int x, int y);
    void Polyline(std::span<const TPoint> points);
    // Filled with the alternate rule and outlined with the pen.
    void Polygon(std::span<const TPoint> points);
    // Right and bottom edges are excluded.
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    // Fill and frame with the brush, always in copy mode.
    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    // Counter-clockwise from the ray through (x3, y3) to the ray through (x4, y4).
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    // (x, y) is the top-left of the text cell.
    void TextOut(int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    TSize TextExtent(const QString& text) const;
    // Copies with CopyMode.
    void Draw(int x, int y, const TBitmap& bitmap);
    void StretchDraw(const TRect& dest, const TBitmap& bitmap);
    void CopyRect(const TRect& dest, const TBitmap& source, const TRect& sourceRect);
    // Copies every pixel of the bitmap except those of the transparent colour.
    void DrawTransparent(int x, int y, const TBitmap& bitmap, TColor transparent);
    virtual TColor GetPixel(int x, int y) const { return (void)x, (void)y, clWhite; }
    void SetPixel(int x, int y, TColor color);
    // Fills with the brush the area of the colour at (x, y) reachable from it.
    void FloodFill(int x, int y);

    void SetClipRect(const TRect& r);
    void ClearClip();
    bool HasClip() const { return clipOn; }
    const TRect& ClipRect() const { return clip; }

protected:
    bool clipOn = false;
    TRect clip;

    virtual void DoLine(TPoint from, TPoint to) = 0;
    virtual void DoPolyline(std::span<const TPoint> points) = 0;
    virtual void DoPolygon(std::span<const TPoint> points) = 0;
    virtual void DoRectangle(const TRect& r) = 0;
    virtual void DoFillRect(const TRect& r) = 0;
    virtual void DoFrameRect(const TRect& r) = 0;
    virtual void DoEllipse(const TRect& r) = 0;
    enum class ArcKind : std::uint8_t { Arc, Pie, Chord };
    virtual void DoArc(ArcKind kind, const TRect& box, TPoint start, TPoint end) = 0;
    virtual void DoTextOut(int x, int y, const QString& text) = 0;
    virtual void DoCopy(const TRect& dest, const QImage& source, const TRect& sourceRect) = 0;
    virtual void DoDrawTransparent(int x, int y, const QImage& source, TColor transparent) = 0;
    virtual void DoSetPixel(int x, int y, TColor color) = 0;
    virtual void DoFloodFill(int x, int y) = 0;
    virtual void DoClipChanged() {}

    friend class TMetafile;
};

// A canvas that draws nothing and only keeps the pen position, for measuring passes.
class TNullCanvas : public TCanvas {
protected:
    void DoLine(TPoint, TPoint) override {}
    void DoPolyline(std::span<const TPoint>) override {}
    void DoPolygon(std::span<const TPoint>) override {}
    void DoRectangle(const TRect&) override {}
    void DoFillRect(const TRect&) override {}
    void DoFrameRect(const TRect&) override {}
    void DoEllipse(const TRect&) override {}
    void DoArc(ArcKind, const TRect&, TPoint, TPoint) override {}
    void DoTextOut(int, int, const QString&) override {}
    void DoCopy(const TRect&, const QImage&, const TRect&) override {}
    void DoDrawTransparent(int, int, const QImage&, TColor) override {}
    void DoSetPixel(int, int, TColor) override {}
    void DoFloodFill(int, int) override {}
};
