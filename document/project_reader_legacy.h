// The layouts of project files older than the current one (versions 1.6 to 2.7): the version
// gates taken from the tag, and the steps the reader of the current layout calls at them.
#pragma once

#include "core/point_records.h"
#include "core/segment_records.h"
#include "document/panel_state.h"
#include "document/project_tokens.h"

#include <QString>

#include <cstdint>

// Whether the file's tag is at least "Tarvik/win " and the version named (tags compare as
// plain strings). The "1" line that ends the panel section from 2.3 on needs no gate: the
// reader passes it on its way to the next separator.
struct TVersionGates {
    bool v17 = true; // the background section
    bool v19 = true; // an empty point slot is written as its letter and kind lines only
    bool v20 = true; // the value window's function; the interval's limits as formulas
    bool v21 = true; // curve ranges and variables, parameter rows, the x axis variable, 8 panels
    bool v22 = true; // connected figures with line style, pattern and a vertex list
    bool v25 = true; // point entries begin with their letter
    bool v26 = true; // connected figures on two lines with their visibility and drag flags
    bool v27 = true; // 22 point slots (U and V added after T)
    bool v28 = true; // colours as colour values, not palette numbers
};

TVersionGates VersionGates(const QString& Tag);

// The highest point slot a file of these gates writes.
int PointSlotsOf(const TVersionGates& Gates);

// Below 2.7 the rows read for old slots 6..n move to 8..n+2; rows 6 and 7 (U and V) are free.
void MoveOldPointRows(TRowListState<MaxPoints>& Rows, int n);

// The slot of point entry Entry below 2.5, where entries follow the slots (and below 2.7 the
// old numbering); 0 when it names no slot.
int OldPointSlot(int Entry, const TVersionGates& Gates);

// A vertex entry of a connected figure in the current numbering (252 is the origin); -1 when it
// names no point or axis.
int VertexInCurrentSlots(int v, const TVersionGates& Gates);

// Below 2.1 circles and polar curves had no ring width; a polar curve ran over 0..2Pi in θ
// with its ring drawn like its curve.
void CompleteOldFigure(TPointFunction& P);

// Below 2.6 a point can be dragged only by a constant coordinate, its ring only by a constant
// radius (the formulas compiled).
void LimitOldDragFlags(TPointFunction& P);

// Below 2.0: the interval's limits as numbers and its slice count, on one line.
void ReadOldIntervalLimits(TProjectTokens& T);

// Below 2.1: six panel positions and eight visibilities in the old panel numbering.
void ReadOldPanels(TProjectTokens& T);

// Below 2.8 a colour is a number of the 16-colour palette; a number beyond it is damage.
std::int32_t PaletteColour(std::int32_t Number);
