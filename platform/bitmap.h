// A bitmap: an RGB32 image with a canvas that draws into it. A new size is only noted until the
// picture is filled, read or drawn on through Canvas(), so bitmaps that are never used (the
// layers of relations a project does not have, backups nobody takes) cost no memory and no
// clearing.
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

    int Width() const { return pending ? pendingWidth : image.width(); }
    // False while a size is only noted: the picture has not been made since.
    bool Made() const { return !pending; }
    // A picture not made yet is all of the colour it is to be made in: true with that colour.
    bool Unmade(TColor& color) const {
        color = pendingColor;
        return pending;
    }
    int Height() const { return pending ? pendingHeight : image.height(); }
    // Makes the picture: a size that cannot be allocated shows here.
    bool Empty() const {
        Realize();
        return image.isNull();
    }
    // Resizing keeps nothing: the new picture is white. A size that cannot be allocated leaves
    // an empty bitmap.
    void SetSize(int width, int height);
    void SetWidth(int width) { SetSize(width, Height()); }
    void SetHeight(int height) { SetSize(Width(), height); }
    void Fill(TColor color);
    // Fill for a caller that keeps no canvas reference from before a resize: a picture not made
    // yet stays unmade, to be made in the colour when first used, so a layer or row that is
    // cleared but never drawn on costs no memory and no clearing.
    void Clear(TColor color);
    // The pixels of r (cut to the picture) set as Fill sets them.
    void FillRect(const TRect& r, TColor color);
    // The smallest rectangle holding every pixel that differs from the colour filled with;
    // empty when there is none.
    TRect InkBounds(TColor background) const;
    // The same, looking only within a rectangle the caller knows to hold every such pixel.
    TRect InkBounds(TColor background, const TRect& within) const;
    // Takes a copy of another bitmap's picture (the canvas state stays).
    void Assign(const TBitmap& other);
    // Takes another bitmap's picture without copying it: the pixels are copied only when one of
    // the two is drawn on while the other still holds them.
    void Share(const TBitmap& other);
    // The caller is about to set every pixel: a picture still shared with another bitmap is
    // replaced by a fresh one of the same size instead of being copied first.
    void PrepareOverwrite();
    void Assign(const QImage& picture);

    TRasterCanvas& Canvas() {
        Realize();
        return canvas;
    }
    const QImage& Image() const {
        Realize();
        return image;
    }
    QImage& Image() {
        Realize();
        return image;
    }

private:
    mutable QImage image;
    // Mutable: making a pending picture notes it as painted.
    mutable TRasterCanvas canvas{image};
    // A size set and not made yet, with the colour it is to be filled with.
    mutable bool pending = false;
    int pendingWidth = 0;
    int pendingHeight = 0;
    TColor pendingColor = clWhite;

    void Realize() const {
        if (pending) MakePicture();
    }
    void MakePicture() const;
};
