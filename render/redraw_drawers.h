// The drawers the redraw calls, gathered in one table so that each stage of the redraw can be
// watched on its own: tests put small drawers of their own in place of the real ones.
#pragma once

#include "core/layer_images.h"
#include "core/point_records.h"
#include "core/relation_image.h"

class ScaleT;
class TCanvas;
struct TEquationFunction;

struct TRedrawDrawers {
    void (*SetAxes)(ScaleT&, TCanvas&);
    void (*SetVIline)(ScaleT&, TCanvas&, bool showY);
    void (*SetBpntValue)(ScaleT&);
    void (*DrawBPnt)(ScaleT&, TCanvas&, bool printoutQ);
    bool (*BpntEmpty)();
    void (*GetPntValue)(ScaleT&);
    void (*SegmentsSetPvalue)(const TPntValue&);
    void (*SegmentsShowAll)(ScaleT&, TCanvas& GC, TCanvas& AC, bool AImageOn, bool AimageOnly);
    void (*DrawLocus)(ScaleT&, TCanvas& GC, TCanvas& AC, const TPntValue& Previous,
                      const TPntValue& Current, bool AimageOnly);
    void (*GetYfxvalue)(ScaleT&);
    void (*getLocusValue)(ScaleT&, bool rewriteonly, bool AimageOnly);
    void (*DrawLocusEquation)(ScaleT&, TCanvas& GC, TCanvas& AC, bool AImageOn, bool AimageOnly);
    void (*DrawYfxGraph)(ScaleT&, TCanvas& GC, TCanvas& AC, bool AImageOn, bool AimageOnly);
    void (*DrawPntGraph)(ScaleT&, TCanvas& GC, TCanvas& AC, TPntValue Values, bool AImageOn,
                         bool AimageOnly);
    void (*DrawPntGraph2)(ScaleT&, TCanvas&);
    void (*DrawCfnGraph)(ScaleT&, TLImage&, TCanvas& AC, bool AImageOn);
    void (*printCfnGraph)(ScaleT&, TCanvas& GC, TCanvas& AC, bool AImageOn, bool AimageOnly);
    void (*DrawCfnGraphsubPlus)(ScaleT&, TCanvas& GC, TCanvas& AC, Tcfnimage& RegionImage,
                                const TEquationFunction&, bool AImageOn, bool AimageOnly,
                                bool printoutQ);
};

// The program's own drawers.
TRedrawDrawers DefaultRedrawDrawers();

// The drawers in use; DefaultRedrawDrawers until a test replaces them.
extern TRedrawDrawers RedrawDrawers;
