// The label of a point or figure, placed at one of nine positions around its anchor.
#pragma once

#include <QString>

class TCanvas;

// Draws Text as a label anchored at pixel (X, Y). LabelPos 1..9 are upper left, lower left,
// upper right, lower right, centred, above, below, left and right; 10 and more put it at the
// anchor; below 1 nothing is drawn. Kind is the object's kind: the labels of horizontal (3)
// and vertical (4) lines are placed against the edges of the drawing area. Identity is the
// compile kind of the label's value markers.
void DrawObjectLabel(TCanvas& Canvas, int LabelPos, int X, int Y, int Kind, int Identity,
                     const QString& Text, bool bpntmode);
