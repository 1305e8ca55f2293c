// The graph's drawing area: a widget that owns a screen image. Everything drawn "on the paint
// box" (the copy of layer 0, hover marks, rubber bands, XOR feedback) goes into that image
// through its canvas; painting the widget only copies the image to the screen.
#pragma once

#include "platform/bitmap.h"

#include <QWidget>

class TPaintBox final : public QWidget {
public:
    explicit TPaintBox(QWidget* parent = nullptr);

    TCanvas& Canvas() { return screen.Canvas(); }
    const QImage& ScreenImage() const { return screen.Image(); }
    // The widget and its screen image take the size; a new image starts in the box's colour.
    void SetBoxSize(int width, int height);
    // Copies a picture to the top-left of the screen image with the raster operation.
    void CopyFrom(const TBitmap& picture, TCopyMode rop);
    // Background of a fresh screen image ($BBGGRR).
    void SetColor(TColor color);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TBitmap screen;
    TColor color = clWhite;
};
