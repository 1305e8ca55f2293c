// The four start windows: the graph window (the application's main window), the formula keypad,
// the attribute picker and the data panel, created in this order, each by its factory.
#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

struct StartWindows {
    std::unique_ptr<QWidget> GraphAreaForm;
    std::unique_ptr<QWidget> CalcForm;
    std::unique_ptr<QWidget> FmSetColor;
    std::unique_ptr<QWidget> MainConsole;
};

// Makes one window; it sees the windows created before it.
using StartWindowFactory = std::function<std::unique_ptr<QWidget>(const StartWindows& created)>;

struct StartWindowFactories {
    StartWindowFactory GraphAreaForm;
    StartWindowFactory CalcForm;
    StartWindowFactory FmSetColor;
    StartWindowFactory MainConsole;
};

// The factories in use; each window's subsystem puts its own in place of the stand-in.
StartWindowFactories& StartWindowMakers();

// Sets the application's title and creates the four windows in their order. Closing the graph
// window ends the message loop; closing the others does not.
StartWindows CreateStartWindows();

// The program's start after its modules, as main() runs it: the windows created and wired, the
// graph window shown, then the project named by `arguments` (joined by blanks) opened.
StartWindows StartProgram(const QStringList& arguments);
