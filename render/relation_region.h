// The region of a relation: the pixels where every condition of some and-group holds, hatched
// pixel by pixel on the screen or with vector lines and dots in print, and kept as the
// relation's region image for placing points in it.
#pragma once

#include "core/formula_records.h"
#include "core/relation_image.h"
#include "platform/canvas.h"
#include "render/relation_scan.h"

#include <cstdint>
#include <vector>

// Summary words that the region pass leaves in the pixel marks.
constexpr std::uint16_t RegionInsideMark = 0x10; // inside the region
constexpr std::uint16_t CurveZoneMark = 1;       // every inequality of some group holds

// The hatch pattern (1..10) and border style (0..5) a relation is drawn with; numbers past the
// tables (a damaged or foreign file) count as 0: no hatch, full solid-or-lighter borders.
int CfnHatchPattern(const TEquationFunction& cfunc);
int CfnBorderStyle(const TEquationFunction& cfunc);

// (A x - B y + C) mod 16 in 0..15 for pattern p (1..10); the pixel (x, y) lies on the pattern
// when it is 0.
int HatchPatternValue(int p, int x, int y);
// A screen hatch pixel: on the pattern, or with Bold (patterns 1..4 only) next to it.
bool IsHatchPixel(int p, int x, int y, bool Bold);
// The print hatch piece of pixel (x, y): 0 on the pattern, 1 beside it for patterns 5..10 (the
// second half of a shallow or steep line, or the second dot), -1 nothing.
int HatchDotKind(int p, int x, int y);

// The region pass over the pixel marks of a relation's condition pass. DrawBit and curvebit are
// the masks of the and-groups. Every mark becomes its summary (RegionInsideMark,
// CurveZoneMark). On the screen the inside pixels are hatched in the canvases' pen colours and
// recorded in Image, whose flags are then set; in print (printoutQ) the hatch goes through the
// straight-chord collector as lines or dots and Image is left alone, so the screen's image
// still serves the points kept on the region.
void DrawCfnGraphsubplot(TCanvas& GCanvas, TCanvas& Acanvas, Tcfnimage& Image, bool AImageOn,
                         bool AimageOnly, bool printoutQ, TPlotPixels& Plotpixels,
                         const std::vector<std::uint16_t>& DrawBit,
                         const std::vector<std::uint16_t>& curvebit, int ptnNo, bool bold);

// The region pass of relation cfunc with its group masks: the pens in the relation's colour,
// then DrawCfnGraphsubplot, bold for wide lines. Nothing when the first group is empty.
void DrawCfnRegion(TCanvas& GCanvas, TCanvas& Acanvas, Tcfnimage& Image,
                   const TEquationFunction& cfunc, const std::vector<std::uint16_t>& DrawBit,
                   const std::vector<std::uint16_t>& curvebit, bool AImageOn, bool AimageOnly,
                   bool printoutQ, TPlotPixels& Plotpixels);
