// The script commands that change the view: SetArea, SetAreaSize, SetCenterPos and Zoom. Each
// redraws at once; an undefined argument makes it do nothing.
#pragma once

#include "core/formula_records.h"
#include "core/numeric.h"

// A range a script may set on one axis: finite ends and a width that is not lost against their
// size, so that the pixel mapping stays finite.
bool IsScriptViewRange(Extended Low, Extended High);

// SetArea(x1, y1, x2, y2): the corners in any order. Equal corners, or a range too narrow to
// map, stop the chain with "範囲指定の不正".
void MacroSetArea(const TTarvikfunction& x1, const TTarvikfunction& y1,
                  const TTarvikfunction& x2, const TTarvikfunction& y2);
// SetAreaSize(w, h): the drawing area's pixel size, the world range kept. A size outside
// 150..2500 by 150..1600 stops the chain with the size message.
void MacroSetAreaSize(const TTarvikfunction& w, const TTarvikfunction& h);
// SetCenterPos(x, y) or SetCenterPos(P): the view centred there at the same scale.
void MacroSetCenterPos(const TTarvikfunction& f0, const TTarvikfunction& f1);
// Zoom(f), 0.01 < f <= 100: the centre kept, each half-width divided by f.
void MacroZoom(const TTarvikfunction& f);
