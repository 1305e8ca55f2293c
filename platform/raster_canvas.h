// The canvas over an RGB32 image: one-pixel lines are rasterised straight into the image; wide
// pens and fills are rasterised as spans, and text and one-pixel curves drawn by Qt, into a
// coverage mask that is then combined with the image by the pen mode, so every mode is exact,
// none goes through Qt's raster-operation path, and a primitive costs what it covers. Wide
// strokes that cannot combine a pixel twice skip the mask and go straight into the image.
#pragma once

#include "platform/canvas.h"
#include "platform/coverage_mask.h"
#include "platform/text_stamps.h"

#include <QImage>
#include <QPointF>
#include <cstdint>

struct WidePenShape;

class TRasterCanvas : public TCanvas {
public:
    explicit TRasterCanvas(QImage& target) : image(target) {}
    TColor GetPixel(int x, int y) const override;

    // A rectangle holding every pixel written since ResetPainted, through this canvas or noted
    // by the bitmap that owns the image; it may hold more. Lets a caller that cleared the
    // picture look for ink only where something was drawn since.
    void ResetPainted() { painted = TRect{}; }
    const TRect& PaintedBounds() const { return painted; }
    void NotePainted(const TRect& r);
    // The pixels written through this canvas or noted, each time they are written: the work
    // the drawing has done.
    std::uint64_t PixelsWritten() const { return written; }

protected:
    void DoLine(TPoint from, TPoint to) override;
    void DoPolyline(std::span<const TPoint> points) override;
    void DoPolygon(std::span<const TPoint> points) override;
    void DoRectangle(const TRect& r) override;
    void DoFillRect(const TRect& r) override;
    void DoFrameRect(const TRect& r) override;
    void DoEllipse(const TRect& r) override;
    void DoArc(ArcKind kind, const TRect& box, TPoint start, TPoint end) override;
    void DoTextOut(int x, int y, const QString& text) override;
    void DoCopy(const TRect& dest, const QImage& source, const TRect& sourceRect) override;
    void DoDrawTransparent(int x, int y, const QImage& source, TColor transparent) override;
    void DoSetPixel(int x, int y, TColor color) override;
    void DoFloodFill(int x, int y) override;

private:
    QImage& image;
    CoverageMask mask;
    TextStamps stamps;
    TRect painted;
    std::uint64_t written = 0;

    TRect Bounds() const;
    bool Cosmetic() const;
    WidePenShape WideShape() const;
    CoverageMask& PrepareMask();
    void FillMask(const TRect& r, std::uint8_t code);
    void StrokeCosmetic(std::span<const TPoint> points, bool closed);
    void StrokeCosmeticIntoMask(std::span<const TPoint> closedOutline, const TRect& clip);
    void StrokeWide(std::span<const QPointF> points, bool closed);
    // Strokes straight into the image when no pixel can be combined twice; false otherwise.
    bool StrokeWideDirect(std::span<const QPointF> points, bool closed);
    // Combines every marked pixel with the image and clears the mask; penOnly when the mask
    // holds nothing but pen pixels.
    void CombineMask(TPenMode mode, bool penOnly);
    void DrawShape(const class QPainterPath& path, bool filled, const TRect& extent);
};
