// A dialog hidden by the window manager: a modal one blocks every other window of the program
// while nothing on the screen shows it, and a window manager that minimises a window together
// with the windows it belongs to takes the whole program off the screen with any dialog. The
// program brings such a dialog back itself.
#pragma once

class QWidget;

// From now on, a dialog (a QDialog or any modal window) that the window manager minimises is
// shown again at once, and takes the keys: the windows minimised along with it come back with
// it. Safe to call again.
void BringBackHiddenDialogs();

// Shows `window` un-minimised, above the program's other windows, with the keyboard focus: a
// window asked for again that is open already.
void BringToFront(QWidget& window);
