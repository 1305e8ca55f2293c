/*
 * Reads the platform's asynchronous key state. The logical left and right buttons are mapped
 * through the swap setting, and the three abort sources are combined.
 */
#include "core/input_queries.h"

#include "platform/input_state.h"

#include <cmath>

bool LeftButtonDown() {
    return AsyncKeyDown(MouseButtonsSwapped() ? vk::RButton : vk::LButton);
}

bool RightButtonDown() {
    return AsyncKeyDown(MouseButtonsSwapped() ? vk::LButton : vk::RButton);
}

bool AbortKeyDown() {
    return AsyncKeyDown(vk::Escape) || IsKeyDown(vk::F1) || AbortKeyPressed();
}

bool AltDown() {
    return AsyncKeyDown(vk::Menu);
}

bool ShiftDown() {
    return AsyncKeyDown(vk::Shift);
}

bool CtrlDown() {
    return AsyncKeyDown(vk::Control);
}

void PressedValue(const TValue& Key, TValue& r) {
    r = EmptyValue(1);
    // A NaN, infinite, negative or above-1000 key returns EmptyValue(1) without reading any key
    // state.
    if (!Key.effective || !std::isfinite(Key.value) || Key.value < 0 || Key.value > 1000) return;
    r = BoolValue(AsyncKeyDown(static_cast<int>(Round(Key.value))));
}

QPoint MousePos() {
    return CursorPos();
}
