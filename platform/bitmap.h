// A bitmap: an RGB32 image with a canvas that draws into it.
#pragma once

#include "platform/raster_canvas.h"

#include <QImage>

class TBitmap {
public:
    TBitmap() = default;
    TBitmap(int width, int height);
    explicit TBitmap(const QImage& picture);
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return image.width(); }
    int Height() const { return image.height(); }
    bool Empty() const { return image.isNull(); }
    // Resizing keeps nothing: the new picture is white. A size that cannot be allocated leaves
    // an empty bitmap.
    void SetSize(int width, int height);
    void SetWidth(int width) { SetSize(width, Height()); }
    void SetHeight(int height) { SetSize(Width(), height); }
    void Fill(TColor color);
    // Takes a copy of another bitmap's picture (the canvas state stays).
    void Assign(const TBitmap& other);
    void Assign(const QImage& picture);

    TCanvas& Canvas() { return canvas; }
    const QImage& Image() const { return image; }
    QImage& Image() { return image; }

private:
    QImage image;
    TRasterCanvas canvas{image};
};
