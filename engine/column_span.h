// The span of columns one column evaluation works on, and plain-pointer access to the columns of
// an array within it.
#pragma once

#include "core/curve_samples.h"

// The columns lo..hi that one evaluation reads and writes.
struct ColumnSpan {
    int lo = 0;
    int hi = 0;
};

// Two samples alike in every part that counts (the numbers of an undefined value do not).
inline bool SameSample(const TValue& a, const TValue& b) {
    if (a.effective != b.effective) return false;
    return !a.effective ||
           (a.dimension == b.dimension && a.value == b.value && a.Ivalue == b.Ivalue);
}

// A constant array holds its value at lo; its other columns are not read.
// R.D[lo] := V; R is constant.
inline void SetConstant(const ColumnSpan& cols, const TValue& V, TAValue& R) {
    R.D[cols.lo] = V;
    R.constance = true;
}

// The columns lo..hi of an operand as a plain pointer (the range is checked once): the value
// routines run per column, so the loops stay free of per-column range checks. A constant array
// is read at lo (stride 0), so its other columns are never needed.
class ColumnReader {
public:
    ColumnReader(const ColumnSpan& cols, const TAValue& A)
        : p_(&A.D[cols.lo]), stride_(A.constance ? 0 : 1) {
        if (!A.constance) static_cast<void>(A.D[cols.hi]);
    }
    const TValue& operator[](int i) const { return p_[i * stride_]; }

private:
    const TValue* p_;
    int stride_;
};

// The columns lo..hi of a result as a plain pointer, indexed from 0.
inline TValue* ColumnWriter(const ColumnSpan& cols, TAValue& R) {
    static_cast<void>(R.D[cols.hi]);
    return &R.D[cols.lo];
}
