/*
 * Implements the row picture control. SetBounds sizes the bitmap to the control. paintEvent paints
 * a pending blank first, then copies the bitmap to the screen. A left-button release inside the
 * control goes through Click to OnClick.
 */
#include "datapanel/row_image.h"

#include "core/canvas_fill.h"
#include "platform/input_state.h"

#include <QMouseEvent>
#include <QPainter>

TRowImage::TRowImage(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TRowImage::SetBounds(int left, int top, int width, int height) {
    setGeometry(left, top, width, height);
    if (Picture.Width() != width || Picture.Height() != height) Picture.SetSize(width, height);
}

void TRowImage::paintEvent(QPaintEvent*) {
    if (blankPending) {
        PaintFramedImage(Picture, clWhite);
        blankPending = false;
    }
    QPainter p(this);
    p.drawImage(0, 0, Picture.Image());
}

void TRowImage::mouseReleaseEvent(QMouseEvent* e) {
    QWidget::mouseReleaseEvent(e);
    // A release outside the control, after dragging off it, gives no click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) Click();
}

void TRowImage::Click() {
    if (!IsKeyDown(vk::LButton)) OnClick();
}
