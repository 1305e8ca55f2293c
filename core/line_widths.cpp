/*
 * Converts stored width attributes to pixel pen widths by calling ScaledPenWidth with 1 as its
 * first argument. Also derives the two mark sizes from MarkSize.
 */
#include "core/line_widths.h"

#include "core/document_options.h"
#include "core/ui_scale.h"

int LwidthPxOfEquation(const TEquationFunction& f) {
    return ScaledPenWidth(1, f.Lwidth);
}
int PWidthPxOfPoint(const TPointFunction& p) {
    return ScaledPenWidth(1, p.PWidth);
}
int LwidthPxOfPoint(const TPointFunction& p) {
    return ScaledPenWidth(1, p.Lwidth);
}
int RWidthPxOfPoint(const TPointFunction& p) {
    return ScaledPenWidth(1, p.RWidth);
}
int PWidthPxOfPointValue(const TPointValue& p) {
    return ScaledPenWidth(1, p.PWidth);
}
int LwidthPxOfPointValue(const TPointValue& p) {
    return p.Lwidth == 255 ? 255 : ScaledPenWidth(1, p.Lwidth);
}
int RWidthPxOfPointValue(const TPointValue& p) {
    return ScaledPenWidth(1, p.RWidth);
}
float PWidthPxOfPointValueF(const TPointValue& p) {
    // The same integer width as PWidthPxOfPointValue, returned as a float.
    return static_cast<float>(PWidthPxOfPointValue(p));
}
int LwidthPxOfSegment(const Tsegment& s) {
    return ScaledPenWidth(1, s.Lwidth);
}

int ScaledMarkSizeLarge() {
    // MarkSize 8 gives 12 before Scaled is applied.
    return Scaled(MarkSize * 1.5L);
}
int ScaledMarkSizeSmall() {
    return Scaled(MarkSize * 0.8L);
}
