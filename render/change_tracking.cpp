#include "render/change_tracking.h"

#include <bitset>

namespace {

constexpr char16_t AreaTokenCode = 108;

std::bitset<1001> ChangedNames;
bool AllChanged = false;
bool ValuesChanged = false;
bool ScaleChanged = false;
bool FiguresChanged = false;
bool LocusStep = false;
bool AfterImageChanged = false;

} // namespace

void MarkNamesChanged(const std::u16string& names) {
    for (char16_t c : names)
        if (c < ChangedNames.size()) ChangedNames.set(c);
}

void MarkNameRangeChanged(char16_t lo, char16_t hi) {
    for (unsigned c = lo; c <= hi && c < ChangedNames.size(); ++c) ChangedNames.set(c);
}

bool IsNameChanged(char16_t code) {
    return code < ChangedNames.size() && ChangedNames.test(code);
}

void MarkAllChanged() {
    AllChanged = true;
    ChangedNames.set(AreaTokenCode);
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
    ChangedNames.reset();
}

void ResetChangeTracking() {
    ClearChangeFlags();
}
