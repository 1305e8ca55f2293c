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
    if (width <= 0 || height <= 0) {
        image = QImage();
        pending = false;
        return;
    }
    if (width == Width() && height == Height()) return;
    image = QImage();
    pending = true;
    pendingWidth = width;
    pendingHeight = height;
    pendingColor = clWhite;
}

void TBitmap::MakePicture() const {
    pending = false;
    image = QImage(pendingWidth, pendingHeight, QImage::Format_RGB32);
    if (!image.isNull()) image.fill(ColorToRgb32(pendingColor));
}

// Filled, the picture is made: a caller may go on drawing through a canvas reference it took
// before the resize.
void TBitmap::Fill(TColor color) {
    if (pending) {
        pendingColor = color;
        MakePicture();
    } else if (!image.isNull()) {
        image.fill(ColorToRgb32(color));
    }
}

void TBitmap::FillRect(const TRect& r, TColor color) {
    Realize();
    const TRect area = IntersectRects(r, TRect{0, 0, image.width(), image.height()});
    if (area.IsEmpty()) return;
    const QRgb pixel = ColorToRgb32(color);
    for (int y = area.Top; y < area.Bottom; ++y)
        std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y)) + area.Left, area.Width(), pixel);
}

TRect TBitmap::InkBounds(TColor background) const {
    Realize();
    const QRgb bg = ColorToRgb32(background);
    const int w = image.width();
    // Most rows are blank: one comparison with a blank row (a vectorised memcmp) passes them.
    const std::vector<QRgb> blank(static_cast<std::size_t>(std::max(w, 0)), bg);
    const std::size_t rowBytes = blank.size() * sizeof(QRgb);
    TRect r{w, image.height(), 0, 0};
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::memcmp(row, blank.data(), rowBytes) == 0) continue;
        const QRgb* end = row + w;
        const QRgb* first = std::find_if(row, end, [bg](QRgb p) { return p != bg; });
        const QRgb* last = std::find_if(std::make_reverse_iterator(end),
                                        std::make_reverse_iterator(first),
                                        [bg](QRgb p) { return p != bg; })
                               .base();
        r.Left = std::min(r.Left, int(first - row));
        r.Right = std::max(r.Right, int(last - row));
        r.Top = std::min(r.Top, y);
        r.Bottom = y + 1;
    }
    return r.IsEmpty() ? TRect{} : r;
}

void TBitmap::Assign(const TBitmap& other) {
    if (&other != this) {
        image = other.Image().copy();
        pending = false;
    }
}

void TBitmap::Assign(const QImage& picture) {
    image = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
    pending = false;
}
