// Attribute buttons open their picker panel as soon as the pointer rests on them.
#pragma once

#include <functional>

class QWidget;

// Runs Open whenever the pointer enters Control (Open calls one of the picker's Get operations).
void OpenPickerOnHover(QWidget& Control, std::function<void()> Open);
