// Printing the graph: drawn for export at magnification 16 and laid on one page, centred
// across it, as a picture the printer can take.
#pragma once

#include "platform/canvas_types.h"

class ScaleT;
class TMetafile;
class TPrinter;

enum class [[nodiscard]] TPrintOutcome {
    Printed,
    NotBegun, // the printer could not begin the document
    Failed,   // a band of the picture could not be made, or the document not be written
    Stopped,  // the drawing was cut short
};

// Prints the graph of S on one page of printer at the size the print dialog gives: mode 11 in
// black and white, the others in colour with the grid colour for printing. The screen's
// palette is in force afterwards, whatever happened. The document begins only once the picture
// is drawn whole, and every way but Printed abandons it: no page goes to the printer and no
// file is written.
TPrintOutcome PrintGraph(ScaleT& S, TPrinter& printer, int mode);

// Where a picture of w x h printer pixels goes on a page of PW x PH: centred across, a thirtieth
// of the page below the top unless it is taller than 29/30 of the page.
TRect PrintPlacement(int PW, int PH, int w, int h);

// Draws the recording onto the printer into dest. Printer engines know no raster operations,
// so it is drawn into bitmaps, band by band to bound the memory, each scaled to its share of
// dest. False when a band's bitmap cannot be made.
bool PrintMetafile(TPrinter& printer, const TMetafile& picture, const TRect& dest);
