#include "engine/column_pool.h"

TAValue* ColumnPool::Acquire() {
    if (free_.empty()) {
        all_.push_back(std::make_unique<TAValue>());
        // Room for every array to come back without the free list growing.
        free_.reserve(all_.size());
        return all_.back().get();
    }
    TAValue* a = free_.back();
    free_.pop_back();
    return a;
}

void ColumnPool::Release(TAValue* A) {
    if (A != nullptr) free_.push_back(A);
}

ColumnPool& SharedColumnPool() {
    static ColumnPool pool;
    return pool;
}
