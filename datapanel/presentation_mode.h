// Presentation mode: larger text, wider rows and a wider data panel for a projector.
#pragma once

class TMainConsole;

// How far both windows move left after the data panel grew: the amount d by which the panel's
// right edge passes the screen's width, when the graph window's left edge leaves room for it;
// otherwise 0.
int PresentationShift(int panelRight, int screenWidth, int graphLeft);

// Turns presentation mode over: the integral window closes, the text sizes and every row follow,
// both windows move left when the panel no longer fits, the notes panel is laid out again and
// the picture redrawn.
void TogglePresentationMode(TMainConsole& console);
