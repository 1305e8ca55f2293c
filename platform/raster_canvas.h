// The canvas over an RGB32 image: one-pixel lines are rasterised straight into the image; wide
// pens, fills and text are drawn by Qt into a coverage mask and then combined with the image by
// the pen mode, so every mode is exact and none goes through Qt's raster-operation path.
#pragma once

#include "platform/canvas.h"

#include <QImage>

class TRasterCanvas : public TCanvas {
public:
    explicit TRasterCanvas(QImage& target) : image(target) {}
    TColor GetPixel(int x, int y) const override;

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
    // Codes of the coverage mask; 0 is untouched.
    QImage mask;

    TRect Bounds() const;
    bool Cosmetic() const;
    void StrokeCosmetic(std::span<const TPoint> points, bool closed);
    QImage& PrepareMask(const TRect& area);
    void CombineMask(const TRect& area, TPenMode mode);
    void DrawShape(const class QPainterPath& fill, const class QPainterPath& outline, bool filled,
                   const TRect& extent);
};
