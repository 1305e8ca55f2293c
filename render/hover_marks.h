// The hover and drag highlights of the graph window, drawn straight onto the screen image of
// its paint box with the canvas's current pen mode: in XOR, drawn a second time they vanish.
#pragma once

#include "platform/canvas_types.h"

class ScaleT;

// The highlight of slot Pntno (a mark around a point or circle centre, the line of a line pair)
// or of the x axis (250) or the y axis (251), in colour $55AAAA; the pen's colour and width are
// restored afterwards. Nothing for an empty slot or any other number.
void ShowPoint(ScaleT& S, int Pntno);
// A circle mark around pixel Pntpos, or the whole axis line while the first vertices of a
// connected figure are picked over an axis; nothing at (-100, -100).
void ShowPointsub(ScaleT& S, TPoint Pntpos);
