/*
 * Clamps the scaled axis pen width to 0..255 and adds it to four scaled units for the tick length.
 */
#include "coords/scale.h"
#include "coords/view_coord.h"
#include "core/ui_scale.h"

#include <algorithm>

std::uint8_t ScaleT::GetAxiswidth() const {
    return static_cast<std::uint8_t>(std::clamp(ScaledPenWidth(1, FAxisWidth), 0, 255));
}

int ScaleT::Dd() const {
    return ScaleByResolution(Scaled(4) + GetAxiswidth());
}
