// The label font size and axis width of the current presentation mode.
#pragma once

class ScaleT;

// The text size the options dialog's scale reset offers: 10, or 20 in presentation mode.
extern int OptionSampleTextSize;

// In presentation mode the labels are twice FontSize and the axes twice as wide; the change is
// marked for the next redraw. Also sets OptionSampleTextSize.
void SetFontSize(ScaleT& S);
