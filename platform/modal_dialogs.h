// Modal dialogs and window opacity, each with a seam for tests: a modal dialog runs through a
// runner tests can replace, the system colour dialog through a chooser, and a window's opacity is
// also recorded on the window so that it can be read where the window system ignores it.
#pragma once

#include "platform/color.h"

#include <QtGlobal>

#include <functional>

class QDialog;
class QWidget;

// Runs a dialog modally and returns its result. Tests put a runner in that fills the dialog and
// returns the result instead of waiting for a user; an empty runner restores exec().
using ModalRunner = std::function<int(QDialog&)>;
void SetModalRunner(ModalRunner Runner);
int RunModal(QDialog& Dialog);

// The system colour dialog: true and Color set when a colour was chosen, false (Color unchanged)
// after Cancel. Tests put a chooser in; an empty chooser restores the dialog.
using ColorChooser = std::function<bool(TColor& Color, QWidget* Parent)>;
void SetColorChooser(ColorChooser Chooser);
bool ChooseColor(TColor& Color, QWidget* Parent);

void SetFormOpacity(QWidget* Form, qreal Opacity);
qreal FormOpacity(const QWidget* Form);
