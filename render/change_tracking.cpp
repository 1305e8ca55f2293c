/*
 * Keeps the change record in file-level state. The name sets and the relation flags are global,
 * while the six flags and the undrawn names are private to this file and reached through the Mark,
 * Is and Clear calls. Edits add to the record. A redraw that is cut short copies ChangedNames into
 * UndrawnNames, a later redraw folds them back with MarkUndrawnChanged, and ClearChangeFlags
 * empties the record when a redraw ends.
 */
#include "render/change_tracking.h"

#include "engine/token_codes.h"
#include "render/propagation.h"

TTokenSet ChangedNames;
TTokenSet LastChangedNames;
BoundedArray<bool, 1, MaxCfn> CfnRedraw;

namespace {

bool AllChanged = false;
bool ValuesChanged = false;
bool ScaleChanged = false;
bool FiguresChanged = false;
bool LocusStep = false;
bool AfterImageChanged = false;
// What a cut-short redraw left to recompute.
TTokenSet UndrawnNames;

} // namespace

void MarkNamesChanged(const std::u16string& names) {
    ChangedNames = TokenSetUnion(ChangedNames, StrToTokenSet(names));
}

void MarkNameRangeChanged(char16_t lo, char16_t hi) {
    IncludeCharRange(ChangedNames, lo, hi);
}

void MarkAllChanged() {
    AllChanged = true;
    // The area token is also put into ChangedNames, so checks that go by names see the area as
    // changed.
    IncludeToken(ChangedNames, tk::area);
}
void MarkValuesChanged() {
    ValuesChanged = true;
}
void MarkScaleChanged() {
    ScaleChanged = true;
}
void MarkFiguresChanged() {
    FiguresChanged = true;
}
void MarkLocusStep() {
    LocusStep = true;
}
void MarkAfterImageChanged() {
    AfterImageChanged = true;
}
void ClearAfterImageChanged() {
    AfterImageChanged = false;
}

bool IsAllChanged() {
    return AllChanged;
}
bool IsValuesChanged() {
    return ValuesChanged;
}
bool IsScaleChanged() {
    return ScaleChanged;
}
bool IsFiguresChanged() {
    return FiguresChanged;
}
bool IsLocusStep() {
    return LocusStep;
}
bool IsAfterImageChanged() {
    return AfterImageChanged;
}

void ClearChangeFlags() {
    AllChanged = ValuesChanged = ScaleChanged = FiguresChanged = LocusStep = AfterImageChanged =
        false;
    ClearChangedSets();
}

void KeepChangesUndrawn() {
    UndrawnNames = TokenSetUnion(UndrawnNames, ChangedNames);
}

void MarkUndrawnChanged() {
    // With nothing kept it returns early, so ValuesChanged is not raised for nothing.
    if (IsTokenSetEmpty(UndrawnNames)) return;
    ChangedNames = TokenSetUnion(ChangedNames, UndrawnNames);
    ValuesChanged = true;
    // Emptied once merged, so the kept names are recomputed by one redraw only.
    ClearTokenSet(UndrawnNames);
}

void ClearChangedSets() {
    ClearTokenSet(ChangedNames);
    ClearTokenSet(LastChangedNames);
    CfnRedraw.fill(false);
}

void ResetChangeTracking() {
    ClearPropagationMemo();
    ClearTokenSet(UndrawnNames);
    // Comes last: it also empties both changed-name sets and CfnRedraw.
    ClearChangeFlags();
}
