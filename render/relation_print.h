// The relations in print and metafile output: drawn straight onto the output canvas at the
// output magnification, with vector hatching, no cache layers.
#pragma once

#include "platform/canvas.h"

class ScaleT;

// Every visible relation onto GCanvas (and its after-image copy onto Acanvas when recorded).
// The screen's region images are left as they are.
void printCfnGraph(ScaleT& Scale, TCanvas& GCanvas, TCanvas& Acanvas, bool AImageOn,
                   bool AimageOnly);
