// What the data panel and the dialogs ask of the graph window and tell it, without its class:
// the mode it is in, the mode switch, the marker of the placing modes put off the view, and the
// window itself as a parent and a place on the screen.
// While no graph window exists the mode is Normal, the requests do nothing and there is no
// window.
#pragma once

#include "core/graph_mode.h"

#include <QColor>
#include <QRect>

class QWidget;

TGraphMode GraphWindowMode();
void SetGraphWindowMode(TGraphMode mode);
// The next pointer move draws no marker where the last one was (a dialog that took the
// picked point closed).
void ForgetGraphMarker();
// The graph window as a widget: the parent and anchor of dialogs, moved and measured by the
// data panel; null while none exists.
QWidget* GraphWindowWidget();
// The graph window's place and size on the screen, frame included; empty while none exists.
QRect GraphWindowFrame();
// The colour of the palette's tool bars, which the data panel's tool bar takes; invalid while
// no graph window exists.
QColor GraphToolBarColor();
