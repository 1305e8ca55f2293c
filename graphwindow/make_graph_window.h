// Creates the graph window, the application's main window, for the start-up, which knows it
// as a widget only; the others reach it through links/.
#pragma once

#include <memory>

class QWidget;

std::unique_ptr<QWidget> MakeGraphWindow();
