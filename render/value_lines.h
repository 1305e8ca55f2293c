// The value line and the interval lines laid over the finished graph.
#pragma once

class ScaleT;
class TCanvas;

// The value line while it is switched on, the interval lines and the shaded area while the
// integral is switched on; showY also refreshes the numbers of the value and integral windows.
void SetVIline(ScaleT& S, TCanvas& Imagecanvas, bool showY);
