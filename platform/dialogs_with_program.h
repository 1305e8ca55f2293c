// The program's modeless dialogs (the note window, the property dialogs, the value windows) are
// tool windows of its main windows: a window manager that minimises the graph window, and the
// data panel with it, leaves a dialog owned by no window of its own on the screen. The program
// takes them along itself.
#pragma once

#include <QList>

class QWidget;

// From now on, while one of `mainWindows` is minimised the modeless dialogs are minimised too,
// and they are shown again once none is; a main window brought to the front, by the program or
// by the window manager alone, has them above it. Safe to call again: the last list counts.
void TakeDialogsAlong(const QList<QWidget*>& mainWindows);

// Whether `window` is a modeless dialog minimised because a main window is: it stays so until
// the program is restored.
bool AwayWithProgram(const QWidget& window);
