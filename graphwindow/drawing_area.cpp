/*
 * Builds the drawing area's four parts as children of the client widget. The later siblings stack
 * above the earlier ones, so the order is frame, paint box, formula tip and then preview. The
 * frame is disabled. The paint box gets a cross cursor and mouse tracking. Both labels start
 * hidden, and the pointer passes through both of them.
 */
#include "graphwindow/drawing_area.h"

#include "core/color_output.h"
#include "graphwindow/paint_box.h"

#include <QLabel>
#include <QPainter>

namespace {

constexpr TColor kFrameColor = 0xFFC1A0;

class TFrameShape final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QPen(ToQColor(kFrameColor), 2));
        p.setBrush(Qt::NoBrush);
        // The rectangle is inset by one pixel so that the two-pixel pen, centred on the edge,
        // covers pixels 0 to 2 and no part of it is cut off at the widget's border.
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

} // namespace

TDrawingArea MakeDrawingArea(QWidget* client) {
    TDrawingArea a;
    a.Shape1 = new TFrameShape(client);
    a.Shape1->setEnabled(false);
    a.GPaint = new TPaintBox(client);
    a.GPaint->setCursor(Qt::CrossCursor);
    a.GPaint->setMouseTracking(true);
    a.CoImage = new QLabel(client);
    a.CoImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    a.CoImage->hide();
    a.MImage = new QLabel(client);
    a.MImage->setScaledContents(true);
    // The pointer goes through the preview to the area beneath. (A disabled label would grey
    // its picture.)
    a.MImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    a.MImage->hide();
    return a;
}
