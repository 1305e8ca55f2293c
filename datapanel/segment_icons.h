// The picture of a connected-figure row: the figure's type icon in its line and fill colours,
// and the letters of its vertices.
#pragma once

#include "core/segment_records.h"
#include "platform/bitmap.h"

#include <QImage>

// The 30 x 20 icon of figure type 1..13 (any other type gives an empty icon). Pixel (0, 0)
// holds the background colour and pixel (2, 0) the colour of the lines, so a caller can tell
// them apart; a filled type's inside is background reachable from the first background pixel of
// row 12.
QImage SegmentTypeIcon(int SegType);

// Every pixel of colour oldColor becomes newColor.
void ReplaceImageColor(TBitmap& bitmap, TColor newColor, TColor oldColor);

// The icon of the figure's type coloured as the figure: lines in Colorno, the inside of a
// filled type in DcolorNo with its pattern, the background white.
void ColorSegmentIcon(TBitmap& icon, const Tsegment& seg);

// The row's picture: white with a sunken frame, the coloured icon at (10, 1) (enlarged by the
// picture scale) and the vertex letters in `font`, bold, at (Scaled(40), 2).
void DrawSegmentRowImage(TBitmap& image, const Tsegment& seg, const TFont& font);
