// The value line and the interval lines laid over the finished graph, and the shaded area of
// the integral. Everything is drawn in XOR, so drawing it twice removes it again.
#pragma once

class ScaleT;
class TCanvas;

// The value line while it is switched on, the interval lines and the shaded area while the
// integral is switched on; showY also refreshes the numbers of the value and integral windows.
void SetVIline(ScaleT& S, TCanvas& Imagecanvas, bool showY);
// The vertical line at the value window's x, while that window exists and is visible.
void SetVline(ScaleT& S, TCanvas& Imagecanvas, bool showY);
// The line of the interval's start (StartQ) or end, when its formula is shown and defined.
void SetIline(ScaleT& S, TCanvas& Imagecanvas, bool StartQ);
// The area between function DFuncno and function SFuncno (or the x axis) over the interval,
// shaded column by column in one colour where the function lies above and another below.
void SetInterval(ScaleT& S, TCanvas& Imagecanvas, bool showY);
