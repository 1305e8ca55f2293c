// The record of what changed since the last redraw: changed names and the change flags.
// The redraw reads it to recompute only what an edit affected.
#pragma once

#include <string>

// Token codes of changed objects into the changed-name set.
void MarkNamesChanged(const std::u16string& names);
void MarkNameRangeChanged(char16_t lo, char16_t hi);
bool IsNameChanged(char16_t code);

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

// The six flags cleared and the changed-name set emptied (end of every redraw).
void ClearChangeFlags();
void ResetChangeTracking();
