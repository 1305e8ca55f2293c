// The drawing area of the graph window and what lies on it: the frame around it, the paint box
// that shows layer 0, the zoom preview over it and the formula tip beside the pointer.
#pragma once

class QLabel;
class QWidget;
class TPaintBox;

struct TDrawingArea {
    QWidget* Shape1 = nullptr;   // the two-pixel frame; it takes no input
    TPaintBox* GPaint = nullptr; // the drawing area
    QLabel* MImage = nullptr;    // the zoom and pan preview; the pointer works the area beneath
    QLabel* CoImage = nullptr;   // the formula tip
};

// The parts, children of the window's client area, in their stacking order.
TDrawingArea MakeDrawingArea(QWidget* client);
