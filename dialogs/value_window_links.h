// Links the value and integral windows to the graph window: its tool buttons open and close
// them, and its pointer drags the integral's limits.
#pragma once

class TGraphAreaForm;

void LinkValueWindows(TGraphAreaForm& Graph);
