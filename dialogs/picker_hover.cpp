/*
 * Installs an event filter on a control that calls Open each time the pointer enters it while it
 * is enabled. The filter is parented to the control, so it is deleted with it.
 */
#include "dialogs/picker_hover.h"

#include <QEvent>
#include <QWidget>

namespace {

class HoverOpener final : public QObject {
public:
    HoverOpener(QWidget& Control, std::function<void()> Open)
        : QObject(&Control), open(std::move(Open)) {
        Control.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Enter && static_cast<QWidget*>(watched)->isEnabled()) open();
        return false;
    }

private:
    std::function<void()> open;
};

} // namespace

void OpenPickerOnHover(QWidget& Control, std::function<void()> Open) {
    new HoverOpener(Control, std::move(Open));
}
