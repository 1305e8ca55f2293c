#pragma once

#include <QWidget>

#include <memory>

// Sets up the application object and creates the start windows in their fixed order.
// Returns the main window; closing it ends the message loop.
std::unique_ptr<QWidget> CreateStartWindows();
