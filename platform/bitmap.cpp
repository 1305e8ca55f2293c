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
        return;
    }
    if (width == Width() && height == Height()) return;
    image = QImage(width, height, QImage::Format_RGB32);
    if (!image.isNull()) image.fill(ColorToRgb32(clWhite));
}

void TBitmap::Fill(TColor color) {
    if (!image.isNull()) image.fill(ColorToRgb32(color));
}

void TBitmap::Assign(const TBitmap& other) {
    if (&other != this) image = other.image.copy();
}

void TBitmap::Assign(const QImage& picture) {
    image = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB32);
}
