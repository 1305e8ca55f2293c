/*
 * Sets every sampled column to one value and marks the column set constant.
 */
#include "engine/fill_columns.h"

#include "coords/scale.h"

#include <algorithm>

void FillColumns(const TValue& V, TAValue& A) {
    // With no MainScale, no column is written, but constance is still set.
    if (MainScale != nullptr) {
        // Clamped so only columns both on the axis and in the sample array are written.
        const int lo = std::max(MainScale->x.VLow, FirstSampleColumn);
        const int hi = std::min(MainScale->x.VHigh, LastSampleColumn);
        for (int c = lo; c <= hi; ++c) A.D[c] = V;
    }
    A.constance = true;
}

void FillColumnsIfValid(const TValue& V, bool Ok, TAValue& A) {
    FillColumns(Ok && V.effective ? V : EmptyValue(2), A);
}
