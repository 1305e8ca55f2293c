#include "platform/bitmap.h"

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
