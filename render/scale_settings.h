// The stored view settings the coordinate system starts from.
#pragma once

#include "core/numeric.h"

#include <QChar>

// Reloads the stored view window: the configured view size and AspectFactor.
void ReloadScaleSettings();

// The stored default range of axis 'x', or of the y axis for any other letter.
void StoredAxisRange(QChar axis, Extended& Low, Extended& High);
