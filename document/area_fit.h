// Fitting a project's stored graph size to the screen it is opened on.
#pragma once

#include "core/numeric.h"

// The graph sizes a project may set: 150..2500 by 150..1600 pixels.
constexpr int MinAreaSize = 150;
constexpr int MaxAreaWidth = 2500;
constexpr int MaxAreaHeight = 1600;

struct TAreaFit {
    int Width = 0;
    int Height = 0;
    Extended FactorX = 1; // new size over stored size, for the stickers' places
    Extended FactorY = 1;
    bool OutOfRange = false; // the stored size lies outside the sizes a project may set
};

// With KeepStoredSize (the AreaSizeByFile setting) a stored size in range stays, and so does one
// that already fits: within the available width and height, its smaller side at most
// GraphHeight. Otherwise the stored aspect ratio is kept: the height starts at the available
// height and shrinks until the width fits the available width and the smaller side is at most
// GraphHeight, never below 150. Fitting a fitted size again keeps it.
TAreaFit FitAreaSize(int StoredWidth, int StoredHeight, bool KeepStoredSize, int AvailableWidth,
                     int AvailableHeight, int GraphHeight);
