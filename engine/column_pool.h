// Column arrays for the operands of column evaluations. Each array holds a value per pixel
// column (about 160 KB), too much for the call stack at twenty levels of nesting, so they come
// from a pool on the heap that keeps every array it made: after the first evaluations nothing
// is allocated.
#pragma once

#include "core/curve_samples.h"

#include <memory>
#include <vector>

class ColumnPool {
public:
    TAValue* Acquire();
    void Release(TAValue* A);

private:
    std::vector<std::unique_ptr<TAValue>> all_;
    std::vector<TAValue*> free_;
};

// The pool of the GUI thread's evaluations.
ColumnPool& SharedColumnPool();

// One pooled array, given back when the owner goes.
class PooledColumns {
public:
    PooledColumns() : a_(SharedColumnPool().Acquire()) {}
    ~PooledColumns() { SharedColumnPool().Release(a_); }
    PooledColumns(const PooledColumns&) = delete;
    PooledColumns& operator=(const PooledColumns&) = delete;

    TAValue& operator*() const { return *a_; }
    TAValue* operator->() const { return a_; }
    TAValue* get() const { return a_; }

private:
    TAValue* a_;
};
