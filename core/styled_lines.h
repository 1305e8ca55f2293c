// Line styles, geometric pens and the styled polylines and polygons every drawer uses.
#pragma once

#include "core/numeric.h"
#include "core/plane_types.h"
#include "platform/canvas.h"

#include <cstdint>
#include <span>

// End caps of SetGeometricPen as the documents store them.
constexpr std::uint32_t PS_ENDCAP_ROUND = 0x000;
constexpr std::uint32_t PS_ENDCAP_SQUARE = 0x100;
constexpr std::uint32_t PS_ENDCAP_FLAT = 0x200;

// 0 clear, 1 solid, 2 dash, 3 dot, 4 dash-dot; any other number solid.
TPenStyle LineStylePen(std::uint8_t Style);
// Makes a pen wider than 1 and not white geometric, with its dash style and the end caps
// (flat when capStyle is on, else EndCap); True when it did. A solid pen with capStyle off is
// left as it is. The brush is always left clear.
bool SetGeometricPen(TCanvas& Canvas, std::uint32_t EndCap);
// The points as one polyline with the styled pen; a clear or white pen draws nothing. Pen and
// brush are restored.
void DrawStyledLine(TCanvas& Canvas, std::span<const TPoint> Points, std::uint32_t EndCap);
void DrawStyledPolyline(TCanvas& Canvas, std::span<const TPoint> Points);
// Fills with the brush (a white solid brush fills nothing), then outlines as a closed styled
// polyline with round ends.
void DrawStyledPolygon(TCanvas& Canvas, std::span<const TPoint> Points);
TpointE PointE(Extended x, Extended y);
