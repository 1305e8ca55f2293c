// The arithmetic of parameter auto-repeat, free of widgets: the interval from the pointer's
// sideways offset, the direction and step factor from the pointer's place over the step
// buttons, and the speed bar's mapping to and from the repeat interval.
#pragma once

#include "core/numeric.h"

#include <QPoint>
#include <QSize>

#include <cstdint>

// No auto-repeat interval is shorter: a pointer far to the side must not make a busy loop.
constexpr std::int32_t MinRepeatInterval = 10;

// The speed bar runs from 0 (slow) to 20 (fast).
constexpr int SpeedBarMax = 20;

// interval / 2^x to the nearest integer, x = |d| − 2 when |d| > 2, else 0, where d is the
// pointer's offset from the buttons' middle in half button-panel widths; at least
// MinRepeatInterval.
std::int32_t RepeatIntervalFor(Extended d, std::int32_t interval);

// One step chosen by the pointer over the step-button panel.
struct TPointerStep {
    int sx = 0;          // sign of the offset from the middle: > 0 the increase button
    int mode = 2;        // IncParameter's mode: 1 increases, 2 decreases
    int v = 0;           // factor index −3..3, negative above the buttons
    Extended factor = 1; // 10, 5, 2, 1, 0.5, 0.2, 0.1 for v = −3..3
};

// The direction from p.x against half the panel's width; the factor index from p.y: more than
// three half-heights above the middle enlarges the step, below it shrinks it, each further
// half-height one entry (halves to even, limited to −3..3).
TPointerStep PointerStep(QPoint p, QSize panel);

// The repeat interval of speed-bar position pos (0..20) over the base interval:
// (20 − pos) / 20 × 5 × base to the nearest integer, at least MinRepeatInterval.
std::int32_t SpeedBarInterval(int pos, std::int32_t base);
// The bar position nearest to `interval` (0..20); the design position 10 for a base <= 0.
int SpeedBarPosition(std::int32_t interval, std::int32_t base);
// The position a touch at x on a bar `width` pixels wide chooses: x / width × 20 to the nearest
// integer, within 0..20.
int SpeedBarTouchPosition(qreal x, int width);
