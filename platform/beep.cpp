#include "platform/beep.h"

#include <QApplication>

#include <utility>

namespace {
std::function<void(unsigned)>& Handler() {
    static std::function<void(unsigned)> handler;
    return handler;
}
} // namespace

void SystemBeep(unsigned kind) {
    if (Handler()) return Handler()(kind);
    // Qt has one beep; the kinds differ only on systems with sound schemes.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

void SetBeepHandler(std::function<void(unsigned)> handler) {
    Handler() = std::move(handler);
}
