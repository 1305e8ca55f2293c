// Hover test of the two limit lines of the integration interval, which the integral window lets
// the user drag.
#pragma once

class ScaleT;

// 3 when pixel column x is within Scaled(5) of the lower limit's line and Sdraggable, else 4 when
// it is that near the upper limit's line and Edraggable, else 0. An undefined limit stands at the
// value line's x; with that undefined too, it has no line to hit.
int OnIntervalEnd(ScaleT& S, int x, bool Sdraggable, bool Edraggable);
