/*
 * Wires the parameters panel's bottom strip to program globals. Moving the speed bar converts its
 * position into RepeatInterval through SpeedBarInterval, and a touch filter puts the knob under
 * the finger. The after-image toggle sets CanAImg, and the two buttons stamp or clear after-images
 * on MainScale. SyncSpeedBar goes the other way: it sets the bar from RepeatInterval, and the
 * parameters panel calls it through RepeatIntervalReset.
 */
#include "datapanel/param_strip.h"

#include "coords/scale.h"
#include "core/document_options.h"
#include "core/layer_images.h"
#include "datapanel/main_console.h"
#include "datapanel/param_panel.h"
#include "datapanel/repeat_timing.h"
#include "render/after_images.h"
#include "render/set_scales.h"

#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QTouchEvent>

namespace {

// A touch on the speed bar puts the knob under the finger.
class SpeedBarTouch final : public QObject {
public:
    // Parenting the filter to the bar deletes it with the bar.
    explicit SpeedBarTouch(QSlider& bar) : QObject(&bar), bar(bar) {
        bar.setAttribute(Qt::WA_AcceptTouchEvents);
        bar.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: {
            auto* t = static_cast<QTouchEvent*>(e);
            // Accepting TouchBegin keeps Qt sending this touch's updates and end here, and
            // returning true keeps them from the slider itself.
            t->accept();
            // A touch event without points leaves the knob where it is.
            if (!t->points().isEmpty())
                bar.setValue(SpeedBarTouchPosition(t->points().first().position().x(), bar.width()));
            return true;
        }
        // A cancelled touch is swallowed and leaves the knob where the last point put it.
        case QEvent::TouchCancel: return true;
        default: return false;
        }
    }

private:
    QSlider& bar;
};

} // namespace

void ConnectParamStrip(TMainConsole& c) {
    QObject::connect(c.Trbar, &QSlider::valueChanged, &c,
                     [](int pos) { RepeatInterval = SpeedBarInterval(pos, RepeatIntervalBase); });
    new SpeedBarTouch(*c.Trbar);
    // After-images are recorded only while this button is up.
    QObject::connect(c.SBAimg, &QToolButton::toggled, &c, [](bool down) { CanAImg = !down; });
    QObject::connect(c.BtnToAImage, &QToolButton::clicked, &c, [] {
        if (!MainScale) return;
        ToAImage(*MainScale, LImage);
        SetScales(*MainScale, LImage);
    });
    QObject::connect(c.BtnClrAImage, &QToolButton::clicked, &c, [] {
        if (MainScale) ClrAImage(*MainScale, LImage, true);
    });
    c.Params->RepeatIntervalReset = [&c] { SyncSpeedBar(c); };
}

void SyncSpeedBar(TMainConsole& c) {
    // With valueChanged blocked, RepeatInterval keeps its exact value instead of taking the
    // interval of the rounded bar position.
    const QSignalBlocker quiet(c.Trbar);
    c.Trbar->setValue(SpeedBarPosition(RepeatInterval, RepeatIntervalBase));
}
