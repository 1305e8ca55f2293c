/*
 * Keeps a replaceable modal runner and colour chooser in function-local statics. RunModal and
 * ChooseColor use them when set, and exec or QColorDialog otherwise. Opacity is also stored as a
 * dynamic property on the window.
 */
#include "platform/modal_dialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QVariant>
#include <QWidget>

#include <utility>

namespace {

constexpr const char* kOpacity = "tarvikOpacity";

ModalRunner& Runner() {
    static ModalRunner runner;
    return runner;
}

ColorChooser& Chooser() {
    static ColorChooser chooser;
    return chooser;
}

} // namespace

void SetModalRunner(ModalRunner R) {
    Runner() = std::move(R);
}

int RunModal(QDialog& Dialog) {
    return Runner() ? Runner()(Dialog) : Dialog.exec();
}

void SetColorChooser(ColorChooser C) {
    Chooser() = std::move(C);
}

bool ChooseColor(TColor& Color, QWidget* Parent) {
    if (Chooser()) return Chooser()(Color, Parent);
    const QColor chosen = QColorDialog::getColor(ToQColor(Color), Parent);
    // An invalid colour means Cancel, and Color is left unchanged.
    if (!chosen.isValid()) return false;
    Color = FromQColor(chosen);
    return true;
}

void SetFormOpacity(QWidget* Form, qreal Opacity) {
    Form->setWindowOpacity(Opacity);
    Form->setProperty(kOpacity, Opacity);
}

qreal FormOpacity(const QWidget* Form) {
    const QVariant v = Form->property(kOpacity);
    // A window whose opacity was never set here reads as opaque.
    return v.isValid() ? v.toReal() : 1.0;
}
