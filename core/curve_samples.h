// Samples of a curve, one value per pixel column -1..2510, with the continuity flags of explicit
// functions. About 120 KB each, so the samples live on the heap.
#pragma once

#include "core/heap_array.h"
#include "core/tvalue.h"

#include <cstdint>

constexpr int FirstSampleColumn = -1;
constexpr int LastSampleColumn = 2510;

struct TAValue {
    HeapArray<TValue, FirstSampleColumn, LastSampleColumn> D; // sample of column c at c
    bool constance = false;                                   // all samples equal
};

// Continuity of each column to the next.
using TAContinue = HeapArray<std::int32_t, FirstSampleColumn, LastSampleColumn>;

struct TyfxValue {
    TAValue value;
    TAContinue continue_; // "continue" is a C++ keyword
    bool effective = false;
};
