// Fixed-size, bounds-checked array over Lo..Hi whose items live on the heap: for records too large
// for the stack (a curve's samples, a relation's raster). A copy is a deep copy.
#pragma once

#include "core/bounded_array.h"

#include <memory>
#include <utility>

template <typename T, int Lo, int Hi> class HeapArray {
    using Items = BoundedArray<T, Lo, Hi>;

public:
    HeapArray() : items_(std::make_unique<Items>()) {}
    HeapArray(const HeapArray& other) : items_(std::make_unique<Items>(*other.items_)) {}
    // No move operations: a moved-from array would hold no items. Use swap to exchange cheaply.
    HeapArray& operator=(const HeapArray& other) {
        if (this != &other) *items_ = *other.items_;
        return *this;
    }

    static constexpr int Low() { return Lo; }
    static constexpr int High() { return Hi; }
    static constexpr auto size() { return Items::size(); }
    static constexpr bool InRange(int i) { return Items::InRange(i); }

    T& operator[](int i) { return (*items_)[i]; }
    const T& operator[](int i) const { return (*items_)[i]; }

    void fill(const T& v) { items_->fill(v); }
    void swap(HeapArray& other) noexcept { std::swap(items_, other.items_); }
    auto begin() { return items_->begin(); }
    auto end() { return items_->end(); }
    auto begin() const { return items_->begin(); }
    auto end() const { return items_->end(); }

    bool operator==(const HeapArray& other) const { return *items_ == *other.items_; }

private:
    std::unique_ptr<Items> items_;
};
