// Edits of one object that the data panel's row menu, its name buttons and the scripts share:
// deleting it, clearing its after-images, setting a colour, showing or hiding it. Each changes
// the document and sends the notice of what changed.
#pragma once

#include "core/document_notice.h"

#include <cstdint>

// Deletes the object of a row without asking: the empty record through its store routine, a
// connected figure with an undo snapshot first. The origin point is never deleted.
void DeleteRowObject(TRowKind kind, int slot);
// Removes the object from every after-image snapshot and redraws.
void ClearAimageSub(TRowKind kind, int slot);
// The same without the redraw.
void ClearAimageData(TRowKind kind, int slot);
// Colortype 0, 1 or 2 sets the object's first, second or third colour; type 0 also refreshes
// the rows of that kind, whose labels take the object's colour. Other types, and kinds without
// colours, change nothing.
void SetObjectColor(TRowKind kind, int slot, std::int32_t Colorno, int Colortype);
// Shows a hidden function, relation, point or connected figure, or hides a shown one, and marks
// what its drawing changes. No redraw.
void ToggleObjectVisible(TRowKind kind, int slot);
