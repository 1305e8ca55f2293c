/*
 * Makes bitmaps lazily: SetSize only records a size and a fill colour, and Realize makes the RGB32
 * picture on the first read, fill or canvas use. Each change to the whole picture or to part of it
 * is reported to the canvas through NotePainted. Share relies on QImage's implicit sharing, and
 * PrepareOverwrite ends that sharing without copying pixels.
 */
#include "platform/bitmap.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

TBitmap::TBitmap(int width, int height) {
    SetSize(width, height);
}

TBitmap::TBitmap(const QImage& picture) {
    Assign(picture);
}

void TBitmap::SetSize(int width, int height) {
    // A width or height of zero or less gives an empty bitmap with nothing pending.
    if (width <= 0 || height <= 0) {
        image = QImage();
        pending = false;
        return;
    }
    // The same size keeps the current picture and its pixels, or the pending size and its colour.
    if (width == Width() && height == Height()) return;
    // The old picture is released at once, before the new one is made.
    image = QImage();
    pending = true;
    pendingWidth = width;
    pendingHeight = height;
    pendingColor = clWhite;
}

void TBitmap::MakePicture() const {
    pending = false;
    image = QImage(pendingWidth, pendingHeight, QImage::Format_RGB32);
    // A failed allocation leaves a null image, and NotePainted then gets an empty rectangle.
    if (!image.isNull()) image.fill(ColorToRgb32(pendingColor));
    canvas.NotePainted(TRect{0, 0, image.width(), image.height()});
}

// Filled, the picture is made: a caller may go on drawing through a canvas reference it took
// before the resize.
void TBitmap::Fill(TColor color) {
    if (pending) {
        // A pending picture is made straight in the fill colour, so its pixels are filled once
        // rather than white first.
        pendingColor = color;
        MakePicture();
    } else if (!image.isNull()) {
        image.fill(ColorToRgb32(color));
        canvas.NotePainted(TRect{0, 0, image.width(), image.height()});
    }
}

void TBitmap::Clear(TColor color) {
    if (pending)
        pendingColor = color;
    else
        Fill(color);
}

void TBitmap::FillRect(const TRect& r, TColor color) {
    // A pending picture is made before its pixels are written.
    Realize();
    const TRect area = IntersectRects(r, TRect{0, 0, image.width(), image.height()});
    if (area.IsEmpty()) return;
    canvas.NotePainted(area);
    const QRgb pixel = ColorToRgb32(color);
    // White (and any pixel of four equal bytes) is a byte fill, which memset does fastest.
    const bool bytes = pixel == (pixel & 0xFFu) * 0x01010101u;
    for (int y = area.Top; y < area.Bottom; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y)) + area.Left;
        if (bytes)
            std::memset(row, int(pixel & 0xFFu), std::size_t(area.Width()) * sizeof(QRgb));
        else
            std::fill_n(row, area.Width(), pixel);
    }
}

TRect TBitmap::InkBounds(TColor background) const {
    Realize();
    return InkBounds(background, TRect{0, 0, image.width(), image.height()});
}

TRect TBitmap::InkBounds(TColor background, const TRect& within) const {
    Realize();
    const TRect area = IntersectRects(within, TRect{0, 0, image.width(), image.height()});
    if (area.IsEmpty()) return TRect{};
    const QRgb bg = ColorToRgb32(background);
    const int w = area.Width();
    // Rows are compared with a blank row by memcmp, which is vectorised: a blank row in one
    // comparison, and of an inked row only the parts outside the bounds found so far.
    const std::vector<QRgb> blank(static_cast<std::size_t>(w), bg);
    const auto differs = [&blank](const QRgb* from, int n) {
        return n > 0 && std::memcmp(from, blank.data(), std::size_t(n) * sizeof(QRgb)) != 0;
    };
    const auto ink = [bg](QRgb p) { return p != bg; };
    // Columns relative to area.Left while scanning.
    TRect r{w, area.Bottom, 0, area.Top};
    for (int y = area.Top; y < area.Bottom; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y)) + area.Left;
        if (!differs(row, w)) continue;
        r.Top = std::min(r.Top, y);
        r.Bottom = y + 1;
        // Only the part left of the bounds found so far is searched, and its first inked pixel
        // becomes the new left edge.
        if (differs(row, r.Left)) r.Left = int(std::find_if(row, row + r.Left, ink) - row);
        // Right is one past the last inked pixel, found by a reverse search from the row's end
        // down to the current Right. With w = 10 and ink at columns 2 and 6, the first such row
        // gives Left 2 and Right 7.
        if (differs(row + r.Right, w - r.Right))
            r.Right = int(std::find_if(std::make_reverse_iterator(row + w),
                                       std::make_reverse_iterator(row + r.Right), ink)
                              .base() -
                          row);
    }
    // Without any inked row the inverted start remains, and the result is an empty rectangle.
    if (r.IsEmpty()) return TRect{};
    // Columns are shifted back from area-relative to picture coordinates.
    return TRect{r.Left + area.Left, r.Top, r.Right + area.Left, r.Bottom};
}

void TBitmap::Assign(const TBitmap& other) {
    if (&other != this) {
        // Image() makes the other bitmap's pending picture first, and copy() gives this bitmap
        // pixels of its own.
        image = other.Image().copy();
        pending = false;
        canvas.NotePainted(TRect{0, 0, image.width(), image.height()});
    }
}

void TBitmap::Share(const TBitmap& other) {
    if (&other == this) return;
    // The QImage is shared rather than copied and detaches on the first write by either holder.
    image = other.Image();
    pending = false;
    canvas.NotePainted(TRect{0, 0, image.width(), image.height()});
}

void TBitmap::PrepareOverwrite() {
    // Only a picture still shared with another holder is replaced; the fresh picture's pixels are
    // left unset, for the caller to write.
    if (!pending && !image.isNull() && !image.isDetached())
        image = QImage(image.width(), image.height(), image.format());
}

void TBitmap::Assign(const QImage& picture) {
    // Other formats are converted to RGB32, so every scanline is a row of QRgb.
    image = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    pending = false;
    canvas.NotePainted(TRect{0, 0, image.width(), image.height()});
}
