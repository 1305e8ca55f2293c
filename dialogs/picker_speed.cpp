// The parameter-speed indicator the attribute picker shows above a parameter row while a step
// arrow is held: the word "fast" on each side and an arrow pointing away from the row's middle.
#include "core/ui_scale.h"
#include "dialogs/dialog_base.h"
#include "dialogs/set_color_form.h"

#include <QBitmap>
#include <QCoreApplication>
#include <QPainter>
#include <QPolygon>

#include <array>
#include <cmath>

class SpeedBox final : public QWidget {
public:
    SpeedBox(TFmSetColor& Form) : QWidget(&Form), form(Form) {
        setObjectName(QStringLiteral("panelprmspeed"));
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override { form.PaintSpeed(*this); }

private:
    TFmSetColor& form;
};

namespace {

constexpr int kAlpha = 200;
constexpr TColor kArrowFill = 0xEFEFFF;

// The right-pointing arrow in units of a fifth of the row's half width.
constexpr std::array<QPoint, 7> kArrow{
    {{0, -1}, {4, -1}, {4, -2}, {6, 0}, {4, 2}, {4, 1}, {0, 1}}};

QPolygon Arrow(QPoint at, double sx, double sy) {
    QPolygon poly;
    for (const QPoint& q : kArrow)
        poly << QPoint(at.x() + static_cast<int>(std::lround(q.x() * sx)),
                       at.y() + static_cast<int>(std::lround(q.y() * sy)));
    return poly;
}

} // namespace

void TFmSetColor::BuildSpeedIndicator() {
    panelprmspeed = new SpeedBox(*this);
}

void TFmSetColor::PaintSpeed(QWidget& Box) const {
    QPainter p(&Box);
    p.setRenderHint(QPainter::Antialiasing, false);
    QFont f = font();
    f.setBold(true);
    f.setPointSize(std::max(1, static_cast<int>(std::lround(0.7 * FormulaSizeBase))));
    p.setFont(f);
    p.setPen(QPen(ToQColor(clRed), 2));
    const int cx = centerpos.x(), cy = centerpos.y();
    const int gap = (5 * paneldd.x()) / 2;
    const int h = Box.height();
    p.drawText(QRect(0, cy - h / 2, std::max(0, cx - gap), h), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("fast"));
    p.drawText(QRect(cx + gap, cy - h / 2, std::max(0, Box.width() - cx - gap), h),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("fast"));
    p.setBrush(ToQColor(kArrowFill));
    const double s = paneldd.x() / 5.0;
    p.drawPolygon(Arrow(QPoint(cx + paneldd.x(), cy), s, s));
    p.drawPolygon(Arrow(QPoint(cx - paneldd.x(), cy), -s, s));
}

void TFmSetColor::SetPrmPanel(const QWidget& PrmPanel) {
    const int W = PrmPanel.width(), H = PrmPanel.height();
    SetFormOpacity(this, kAlpha / 255.0);
    panelprmspeed->setGeometry(0, 0, 4 * W, H);
    paneldd = QPoint(W / 2, H / 2);
    centerpos = QPoint(4 * W / 2, H / 2);
    // The parameter panel's colour is the transparent colour: only what is drawn shows.
    const QColor key = PrmPanel.palette().color(QPalette::Window);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, key);
    setPalette(pal);
    FloatAbove(PrmPanel.window());
    ShowPickerPanel(*panelprmspeed);
    QImage drawn(panelprmspeed->size(), QImage::Format_RGB32);
    drawn.fill(key);
    panelprmspeed->render(&drawn, QPoint(), QRegion(), QWidget::RenderFlags());
    setMask(QBitmap::fromImage(drawn.createMaskFromColor(key.rgb(), Qt::MaskInColor)));
    const QPoint top = PrmPanel.mapToGlobal(QPoint(W / 2, 0));
    move(top.x() - width() / 2, top.y() - height());
    // Painted now: the caller's wait processes no events.
    QCoreApplication::sendPostedEvents(this, 0);
    repaint();
}
