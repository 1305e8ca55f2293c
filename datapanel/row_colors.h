// Colours the row refreshes derive from the document: the after-image colour lists the renderer
// records in its next snapshot, and the colour of a point row's letter.
#pragma once

#include "core/formula_records.h"
#include "core/point_records.h"

#include <cstdint>
#include <utility>

// The colour a function's or relation's next after-image records; $FFFFFF = none.
std::int32_t EquationAImgColor(const TEquationFunction& f);
// The two colours a point's next after-image records (curve, and figure); $FFFFFF = none.
std::pair<std::int32_t, std::int32_t> PntAImgColors(const TPointFunction& p);
// The letter's colour: a sequence's own mark colour, else a figure's line colour, else the mark's.
std::int32_t PntLabelColor(const TPointFunction& p);
// The label's font colour: lightened while the name button is down (the object hidden).
std::int32_t RowFontColor(std::int32_t labelColor, bool down);

// Fills the after-image colour lists of functions, relations and points from the document.
void FillAfterImageColors();
