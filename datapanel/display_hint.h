// The application's hint handler: the hint of the control under the pointer goes to the
// formula keypad's hint bar while the pointer is over the shown keypad, else to the graph
// window's status bar.
#pragma once

#include <QPoint>
#include <QString>

// Installs the handler once for the whole application.
void InstallDisplayHint();

// Writes `hint` where it belongs for a pointer at the global position `at`.
void DisplayHint(const QString& hint, QPoint at);
