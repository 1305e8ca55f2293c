// Pixel widths of the objects' line attributes at the UI factor, and the mark sizes of
// connected figures.
#pragma once

#include "core/formula_records.h"
#include "core/point_records.h"
#include "core/segment_records.h"

int LwidthPxOfEquation(const TEquationFunction& f);
int PWidthPxOfPoint(const TPointFunction& p);
int LwidthPxOfPoint(const TPointFunction& p);
int RWidthPxOfPoint(const TPointFunction& p);
int PWidthPxOfPointValue(const TPointValue& p);
// The value 255 is a marker, not a width, and passes through unchanged.
int LwidthPxOfPointValue(const TPointValue& p);
int RWidthPxOfPointValue(const TPointValue& p);
float PWidthPxOfPointValueF(const TPointValue& p);
int LwidthPxOfSegment(const Tsegment& s);

int ScaledMarkSizeLarge(); // Scaled(MarkSize * 1.5)
int ScaledMarkSizeSmall(); // Scaled(MarkSize * 0.8)
