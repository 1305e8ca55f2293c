// The store routines: the one way in which an editor replaces a slot of the object tables.
// Each takes a slot and a complete, already compiled record (an empty record deletes), and
// leaves the document, the after-image history, the row order and rows, the renderer's change
// marks and the picture consistent with it: undo snapshot first, one redraw last, and the
// project marked modified.
#pragma once

#include "core/formula_records.h"
#include "core/point_records.h"

#include <cstdint>

// Explicit function y`n` (1..20).
void SetYfxData(int n, TEquationFunction rec);
// Relation C`n` (1..9); a point bound to it is moved onto the new curve.
void SetCfnData(int n, TEquationFunction rec);
// User function n (1..8: f, g, h, f1..f5).
void SetUsrData(int n, TTarvikfunction rec);
// Point n (1..22); kind 0 deletes it together with every connected figure that uses it.
void SetPntData(int n, TPointFunction rec);

// Plotting by click goes on from point n, as after storing it; nothing is stored.
void ContinuePlottingFrom(int n);

// Whether the two records hold the same point: every field the project text keeps (formulas by
// their typed text).
bool SamePointRecord(const TPointFunction& a, const TPointFunction& b);

// Whether storing `rec` over `old` keeps the point's after-images: the same kind, and nothing
// changed that moves what it traced.
bool PointKeepsAfterImages(const TPointFunction& old, const TPointFunction& rec);

// The four calculation modes of the options dialog; each change marks what it affects. No undo
// snapshot, no redraw.
void SetAngleMode(std::uint8_t angleMode, std::uint8_t areaMode, std::uint8_t logMode,
                  std::uint8_t circleModeNew);
