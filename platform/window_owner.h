// One top-level window of the program belonging to another, as window managers keep it: above
// its owner, raised with it, never buried under it.
#pragma once

class QWidget;

// Makes `window` belong to `owner`. A window manager that met `window` before `owner` was on
// the screen could not tie them then; it is told again here, so call this once both are shown.
void KeepAboveOwner(QWidget& window, QWidget& owner);
