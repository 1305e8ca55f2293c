// Renaming an object by moving it to a free slot of its kind: the record moves, the old slot
// becomes empty, and every formula, figure and binding that named the old slot names the new one.
#pragma once

#include "core/document_notice.h"

#include <QString>

// The slots of a kind that can be renamed into: y1..y20, C1..C9, the point letters without the
// origin, f..f5 and the 14 parameters; none for connected figures.
int SlotCount(TRowKind kind);

// Whether `slot` of `kind` can take a renamed object: an explicit function, relation or user
// function without text, a point slot of kind 0 (the origin never), a parameter without a row
// in the display order. Connected figures have no names to move.
bool SlotIsFree(TRowKind kind, int slot);

// The caption of a slot in the name menus: y1, C1, P, f1, θ for the '@' parameter.
QString SlotName(TRowKind kind, int slot);

// Moves the object of `oldSlot` to the free `newSlot` and renames it in every formula, with one
// undo snapshot of the state before and one redraw. A move that would make a formula refer to
// itself is refused with the circular-reference message and changes nothing. False when
// nothing was moved.
bool RenameObject(TRowKind kind, int oldSlot, int newSlot);
