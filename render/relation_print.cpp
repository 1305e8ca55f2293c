/*
 * Draws every visible relation straight onto the output canvases with vector hatching and no cache
 * layers, then restores both curve pens.
 */
#include "render/relation_print.h"

#include "core/document_tables.h"
#include "render/curve_pens.h"
#include "render/relation_drawing.h"

void printCfnGraph(ScaleT& Scale, TCanvas& GCanvas, TCanvas& Acanvas, bool AImageOn,
                   bool AimageOnly) {
    for (int i = 1; i <= MaxCfn; ++i) {
        if (!CfnVisible(i)) continue;
        DrawCfnGraphsubPlus(Scale, GCanvas, Acanvas, CfnImage[i], CfnFunctions[i], AImageOn,
                            AimageOnly, true);
    }
    RestoreCurvePen(GCanvas);
    RestoreCurvePen(Acanvas);
}
