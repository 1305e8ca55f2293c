// The pen state every curve and figure drawer leaves behind.
#pragma once

class TCanvas;

// Black solid pen of width 1 in copy mode, and a solid black brush.
void RestoreCurvePen(TCanvas& Canvas);
