// The records from which new objects are made, filled at start-up. ResetDefaultStyles refills the
// three style records, which the registry keys Default\Graph, Default\Segment and Default\Figure
// store under the same field names.
#pragma once

#include "core/formula_records.h"
#include "core/point_records.h"

#include <cstdint>

struct TGraphStyle { // a new function or relation
    std::int32_t ColorNo1 = 0;
    std::int32_t Width = 0;
    std::int32_t LineStyle = 0;
};

struct TSegmentStyle { // a new connected figure
    std::int32_t ColorNo1 = 0;
    std::int32_t Width = 0;
    std::int32_t LineStyle = 0;
};

struct TFigureStyle { // a new point or figure
    std::int32_t ColorNo1 = 0;
    std::int32_t RColorNo1 = 0;
    std::int32_t Width = 0;
    std::int32_t RWidth = 0;
    std::int32_t LineStyle = 0;
    std::int32_t Dimension = 0;
};

// Every formula that is cleared becomes a copy of it.
extern TTarvikfunction BlankFunction;
extern TEquationFunction DefaultEquation;
// An empty point slot (kind 0) until its formulas are set.
extern TPointFunction DefaultPoint;
extern TGraphStyle DefaultGraphStyle;
extern TSegmentStyle DefaultSegmentStyle;
extern TFigureStyle DefaultFigureStyle;

void ResetDefaultStyles();
// Fills BlankFunction, then DefaultEquation and DefaultPoint from it.
void FillTemplateRecords();
