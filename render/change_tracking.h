// The record of what changed since the last redraw: changed names, the change flags and the
// relations to recompute. The redraw reads it to recompute only what an edit affected.
#pragma once

#include "core/bounded_array.h"
#include "core/document_tables.h"
#include "engine/token_set.h"

#include <string>

// Token codes of the objects changed since the last redraw.
extern TTokenSet ChangedNames;
// ChangedNames as the last propagation found it: the names edited or dragged themselves.
extern TTokenSet LastChangedNames;
// [i]: relation Ci is recomputed in this redraw.
extern BoundedArray<bool, 1, MaxCfn> CfnRedraw;

// The characters of names, each a token code, into ChangedNames.
void MarkNamesChanged(const std::u16string& names);
// Every token code lo..hi into ChangedNames.
void MarkNameRangeChanged(char16_t lo, char16_t hi);

void MarkAllChanged();
void MarkValuesChanged();
void MarkScaleChanged();
void MarkFiguresChanged();
void MarkLocusStep();
void MarkAfterImageChanged();
void ClearAfterImageChanged();

bool IsAllChanged();
bool IsValuesChanged();
bool IsScaleChanged();
bool IsFiguresChanged();
bool IsLocusStep();
bool IsAfterImageChanged();

// The six flags cleared, then ClearChangedSets (end of every redraw).
void ClearChangeFlags();
// A redraw cut short by a stop keeps the names it was to recompute (ChangedNames as it ends),
// so that the next redraw recomputes them whole, whatever changed then.
void KeepChangesUndrawn();
// The names a cut-short redraw kept go into ChangedNames, with ValuesChanged; the redraw calls
// it after the change scripts ran, which fired for them already.
void MarkUndrawnChanged();
// Both changed-name sets emptied and CfnRedraw cleared.
void ClearChangedSets();
// The memory of the last propagation and the names kept undrawn forgotten, then ClearChangeFlags
// (module initialisation and the data panel's set-up).
void ResetChangeTracking();
