#include "graphwindow/paint_box.h"

#include <QPaintEvent>
#include <QPainter>

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
    // The image covers every pixel, so Qt needs to draw no background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPaintBox::SetBoxSize(int width, int height) {
    setFixedSize(width, height);
    if (screen.Width() == width && screen.Height() == height) return;
    screen.SetSize(width, height);
    screen.Fill(color);
}

void TPaintBox::SetColor(TColor c) {
    color = c;
}

void TPaintBox::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(e->rect(), screen.Image(), e->rect());
}
