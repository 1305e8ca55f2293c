/*
 * Builds the drawer table from the program's own drawers and makes it the table in use when the
 * program starts, so each redraw stage calls through RedrawDrawers.
 */
#include "render/redraw_drawers.h"

#include "render/after_image_replay.h"
#include "render/after_images.h"
#include "render/axes.h"
#include "render/connected_figures.h"
#include "render/explicit_functions.h"
#include "render/loci.h"
#include "render/point_graph.h"
#include "render/point_values.h"
#include "render/relation_drawing.h"
#include "render/relation_print.h"
#include "render/value_lines.h"

TRedrawDrawers DefaultRedrawDrawers() {
    // The table is filled by position, so each drawer must stay at its field's place in
    // TRedrawDrawers; two drawers of one signature swapped would still compile.
    return TRedrawDrawers{SetAxes,      SetVIline,    SetBpntValue,      DrawBPnt,
                          BpntEmpty,    GetPntValue,  SegmentsSetPvalue, SegmentsShowAll,
                          DrawLocus,    GetYfxvalue,  getLocusValue,     DrawLocusEquation,
                          DrawYfxGraph, DrawPntGraph, DrawPntGraph2,     DrawCfnGraph,
                          printCfnGraph,
                          DrawCfnGraphsubPlus};
}

TRedrawDrawers RedrawDrawers = DefaultRedrawDrawers();
