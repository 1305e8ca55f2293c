// The label font size and axis width of the current presentation mode.
#pragma once

class ScaleT;

// In presentation mode the labels are twice FontSize and the axes twice as wide; the change is
// marked for the next redraw.
void SetFontSize(ScaleT& S);
