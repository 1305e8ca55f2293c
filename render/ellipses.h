// Whole ellipses, arcs, sectors and bows in fractional output pixels, drawn by their visible part
// with the styled pens so that no figure however large sends coordinates beyond
// ±ViewCoordLimit to the canvas.
#pragma once

#include "coords/scale.h"
#include "platform/canvas.h"
#include "platform/extended.h"

#include <cstdint>

// arctype of arc1.
constexpr std::uint8_t ArcOpen = 0;
constexpr std::uint8_t ArcSector = 1; // closed through the centre
constexpr std::uint8_t ArcBow = 2;    // closed by the chord

// The part of the ellipse in the box (x1, y1)-(x2, y2) that runs counter-clockwise on the screen
// from the ray through (x3, y3) to the ray through (x4, y4), with the canvas's pen and brush.
void arc1(ScaleT& scale, TCanvas& dcanvas, Extended x1, Extended y1, Extended x2, Extended y2,
          Extended x3, Extended y3, Extended x4, Extended y4, std::uint8_t arctype);
// The whole ellipse in the box (x1, y1)-(x2, y2), outline and fill, correct at any size.
void ellipse1(ScaleT& scale, TCanvas& dcanvas, Extended x1, Extended y1, Extended x2, Extended y2);
