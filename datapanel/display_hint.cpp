#include "datapanel/display_hint.h"

#include "dialogs/calc_form.h"
#include "links/graph_window_requests.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QLabel>
#include <QPointer>

namespace {

// A control's hint: the keypad keys keep theirs apart from the tooltip.
QString HintOf(const QWidget& w) {
    const QVariant hint = w.property("hint");
    return hint.isValid() ? hint.toString() : w.toolTip();
}

// The hint of the place under the pointer: the control's own, else that of the nearest control
// around it within its window; none over a window's bare background.
QString HintUnder(const QWidget& w) {
    for (const QWidget* p = &w; p && !p->isWindow(); p = p->parentWidget())
        if (const QString hint = HintOf(*p); !hint.isEmpty()) return hint;
    return {};
}

class HintHandler final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::Enter && e->type() != QEvent::Leave) return false;
        const auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->isWindow()) return false;
        if (e->type() == QEvent::Leave) {
            if (!HintOf(*w).isEmpty()) DisplayHint(QString(), QCursor::pos());
            return false;
        }
        // Every place the pointer enters shows its hint, or none: a control it left without a
        // leave of its own (a popup menu took the pointer meanwhile) keeps no hint on show.
        // An enter event that is no QEnterEvent carries no position.
        const auto* enter = dynamic_cast<const QEnterEvent*>(e);
        DisplayHint(HintUnder(*w), enter ? enter->globalPosition().toPoint() : QCursor::pos());
        return false;
    }
};

} // namespace

void InstallDisplayHint() {
    static QPointer<HintHandler> handler;
    if (handler) return;
    handler = new HintHandler(qApp);
    qApp->installEventFilter(handler);
}

void DisplayHint(const QString& hint, QPoint at) {
    const TCalcForm* keypad = Keypad();
    if (keypad && keypad->isVisible() && keypad->frameGeometry().contains(at)) {
        keypad->hintbar->setText(hint);
        return;
    }
    graph_window::SetStatusHint(hint);
}
